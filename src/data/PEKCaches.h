#pragma once

#include "platform/StringList.h"

#include <QString>
#include <optional>

// What the document calls ask once per run and keep: the user's personal titles, his note
// preferences, whether the server has the cosignature patch and its document site parameters.
struct TNoteTitles {
    qint64 DfltTitle = 0;
    QString DfltTitleName;
    QStringList ShortList; // IEN^name
};

struct TPEKPrefs {
    qint64 DfltLoc = 0;
    QString DfltLocName;
    bool SortAscending = false;
    QString SortBy;
    bool AskNoteSubject = false;
    bool AskCosigner = false;
    qint64 DfltCosigner = 0;
    QString DfltCosignerName;
    int MaxNotes = 0;
};

// Each is loaded on its first use.
const TNoteTitles& NoteTitles();
const TPEKPrefs& PEKPrefs();
bool DocumentPatchInstalled();
const QString& DocumentSiteParameters();
// What the end of the module does; a new run starts without any of them.
void ClearPEKCaches();
