/*
 * Shows one tip window over a list row and hands mouse input on it to the list below. Show copies
 * the row's text, tab stops, font and selection state into the window, so painting turns to the
 * list only for colours. A count kept by Acquire and Release governs the window's lifetime, and an
 * event filter on the application hides it on a key press.
 */
#include "ItemTip.h"

#include "ItemTipLayout.h"
#include "ListMetrics.h"
#include "QLListBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextOption>
#include <QWheelEvent>
#include <cstdlib>
#include <vector>

namespace {

TItemTip* gTip = nullptr;
int gUsers = 0;

// The sign of a stop picks its kind: 80 starts the text at pixel 80, -80 makes a right tab that
// ends it there.
QTextOption TipTextOption(const QList<int>& Stops) {
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    QList<QTextOption::Tab> tabs;
    for (const int stop : Stops)
        tabs.append(QTextOption::Tab(std::abs(stop), stop < 0 ? QTextOption::RightTab : QTextOption::LeftTab));
    option.setTabs(tabs);
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

int TextWidth(const QFont& Font, const QString& Text, const QList<int>& Stops) {
    std::vector<int> tabArray;
    for (const int stop : Stops)
        tabArray.push_back(std::abs(stop));
    // The zero ends the array: Qt reads stops from the pointer until it meets one, and would
    // otherwise run past the vector.
    tabArray.push_back(0);
    return QFontMetrics(Font).size(Qt::TextSingleLine | Qt::TextExpandTabs, Text, 0, tabArray.data()).width();
}

} // namespace

TItemTip::TItemTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Filtering on the application catches keys bound for other widgets, which is needed because
    // the tip never has the focus to receive them itself.
    qApp->installEventFilter(this);
}

TItemTip* TItemTip::Acquire() {
    if (!gTip)
        gTip = new TItemTip();
    ++gUsers;
    return gTip;
}

// Each Acquire needs one Release. The last one deletes the window, so a pointer kept longer
// dangles; a later Acquire makes a new window.
void TItemTip::Release() {
    if (--gUsers > 0)
        return;
    delete gTip;
    gTip = nullptr;
}

TItemTip* TItemTip::Shared() {
    return gTip;
}

void TItemTip::Show(TQLListBox* List, int Row) {
    if (!List || !List->isVisible() || Row < 0 || Row >= List->Count())
        return;
    FListBox = List;
    FListItem = Row;
    FSelected = List->Selected(Row);
    FText = ItemTipText(List->DisplayText(Row));
    FTabs = ItemTipTabStops(List->Display().TabStopsInPixels(), ListAverageCharWidth(List->font()));
    setFont(List->font());

    const QRect row = List->visualRect(List->Model().index(Row));
    TItemTipPlacement placement;
    // The left edge is the viewport's 0 and not row.left(), so the tip starts at the visible edge
    // of the list whatever the row's own offset.
    placement.Row = QRect(List->viewport()->mapToGlobal(QPoint(0, row.top())), QSize(row.width(), row.height()));
    placement.ClientWidth = List->viewport()->width();
    placement.CheckBoxes = List->CheckBoxes();
    placement.TextWidth = TextWidth(font(), FText, FTabs);
    if (const QScreen* screen = List->screen())
        placement.WorkArea = screen->availableGeometry();
    setGeometry(ItemTipRect(placement));
    show();
    update();
}

void TItemTip::Hide() {
    if (isVisible())
        hide();
}

bool TItemTip::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress)
        Hide();
    // Returning false lets the key go on to its receiver, so it closes the tip and still does its
    // own work.
    return false;
}

void TItemTip::paintEvent(QPaintEvent* Event) {
    QPainter p(this);
    const QPalette& palette = FListBox ? FListBox->palette() : this->palette();
    const QColor back = FSelected  ? palette.color(QPalette::Highlight)
                        : FListBox ? FListBox->ItemTipColor()
                                   : palette.color(QPalette::Base);
    p.fillRect(rect(), back);
    p.setPen(palette.color(QPalette::Shadow));
    // A one-pixel outline extends one pixel beyond the given width and height, so without the
    // adjustment its right and bottom edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(FSelected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::WindowText));
    p.drawText(QRectF(rect()), FText, TipTextOption(FTabs));
}

// Event must be a mouse event. The tip is hidden before the copy is sent, so a tip that the list
// shows in answer stays up.
void TItemTip::PassToList(QEvent* Event) {
    TQLListBox* list = FListBox;
    Hide();
    if (!list)
        return;
    auto* mouse = static_cast<QMouseEvent*>(Event);
    QWidget* target = list->viewport();
    QMouseEvent passed(mouse->type(), target->mapFromGlobal(mouse->globalPosition()), mouse->globalPosition(),
                       mouse->button(), mouse->buttons(), mouse->modifiers());
    QApplication::sendEvent(target, &passed);
}

void TItemTip::mousePressEvent(QMouseEvent* Event) {
    PassToList(Event);
}

void TItemTip::mouseReleaseEvent(QMouseEvent* Event) {
    PassToList(Event);
}

void TItemTip::mouseDoubleClickEvent(QMouseEvent* Event) {
    PassToList(Event);
}

void TItemTip::wheelEvent(QWheelEvent* Event) {
    TQLListBox* list = FListBox;
    Hide();
    if (!list)
        return;
    QWidget* target = list->viewport();
    QWheelEvent passed(target->mapFromGlobal(Event->globalPosition()), Event->globalPosition(), Event->pixelDelta(),
                       Event->angleDelta(), Event->buttons(), Event->modifiers(), Event->phase(), Event->inverted());
    QApplication::sendEvent(target, &passed);
}
