/*
 * Handles the exceptions that reach the application: shows the error dialog, writes the report to
 * a log file and, if asked, opens a mail with it. Install connects HandleAppException to the
 * application; LogAndShowException then collects the facts, lets TErrorReportRun build the lines
 * on its own thread while the dialog is up, and logs them after it closes. The log file's name is
 * shared by these reports and the fatal signal reports.
 */
#include "ExceptionLogger.h"

#include "AppExcept.h"
#include "ExceptionHook.h"
#include "FatalSignals.h"
#include "MailLink.h"

#include "common/Crc32.h"
#include "common/FolderHelpers.h"
#include "common/MessageBox.h"
#include "net/AppTermination.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString ExeName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// One report in the making: its own text, thread and flag. The thread builds the lines from
// copies and hands them back to the user-interface thread by a queued call.
class TErrorReportRun : public QObject {
public:
    TErrorReportRun(TExceptionFacts Facts, TReportContext Context, QPointer<TAppExcept> Dialog)
        : FDialog(Dialog) {
        // Started in the body, when the other members are already initialised. Facts and Context
        // are moved into the thread, so it shares no data with the caller.
        FThread = std::thread([this, Facts = std::move(Facts), Context = std::move(Context)]() mutable {
            QStringList lines;
            try {
                Context.Crc = CRC32ForFile(Context.ExePath);
                lines = BuildErrorReport(Facts, Context);
            } catch (...) {
                // A failed build gives an empty report, but Done is still queued; without it
                // WaitForReport would never end.
                lines.clear();
            }
            // Done runs on the thread this object belongs to, so FLines, FParsing and the dialog
            // are touched there alone and need no lock.
            QMetaObject::invokeMethod(this, [this, lines] { Done(lines); }, Qt::QueuedConnection);
        });
    }
    ~TErrorReportRun() override {
        // The thread uses this object until it has queued its call, so it must end before the
        // object goes.
        if (FThread.joinable())
            FThread.join();
    }

    const QStringList& Lines() const { return FLines; }

    // Until the report is there, with the window messages going on meanwhile.
    void WaitForReport() {
        if (!FParsing)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        while (FParsing) {
            QThread::msleep(100);
            // This delivers the queued Done, which clears FParsing; sleeping alone would loop for
            // ever. The sleep means up to 100 ms of delay once the report is there.
            QCoreApplication::processEvents();
        }
        QApplication::restoreOverrideCursor();
    }

private:
    void Done(const QStringList& Lines) {
        FLines = Lines;
        // The pointer turns null when the dialog is destroyed first; the lines are kept either
        // way.
        if (FDialog)
            FDialog->SetDetails(Lines);
        FParsing = false;
    }

    QPointer<TAppExcept> FDialog;
    QStringList FLines;
    bool FParsing = true;
    std::thread FThread;
};

} // namespace

TExceptionLogger::TExceptionLogger() {
    // This throws when monitoring is not running yet and the caller is not on the main thread, so
    // the first use of ExceptionLogger() belongs there.
    StartExceptionStackMonitoring();
}

TExceptionLogger::~TExceptionLogger() {
    StopExceptionStackMonitoring();
}

TExceptionLogger& ExceptionLogger() {
    static auto* logger = new TExceptionLogger; // lives as long as the process, as its module does
    return *logger;
}

void TExceptionLogger::Install() {
    if (TApplication* app = Application())
        app->OnException = [this](QObject* Sender, std::exception_ptr E) { HandleAppException(Sender, E); };
    // Enabled is read here for the fatal signals, whereas HandleAppException reads it anew for
    // each exception.
    if (Enabled)
        StartFatalSignalReports(FAVLogFile.trimmed().isEmpty() ? PlannedLogFile() : FAVLogFile);
    else
        StopFatalSignalReports();
}

const QString& TExceptionLogger::PlannedLogFile() {
    // The name holds the process id and the time, so it is made once and kept. Otherwise the fatal
    // signal reports and WriteLogFile would end up with different files. A LogRoot changed after
    // the first call has no effect on it.
    if (FPlannedLogFile.isEmpty()) {
        const QString root = LogRoot.isEmpty() ? SpecialFolderPath(QStandardPaths::AppLocalDataLocation) : LogRoot;
        FLogFolder = LogFolderIn(root, ExeName());
        FPlannedLogFile =
            LogFileName(FLogFolder.Path, ExeName(), QCoreApplication::applicationPid(), QDateTime::currentDateTime());
    }
    return FPlannedLogFile;
}

// Each outside handler has its own catch, so one that throws stops neither the report nor the
// termination at the end. OnAfterAppException is called only while Enabled, but TerminateApp
// counts in both cases.
void TExceptionLogger::HandleAppException(QObject* Sender, std::exception_ptr E) {
    try {
        if (OnAppException)
            OnAppException(Sender, E);
    } catch (...) {
    }
    if (Enabled)
        LogAndShowException(Sender, E);
    else
        ShowMessageBox(ExceptionMessage(E), ApplicationTitle(), MB_ICONERROR);
    try {
        if (OnAfterAppException && Enabled)
            OnAfterAppException(Sender, E);
    } catch (...) {
    }
    if (TerminateApp && !ApplicationTerminated())
        TerminateApplication();
}

void TExceptionLogger::LogAndShowException(QObject* Sender, std::exception_ptr E) {
    try {
        TExceptionFacts facts = FactsOf(E);
        // Kept before the facts are moved into the report, because ErrorSubjectTag needs them for
        // the mail.
        fExceptObj = facts;
        TAppExcept dialog(QApplication::activeWindow(), facts.Message, !EmailTo.isEmpty(), BtnCustomCaption,
                          OnBtnCustomClick);
        // Declared after the dialog, so it is destroyed first and its thread has ended before the
        // dialog goes.
        TErrorReportRun report(std::move(facts), CurrentReportContext(), &dialog);
        dialog.OnWaitForReport = [&report] { report.WaitForReport(); };
        const int result = PresentAppExcept(dialog);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // Close does not wait for the report, so this does. The log is written whichever
            // button ended the dialog, and before the mail, as EmailLog reads the file back. A
            // failure here is swallowed so that the cursor is restored.
            report.WaitForReport();
            const QString text = report.Lines().join(kCrLf);
            WriteLogFile(text);
            if (Visible && result == TAppExcept::mrNo)
                EmailLog(text);
        } catch (...) {
        }
        QApplication::restoreOverrideCursor();
    } catch (...) {
    }
}

void TExceptionLogger::WriteLogFile(const QString& Text) {
    QString text = Text;
    if (FAVLogFile.trimmed().isEmpty()) {
        // PlannedLogFile also fills FLogFolder, so it must run before the purge. This branch is
        // taken while no file name is set, so later reports are appended to the same file without
        // another purge.
        FAVLogFile = PlannedLogFile();
        text = PurgeOldLogs(FLogFolder, DaysToPurge, QDate::currentDate()) + text;
    }
    AppendToLogFile(FAVLogFile, text);
}

QString TExceptionLogger::ErrorSubjectTag() const {
    // The leading colons pick the free function; inside the class the plain name would find this
    // method.
    return fExceptObj ? ::ErrorSubjectTag(*fExceptObj) : QString();
}

void TExceptionLogger::EmailLog(const QString& Text) {
    const QString recipients = EmailTo.join(QStringLiteral("; "));
    const QString subject = ExeName() + QStringLiteral(" Error logged - ") + ErrorSubjectTag();
    QString logText;
    // A log that cannot be opened leaves logText empty, and the mail is still tried with the
    // report itself.
    if (QFile file(FAVLogFile); !FAVLogFile.isEmpty() && file.open(QIODevice::ReadOnly))
        logText = QString::fromUtf8(file.readAll());
    if (!OpenMailLink(ErrorMailLink(EmailTo, subject, Text, logText)))
        ShowMessageBox(QStringLiteral("An error occured trying to generate the email. Please copy the data from the "
                                      "details section and manually send to %1")
                           .arg(recipients),
                       QStringLiteral("Error"), MB_ICONERROR);
}
