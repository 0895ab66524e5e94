/*
 * Follows one server error through the whole crash path: it is raised in an event handler, written
 * to the log with its trace, shown in the error dialog, reported to the server, and ends the
 * program. Both dialogs are replaced by presenters that run without a user, and the log goes to a
 * temporary folder.
 */
#include "MainFrameSession.h"

#include "diag/AppExcept.h"
#include "diag/ExceptionLogger.h"
#include "diag/fDebugReport.h"

#include "net/QLNet.h"
#include "support/StoredValue.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using CrashLogger = MainFrameSession;

TEST_F(CrashLogger, AServerErrorIsLoggedWithItsTraceReportedToTheServerAndEndsTheProgram) {
    MakeMainFrame();
    TExceptionLogger& logger = ExceptionLogger();
    QTemporaryDir logs;
    logger.LogRoot = logs.path();
    logger.Enabled = true; // as with EXCEPTION_LOGGER
    QStringList details;
    SetAppExceptPresenter([&details](TAppExcept& Dialog) {
        Dialog.ShowDetails();
        details += Dialog.memDetails->toPlainText();
        return TAppExcept::mrClose;
    });
    int reports = 0;
    SetDebugReportPresenter([&reports](TDebugReportDialog& Dialog) {
        ++reports;
        // The timer is stopped and its steps are run by hand until the dialog clears OnTimer, so
        // the report finishes without waiting.
        Dialog.Timer.stop();
        while (Dialog.OnTimer)
            Dialog.Tick();
        return Dialog.result();
    });
    // Logger and presenters outlive the test, and the presenters hold references to its locals.
    // The guard is declared after those locals, so it runs before they go, even when an ASSERT
    // leaves early.
    const auto restore = qScopeGuard([&logger] {
        SetAppExceptPresenter({});
        SetDebugReportPresenter({});
        logger.Enabled = false;
        logger.LogRoot.clear();
        logger.TerminateApp = false;
    });

    // Arms an error for the next XTEST LINES call, which is the one made in the timer below.
    ASSERT_EQ(RemoteCallText(QStringLiteral("XTEST FAULT"), {QStringLiteral("XTEST LINES"), QStringLiteral("ERROR"), 1}),
              QLatin1String("1"));
    // The call fails inside an event handler, as a user's action would.
    QTimer::singleShot(0, [] { RemoteCallText(QStringLiteral("XTEST LINES"), {1}); });
    // Limited to 20 rounds, so a dialog that doesn't appear fails the test instead of hanging it.
    for (int i = 0; i < 20 && details.isEmpty(); ++i)
        QCoreApplication::processEvents();

    ASSERT_EQ(details.size(), 1);
    EXPECT_TRUE(details[0].contains(QLatin1String("Class     : EBrokerError"))) << qPrintable(details[0]);
    EXPECT_FALSE(details[0].contains(QLatin1String("CRC       : 00000000"))) << "the program file read on the report thread";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\[[0-9A-F]{8}\\] \\S.* \\(Line \\d+, \"\\w+\"\\)")).match(details[0]).hasMatch())
        << qPrintable(details[0]);
    QFile log(logger.AVLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QLatin1String("XTEST FAULT XTEST LINES")));
    EXPECT_EQ(reports, 1);
    EXPECT_GE(StoredValue(*server, QStringLiteral("SELECT COUNT(*) FROM debug_report_entries WHERE kind = 'DESC'")).toInt(), 1);
    EXPECT_EQ(Terminations, 1);
}

} // namespace
