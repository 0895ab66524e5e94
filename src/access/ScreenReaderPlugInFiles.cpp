/*
 * Finds plug-in files in a folder and loads one through a descriptor that stays open from the
 * check to the load. ScreenReaderCandidates picks by name alone; LoadTrustedPlugIn then opens the
 * file, has PlugInFileFault judge its status and loads it. Each refusal goes through Skip, which
 * logs the path and the reason.
 */
#include "ScreenReaderPlugInFiles.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcScreenReaderPlugIn, "quorvel.access.plugin")

namespace {

void Skip(const QString& Path, const QString& Why) {
    qCWarning(lcScreenReaderPlugIn).noquote() << "Screen-reader plug-in" << Path << "skipped:" << Why;
}

// Closes the descriptor however the load ends.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int Fd) : FFd(Fd) {}
    ~TFileDescriptor() {
        if (FFd >= 0)
            ::close(FFd);
    }
    // A copy would close the same descriptor twice.
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

} // namespace

QString PlugInFileFault(const struct stat& Status, uid_t CurrentUser) {
    if (!S_ISREG(Status.st_mode))
        return QStringLiteral("not a regular file");
    if (Status.st_uid != 0 && Status.st_uid != CurrentUser)
        return QStringLiteral("it belongs to another user");
    // Mode 0644 passes this test; 0664 and 0646 do not.
    if (Status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("other users may write it");
    return {};
}

QStringList ScreenReaderCandidates(const QString& Folder) {
    const QDir dir(Folder);
    // The wide filter also brings in hidden entries, broken links and folders, so that a refused
    // ".SR3" name shows up in the log. A folder gets as far as the regular-file check.
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end()); // name order of the characters, whatever the locale
    QStringList paths;
    for (const QString& name : names) {
        if (!name.endsWith(QStringLiteral(".SR3"), Qt::CaseInsensitive))
            continue;
        if (name.startsWith(u'.'))
            Skip(dir.filePath(name), QStringLiteral("a hidden file"));
        else
            paths.append(dir.filePath(name));
    }
    return paths;
}

void* LoadTrustedPlugIn(const QString& Path) {
    // Non-blocking, so that a named pipe in the folder cannot hold the program up.
    const TFileDescriptor file(
        ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Fd() < 0) {
        // With O_NOFOLLOW, opening a symbolic link fails with ELOOP.
        Skip(Path, errno == ELOOP ? QStringLiteral("a link") : QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    struct stat status {};
    if (::fstat(file.Fd(), &status) != 0) {
        Skip(Path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    if (const QString fault = PlugInFileFault(status, ::geteuid()); !fault.isEmpty()) {
        Skip(Path, fault);
        return nullptr;
    }
    // This name leads to the file already open, whatever Path names by now. The descriptor must
    // therefore stay open until dlopen returns; the loaded library does not need it afterwards.
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(file.Fd());
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call, and RTLD_LOCAL
    // keeps the plug-in's symbols from serving libraries loaded later.
    void* handle = ::dlopen(opened.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        Skip(Path, QString::fromLocal8Bit(::dlerror()));
    return handle;
}

void UnloadPlugIn(void* Handle) {
    if (Handle)
        ::dlclose(Handle);
}
