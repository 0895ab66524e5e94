#pragma once

#include "common/TabulonDates.h"

#include <QString>
#include <QStringList>

// The records of the clinical-document calls (rPEK.h).

struct TActionRec {
    bool Success = false;
    QString Reason; // the server's explanation when not successful
};

struct TCreatedDoc {
    qint64 IEN = 0; // 0 when the note was not created
    QString ErrorText;
    // A note created whose first text upload failed keeps its IEN: it exists on the server, and
    // the caller records, locks and later saves or deletes it.
    QString UploadError;
};

// The note of one patient of the group. A value: copying it copies its lines.
struct TEditNoteRec {
    qint64 NoteIEN = 0;
    int SignStatus = 0; // 0 new, 2 not confirmed, 3 signed, 4 not signed, 5 saved, 6 error saving
    int DocType = 0;    // 3 for the group's progress notes
    bool IsNewNote = false;
    qint64 Title = 0;
    QString TitleName;
    TTBDateTime DateTime = 0;
    qint64 Author = 0;
    QString AuthorName;
    qint64 Cosigner = 0; // 0 for none
    QString CosignerName;
    QString Subject;
    qint64 Location = 0;
    QString LocationName;
    TTBDateTime VisitDate = 0;
    QString PkgRef; // PkgIEN + ";" + PkgPtr
    qint64 PkgIEN = 0;
    QString PkgPtr; // "BLO(123," for a consult request, "VXF(" for a surgery case
    bool NeedCPT = false;
    int Addend = 0; // an addendum keeps its title
    qint64 LastCosigner = 0;
    QString LastCosignerName;
    qint64 IDParent = 0;
    int ClinProcSummCode = 0;
    TTBDateTime ClinProcDateTime = 0;
    QStringList Lines; // the whole text sent to the server
    qint64 PRF_IEN = 0;
    QString ActionIEN;
    QStringList GenLines; // the group's shared text
    QStringList PtLines;  // this patient's own text
    QString ErrTxt;
};
