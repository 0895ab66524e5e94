/*
 * Checks a note's properties as entered and, in a separate step, copies the accepted choice into
 * the note. NotePropertiesProblems gathers its findings into one text rather than stopping at the
 * first, and an empty result means that nothing was found. ApplyNoteProperties runs no checks of
 * its own, so it relies on the caller having seen that empty result.
 */
#include "NotePropertiesRules.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

} // namespace

QString NotePropertiesProblems(const TNotePropertiesInput& In) {
    QString messages;
    if (In.Title <= 0)
        messages += kCRLF + QStringLiteral("A title must be selected.");
    else if (In.OneVisitNoteExists)
        messages += QStringLiteral("There is already a ") + In.TitleName +
                    QStringLiteral("\r\nOnly ONE record of this type per Visit is allowed...\r\n\r\n"
                                   "You can addend the existing record.");
    // Nothing but the title has been checked so far, so empty means the title is usable; what it
    // must be linked to matters only then.
    if (messages.isEmpty()) {
        if (In.ConsultPanel && !In.RequestSelected)
            messages += kCRLF + QStringLiteral("This title requires the selection of an associated consult request.");
        else if (In.SurgeryPanel && !In.CaseSelected)
            messages += kCRLF + QStringLiteral("This title requires the selection of an associated surgery case.");
        else if (In.FlagPanel) {
            // Only a new note must have an action; an existing one passes without.
            if (!In.ActionSelected && In.IsNewNote)
                messages += kCRLF + QStringLiteral("Notes of this title require the selection of a patient "
                                                   "record flag action.");
            else if (In.ActionSelected && In.ActionHasNote)
                messages += kCRLF + QStringLiteral("This action has already been assigned to another note.");
        }
    }
    if (In.Author <= 0)
        messages += kCRLF + QStringLiteral("The author of the note must be identified.");
    if (!In.DateValid)
        messages += kCRLF + QStringLiteral("A valid date/time for the note must be entered.");
    else if (In.DateInFuture)
        messages += kCRLF + QStringLiteral("A reference date/time in the future is not allowed.");
    if (In.CosignerShown) {
        if (In.Cosigner <= 0)
            messages += kCRLF + QStringLiteral("A cosigner must be identified.");
        else if (!In.CosignerAuthorized)
            messages += In.CosignerText + QStringLiteral("\r\n is not authorized to cosign this document.");
    }
    return messages;
}

void ApplyNoteProperties(TEditNoteRec& Note, const TNotePropertiesChoice& C) {
    Note.Title = C.Title;
    Note.TitleName = C.TitlePrintName;
    Note.IsNewNote = false;
    Note.DateTime = C.DateTime;
    Note.Author = C.Author;
    Note.AuthorName = C.AuthorName;
    // A value left in a hidden cosigner field must not reach the note, so 0 and an empty name are
    // stored instead.
    Note.Cosigner = C.CosignerShown ? C.Cosigner : 0;
    Note.CosignerName = C.CosignerShown ? C.CosignerName : QString();
    switch (C.Link) {
    case TNoteLink::Consult:
    case TNoteLink::Surgery:
        Note.PkgIEN = C.LinkIEN;
        Note.PkgPtr = C.Link == TNoteLink::Consult ? QStringLiteral("BLO(123,") : QStringLiteral("VXF(");
        // Joined from the two fields just set, so it must come after them: LinkIEN 45 for a
        // consult gives "45;BLO(123,".
        Note.PkgRef = QString::number(Note.PkgIEN) + u';' + Note.PkgPtr;
        break;
    case TNoteLink::FlagAction:
        // The package fields stay as they were.
        Note.PRF_IEN = C.PRF_IEN;
        Note.ActionIEN = C.ActionIEN;
        break;
    case TNoteLink::None:
        Note.PkgIEN = 0;
        Note.PkgPtr.clear();
        Note.PkgRef.clear();
        break;
    }
}
