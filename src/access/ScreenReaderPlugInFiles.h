#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <sys/stat.h>

Q_DECLARE_LOGGING_CATEGORY(lcScreenReaderPlugIn)

// Whoever may write a plug-in file may run code in the program and read what the screen shows,
// so only files that nobody but root or the user could have placed are loaded. Every file that
// is passed over is named in the log.

// Why a file with Status may not be loaded by CurrentUser: it is not a regular file, belongs to
// another user, or others may write it; empty when it may be loaded.
QString PlugInFileFault(const struct stat& Status, uid_t CurrentUser);

// The full paths of the plug-in candidates of Folder: names ending in ".SR3" in any case, dot
// files left out, in name order.
QStringList ScreenReaderCandidates(const QString& Folder);

// Loads the plug-in at Path when the file opened is one that may be loaded; the check and the
// load see the same file, so it cannot be swapped in between. nullptr when it is not loaded.
void* LoadTrustedPlugIn(const QString& Path);
void UnloadPlugIn(void* Handle);
