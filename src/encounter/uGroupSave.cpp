/*
 * Replaces a patient's encounter with a shared one, working on the patient's own TJOVData in
 * place. The order matters: mark what is replaced, send those deletions, remember the patient's
 * visit fields, copy the shared encounter over them, put the fields back and save. Shared is
 * changed too, because its append flags are set on each call.
 */
#include "uGroupSave.h"

#include "common/Pieces.h"
#include "data/Encounter.h"
#include "data/JOVData.h"
#include "data/oQV_PtData.h"
#include "data/rJOV.h"
#include "data/uCore.h"

namespace {

// What stays the patient's own when the group's encounter is copied in.
struct TOwnVisit {
    QChar Category;
    bool Inpatient = false;
    qint64 NoteIEN = 0;
    qint64 NoteTitle = 0;
    QString Parent;
    QString HistoricalLocation;
    QString PatientName;
};

TOwnVisit OwnVisit(const TPatientData& Patient) {
    const TJOVData& own = *Patient.JOVData;
    TOwnVisit visit{own.VisitCategory(), own.Inpatient(), own.NoteIEN(), own.NoteTitle(),
                    own.Parent(), own.HistoricalLocation(), own.PatientName()};
    // A patient without a visit yet gets the category his note was made with.
    if (visit.Category.isNull()) {
        visit.Inpatient = Patient.Patient().Inpatient();
        // An 'E' on the current encounter is taken as it is. Otherwise the category is derived
        // from the location and this patient's inpatient flag, which is why the flag is filled in
        // first.
        visit.Category = Encounter->VisitCategory() == u'E'
                             ? QChar(u'E')
                             : ServiceCategoryFor(u'A', Encounter->Location(), visit.Inpatient);
    }
    return visit;
}

// Has to run between the copy and the final save, or the items would be filed under the shared
// encounter's visit and note. A field added to TOwnVisit needs its line here as well.
void Restore(TJOVData& Own, const TOwnVisit& Visit) {
    Own.SetVisitCategory(Visit.Category);
    Own.SetInpatient(Visit.Inpatient);
    Own.SetNoteIEN(Visit.NoteIEN);
    Own.SetNoteTitle(Visit.NoteTitle);
    Own.SetParent(Visit.Parent);
    Own.SetHistoricalLocation(Visit.HistoricalLocation);
    Own.SetPatientName(Visit.PatientName);
}

// The erase leaves the visit type and the providers alone: what the group replaces of them is
// marked here. True when anything was.
bool MarkReplaced(TJOVData& Own, const TJOVData& Shared) {
    bool marked = false;
    const TJOVProc& old = Own.VisitType();
    // A visit type without a code leaves nothing to delete, and one that matches the shared visit
    // type stays.
    if (!old.Code.isEmpty() && !old.Match(Shared.VisitType())) {
        auto deleted = std::make_unique<TJOVProc>();
        deleted->Assign(&old);
        deleted->Quantity = old.Quantity;
        deleted->FDelete = true;
        deleted->FSend = true;
        // The deletion travels as a flagged copy among the procedures, because the visit type
        // itself is about to be overwritten.
        Own.Procedures().push_back(std::move(deleted));
        marked = true;
    }
    TJOVProviderList& providers = Own.Providers();
    for (int i = 0; i < providers.Count(); ++i) {
        const TJOVProviderRec provider = providers.GetProviderData(i);
        if (provider.Delete || Shared.Providers().IndexOfProvider(QString::number(provider.IEN)) >= 0)
            continue;
        QString line = providers.Strings(i);
        // The provider's line is marked in place, not removed, so the deletion can still be sent
        // and the loop's indexes stay valid.
        SetPiece(line, u'^', 1, QStringLiteral("PRV-"));
        providers.SetStrings(i, line);
        marked = true;
    }
    return marked;
}

} // namespace

void SaveGroupEncounterFor(TPatientData& Patient, TJOVData& Shared) {
    TJOVData& own = *Patient.JOVData;
    const QString dfn = Patient.Patient().DFN();
    // Marking comes first because it compares the old visit type and providers with the shared
    // ones, and the copy overwrites the old ones.
    const bool marked = MarkReplaced(own, Shared);
    // The separate save is for a patient without data to erase but with marked deletions; with
    // neither, nothing is sent before the copy.
    if (own.HasData())
        Patient.EraseJOVData();
    else if (marked)
        own.Save(Patient.PtNote.NoteIEN, dfn, true);
    // Read after the deletions are sent and before the copy; any later it would pick up the shared
    // encounter's values.
    const TOwnVisit visit = OwnVisit(Patient);
    // The flags are set before the copy so that it is made from flagged items.
    Shared.setAppendFlags();
    Shared.CopyJOVData(own);
    Restore(own, visit);
    own.Save(Patient.PtNote.NoteIEN, dfn, true);
}
