/*
 * The tests follow an exception from the logger through its report, the log file, the dialog and
 * the mail link. The windows, the mail program and the end of the application are replaced by
 * callbacks that count or record what they were asked, so a run needs no user and does not end the
 * test program. The callbacks are global and refer to objects of the test, so they are cleared
 * when a test ends. Report text, file names and purging are also tested without a logger, with
 * fixed dates or files of a set age, which makes the expected text exact.
 */
#include "diag/AppExcept.h"
#include "diag/ExceptionLogger.h"
#include "diag/LogFiles.h"
#include "diag/MailLink.h"

#include "broker/BrokerError.h"
#include "common/MessageBox.h"
#include "net/AppTermination.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <utime.h>

namespace {

// A file that cannot be opened reads as empty text, so in a test it shows up as missing content.
QString ReadAll(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The mask drops the file type and keeps the permission bits: 0100600 becomes 0600. The result is
// -1 if the file cannot be examined, which equals no mode.
int ModeOf(const QString& Path) {
    struct stat info {};
    return stat(QFile::encodeName(Path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Makes an empty file with a modification time in the past. The file is closed before the time is
// set, so nothing done to it afterwards moves the time again.
void WriteAged(const QString& Path, int DaysBeforeToday) {
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // N whole days and an hour before the start of today: the fraction is cut off.
    const qint64 stamp = QDate::currentDate().startOfDay().addDays(-DaysBeforeToday).addSecs(-3600).toSecsSinceEpoch();
    // Access and modification time get the same value.
    const utimbuf times{stamp, stamp};
    ASSERT_EQ(utime(QFile::encodeName(Path).constData(), &times), 0);
}

int Count(const QString& Text, const QString& What) {
    return static_cast<int>(Text.count(What));
}

// A logger on its own, with its folders in a temporary one and every window answered.
class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any exception is handled, so logs go to the temporary folder and not to the
        // user's.
        logger.LogRoot = root.path();
        // Stands in for showing the dialog: the returned value is taken as the user's answer.
        // Nested dialogs pass through here too, so dialogs and details cover them as well.
        SetAppExceptPresenter([this](TAppExcept& Dialog) {
            ++dialogs;
            Dialog.ShowDetails(); // waits for the report, as "Click here" does
            details += Dialog.memDetails->toPlainText();
            return dialogAnswer ? dialogAnswer(Dialog) : TAppExcept::mrClose;
        });
        SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            messages += Dialog.Message();
            return 1;
        });
        // Counting takes the place of ending the application, which would end the test run.
        SetTerminateProc([this] { ++terminations; });
    }
    // All four callbacks are cleared, the mail opener included, which only some tests set. They
    // hold references to this fixture or to locals of the test.
    void TearDown() override {
        SetAppExceptPresenter({});
        SetMessageDialogPresenter({});
        SetTerminateProc({});
        SetMailOpener({});
    }
    // The folder below the root is named after the application and ends in a slash, so file names
    // can be appended directly.
    QString LogFolder() const { return root.filePath(QCoreApplication::applicationName()) + QLatin1Char('/'); }

    // Declared before the logger and so destroyed after it: the folder still exists while the
    // logger goes away.
    QTemporaryDir root;
    TExceptionLogger logger;
    // If left empty, the dialog is answered with mrClose.
    std::function<int(TAppExcept&)> dialogAnswer;
    int dialogs = 0;
    int terminations = 0;
    QStringList details;
    QStringList messages;
};

TEST_F(LoggerTest, HooksDialogAndTerminationFollowTheSwitches) {
    // Calls lists the expected callbacks in order. With Enabled off, a plain message takes the
    // place of the dialog and the after hook is not run, but the before hook and termination still
    // are.
    struct Case {
        bool Enabled;
        bool Terminate;
        const char* Calls;
    };
    const Case cases[] = {
        {true, false, "before dialog after"},
        {true, true, "before dialog after terminate"},
        {false, false, "before message"},
        {false, true, "before message terminate"},
    };
    for (const Case& c : cases) {
        SetTerminateProc({});
        // The list lives for one round, so the callbacks that refer to it are installed anew in
        // each; TearDown removes the last ones.
        QStringList calls;
        SetTerminateProc([&calls] { calls += QStringLiteral("terminate"); });
        SetAppExceptPresenter([&calls](TAppExcept&) {
            calls += QStringLiteral("dialog");
            return TAppExcept::mrClose;
        });
        SetMessageDialogPresenter([&calls](TMessageDialog&) {
            calls += QStringLiteral("message");
            return 1;
        });
        TExceptionLogger one;
        one.LogRoot = root.path();
        one.Enabled = c.Enabled;
        one.OnAppException = [&](QObject*, std::exception_ptr) {
            calls += QStringLiteral("before");
            // The switch is set from within the before hook, so the logger has to read it after
            // that hook and not at the start.
            one.TerminateApp = c.Terminate;
        };
        one.OnAfterAppException = [&calls](QObject*, std::exception_ptr) { calls += QStringLiteral("after"); };
        one.HandleAppException(nullptr, std::make_exception_ptr(std::runtime_error("failed")));
        EXPECT_EQ(calls.join(QLatin1Char(' ')), QLatin1String(c.Calls)) << c.Enabled << c.Terminate;
        // A disabled logger writes no log and so has no file name.
        EXPECT_EQ(one.AVLogFile().isEmpty(), !c.Enabled);
    }
}

TEST(ErrorReportTest, ReportWithASetClock) {
    // Facts and context are filled in by hand, clock included, so the report can be compared line
    // by line.
    TExceptionFacts facts;
    facts.UnitName = QStringLiteral("BrokerError");
    facts.ClassName = QStringLiteral("EBrokerError");
    facts.Message = QStringLiteral("Server error");
    facts.Text = QStringLiteral("Server error (full)");
    facts.Stack = std::make_shared<TExceptionStack>(TExceptionStack{0x1234});
    // The values show the formats: the checksum appears as hexadecimal digits, and 5 March as
    // 03/05/2026, month first. The map does not exist, so the one stack entry, 0x1234, appears as
    // an address padded to 16 digits.
    const TReportContext context{QStringLiteral("quorvel"), QStringLiteral("1.2.3.4"), 0x352441C2,
                                 QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)), QStringLiteral("/nonexistent.map"), QString()};
    const QStringList expected = {
        QStringLiteral("               Application Information"),
        QStringLiteral("Name      : quorvel"),
        QStringLiteral("Version   : 1.2.3.4"),
        QStringLiteral("CRC       : 352441C2"),
        QString(),
        QStringLiteral("               Error Information"),
        QStringLiteral("Date/Time : 03/05/2026 07:08:09"),
        QStringLiteral("Unit      : BrokerError"),
        QStringLiteral("Class     : EBrokerError"),
        QStringLiteral("Message   : Server error"),
        QStringLiteral("Text      : Server error (full)"),
        QString(),
        QStringLiteral("               Error Trace"),
        QStringLiteral("[0000000000001234]"),
    };
    EXPECT_EQ(BuildErrorReport(facts, context), expected);
}

TEST(ErrorReportTest, FactsNameTheDeclaringUnitAndTheSubjectTag) {
    // The subject takes the text between "M  ERROR=" and the next line end. Here a lone carriage
    // return ends it, so "XTEST FAULT" is kept and "more" is not.
    const TExceptionFacts broker = FactsOf(std::make_exception_ptr(
        EBrokerError(QStringLiteral("Remote procedure error\r\nM  ERROR=XTEST FAULT\rmore"), QString(), 20002, QString())));
    EXPECT_EQ(broker.UnitName, QLatin1String("BrokerError"));
    EXPECT_EQ(ErrorSubjectTag(broker), QLatin1String("BrokerError.EBrokerError[{XTEST FAULT}]"));
    const TExceptionFacts standard = FactsOf(std::make_exception_ptr(std::out_of_range("range")));
    // For a standard exception the unit is the namespace, and the class name keeps its prefix; the
    // broker's class is named without one.
    EXPECT_EQ(standard.UnitName, QLatin1String("std"));
    EXPECT_EQ(standard.ClassName, QLatin1String("std::out_of_range"));
}

TEST(LogFilesTest, NamesFolderAndModes) {
    const QDateTime at(QDate(2026, 12, 26), QTime(23, 5));
    // The name is made of program, number, month, day, two-digit year, hour and minute: 26
    // December 2026, 23:05 becomes 12_26_26_23_05.
    EXPECT_EQ(LogFileName(QStringLiteral("/l/"), QStringLiteral("quorvel"), 42, at),
              QLatin1String("/l/quorvel_42_12_26_26_23_05_LOG.TXT"));
    // The program name is cut at its first dot, not its last: "qv.bin.old" gives "qv". For ".qv"
    // nothing is left, and the file name starts with the underscore.
    EXPECT_EQ(LogFileName(QStringLiteral("/l/"), QStringLiteral("qv.bin.old"), 42, at),
              QLatin1String("/l/qv_42_12_26_26_23_05_LOG.TXT"));
    EXPECT_EQ(LogFileName(QStringLiteral("/l/"), QStringLiteral(".qv"), 42, at), QLatin1String("/l/_42_12_26_26_23_05_LOG.TXT"));

    QTemporaryDir root;
    // With an empty umask the modes found below are those the code asked for, not what the system
    // masked off. The umask holds for the whole process, so it is restored before the checks.
    const mode_t old = umask(0);
    const TLogFolder folder = LogFolderIn(root.path(), QStringLiteral("quorvel"));
    const QString file = folder.Path + QStringLiteral("x_LOG.TXT");
    EXPECT_TRUE(AppendToLogFile(file, QStringLiteral("one")));
    EXPECT_TRUE(AppendToLogFile(file, QStringLiteral("two")));
    umask(old);
    EXPECT_TRUE(folder.ProgramsOwn);
    EXPECT_EQ(ModeOf(folder.Path), 0700);
    EXPECT_EQ(ModeOf(file), 0600);
    // The second call appends and does not overwrite, and each entry is closed with a carriage
    // return and a line feed.
    EXPECT_EQ(ReadAll(file), QLatin1String("one\r\ntwo\r\n"));
}

TEST(LogFilesTest, PurgesWholeDaysInAnyCaseAndOnlyInItsOwnFolder) {
    QTemporaryDir root;
    const TLogFolder folder = LogFolderIn(root.path(), QStringLiteral("quorvel"));
    // With a limit of 60 days the file of 59 stays and those of 60 and 61 go, so the limit itself
    // counts as old. The third has its ending in lower case and must still match; the fourth is
    // the oldest but is no log by its name.
    WriteAged(folder.Path + QStringLiteral("a_LOG.TXT"), 59);
    WriteAged(folder.Path + QStringLiteral("b_LOG.TXT"), 60);
    WriteAged(folder.Path + QStringLiteral("c_log.txt"), 61);
    WriteAged(folder.Path + QStringLiteral("d.txt"), 90);
    const QString block = PurgeOldLogs(folder, 60, QDate::currentDate());
    EXPECT_EQ(block, QStringLiteral("               Log Purge Information\r\n") + QString(50, QLatin1Char('=')) +
                         QStringLiteral("\r\nDays:     : 60\r\nPurged    : 2\r\nNA        : 0\r\n\r\n"));
    EXPECT_EQ(QDir(folder.Path).entryList(QDir::Files, QDir::Name), QStringList({"a_LOG.TXT", "d.txt"}));
    // The second run finds nothing to delete and returns no block at all, not one with a zero
    // count.
    EXPECT_EQ(PurgeOldLogs(folder, 60, QDate::currentDate()), QString());

    // The program's folder cannot be made (a file is in its way): its parent is used, not purged.
    QTemporaryDir other;
    // A plain file that bears the folder's name keeps the folder from being made.
    QFile blocker(other.filePath(QStringLiteral("quorvel")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    WriteAged(other.filePath(QStringLiteral("another_LOG.txt")), 100);
    const TLogFolder fallback = LogFolderIn(other.path(), QStringLiteral("quorvel"));
    // The flag is what holds the purge back. The parent folder may contain logs of other programs,
    // and the file of 100 days put there has to survive.
    EXPECT_FALSE(fallback.ProgramsOwn);
    EXPECT_EQ(PurgeOldLogs(fallback, 60, QDate::currentDate()), QString());
    EXPECT_TRUE(QFile::exists(other.filePath(QStringLiteral("another_LOG.txt"))));
}

TEST_F(LoggerTest, TwoExceptionsGoToOneFileWithOnePurgeBlock) {
    // The folder is made before the logger needs it, so that an old log is already waiting when
    // the first exception arrives.
    QDir().mkpath(LogFolder());
    WriteAged(LogFolder() + QStringLiteral("old_LOG.TXT"), 70);
    logger.HandleAppException(nullptr, std::make_exception_ptr(std::runtime_error("first failure")));
    const QString file = logger.AVLogFile();
    logger.HandleAppException(nullptr, std::make_exception_ptr(std::runtime_error("second failure")));
    // The file name is chosen at the first exception and kept, so the second report joins the
    // first even if the minute has changed.
    EXPECT_EQ(logger.AVLogFile(), file);
    EXPECT_TRUE(file.startsWith(LogFolder()));
    const QString text = ReadAll(file);
    // The purge runs for the first exception only; its block is not repeated ahead of the second
    // report.
    EXPECT_EQ(Count(text, QStringLiteral("Log Purge Information")), 1);
    EXPECT_EQ(Count(text, QStringLiteral("Error Information")), 2);
    EXPECT_TRUE(text.contains(QLatin1String("Message   : first failure")));
    EXPECT_TRUE(text.contains(QLatin1String("Message   : second failure")));
    ASSERT_EQ(details.size(), 2);
    // The dialog must show the newest report, not the first one in the file.
    EXPECT_TRUE(details[1].contains(QLatin1String("Message   : second failure")));
}

TEST_F(LoggerTest, ExceptionDuringTheDialogGetsAReportOfItsOwn) {
    bool nested = false;
    dialogAnswer = [this, &nested](TAppExcept&) {
        // The inner exception opens a dialog too, which calls this function again. The flag makes
        // that second call just close, otherwise the nesting would not end.
        if (!nested) {
            nested = true;
            logger.HandleAppException(nullptr, std::make_exception_ptr(std::logic_error("inner failure")));
        }
        return TAppExcept::mrClose;
    };
    logger.HandleAppException(nullptr, std::make_exception_ptr(std::runtime_error("outer failure")));
    const QString text = ReadAll(logger.AVLogFile());
    // Each report has one Error Trace heading, so two of them mean that neither report replaced
    // the other.
    EXPECT_EQ(Count(text, QStringLiteral("Error Trace")), 2);
    EXPECT_TRUE(text.contains(QLatin1String("Class     : std::logic_error")));
    EXPECT_TRUE(text.contains(QLatin1String("Class     : std::runtime_error")));
    EXPECT_EQ(dialogs, 2);
}

TEST_F(LoggerTest, MailGoesOnlyToPlainAddressesAsOneLink) {
    QList<QUrl> opened;
    // The opener returns this flag, which lets the test switch from a working mail program to a
    // failing one.
    bool openWorks = true;
    SetMailOpener([&](const QUrl& Link) {
        opened += Link;
        return openWorks;
    });
    // The middle entry carries a query part that would add a recipient of its own to the link. It
    // has to be left out while the two plain ones around it stay.
    logger.EmailTo = QStringList{QStringLiteral("support@example.org"), QStringLiteral("x@evil.org?bcc=spy@evil.org"),
                                 QStringLiteral("help.desk@example.org")};
    dialogAnswer = [](TAppExcept& Dialog) {
        EXPECT_FALSE(Dialog.btnLogToEmail->isHidden());
        // mrNo is the answer that makes the logger open the mail link.
        return TAppExcept::mrNo;
    };
    logger.HandleAppException(nullptr, std::make_exception_ptr(EBrokerError(
                                           QStringLiteral("Server\r\nM  ERROR=XTEST FAULT\r\n"), QString(), 20002, QString())));
    ASSERT_EQ(opened.size(), 1);
    const QUrl link = opened[0];
    EXPECT_EQ(link.scheme(), QLatin1String("mailto"));
    EXPECT_EQ(link.path(), QLatin1String("support@example.org,help.desk@example.org"));
    const QUrlQuery query(link);
    // Exactly two items, subject and body, so nothing from the recipients or the message has
    // become a further header.
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_TRUE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded)
                    .endsWith(QLatin1String(" Error logged - BrokerError.EBrokerError[{XTEST FAULT}]")));
    // The link holds the line ends in percent-encoded form, so the text is decoded before it is
    // compared.
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.startsWith(QLatin1String("               Application Information\r\n")));
    EXPECT_FALSE(body.contains(QLatin1String("Session Errors"))); // the log holds this report only

    // From here on the opener reports failure. The link is still built and handed over, hence the
    // second entry in opened.
    openWorks = false;
    logger.HandleAppException(nullptr, std::make_exception_ptr(std::runtime_error("again")));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(QUrlQuery(opened[1]).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains(QLatin1String("Session Errors")));
    // The first mail succeeded without a message, so the only one comes from the failure. It lists
    // the recipients as they were configured, the one left out of the link included, because the
    // user is to send the mail by hand.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QLatin1String("An error occured trying to generate the email. Please copy the data from the "
                                         "details section and manually send to support@example.org; "
                                         "x@evil.org?bcc=spy@evil.org; help.desk@example.org"));

    // Without recipients the button takes no room, and hidden the logger opens no mail.
    logger.EmailTo.clear();
    logger.Visible = false;
    dialogAnswer = [](TAppExcept& Dialog) {
        EXPECT_TRUE(Dialog.btnLogToEmail->isHidden());
        return TAppExcept::mrNo;
    };
    logger.HandleAppException(nullptr, std::make_exception_ptr(std::runtime_error("third")));
    // The count is still the two from before: the third exception reached no mail program.
    EXPECT_EQ(opened.size(), 2);
}

TEST(MailLinkTest, OnlyMailtoLinksOpen) {
    int opened = 0;
    // The count is raised before the comparison, so the opener always reports success, and a false
    // result must come from OpenMailLink itself.
    SetMailOpener([&opened](const QUrl&) { return ++opened > 0; });
    EXPECT_FALSE(OpenMailLink(QUrl(QStringLiteral("file:///etc/passwd"))));
    // A link without recipients is still a mailto link and may open. The count of one below shows
    // that the file link was turned away before it reached the opener.
    EXPECT_TRUE(OpenMailLink(ErrorMailLink({}, QStringLiteral("s"), QStringLiteral("b"), QString())));
    EXPECT_EQ(opened, 1);
    // This test has no fixture to clean up after it, and the opener refers to a local variable, so
    // it is cleared here.
    SetMailOpener({});
    // Dots and a plus sign are allowed before the @. Turned down are a domain without a dot, a
    // space, an ampersand or a percent sign, which have a meaning of their own in a link, and
    // empty text.
    const struct {
        const char* Address;
        bool Plain;
    } cases[] = {{"a.b+c@example.org", true}, {"a@b", false}, {"a b@example.org", false},
                 {"a@example.org&cc=x@y.z", false}, {"a@example.org%0Abcc:x", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainMailAddress(QString::fromUtf8(c.Address)), c.Plain) << c.Address;
}

} // namespace
