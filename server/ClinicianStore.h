#pragma once

#include <QList>
#include <QString>
#include <optional>

class HalvoStore;

// What the clinical procedures know of a user beyond the sign-on. A user without a row of his
// own has the defaults.
struct ClinicianProfile {
    qint64 Duz = 0;
    bool IsProvider = false;
    // A provider under supervision (a resident): his notes need a cosigner, as everybody's who
    // is no provider, unless the title is exempt.
    bool NeedsCosignature = false;
    bool MayWriteGroupNotes = true;
    QString RestrictedList; // not empty: the user sees only the patients of that list
    QString DefaultPrinter;
    // The default patient list: source letter (P provider, T team, S specialty, C clinic,
    // W ward, empty for none), its entry and the sort letter.
    QString ListSource;
    qint64 ListSourceIen = 0;
    QString ListSort = QStringLiteral("A");
    qint64 NoteLocation = 0;
    qint64 NoteCosigner = 0;
    bool AskNoteSubject = false;
};

// A person of file 200 as lists and look-ups show one.
struct Person {
    qint64 Duz = 0;
    QString Name;
    QString Title;
    bool IsProvider = false;
};

// Failures throw Exception.
class ClinicianStore {
public:
    explicit ClinicianStore(HalvoStore& store) : FStore(store) {}

    // The user must exist.
    void SetProfile(const ClinicianProfile& profile);
    ClinicianProfile Profile(qint64 duz) const;

    std::optional<Person> FindPerson(qint64 duz) const;
    QList<Person> Persons() const;
    // Notes of a title that is not exempt need a cosignature when their author is no provider,
    // or a provider who is himself supervised.
    bool NeedsCosignature(qint64 duz, bool titleExempt) const;
    // Only a provider whose own notes need no cosignature may cosign those of others.
    bool MayCosign(qint64 duz) const;

private:
    HalvoStore& FStore;
};
