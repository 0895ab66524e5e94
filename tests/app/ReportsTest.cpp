// Reports laid out in pages and printed into a PDF file, read back as text.
#include "PrintedReport.h"

#include "app/uReports.h"

#include "common/MessageBox.h"
#include "platform/PrintDialog.h"
#include "controls/BaseFormFixtures.h"
#include "support/QtPrinters.h"

#include <QPrinter>

namespace {

QStringList NumberedLines(int Count, int First = 1) {
    QStringList lines;
    for (int i = First; i < First + Count; ++i)
        lines += QStringLiteral("Line %1").arg(i, 2, 10, QLatin1Char('0'));
    return lines;
}

// Ten pixels a character, so that a width is a number of characters.
int TenPixelsAChar(const QString& Line) {
    return static_cast<int>(Line.size()) * 10;
}

// The blanks are entries of one space, not empty strings. The caller adds what follows them, "Page
// 1" or the end text.
QStringList Closing() {
    return {" ", " ", EndOfPageLine()};
}

// The report lines of the first page: up to its closing blank.
qsizetype FirstPageLines(const QStringList& Pages) {
    return Pages.indexOf(QStringLiteral(" "));
}

// Message boxes are caught instead of shown, so that a printing error cannot hold up the run
// waiting for a click. Each is kept as "title: message" and answered with OK.
class ReportsTest : public BaseFormTest {
protected:
    void SetUp() override {
        // The presenter is shared by the whole program and this one captures the fixture, so the
        // previous one is kept and put back in TearDown before the fixture goes.
        FPrevious = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override { SetMessageDialogPresenter(FPrevious); }

    QStringList Boxes;

private:
    TMessageDialogPresenter FPrevious;
};

} // namespace

// A short page is not filled up with blanks to 60 lines: the closing follows the last line
// directly.
TEST(Pagination, ThirtyLinesMakeOnePageClosedByTheEndText) {
    const QStringList lines = NumberedLines(30);
    const QStringList expected = lines + Closing() + QStringList{"End of report"};
    EXPECT_EQ(PaginateReport(lines, 0, ReportEndText, TenPixelsAChar), expected);
}

TEST(Pagination, SixtyOneLinesMakeTwoPagesWithAPageLineBetween) {
    const QStringList lines = NumberedLines(61);
    const QStringList expected = NumberedLines(60) + Closing() + QStringList{"Page 1", "**PAGE BREAK**", "Line 61"} +
                                 Closing() + QStringList{"End of report"};
    EXPECT_EQ(PaginateReport(lines, 0, ReportEndText, TenPixelsAChar), expected);
}

TEST(Pagination, TheHeaderRowsComeOffEveryPage) {
    const QStringList pages = PaginateReport(NumberedLines(110), 8, ReportEndText, TenPixelsAChar);
    EXPECT_EQ(FirstPageLines(pages), 52);
    const qsizetype second = pages.indexOf(QStringLiteral("**PAGE BREAK**")) + 1;
    EXPECT_EQ(pages[second], "Line 53");
    EXPECT_EQ(pages.mid(second).indexOf(QStringLiteral(" ")), 52);
}

// The decided rule: a line takes the rows it wraps to beyond its first, so only an exact
// multiple of the editor's width gives up the same as the next smaller one.
TEST(Pagination, AWideLineCostsThePageTheRowsItWrapsTo) {
    // At ten pixels a character, 25 tenths are 250 pixels in a 100-pixel editor: three rows, two
    // beyond the first, so 60 - 2 = 58 lines. 20 tenths fill exactly two rows and cost one,
    // leaving 59; 31 tenths need four rows and leave 57.
    const struct {
        int Tenths; // of the editor's width
        qsizetype PageLines;
    } cases[] = {{10, 60}, {15, 59}, {20, 59}, {25, 58}, {30, 58}, {31, 57}};
    constexpr int editorWidth = 100; // ten characters
    for (const auto& c : cases) {
        QStringList lines = NumberedLines(80);
        lines[0] = QString(c.Tenths, u'w');
        EXPECT_EQ(FirstPageLines(PaginateReport(lines, 0, ReportEndText, TenPixelsAChar, editorWidth)), c.PageLines)
            << c.Tenths << " tenths";
    }
}

// The line is 100000 pixels wide and wraps to 1000 rows, more than an empty page holds. It must be
// placed all the same, or the paging would never get past it.
TEST(Pagination, AnEnormousLineStillMakesProgress) {
    QStringList lines = NumberedLines(3);
    lines[1] = QString(10000, u'w');
    const QStringList pages = PaginateReport(lines, 0, ReportEndText, TenPixelsAChar, 100);
    // The enormous line closes its page; the next line starts the next one.
    const qsizetype pageBreak = pages.indexOf(QStringLiteral("**PAGE BREAK**"));
    EXPECT_EQ(pages.mid(0, pageBreak + 2), (QStringList{"Line 01", lines[1]} + Closing() +
                                            QStringList{"Page 1", "**PAGE BREAK**", "Line 03"}));
    EXPECT_EQ(pages.last(), "End of report");
}

TEST(Pagination, TheEditorMeasureWrapsALineOfTwiceItsWidth) {
    const TTextWidthMeasure measure = ReportEditorMeasure();
    QString line;
    // The loop stops at the first length that reaches twice the width. The 59 expected below holds
    // for exactly two rows, which cost one line; a width beyond that would start a third row and
    // cost two.
    while (measure(line) < 2 * ReportEditorWidth)
        line += u'x';
    QStringList lines = NumberedLines(70);
    lines[0] = line;
    EXPECT_EQ(FirstPageLines(PaginateReport(lines, 0, ReportEndText, measure)), 59);
}

// The title is cut at its semicolons, and only a second piece of exactly "1" drops it and whatever
// follows. With "2" the title is printed whole.
TEST(ReportTitle, ASecondPieceOfOneLeavesTheFirstPieceAlone) {
    const struct {
        const char* Title;
        const char* Printed;
    } cases[] = {{"Patient Inquiry;1", "Patient Inquiry"}, {"Patient Inquiry;2", "Patient Inquiry;2"},
                 {"Inquiry;1;x", "Inquiry"}, {"Inquiry", "Inquiry"}};
    for (const auto& c : cases)
        EXPECT_EQ(PrintedReportTitle(c.Title), c.Printed) << c.Title;
}

TEST_F(ReportsTest, ThirtyLinesPrintOnOnePage) {
    const TPrintedReport printed;
    PrintReport(NumberedLines(30), "Group Report;1", false, ReportEndText);
    EXPECT_EQ(printed.Dialogs(), 1);
    // The two blanks of the closing do not appear in the pages read back, so the end-of-page line
    // comes straight after the last report line.
    EXPECT_EQ(printed.Pages(), (QList<QStringList>{NumberedLines(30) + QStringList{EndOfPageLine(), "End of report"}}));
    EXPECT_EQ(printed.JobTitle(), "Group Report");
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(ReportsTest, SixtyOneLinesPrintOnTwoPages) {
    const TPrintedReport printed;
    PrintReport(NumberedLines(61), "Group Report", false, ReportEndText);
    EXPECT_EQ(printed.Pages(), (QList<QStringList>{NumberedLines(60) + QStringList{EndOfPageLine(), "Page 1"},
                                                   {"Line 61", EndOfPageLine(), "End of report"}}));
}

TEST_F(ReportsTest, EveryPageIsHeadedByTheHeader) {
    const TPrintedReport printed;
    QPrinter printer;
    // PrintReportLines takes a printer already chosen, so the dialog that PrintReport would have
    // asked is run here by hand.
    ASSERT_TRUE(ExecutePrintDialog(printer, nullptr));
    const QStringList header = {"HEADER ONE", "HEADER TWO"};
    // The rows set aside must be as many as the header printed below. Two rows leave 60 - 2 = 58
    // lines for the first page and 70 - 58 = 12 for the second.
    const QStringList pages = PaginateReport(NumberedLines(70), static_cast<int>(header.size()), ReportEndText,
                                             ReportEditorMeasure());
    PrintReportLines(printer, pages, ReportPageBreak, "Patient Inquiry", header);
    const QList<QStringList> read = printed.Pages();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].mid(0, 3), (QStringList{"HEADER ONE", "HEADER TWO", "Line 01"}));
    EXPECT_EQ(read[0].mid(read[0].size() - 3), (QStringList{"Line 58", EndOfPageLine(), "Page 1"}));
    EXPECT_EQ(read[1], (QStringList{"HEADER ONE", "HEADER TWO"} + NumberedLines(12, 59) +
                        QStringList{EndOfPageLine(), "End of report"}));
    EXPECT_EQ(printed.JobTitle(), "Patient Inquiry");
}

TEST_F(ReportsTest, ACancelledDialogPrintsNothing) {
    // With false the dialog is answered as cancelled. It is still asked once, which shows that the
    // printing stopped there and not earlier.
    const TPrintedReport printed(false);
    PrintReport(NumberedLines(30), "Group Report", false, ReportEndText);
    EXPECT_EQ(printed.Dialogs(), 1);
    EXPECT_FALSE(printed.Printed());
}

TEST_F(ReportsTest, FewerThanTwoLinesLeftAfterTrimmingPrintNothing) {
    const TPrintedReport printed;
    QPrinter printer;
    ASSERT_TRUE(ExecutePrintDialog(printer, nullptr));
    // Of these five entries only one has text; blanks and page breaks at either end do not count
    // towards the two lines needed.
    PrintReportLines(printer, {"", "**PAGE BREAK**", "only line", "", "**PAGE BREAK**"}, ReportPageBreak, "Title", {});
    EXPECT_FALSE(printed.Printed());
}

TEST_F(ReportsTest, APrinterThatCannotStartShowsThePrintingError) {
    // The dialog is accepted, but the file's folder does not exist, so the printer fails only when
    // printing starts.
    SetPrintDialogPresenter([](QPrinter& Printer) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(QStringLiteral("/nonexistent-folder/report.pdf"));
        return true;
    });
    PrintReport(NumberedLines(30), "Group Report", false, ReportEndText);
    // The presenter outlives the test, so it is taken out again before the next one prints.
    SetPrintDialogPresenter({});
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith("Printing error: ")) << Boxes[0].toStdString();
}
