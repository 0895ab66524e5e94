/*
 * Builds folder paths that end in a separator, ready for a file name to be appended.
 */
#include "FolderHelpers.h"

// An empty Path becomes "/", so a caller that may hold one must check first.
void AppendBackslash(QString& Path) {
    if (!Path.endsWith(u'/'))
        Path += u'/';
}

QString SpecialFolderPath(QStandardPaths::StandardLocation FolderId) {
    QString path = QStandardPaths::writableLocation(FolderId);
    if (path.isEmpty())
        return path; // not "/": nothing may end up in the root folder
    AppendBackslash(path);
    return path;
}

QString ProgramFilesPath() {
    QString path = QStringLiteral(QUORVEL_INSTALL_PREFIX "/lib");
    AppendBackslash(path);
    return path;
}

QString ExeDriveProgramFiles() {
    return {};
}
