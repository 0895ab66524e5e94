#pragma once

#include <QList>
#include <QString>
#include <optional>

class HalvoStore;

struct SurgeryCase {
    qint64 Ien = 0;
    qint64 Dfn = 0;
    QString Procedure;
    QString At; // Tabulon date and time, may be empty
    QString Surgeon;
};

// An action taken on a patient record flag, which a note of a flag title documents.
struct FlagAction {
    qint64 ActionIen = 0;
    qint64 Dfn = 0;
    qint64 Title = 0; // the note title that documents it
    QString Flag;
    qint64 FlagIen = 0;
    QString Action;
    QString At;
    QString Note; // the note already linked to it, "" for none
};

// What notes are linked to besides consults, and who may not take new notes. Failures throw
// Exception.
class NoteLinkStore {
public:
    explicit NoteLinkStore(HalvoStore& store) : FStore(store) {}

    void AddSurgeryTitle(qint64 title);
    void AddSurgeryCase(const SurgeryCase& c);
    void AddFlagAction(const FlagAction& a);
    void RefuseNotes(qint64 dfn, const QString& reason);
    void SetInactive(qint64 duz);

    // The site shows surgery cases once any title documents them.
    bool AnySurgeryTitle() const;
    bool IsSurgeryTitle(qint64 title) const;
    QList<SurgeryCase> SurgeryCases(qint64 dfn) const;
    QList<FlagAction> FlagActions(qint64 dfn, qint64 title) const;
    // Why the patient's record takes no new note; nothing when it does.
    std::optional<QString> NoteRefusal(qint64 dfn) const;
    bool IsInactive(qint64 duz) const;

private:
    HalvoStore& FStore;
};
