#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class HalvoStore;

// The note titles of the progress-note class, and each user's own short list of them.
struct NoteTitle {
    qint64 Ien = 0;
    QString Name;
    QString PrintName;
    bool Consult = false;           // a note of this title can complete a consult
    bool PatientFlag = false;       // linked to a patient record flag
    bool Interdisciplinary = false; // may be an interdisciplinary child note
    bool OnePerVisit = false;
    bool CosignatureExempt = false; // nobody's notes of this title need a cosignature
    QStringList Boilerplate;
};

struct PersonalTitle {
    qint64 Title = 0;
    bool IsDefault = false;
};

// Failures throw Exception.
class NoteTitleStore {
public:
    // The class the titles belong to, as the client names it in place of a title.
    static constexpr qint64 kProgressNotes = 3;

    explicit NoteTitleStore(HalvoStore& store) : FStore(store) {}

    void AddTitle(const NoteTitle& title);
    // In the order given.
    void SetPersonalTitles(qint64 duz, const QList<PersonalTitle>& titles);

    std::optional<NoteTitle> Find(qint64 ien) const;
    QList<NoteTitle> Titles() const;
    QList<PersonalTitle> PersonalTitles(qint64 duz) const;

private:
    HalvoStore& FStore;
};
