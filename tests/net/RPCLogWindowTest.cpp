/*
 * Exercises the call log window and the helpers that style its rows and place it on screen,
 * without a server. Rows reach the window in two ways: entries added to the log store, which it
 * follows, and lines that other modules write straight to it. The newest row is on top and
 * selected, and stepping, searching, limiting and sorting work on those rows. The store and the
 * window are both shared by the process, so teardown frees the window, while log entries may
 * remain from one test to the next.
 */
#include "net/RPCLogRowStyle.h"
#include "net/RPCLogServerCalls.h"
#include "net/RPCLogStore.h"
#include "net/RPCLogWindow.h"
#include "net/SideBySide.h"
#include "net/frmRPCLog.h"

#include "common/MessageBox.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QString kFlag = "¤¤¤¤¤¤¤¤¤";

// The window takes its columns from these lines: the name from the first, the run time and the
// start time from the second.
QStringList CallEntry(const QString& Name, const QString& Reply) {
    return {Name, "Ran at:02:30:05.7 p\r\nRun time:00:00:00.12", " ", "Params " + QString(66, '-'),
            "literal\t1", " ", "Results " + QString(65, '-'), Reply};
}

// The underscore keeps the class name apart from the function RPCLogWindow(), which the methods
// below have to call.
class RPCLogWindow_ : public ::testing::Test {
protected:
    void SetUp() override {
        FPrevious = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
            // Read when a box appears, so a test can change the answer between two questions.
            return Answer;
        });
        SetRPCLogCapacity(100);
    }
    void TearDown() override {
        // Asks for the window without creating it; a leftover window would break the test that
        // expects none to exist.
        if (TfrmRPCLog* window = RPCLogWindow())
            window->Free();
        SetRPCLogServerCalls({});
        SetMessageDialogPresenter(FPrevious);
    }

    // A call of the call layer, as it adds its entry.
    static void LogCall(const QStringList& Entry) {
        MakeRoomInRPCLog();
        AddRPCLogEntry(Entry);
    }

    // Creates the window on first use, so a test about a missing window must not call this or any
    // helper built on it.
    TfrmRPCLog& Window() {
        EnsureRPCLog();
        return *RPCLogWindow();
    }
    // Controls are looked up by object name. Renaming one in the form makes findChild return null,
    // and the dereference then crashes the test.
    QTreeWidget& Rows() { return *Window().findChild<QTreeWidget*>("lvRPCs"); }
    QString Cell(int Row, int Column) { return Rows().topLevelItem(Row)->text(Column); }
    // The record pane as its reader sees it: with the window on screen.
    QString Record() {
        // Showing the window is a side effect; tests of the hidden state read RecordPane()
        // instead.
        Window().show();
        return RecordPane().toPlainText();
    }
    QTextEdit& RecordPane() { return *Window().findChild<QTextEdit*>("reRecord"); }
    QString Status() { return Window().findChild<QLabel*>("lblStatus")->text(); }
    QAction& Action(const char* Name) { return *Window().findChild<QAction*>(Name); }
    int SelectedRow() { return Rows().indexOfTopLevelItem(Rows().currentItem()); }

    QStringList Boxes;
    int Answer = mrOk;

private:
    TMessageDialogPresenter FPrevious;
};

TEST_F(RPCLogWindow_, NothingIsLoggedBeforeTheWindowIsEnsured) {
    // None of these three calls may create the window as a by-product.
    LogToRPCLog("text", "title", true);
    LogFlagLine("", "title");
    RPCLogStepOlder();
    EXPECT_FALSE(RPCLogExists());
}

TEST_F(RPCLogWindow_, ShowsTheLogNewestFirstAndFollowsIt) {
    LogCall(CallEntry("XTEST ECHO", "1^0^1"));
    LogCall({"XTEST M ERROR", "Ran at:02:30:06.80 p", " ", "BROKER ERROR " + QString(60, '-'), "failed"});
    LogCall({});
    EnsureRPCLog();
    // Entries of earlier tests may still be in the log, so only a minimum can be expected; the
    // three newest are the ones checked.
    ASSERT_GE(Rows().topLevelItemCount(), 3);
    // The entry without lines still gets a row, with this text in place of a name.
    EXPECT_EQ(Cell(0, 1), "Error....");
    EXPECT_EQ(Cell(1, 1), "XTEST M ERROR");
    EXPECT_EQ(Cell(1, 2), ""); // no run time after a broker error
    EXPECT_EQ(Cell(1, 3), "02:30:06.80 p");
    EXPECT_EQ(Cell(2, 1), "XTEST ECHO");
    EXPECT_EQ(Cell(2, 2), "00:00:00.12");
    EXPECT_EQ(Cell(2, 3), "02:30:05.7 p");

    const int rows = Rows().topLevelItemCount();
    LogCall(CallEntry("QLWU DT  (Return Data Required, attempt #2)", "3230705"));
    ASSERT_EQ(Rows().topLevelItemCount(), rows + 1);
    // The name column drops the attempt note, while the record below keeps the whole line.
    EXPECT_EQ(Cell(0, 1), "QLWU DT");
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_TRUE(Record().startsWith("QLWU DT  (Return Data Required, attempt #2)\nRan at:02:30:05.7 p\nRun time:"));
}

TEST_F(RPCLogWindow_, AHiddenWindowFillsItsRecordPaneWhenShown) {
    EnsureRPCLog();
    LogCall(CallEntry("XTEST ECHO", "1^0^1"));
    LogToRPCLog("newest", "NEWEST", true);
    EXPECT_EQ(RecordPane().toPlainText(), ""); // nobody can read it yet
    // The status follows the rows even while the record pane waits to be filled.
    EXPECT_EQ(Status(), QStringLiteral("Total records: %1  Current record: 1").arg(Rows().topLevelItemCount()));
    Window().show();
    EXPECT_EQ(RecordPane().toPlainText(), "newest");
    LogToRPCLog("shown", "SHOWN", true);
    EXPECT_EQ(RecordPane().toPlainText(), "shown");
    Window().hide();
    // The step moves the selection but leaves the hidden pane's old text; showing the window then
    // fills in the row now selected.
    RPCLogStepOlder();
    EXPECT_EQ(RecordPane().toPlainText(), "shown");
    EXPECT_EQ(Record(), "newest");
}

TEST_F(RPCLogWindow_, OtherModulesWriteRowsOfTheirOwn) {
    EnsureRPCLog();
    LogToRPCLog("Server version 1.0\r\nClient version 1.0", "Versions", true);
    EXPECT_EQ(Cell(0, 0), "Versions");
    EXPECT_EQ(Record(), "Server version 1.0\nClient version 1.0");
    // The last argument switches the call off, so the previous row stays on top.
    LogToRPCLog("ignored", "Disabled", false);
    EXPECT_EQ(Cell(0, 1), "Versions");
    LogFlagLine("", "Patient Selection (frmPtSel)");
    EXPECT_EQ(Cell(0, 1), kFlag + " Patient Selection (frmPtSel)");
    // With an empty text, the title becomes the record.
    EXPECT_EQ(Record(), "Patient Selection (frmPtSel)");
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} [ap]$").match(Cell(0, 3)).hasMatch());
}

TEST_F(RPCLogWindow_, StepsBetweenOlderAndNewerRows) {
    EnsureRPCLog();
    // Clearing writes a row of its own, which stays below the three added next.
    Window().ClearLog();
    for (const char* name : {"OLDEST", "MIDDLE", "NEWEST"})
        LogToRPCLog(name, name, true);
    ASSERT_EQ(Rows().topLevelItemCount(), 4); // with the row of the clearing
    QLabel& header = *Window().findChild<QLabel*>("lblLastRecord");
    EXPECT_EQ(header.text(), "Last Record");
    // The newest row is selected, so there is nothing newer to step to.
    EXPECT_FALSE(Action("actNext").isEnabled());
    EXPECT_TRUE(Action("actPrev").isEnabled());

    RPCLogStepOlder();
    EXPECT_EQ(Record(), "MIDDLE");
    EXPECT_EQ(header.text(), "Last Record minus 1");
    EXPECT_EQ(Status(), "Total records: 4  Current record: 2");
    // From row 1 the three steps lead to row 2, then to row 3, the clearing row, and then stay
    // there.
    RPCLogStepOlder();
    RPCLogStepOlder();
    RPCLogStepOlder(); // there is no older row
    EXPECT_EQ(SelectedRow(), 3);
    EXPECT_FALSE(Action("actPrev").isEnabled());
    RPCLogStepNewer();
    EXPECT_EQ(Record(), "OLDEST");
    EXPECT_TRUE(Action("actNext").isEnabled());
}

TEST_F(RPCLogWindow_, ARowLimitBelowTheRowsAsksFirst) {
    EnsureRPCLog();
    Window().ClearLog();
    // 49 rows and the one from the clearing make 50, between the limits of 10 and 100 used below.
    for (int i = 1; i < 50; ++i)
        LogToRPCLog("row", QString::number(i), true);
    Window().show();
    QComboBox& limit = *Window().findChild<QComboBox*>("cboLimit");
    ASSERT_EQ(limit.currentText(), "100");

    Answer = mrCancel;
    QTest::keyClick(&limit, Qt::Key_Home); // choose 10
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], "Confirmation required: The new size is less than the current number of records in the Log\r\n"
                        "Extra records will be discarded\r\n\r\n"
                        "Press \"OK\" to continue or \"Cancel\" to keep the current size");
    // Cancelling undoes the whole choice: the rows, the log's capacity and the text in the box all
    // stay as they were.
    EXPECT_EQ(Rows().topLevelItemCount(), 50);
    EXPECT_EQ(RPCLogCapacity(), 100);
    EXPECT_EQ(limit.currentText(), "100");

    Answer = mrOk;
    QTest::keyClick(&limit, Qt::Key_Home);
    EXPECT_EQ(Rows().topLevelItemCount(), 10);
    EXPECT_EQ(RPCLogCapacity(), 10);
    EXPECT_EQ(Cell(0, 1), "49"); // the newest stay
    EXPECT_EQ(Status(), "Total records: 10  Current record: 1");

    // Raising the limit asks nothing.
    QTest::keyClick(&limit, Qt::Key_End);
    // Still the two questions from lowering the limit.
    EXPECT_EQ(Boxes.size(), 2);
    EXPECT_EQ(RPCLogCapacity(), 1000);
}

TEST_F(RPCLogWindow_, SearchHighlightsAndRemembersTheText) {
    // Shown first, because a hidden window does not fill the record pane and there would be no
    // text to highlight.
    Window().show();
    LogToRPCLog("XTEST ECHO\r\nliteral\techo me\r\nResults", "XTEST ECHO", true);
    QComboBox& search = *Window().findChild<QComboBox*>("cboSearch");
    QTest::keyClicks(search.lineEdit(), "echo");
    QTest::keyClick(search.lineEdit(), Qt::Key_Return);
    QTextEdit& record = *Window().findChild<QTextEdit*>("reRecord");
    EXPECT_EQ(record.extraSelections().size(), 2); // "ECHO" and "echo"
    EXPECT_NE(search.findText("echo"), -1);
    // The row style uses the same search text, so the matching row stands out in the list as well.
    EXPECT_EQ(RPCLogRowStyle(Cell(0, 1), Record(), search.currentText()), TRPCLogRowStyle::rsMatch);

    // A row without the text shows no highlight; coming back shows it again.
    LogToRPCLog("nothing to find", "OTHER", true);
    EXPECT_EQ(record.extraSelections().size(), 0);
    RPCLogStepOlder();
    EXPECT_EQ(record.extraSelections().size(), 2);

    // The double-click that ends the search goes to the panel around the label, not to the label
    // itself.
    QWidget* header = Window().findChild<QLabel*>("lblLastRecord")->parentWidget();
    QTest::mouseDClick(header, Qt::LeftButton);
    EXPECT_EQ(record.extraSelections().size(), 0);
}

TEST_F(RPCLogWindow_, FlagAndClear) {
    EnsureRPCLog();
    Action("actFlag").trigger();
    EXPECT_EQ(Cell(0, 0), kFlag);
    EXPECT_EQ(Cell(0, 1), kFlag);
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\n$").match(Record()).hasMatch())
        << Record().toStdString();

    // Goes through the store as well as the window, so the count taken next can show that clearing
    // leaves the store alone.
    LogCall(CallEntry("XTEST ECHO", "kept"));
    const int entries = RPCLogCount();
    // The first question is answered with No and must leave the rows in place.
    Answer = mrNo;
    Action("actClear").trigger();
    EXPECT_GT(Rows().topLevelItemCount(), 1);
    Answer = mrYes;
    Action("actClear").trigger();
    EXPECT_EQ(Boxes, QStringList({"Confirm: Erase Log?", "Confirm: Erase Log?"}));
    ASSERT_EQ(Rows().topLevelItemCount(), 1);
    EXPECT_EQ(Cell(0, 1), "Log Erased by User Request");
    EXPECT_EQ(RPCLogCount(), entries); // the log itself is kept
}

TEST_F(RPCLogWindow_, ServerCommandsRunTheInstalledCalls) {
    QStringList asked;
    // The two calls are given in a fixed order: the first takes an option and a version and
    // returns a version, the second fills a list.
    SetRPCLogServerCalls({[&](const QString& Option, const QString& Version) {
                              asked += Option + " " + Version;
                              return QString("1.0.0.0");
                          },
                          [](TStringList& Dest) { Dest.Assign(QStringList{"DUZ=10001", "DIVISION=500"}); }});
    EnsureRPCLog();
    Action("actRealTime").trigger();
    EXPECT_EQ(asked.size(), 1);
    // Only the option is compared; the client's version follows the blank and is left open.
    EXPECT_TRUE(asked.value(0).startsWith("QL ZAMR GUI CHART "));
    ASSERT_EQ(Boxes.size(), 1);
    // The lapsed time differs from run to run, so any number of milliseconds is accepted.
    EXPECT_TRUE(QRegularExpression("^NOTE: Strictly relative indicator: Lapsed time \\(milliseconds\\) = \\d+\\.$")
                    .match(Boxes[0])
                    .hasMatch())
        << Boxes[0].toStdString();
    EXPECT_EQ(Cell(0, 0), "Reat Time");
    EXPECT_EQ(Cell(0, 1), "Real Time");

    Action("actSymbolTable").trigger();
    EXPECT_EQ(Cell(0, 1), "Symbol Table");
    EXPECT_EQ(Record(), "DUZ=10001\nDIVISION=500");
}

TEST_F(RPCLogWindow_, ServerCommandsWaitForTheirCalls) {
    // Teardown empties the installed calls after each test, so the window is created here without
    // any and both commands are disabled.
    EnsureRPCLog();
    EXPECT_FALSE(Action("actRealTime").isEnabled());
    EXPECT_FALSE(Action("actSymbolTable").isEnabled());
}

TEST_F(RPCLogWindow_, SortsByAColumnAndBack) {
    EnsureRPCLog();
    Window().ClearLog();
    for (const char* name : {"b", "C", "a"})
        LogToRPCLog(name, name, true);
    const auto names = [&] {
        QStringList list;
        for (int i = 0; i < Rows().topLevelItemCount(); ++i)
            list += Cell(i, 1);
        return list;
    };
    Window().SortByColumn(1);
    // Case is ignored: "C" comes after "b", where a comparison by character code would put it
    // first.
    EXPECT_EQ(names(), QStringList({"a", "b", "C", "Log Erased by User Request"}));
    // Sorting by the same column again reverses the order.
    Window().SortByColumn(1);
    EXPECT_EQ(names(), QStringList({"Log Erased by User Request", "C", "b", "a"}));
}

TEST_F(RPCLogWindow_, ShowingItTheFirstTimePlacesItBesideTheMainWindow) {
    ShowRPCLogWindow();
    ASSERT_TRUE(RPCLogExists());
    EXPECT_TRUE(Window().Reviewed());
    EXPECT_TRUE(Window().isVisible());
    // The expected place is on the screen under the mouse pointer; when the pointer is on none,
    // the primary screen is used.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(Window().geometry(), SideBySide(screen->availableGeometry(), true).Side);
    Action("actClose").trigger();
    EXPECT_FALSE(Window().isVisible());
}

// A match outranks a marker: the flag row searched for "¤¤" is styled as a match. Markers count
// only at the start of the name, so "x -- Close y" is plain. The search ignores case and looks in
// the record too, and an empty search text matches nothing.
TEST(RPCLogRowStyle, LaterRulesWin) {
    struct Case {
        QString name, record, search;
        TRPCLogRowStyle expected;
    } const cases[] = {
        {"XTEST ECHO", "literal\t1", "", TRPCLogRowStyle::rsPlain},
        {"---> frmMain", "", "", TRPCLogRowStyle::rsMarker},
        {"-- Destroy frmMain", "", "", TRPCLogRowStyle::rsMarker},
        {"x -- Close y", "", "", TRPCLogRowStyle::rsPlain},
        {kFlag + " Main", "", "", TRPCLogRowStyle::rsMarker},
        {"XTEST ECHO", "literal\tNeedle", "needle", TRPCLogRowStyle::rsMatch},
        {kFlag, "", "¤¤", TRPCLogRowStyle::rsMatch},
        {"XTEST ECHO", "literal\t1", "needle", TRPCLogRowStyle::rsPlain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.name + " / " + c.search));
        EXPECT_EQ(RPCLogRowStyle(c.name, c.record, c.search), c.expected);
    }
}

TEST(SideBySide, AThirdOfTheWorkAreaAtOneSide) {
    const QRect work(10, 20, 900, 600);
    const TSideBySide left = SideBySide(work, true);
    // A third of 900 is 300, so the main window begins at 10 + 300 = 310 and takes the other 600.
    EXPECT_EQ(left.Side, QRect(10, 20, 300, 600));
    EXPECT_EQ(left.Main, QRect(310, 20, 600, 600));
    const TSideBySide right = SideBySide(work, false);
    EXPECT_EQ(right.Main, QRect(10, 20, 600, 600));
    EXPECT_EQ(right.Side, QRect(610, 20, 300, 600));
    // A width that does not divide by three is rounded down for the side window: 1000 gives 333,
    // and the main window gets the remaining 667, so no gap is left.
    EXPECT_EQ(SideBySide(QRect(0, 0, 1000, 500), true).Main.width() + 333, 1000);
}

} // namespace
