#pragma once

#include <QStandardPaths>
#include <QString>

// Folders end with the platform's separator "/", where the names say backslash; there are no
// drive letters here.

// Adds a trailing "/" when Path has none.
void AppendBackslash(QString& Path);
// The folder of that kind (local application data is AppLocalDataLocation), with a trailing
// "/"; "" when the system has none.
QString SpecialFolderPath(QStandardPaths::StandardLocation FolderId);
// Where programs keep their shared files: the lib folder of the installation prefix.
QString ProgramFilesPath();
// A drive letter of the executable that differs from the program-files drive: always "".
QString ExeDriveProgramFiles();
