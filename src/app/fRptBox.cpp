/*
 * Shows a report in a read-only window sized to its text. CreateReportBox measures the lines in
 * the font of a hidden label, gets the client size from ReportBoxClientSize, then applies the main
 * font size, the text and the title and fits the window to the work area. It returns the form
 * unshown and without an owner, so whoever calls it must free it; ReportBox does so after showing
 * it modally. Print takes the text back out of the memo.
 */
#include "fRptBox.h"

#include "uReports.h"

#include "access/FormClassRegistry.h"
#include "common/FontHelpers.h"
#include "common/FormScaling.h"
#include "common/ProgramSettings.h"
#include "controls/uQV_Utils.h"
#include "platform/AlignLayout.h"
#include "platform/Screen.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

const TFormClassRegistration ReportBoxClass(QStringLiteral("TfrmReportBox"), QString());

const QColor Cream(255, 251, 240);
constexpr int MinimumWidth = 350;
constexpr int MinimumHeight = 250;
constexpr int ScreenHeightReserve = 80;

QFont ReportFont() {
    QFont font(QStringLiteral("Courier New"), 8);
    // Where Courier New is not installed, the hint asks Qt for another typewriter font, so that
    // columns still line up.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QPlainTextEdit* NewReportMemo(QWidget* Parent) {
    auto* memo = new QPlainTextEdit(Parent);
    memo->setObjectName(QStringLiteral("memReport"));
    memo->setReadOnly(true);
    memo->setTabChangesFocus(true);
    // The bar is shown even for a short text, so the width that ReportBoxClientSize adds for it is
    // always taken up.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFont(ReportFont());
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, Cream);
    memo->setPalette(palette);
    return memo;
}

QLabel* NewFontTestLabel(QWidget* Parent) {
    auto* label = new QLabel(Parent);
    label->setObjectName(QStringLiteral("lblFontTest"));
    label->setFont(ReportFont());
    // The label is there for its font, which CreateReportBox measures the lines with.
    label->hide();
    return label;
}

QAction* NewCopyItem(QPlainTextEdit* Memo) {
    auto* copy = new QAction(QStringLiteral("&Copy"), Memo);
    copy->setObjectName(QStringLiteral("mnuCopy"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Ctrl+C triggers this action only while the memo itself has the focus.
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, Memo, &QPlainTextEdit::copy);
    Memo->addAction(copy);
    // The memo's own actions replace its standard context menu, which leaves Copy as the entry
    // added here.
    Memo->setContextMenuPolicy(Qt::ActionsContextMenu);
    return copy;
}

int WidestLine(const QStringList& Lines, const QFontMetrics& Metrics) {
    // An empty report gives 0, and MinimumWidth then decides the width.
    int widest = 0;
    for (const QString& line : Lines)
        widest = qMax(widest, Metrics.horizontalAdvance(line));
    return widest;
}

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

} // namespace

// With 40 lines of height 14, a widest line of 500, a panel of 30, a scroll bar of 17 and a screen
// of 1920 by 1080, the width is 500 + 17 = 517 and the height 40 * 16 + 30 = 670. With 300 lines
// the height would be 4830 and is cut to 1080 - 80 = 1000.
QSize ReportBoxClientSize(const TReportBoxMeasure& Measure) {
    const int width = qMin(qMax(MinimumWidth, Measure.WidestLine) + Measure.ScrollBarWidth, Measure.Screen.width());
    const int lines = Measure.LineCount * (Measure.LineHeight + 2) + Measure.ButtonPanelHeight;
    // The screen limit is applied last, so on a low screen it wins over MinimumHeight.
    const int height = qMin(qMax(MinimumHeight, lines), Measure.Screen.height() - ScreenHeightReserve);
    return {width, height};
}

int ReportBoxMinHeight(int FontSize) {
    switch (FontSize) {
    case 8:
        return 300;
    case 10:
        return 325;
    case 12:
        return 390;
    case 14:
        return 460;
    default:
        return 575;
    }
}

TfrmReportBox::TfrmReportBox(TComponent* AOwner)
    : TfrmBase508Form(AOwner),
      memReport(NewReportMemo(this)),
      lblFontTest(NewFontTestLabel(this)),
      pnlButton(NewPanel("pnlButton", this)),
      cmdPrint(NewButton("cmdPrint", QStringLiteral("Print"), pnlButton)),
      cmdClose(NewButton("cmdClose", QStringLiteral("Close"), pnlButton)),
      mnuCopy(NewCopyItem(memReport)) {
    SetName(QStringLiteral("frmReportBox"));
    cmdClose->setDefault(true);
    SizeButtonToCaption(cmdPrint, true);
    SizeButtonToCaption(cmdClose, true);
    auto* buttons = new QHBoxLayout(pnlButton);
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    SetAlign(pnlButton, TAlign::alBottom);
    SetAlign(memReport, TAlign::alClient);
    connect(cmdClose, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Printing sets no modal result, so the box stays open afterwards.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrintClick(); });
}

void TfrmReportBox::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    TfrmBase508Form::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        SetModalResult(mrCancel);
        Key = 0;
    }
}

void TfrmReportBox::cmdPrintClick() {
    // Splitting at line feeds undoes the join in CreateReportBox. Lines wrapped on the screen stay
    // whole, since toPlainText does not break them.
    PrintReport(memReport->toPlainText().split(u'\n'), windowTitle(), fPrintHeader, ReportEndText);
    memReport->viewport()->update();
}

TfrmReportBox* CreateReportBox(const QStringList& Lines, const QString& Title, bool AllowPrint, bool PrintHeader) {
    TfrmReportBox* box = CreateForm<TfrmReportBox>(nullptr);
    // Until it is returned the box belongs to this function alone, so an exception on the way must
    // free it before going on to the caller.
    try {
        const QFontMetrics metrics(box->lblFontTest->font());
        const int scrollBar = VScrollBarWidth();
        // The values are matched by position, so their order must follow the fields of
        // TReportBoxMeasure.
        const QSize client = ReportBoxClientSize({static_cast<int>(Lines.size()), WidestLine(Lines, metrics),
                                                  metrics.height(), box->pnlButton->height(), scrollBar, ScreenSize()});
        box->cmdPrint->setVisible(AllowPrint);
        box->SetPrintHeader(PrintHeader);

        const int fontSize = MainFontSize();
        QFont font = box->font();
        font.setPointSize(fontSize);
        box->setFont(font);
        QFont memoFont = box->memReport->font();
        memoFont.setPointSize(fontSize);
        box->memReport->setFont(memoFont);

        // Two scroll bar widths are added each way: 517 by 670 with a bar of 17 becomes 551 by
        // 704.
        box->resize(client.width() + 2 * scrollBar, client.height() + 2 * scrollBar);
        const int buttons = box->cmdPrint->width() + box->cmdClose->width();
        // Print counts towards the width even when it is hidden. Two buttons of 80 and a bar of 17
        // give 34 + 160 * 3 / 2 = 274.
        box->setMinimumSize(2 * scrollBar + buttons * 3 / 2, ReportBoxMinHeight(fontSize));

        box->memReport->setPlainText(Lines.join(u'\n'));
        box->memReport->moveCursor(QTextCursor::Start);
        const QString caption = QString(Title).replace(u'\t', u' ');
        box->setWindowTitle(caption);
        box->memReport->setAccessibleName(caption);
        // Read after the size and the minimum are set, so that the final window is fitted; the
        // rectangle is adjusted in place and then applied.
        QRect bounds = box->geometry();
        FitRectToActiveFormWorkArea(bounds);
        box->setGeometry(bounds);
        return box;
    } catch (...) {
        box->Free();
        throw;
    }
}

void ReportBox(const QStringList& Lines, const QString& Title, bool AllowPrint, bool PrintHeader) {
    TfrmReportBox* box = nullptr;
    {
        // The inner block ends the hourglass before ShowModal, which would otherwise run under it
        // until the box is closed.
        const THourglass hourglass;
        box = CreateReportBox(Lines, Title, AllowPrint, PrintHeader);
    }
    box->ShowModal();
    box->Free();
}
