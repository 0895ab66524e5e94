#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The crash logger's files. Reports can carry patient data: the folder is the user's alone
// (0700) and so is every log file (0600), whatever the umask.

struct TLogFolder {
    QString Path;          // ends with "/"
    bool ProgramsOwn = false; // false: the program's folder could not be made, Path is its parent
};

// The program's folder below Root (the local application-data folder): Root + ExeName + "/",
// made when missing; Root itself when that fails.
TLogFolder LogFolderIn(const QString& Root, const QString& ExeName);

// Folder + the executable's name up to its first "." (the whole name without one) + "_" + Pid +
// "_" + Now as "mm_dd_yy_hh_mm" + "_LOG.TXT".
QString LogFileName(const QString& Folder, const QString& ExeName, qint64 Pid, const QDateTime& Now);

// Deletes the "*_LOG.txt" files, in any letter case, that are DaysToPurge or more whole days
// older than the start of Today, and describes what it did; "" when there was nothing to do.
// Only inside the program's own folder: in its parent other programs' logs would go too.
QString PurgeOldLogs(const TLogFolder& Folder, int DaysToPurge, const QDate& Today);

// Appends Text and a line break, creating the file for the user alone. False when it cannot.
bool AppendToLogFile(const QString& FileName, const QString& Text);
