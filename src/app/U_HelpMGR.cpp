/*
 * Finds a help file that can be opened locally and makes it the application's help file.
 * RetrieveHelpFile loops over GetLocalHelpCopy until it succeeds or the user gives up;
 * GetLocalHelpCopy returns a local source unchanged and otherwise reuses or downloads a copy. The
 * download runs on a tRetrivalThread while a modal window shows progress, with updates posted back
 * to the user-interface thread. One process-wide atomic flag links the two sides: the window sets
 * it, the copying thread tests it between chunks, and once set it also turns later retrievals into
 * no-ops.
 */
#include "U_HelpMGR.h"

#include "common/FolderHelpers.h"
#include "common/MessageBox.h"
#include "common/MessageDialog.h"
#include "common/ScreenReader.h"
#include "platform/Application.h"
#include "platform/Screen.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QSaveFile>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <utility>

namespace {

// The abort flag is tested once per chunk, so this bounds how much is still copied after an abort.
constexpr qint64 CopyChunkSize = 64 * 1024;
constexpr int ProgressMargin = 8;
constexpr int ProgressWindowHeight = 160;

TNetworkFileSystemTest gNetworkFileSystemTest;

// The application title names a folder of ours: one plain path component, whatever it holds.
QString FolderNameFor(const QString& Title) {
    QString name = Title;
    name.replace(u'/', u'_').replace(u'\\', u'_');
    // An empty title becomes "_", "." becomes "_" and ".." becomes "__", so the name can never
    // stand for the parent or the current folder.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name = QString(std::max<qsizetype>(name.size(), 1), u'_');
    return name;
}

// The folder the local copies go to, with a trailing "/"; "" when the system has no local
// application-data folder, so nothing is ever written relative to the working folder.
QString LocalHelpFolder() {
    const QString appData = SpecialFolderPath(QStandardPaths::AppLocalDataLocation);
    if (appData.isEmpty())
        return {};
    QString folder = appData + FolderNameFor(ApplicationTitle());
    AppendBackslash(folder);
    // If the subfolder cannot be created, the copies go straight into the application-data folder.
    return QDir().mkpath(folder) ? folder : appData;
}

// Times are compared in whole seconds, because file systems differ in the fractions they keep.
bool IsCurrentCopy(const QFileInfo& Source, const QFileInfo& Copy) {
    return Copy.exists() && Copy.size() == Source.size()
           && Copy.lastModified().toSecsSinceEpoch() == Source.lastModified().toSecsSinceEpoch();
}

// A copy that is interrupted leaves the destination as it was: the bytes go to a temporary file
// beside it, which replaces it only once complete.
bool CopyFileRestartable(const QString& From, const QString& To, const TCopyProgressRoutine& Progress,
                         const std::atomic<bool>& Cancel) {
    QFile source(From);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(To);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    const qint64 total = source.size();
    // This first call reports the total before any bytes, which sets the bar's range. An empty
    // source then skips the loop and is committed as an empty file.
    if (Cancel || Progress(total, 0, TCopyProgressReason::StreamSwitch) == TCopyProgressAnswer::Cancel)
        return false;
    qint64 copied = 0;
    while (copied < total) {
        const QByteArray chunk = source.read(CopyChunkSize);
        // An empty chunk before the total is reached means a read error or a source that has
        // shrunk. Returning without commit makes QSaveFile discard its temporary file.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
        copied += chunk.size();
        if (Cancel || Progress(total, copied, TCopyProgressReason::ChunkFinished) == TCopyProgressAnswer::Cancel)
            return false;
    }
    if (!target.commit())
        return false;
    // The next request compares date and size: the copy must carry the source's date.
    QFile copy(To);
    // QFile sets a file time only on an open file, hence the reopening. If the date cannot be set
    // the copy counts as failed, since the next request would find it out of date.
    return copy.open(QIODevice::ReadWrite)
           && copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
}

// QProgressBar counts in int.
int BarValue(qint64 Bytes) {
    // Sizes above 2147483647 bytes are cut to that value, so for a 3 GB file the bar is full after
    // about 2 GB while the label keeps counting.
    return static_cast<int>(std::min<qint64>(Bytes, std::numeric_limits<int>::max()));
}

// Runs on the copying thread; the bar and the label are updated on the user-interface thread.
TCopyProgressRoutine ProgressRoutine(QProgressBar* Bar, QLabel* Label, const std::atomic<bool>& Abort) {
    // Abort is captured by reference and must outlive the routine; the flag passed in is a static.
    // Bar is also the context of the queued call, so updates still pending when it is destroyed
    // are dropped.
    return [Bar, Label, &Abort](qint64 TotalSize, qint64 Copied, TCopyProgressReason Reason) {
        if (Abort)
            return TCopyProgressAnswer::Cancel;
        const QString text = FormatByteSize(Copied) + QStringLiteral(" out of ") + FormatByteSize(TotalSize);
        // Both belong to the progress window, which lives until the copy has ended.
        QMetaObject::invokeMethod(
            Bar,
            [Bar, Label, TotalSize, Copied, Reason, text] {
                Label->setText(text);
                if (Reason == TCopyProgressReason::StreamSwitch)
                    Bar->setMaximum(BarValue(TotalSize));
                Bar->setValue(BarValue(Copied));
            },
            Qt::QueuedConnection);
        return TCopyProgressAnswer::Continue;
    };
}

// A bar and a centred label under the window's text and button.
void AddProgressControls(TMessageDialog& Window, QProgressBar* Bar, QLabel* Label) {
    auto* panel = new QWidget(&Window);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(ProgressMargin, 0, ProgressMargin, 0);
    Bar->setObjectName(QStringLiteral("ProgressBar"));
    Bar->setTextVisible(false);
    layout->addWidget(Bar);
    Label->setObjectName(QStringLiteral("ProgressLabel"));
    Label->setTextFormat(Qt::PlainText);
    Label->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label);
    Window.layout()->addWidget(panel);
}

// Two decimals are written in the user's locale, then trailing zeros go, and the decimal point too
// if nothing follows it: "1.50" gives "1.5", "2.00" gives "2".
QString TrimmedNumber(double Value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(Value, 'f', 2);
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

} // namespace

void RetrieveHelpFile(const QString& HelpFile) {
    // For a bare name slash is -1, so slash + 1 is 0: the whole string is the file name, and the
    // test below catches an empty one.
    const qsizetype slash = HelpFile.lastIndexOf(u'/');
    // After an abort the user has said no to the copy: no further copy, no message. Without a
    // file name (cleared by an earlier Abort) there is nothing to retrieve.
    if (HelpFileAbortFlag() || slash + 1 == HelpFile.size())
        return;
    const THourglass hourglass;
    const QString folder =
        slash < 0 ? QCoreApplication::applicationDirPath() + u'/' : HelpFile.left(slash + 1);
    const QString source = folder + HelpFile.mid(slash + 1);
    for (;;) {
        QString local;
        // An abort during the copy makes GetLocalHelpCopy return false, and the second test leaves
        // without the error box. An abort that comes too late to stop the copy still keeps the
        // help file from being changed.
        if (GetLocalHelpCopy(source, local) || HelpFileAbortFlag()) {
            if (!HelpFileAbortFlag())
                SetApplicationHelpFile(local);
            return;
        }
        switch (ShowMessageBox(QStringLiteral("Error while trying to open \"Thin Client\" help."),
                               QStringLiteral("Help File"), MB_ABORTRETRYIGNORE | MB_ICONERROR)) {
        case mrAbort:
            // Abort in this box clears the help file but does not set the abort flag, unlike Abort
            // in the download window.
            SetApplicationHelpFile(QString());
            return;
        case mrRetry:
            continue;
        // Ignore leaves the application's help file as it was.
        default:
            return;
        }
    }
}

bool GetLocalHelpCopy(const QString& Source, QString& Dest) {
    try {
        if (!IsNetworkSource(Source)) {
            Dest = Source;
            return true;
        }
        const QFileInfo source(Source);
        if (!source.isFile())
            return false;
        const QString folder = LocalHelpFolder();
        if (folder.isEmpty())
            return false;
        Dest = folder + source.fileName();
        // The download window opens only when the existing copy is missing or differs in size or
        // date.
        return IsCurrentCopy(source, QFileInfo(Dest)) || DownloadWithProgress(Source, Dest);
    } catch (const std::exception&) {
        return false; // the caller offers to try again
    }
}

bool DownloadWithProgress(const QString& Source, const QString& Dest) {
    // The line break the window's text asks for.
    TMessageDialog window(QStringLiteral("Retrieving help file for ") + ApplicationTitle()
                              + QStringLiteral("\nPress \"ABORT\" to cancel this process"),
                          QStringLiteral("Downloading Help File"), TMsgDlgType::mtWarning, {TMsgDlgBtn::mbAbort},
                          TMsgDlgBtn::mbAbort, ScreenReaderActive());
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.setMinimumHeight(ProgressWindowHeight);
    auto* bar = new QProgressBar(&window);
    auto* label = new QLabel(&window);
    AddProgressControls(window, bar, label);

    std::atomic<bool>& abort = HelpFileAbortFlag();
    // Declared after the window and its controls, so it is destroyed first, and its destructor
    // waits for the copy that still posts to them.
    tRetrivalThread thread(Source, Dest, &window, abort, ProgressRoutine(bar, label, abort));
    // Starting before exec is harmless even for a tiny file: the end of the thread is handled by
    // the event loop that exec runs, so the window cannot be closed before it is shown.
    thread.start();
    if (window.exec() == mrAbort)
        abort = true;
    // After an abort the thread still runs until it next tests the flag, and its result is only
    // final once it has ended.
    thread.WaitUntilDone();
    return thread.Success();
}

// Each limit itself stays in the smaller unit: 1024 gives "1024 bytes", 1025 gives "1 KB", 1536
// gives "1.5 KB" and 1048576 gives "1024 KB".
QString FormatByteSize(qint64 Size) {
    constexpr qint64 KB = 1024;
    constexpr qint64 MB = KB * 1024;
    constexpr qint64 GB = MB * 1024;
    if (Size > GB)
        return TrimmedNumber(static_cast<double>(Size) / GB) + QStringLiteral(" GB");
    if (Size > MB)
        return TrimmedNumber(static_cast<double>(Size) / MB) + QStringLiteral(" MB");
    if (Size <= KB)
        return QString::number(Size) + QStringLiteral(" bytes");
    return TrimmedNumber(static_cast<double>(Size) / KB) + QStringLiteral(" KB");
}

// Atomic because the user-interface thread writes it while the copying thread reads it.
std::atomic<bool>& HelpFileAbortFlag() {
    static std::atomic<bool> aborted = false;
    return aborted;
}

bool IsNetworkSource(const QString& Path) {
    // The prefix decides before any replacement test is asked.
    if (Path.startsWith(QStringLiteral("//")) || Path.startsWith(QStringLiteral("\\\\")))
        return true;
    return gNetworkFileSystemTest ? gNetworkFileSystemTest(Path) : OnNetworkFileSystem(Path);
}

bool IsNetworkFileSystemType(quint32 FileSystemType) {
    switch (FileSystemType) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CODA_SUPER_MAGIC:
    case NCP_SUPER_MAGIC:
    case V9FS_MAGIC:
        return true;
    default:
        return false;
    }
}

bool OnNetworkFileSystem(const QString& Path) {
    struct statfs info {};
    const QFileInfo file(Path);
    // statfs needs a path that exists, so a missing file is judged by its folder. If that fails
    // too, the path counts as local.
    const QString existing = file.exists() ? file.absoluteFilePath() : file.absolutePath();
    if (statfs(QFile::encodeName(existing).constData(), &info) != 0)
        return false;
    // f_type can be a signed type, and some of these constants have the top bit set; the cast
    // keeps them comparable.
    return IsNetworkFileSystemType(static_cast<quint32>(info.f_type));
}

TNetworkFileSystemTest SetNetworkFileSystemTest(TNetworkFileSystemTest Test) {
    return std::exchange(gNetworkFileSystemTest, std::move(Test));
}

tRetrivalThread::tRetrivalThread(const QString& From, const QString& To, QDialog* Form,
                                 const std::atomic<bool>& Abort, TCopyProgressRoutine ProgRoutine)
    : fTo(To), fFrom(From), fProgRoutine(std::move(ProgRoutine)), fAbort(Abort), fForm(Form) {
    // Emitted on the copying thread, handled on this object's, the user-interface thread.
    connect(this, &QThread::finished, this, &tRetrivalThread::ThreadEnded);
}

tRetrivalThread::~tRetrivalThread() {
    // A QThread must not be destroyed while it runs. This only waits; stopping the copy early
    // takes the abort flag.
    wait();
}

void tRetrivalThread::run() {
    fSuccess = CopyFileRestartable(fFrom, fTo, fProgRoutine, fAbort);
}

void tRetrivalThread::ThreadEnded() {
    // Set before Ended is emitted, so whoever handles the signal already sees Done as true.
    fDone = true;
    // Closed already when the user aborted.
    if (fForm && fForm->isVisible())
        fForm->done(mrOk);
    emit Ended();
}

void tRetrivalThread::WaitUntilDone() {
    QEventLoop loop;
    connect(this, &tRetrivalThread::Ended, &loop, &QEventLoop::quit);
    // Ended is emitted once, so if ThreadEnded has already run, entering the loop would wait
    // forever. Both run on the same thread, so the signal cannot slip in between this test and
    // exec.
    if (!fDone)
        loop.exec();
    // The finished signal comes shortly before the thread has fully stopped; this waits for the
    // rest.
    wait();
}
