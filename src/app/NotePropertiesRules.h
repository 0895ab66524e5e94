#pragma once

#include "data/uPEK.h"

#include <QString>

// What the note properties dialog checks before it closes with OK, and what it then writes into
// the note, without the dialog.

// The dialog's state when OK is pressed; the answers of the server are asked by the dialog.
struct TNotePropertiesInput {
    qint64 Title = 0; // 0: none selected
    QString TitleName;
    bool OneVisitNoteExists = false; // the visit already has a note of this one-per-visit title
    bool ConsultPanel = false;
    bool RequestSelected = false;
    bool SurgeryPanel = false;
    bool CaseSelected = false;
    bool FlagPanel = false;
    bool ActionSelected = false;
    bool ActionHasNote = false;
    bool IsNewNote = true;
    qint64 Author = 0;
    bool DateValid = false;
    bool DateInFuture = false; // after the server's now
    bool CosignerShown = false;
    qint64 Cosigner = 0;
    QString CosignerText;
    bool CosignerAuthorized = true;
};

// Every problem found, each message starting with CR LF but the one-per-visit one; "" when OK may
// close the dialog.
QString NotePropertiesProblems(const TNotePropertiesInput& Input);

// What the note is to be linked to.
enum class TNoteLink { None, Consult, Surgery, FlagAction };

struct TNotePropertiesChoice {
    qint64 Title = 0;
    QString TitlePrintName;
    TTBDateTime DateTime = 0;
    qint64 Author = 0;
    QString AuthorName;
    bool CosignerShown = false;
    qint64 Cosigner = 0;
    QString CosignerName;
    TNoteLink Link = TNoteLink::None;
    qint64 LinkIEN = 0; // the consult request or surgery case
    qint64 PRF_IEN = 0;
    QString ActionIEN;
};
void ApplyNoteProperties(TEditNoteRec& Note, const TNotePropertiesChoice& Choice);
