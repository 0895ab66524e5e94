/*
 * Manages the crash logs on disk. LogFolderIn settles the folder, LogFileName builds a name in it,
 * PurgeOldLogs clears out old logs and returns a summary, and AppendToLogFile writes a report.
 * PurgeOldLogs works only on a TLogFolder marked ProgramsOwn, so the result of LogFolderIn must
 * reach it unchanged.
 */
#include "LogFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Label(const QString& Name) {
    return Name.leftJustified(10) + QStringLiteral(": ");
}

} // namespace

TLogFolder LogFolderIn(const QString& Root, const QString& ExeName) {
    QString root = Root;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const QString own = root + ExeName + QLatin1Char('/');
    QDir().mkpath(root);
    const QByteArray path = QFile::encodeName(own);
    if (mkdir(path.constData(), 0700) == 0 || errno == EEXIST) {
        struct stat info {};
        // lstat does not follow a symbolic link, so a link or a plain file of that name is refused
        // and the root is used instead.
        if (lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            chmod(path.constData(), 0700);
            return {own, true};
        }
    }
    return {root, false};
}

QString LogFileName(const QString& Folder, const QString& ExeName, qint64 Pid, const QDateTime& Now) {
    // For "viewer.bin", process 4242, on 5 March 2024 at 14:07 the name is
    // "viewer_4242_03_05_24_14_07_LOG.TXT".
    const int dot = ExeName.indexOf(QLatin1Char('.'));
    return Folder + (dot < 0 ? ExeName : ExeName.left(dot)) + QLatin1Char('_') + QString::number(Pid) +
           QLatin1Char('_') + Now.toString(QStringLiteral("MM_dd_yy_HH_mm")) + QStringLiteral("_LOG.TXT");
}

QString PurgeOldLogs(const TLogFolder& Folder, int DaysToPurge, const QDate& Today) {
    if (!Folder.ProgramsOwn)
        return QString();
    int purged = 0;
    int failed = 0;
    const QDateTime startOfToday = Today.startOfDay();
    for (const QFileInfo& file : QDir(Folder.Path).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!file.fileName().endsWith(QLatin1String("_LOG.txt"), Qt::CaseInsensitive))
            continue;
        // The division drops the fraction: a file changed 36 hours before Today began has age 1,
        // and one changed during Today has age 0.
        const qint64 age = file.lastModified().secsTo(startOfToday) / 86400;
        if (age < DaysToPurge)
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            ++purged;
        else
            ++failed;
    }
    if (purged == 0 && failed == 0)
        return QString();
    return QString(15, QLatin1Char(' ')) + QStringLiteral("Log Purge Information") + kCrLf + QString(50, QLatin1Char('=')) +
           kCrLf + Label(QStringLiteral("Days:")) + QString::number(DaysToPurge) + kCrLf + Label(QStringLiteral("Purged")) +
           QString::number(purged) + kCrLf + Label(QStringLiteral("NA")) + QString::number(failed) + kCrLf + kCrLf;
}

bool AppendToLogFile(const QString& FileName, const QString& Text) {
    const int fd = open(QFile::encodeName(FileName).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode given to open counts only for a new file and is cut by the umask, so it is set
    // again here.
    fchmod(fd, 0600);
    const QByteArray bytes = (Text + kCrLf).toUtf8();
    bool ok = true;
    for (qsizetype written = 0; ok && written < bytes.size();) {
        const ssize_t n = write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n > 0)
            written += n;
        else if (n < 0 && errno != EINTR)
            ok = false;
    }
    // close comes first so that the descriptor is closed after a failed write too; its own failure
    // also counts.
    return close(fd) == 0 && ok;
}
