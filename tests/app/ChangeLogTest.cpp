/*
 * Checks the change log as a list of lines and then as the user sees it in a report box. The list
 * test pins eight lines word for word and asks of the other four just that they hold text, with
 * the program's version in the first. The box test reads the modal box from inside a handler,
 * closes it with Escape and compares afterwards.
 */
#include "ModalAnswers.h"

#include "app/fRptBox.h"
#include "app/uQV_ChangeLog.h"

#include "platform/VersionResource.h"

#include "controls/BaseFormFixtures.h"
#include "support/QtPrinters.h"

#include <QPlainTextEdit>

namespace {

using ChangeLogTest = BaseFormTest;

struct TLineCase {
    int Line; // counted from 1
    const char* Text;
};

// The log's original lines, with their blanks.
const TLineCase OriginalLines[] = {
    {3, " Encounter dialog was updated to match ZAMR with one exception: "},
    {5, ""},
    {7, "  - Selection of the patient requires double click (was one click)"},
    {8, "  - \"Check Encounter\" option added to the menu."},
    {9, "    If checked the group encounte should be populated before closing patient selection screen "},
    {10, "    (No checking is performed by default)"},
    {11, "  - Order of the buttons on toolbar was changed"},
    {12, "  - Confirmation of application closing added"},
};

// Finds the boxes through the application's list of top-level windows, where qobject_cast gives
// null for windows of another type.
template <class TReport>
QList<TReport*> OpenReports() {
    QList<TReport*> reports;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* report = qobject_cast<TReport*>(w))
            reports.append(report);
    return reports;
}

} // namespace

TEST(ChangeLog, HoldsTheBuildsLinesAndTheOriginalOnesInOrder) {
    const QStringList& lines = ChangeLog();
    // Stops on a wrong count, as the lines below are read by index.
    ASSERT_EQ(lines.size(), 12);
    for (const TLineCase& c : OriginalLines)
        EXPECT_EQ(lines[c.Line - 1], c.Text) << "line " << c.Line;
    EXPECT_TRUE(lines[0].contains(ExecutableFileVersion())) << lines[0].toStdString();
    // The lines the table leaves out; with its eight rows they cover all twelve.
    for (const int line : {1, 2, 4, 6})
        EXPECT_FALSE(lines[line - 1].trimmed().isEmpty()) << "line " << line;
    // Compares addresses: both calls must give the same list, not an equal copy.
    EXPECT_EQ(&ChangeLog(), &lines);
}

TEST_F(ChangeLogTest, IsShownInAReadOnlyReportBoxWithoutPrintThatEscCloses) {
    QString title;
    QString shown;
    // Both flags start opposite to what is expected, so the test fails if the handler doesn't run.
    bool readOnly = false;
    bool printable = true;
    const TModalWindowAnswers<TfrmReportBox> answers({[&](TfrmReportBox& Report) {
        EXPECT_EQ(OpenReports<TfrmReportBox>(), QList<TfrmReportBox*>{&Report});
        // Copied out here, because the box is freed by the time ShowChangeLog returns.
        title = Report.windowTitle();
        shown = Report.memReport->toPlainText();
        readOnly = Report.memReport->isReadOnly();
        printable = !Report.cmdPrint->isHidden();
        QTest::keyClick(Report.memReport, Qt::Key_Escape);
    }});
    ShowChangeLog();
    EXPECT_EQ(title, "Change Log");
    EXPECT_EQ(shown, ChangeLog().join(u'\n'));
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(printable);
    EXPECT_TRUE(OpenReports<TfrmReportBox>().isEmpty()); // freed once closed
}

