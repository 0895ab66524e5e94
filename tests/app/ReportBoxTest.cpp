// The report box: its size, its buttons, copying, and printing from it.
#include "ModalAnswers.h"
#include "PrintedReport.h"

#include "app/fRptBox.h"
#include "app/uReports.h"

#include "common/FontHelpers.h"
#include "controls/BaseFormFixtures.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

using ReportBoxTest = BaseFormTest;

// Measures of the kind the box has: a 14-pixel line, a 40-pixel button panel.
TReportBoxMeasure Measure(int LineCount, int WidestLine = 200) {
    // The 16 is the width of the scroll bar, which turns 350 into 366 and 600 into 616 in the
    // cases below. It is not the 16 of the row height there, which is the 14-pixel line and 2.
    return {LineCount, WidestLine, 14, 40, 16, QSize(1280, 1024)};
}

// Top-level widgets include hidden ones, so an empty list means that the boxes are destroyed and
// not merely closed.
QList<TfrmReportBox*> OpenBoxes() {
    QList<TfrmReportBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<TfrmReportBox*>(w))
            boxes.append(box);
    return boxes;
}

QStringList Lines(int Count) {
    QStringList lines;
    for (int i = 1; i <= Count; ++i)
        lines += QStringLiteral("Report line %1").arg(i);
    return lines;
}

} // namespace

// Five lines need 5 * 16 + 40 = 120 and are raised to 250; twenty need 360 and keep it; a thousand
// would need 16040 and are cut to 1024 - 80 = 944. The width of 2000 and its scroll bar is cut to
// 1280.
TEST(ReportBoxSize, FollowsTheTextWithinItsLimits) {
    const struct {
        TReportBoxMeasure Measure;
        QSize Client;
    } cases[] = {
        {Measure(5), {366, 250}},          // at least 250 high, 350 wide and the scroll bar
        {Measure(20), {366, 20 * 16 + 40}}, // each line its height and 2
        {Measure(1000), {366, 1024 - 80}},  // at most the screen less 80
        {Measure(5, 600), {616, 250}},      // the widest line
        {Measure(5, 2000), {1280, 250}},    // at most the screen's width
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportBoxClientSize(c.Measure), c.Client) << c.Measure.LineCount << " lines";
}

// Sizes 9 and 18 both give 575, though 9 lies between 8 and 10, so the height goes by the exact
// size and is not scaled from its neighbours.
TEST(ReportBoxSize, TheLowestHeightFollowsTheFontSize) {
    const struct {
        int FontSize;
        int Height;
    } cases[] = {{8, 300}, {10, 325}, {12, 390}, {14, 460}, {9, 575}, {18, 575}};
    for (const auto& c : cases)
        EXPECT_EQ(ReportBoxMinHeight(c.FontSize), c.Height) << c.FontSize;
}

TEST_F(ReportBoxTest, IsBuiltForItsTextAndItsFont) {
    // The tab in the title has to come out as a blank in the window title.
    const TFormPtr<TfrmReportBox> box(CreateReportBox(Lines(5), "Patient\tInquiry", true, true));
    EXPECT_EQ(box->windowTitle(), "Patient Inquiry");
    EXPECT_EQ(box->memReport->toPlainText(), Lines(5).join(u'\n'));
    EXPECT_TRUE(box->memReport->isReadOnly());
    EXPECT_EQ(box->memReport->textCursor().position(), 0);
    EXPECT_TRUE(box->PrintHeader());
    EXPECT_EQ(box->minimumHeight(), ReportBoxMinHeight(MainFontSize()));
    EXPECT_GE(box->height(), box->minimumHeight());
    EXPECT_EQ(QFontInfo(box->memReport->font()).pointSize(), MainFontSize());
    // QFontInfo tells the font really used. Asking it on both sides keeps the check true where
    // Courier New is not installed and another family stands in for it.
    EXPECT_EQ(QFontInfo(box->lblFontTest->font()).family(), QFontInfo(QFont("Courier New")).family());
    // The box is not shown here, so isVisible() would be false for its buttons in either case;
    // isHidden() tells whether the button itself was hidden.
    EXPECT_FALSE(box->cmdPrint->isHidden());
    EXPECT_TRUE(box->cmdClose->isDefault());
}

TEST_F(ReportBoxTest, ALongReportIsNoHigherThanTheScreenAllows) {
    const TFormPtr<TfrmReportBox> box(CreateReportBox(Lines(1000), "Long", false, false));
    EXPECT_TRUE(box->cmdPrint->isHidden());
    EXPECT_LE(box->frameGeometry().height(), box->screen()->size().height());
}

TEST_F(ReportBoxTest, CopyPutsTheSelectedTextOnTheClipboard) {
    const TFormPtr<TfrmReportBox> box(CreateReportBox(Lines(3), "Copy", false, false));
    QGuiApplication::clipboard()->clear();
    box->memReport->selectAll();
    EXPECT_EQ(box->mnuCopy->text(), "&Copy");
    box->mnuCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Lines(3).join(u'\n'));
}

TEST_F(ReportBoxTest, PrintPrintsTheTextInPagesAndTheBoxStaysOpen) {
    const TPrintedReport printed;
    bool openAfterPrinting = false;
    // ReportBox blocks until the box closes, so the clicks are set up beforehand and run while it
    // is open. Visibility is noted here because the box no longer exists once the call returns.
    const TModalWindowAnswers<TfrmReportBox> answers({[&](TfrmReportBox& Box) {
        QTest::mouseClick(Box.cmdPrint, Qt::LeftButton);
        openAfterPrinting = Box.isVisible();
        QTest::mouseClick(Box.cmdClose, Qt::LeftButton);
    }});
    ReportBox(Lines(3), "Consult Details: #1", true, false);
    EXPECT_TRUE(openAfterPrinting);
    EXPECT_EQ(printed.Pages(), (QList<QStringList>{Lines(3) + QStringList{EndOfPageLine(), "End of report"}}));
    EXPECT_EQ(printed.JobTitle(), "Consult Details: #1");
    EXPECT_TRUE(OpenBoxes().isEmpty()); // freed once closed
}
