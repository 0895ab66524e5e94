#pragma once

#include "platform/StringList.h"

#include <QString>

// Note titles of the progress-note class, and what the server tells about a title. The user's
// personal titles are asked once per run (PEKCaches.h).

qint64 DefaultNoteTitle();
QString DefaultNoteTitleName();
// Appends the personal titles and, when there are any, a separator line and a blank line.
void ListNoteTitlesShort(TStringList& Dest);
// One page of all titles replaces Dest's lines.
void LongListOfNoteTitles(TStringList& Dest, const QString& StartFrom, int Direction, bool IDNotesOnly);
// A title of 0 or below is neither, without asking.
bool IsConsultTitle(qint64 Title);
bool IsPRFTitle(qint64 Title);
QString FetchTitlePrintName(qint64 Title);
// For the current patient and encounter.
void LoadBoilerplate(TStringList& Dest, qint64 Title);
// Whether the visit already has a note of a title that allows one per visit. Raises EConvertError
// when the server's answer is no whole number.
bool IsOneVisitNote(qint64 Title, const QString& DFN, const QString& VisitStr);
// On False, Reason holds the server's explanation when it gave one.
bool CanLinkNoteTitle(qint64 Title, QString& Reason);
// Asked once per run.
QString FetchDocumentSiteParameters();
