#pragma once

#include <QPointer>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <functional>

class QDialog;

// The help manager: a help file on a network share is copied to the user's own folder on the
// local disk, with a progress window whose Abort button stops the copy, and the application's
// help file points at that copy. A help file on a local disk is used where it is.

// Makes HelpFile the application's help file, as a local copy when it lies on a network share.
// A bare file name is looked for in the executable's folder. Once the user has aborted a copy,
// retrieval changes nothing for the rest of the run.
void RetrieveHelpFile(const QString& HelpFile);
// Dest is the file to open for Source: Source itself when it is local, otherwise its copy in the
// local application-data folder, copied when missing or out of date. False when Source is on a
// network share and missing, or the copy failed or was aborted.
bool GetLocalHelpCopy(const QString& Source, QString& Dest);
// Copies Source to Dest on a worker thread behind the "Downloading Help File" window. True when
// the copy succeeded.
bool DownloadWithProgress(const QString& Source, const QString& Dest);
// "1024 bytes", "1 KB", "1.5 MB", "2.25 GB": at most two decimals, no trailing zeros.
QString FormatByteSize(qint64 Size);

// Set when the user aborts a help-file copy, and never cleared by the program.
std::atomic<bool>& HelpFileAbortFlag();

// Two slashes (or backslashes) name a share; any other path is on a share when its file system
// is a network one.
bool IsNetworkSource(const QString& Path);
// The file systems of the network shares: NFS, SMB, SMB2, CIFS, AFS, CODA, NCP, 9P. A FUSE file
// system may be anything, and counts as local.
bool IsNetworkFileSystemType(quint32 FileSystemType);
// Whether Path (or, when it does not exist, its folder) lies on a network file system.
bool OnNetworkFileSystem(const QString& Path);
// Tests mark files of a temporary folder as network ones. Returns the test it replaces; an
// empty one restores OnNetworkFileSystem.
using TNetworkFileSystemTest = std::function<bool(const QString& Path)>;
TNetworkFileSystemTest SetNetworkFileSystemTest(TNetworkFileSystemTest Test);

// What the copy tells its progress routine, and what the routine answers.
enum class TCopyProgressReason { StreamSwitch, ChunkFinished };
enum class TCopyProgressAnswer { Continue, Cancel };
// Called on the copying thread.
using TCopyProgressRoutine =
    std::function<TCopyProgressAnswer(qint64 TotalSize, qint64 Copied, TCopyProgressReason Reason)>;

// The copy of a help file: fFrom to fTo, stopped by the abort flag or by the progress routine's
// answer. The destination changes only when the whole file has been copied, and then carries the
// source's modification time. When the thread has ended, the user-interface thread closes the
// progress window with OK if it is still shown, and learns the thread is done.
class tRetrivalThread : public QThread {
    Q_OBJECT
public:
    tRetrivalThread(const QString& From, const QString& To, QDialog* Form, const std::atomic<bool>& Abort,
                    TCopyProgressRoutine ProgRoutine);
    ~tRetrivalThread() override;

    bool Success() const { return fSuccess; }
    bool Done() const { return fDone; }
    // Processes messages until the thread is done.
    void WaitUntilDone();

signals:
    void Ended();

protected:
    void run() override;

private:
    void ThreadEnded();

    std::atomic<bool> fSuccess = false;
    bool fDone = false; // read and written on the user-interface thread only
    const QString fTo;
    const QString fFrom;
    const TCopyProgressRoutine fProgRoutine;
    const std::atomic<bool>& fAbort;
    QPointer<QDialog> fForm; // the window may be gone before the thread ends
};
