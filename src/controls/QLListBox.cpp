/*
 * Shows the piece list core's model in a Qt list view. Keys, clicks and long list scrolling go to
 * the core, which answers through the viewport callbacks; these copy its selection, focus row and
 * scroll position into Qt's selection model and the scroll bar. That copy runs one way, so a
 * change made directly in Qt's selection is lost at the next SelectionChanged. The item tip is one
 * window shared between lists, which is why its owner is checked before it is hidden.
 */
#include "QLListBox.h"

#include "GuardedHandler.h"
#include "HideOtherHints.h"
#include "ItemTip.h"
#include "ListMetrics.h"
#include "LongListAlphaTable.h"
#include "PieceRowDelegate.h"
#include "QLStrings.h"

#include "platform/Messages.h"

#include <QCursor>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int WheelUnitsPerLine = 40;

} // namespace

// The core receives this widget as its viewport while the widget is still under construction, so
// the core's constructor may keep the reference but must not call through it.
TQLListBox::TQLListBox(QWidget* Parent) : QListView(Parent), TPieceListCore(static_cast<IListViewport&>(*this)) {
    SetSender(this);
    setModel(&Model());
    setItemDelegate(new TPieceRowDelegate(*this));
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The core decides which row shows on top; Qt must not scroll to the current row by itself.
    setAutoScroll(false);
    // Without tracking, Qt reports mouse moves only while a button is down, and resting on a row
    // would show no tip.
    viewport()->setMouseTracking(true);
    FItemTipColor = palette().color(QPalette::Base);
    SetListCharWidth(ListAverageCharWidth(font()));
    TItemTip::Acquire();

    connect(&Model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int First, int Last) { SyncHiddenRows(First, Last); });
    connect(&Model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& TopLeft, const QModelIndex& BottomRight) {
                SyncHiddenRows(TopLeft.row(), BottomRight.row());
            });
    // Qt keeps hidden rows in the view, and a model reset drops them along with the selection.
    // setModel connected the view's own slots earlier, so this runs after them and puts the core's
    // state back.
    connect(&Model(), &QAbstractItemModel::modelReset, this, [this] {
        SyncHiddenRows(0, Count() - 1);
        SelectionChanged();
    });
}

// The tip is hidden while it can still be matched to this list; Release then pairs with the
// Acquire in the constructor.
TQLListBox::~TQLListBox() {
    HideItemTip();
    TItemTip::Release();
}

// The core takes the switch first, and the selection mode then follows what MultiSelect() reports.
// Repeating the current value neither makes a second bar nor deletes one.
void TQLListBox::SetLongList(bool Value) {
    TPieceListCore::SetLongList(Value);
    setSelectionMode(MultiSelect() ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    if (Value && !FScrollBar) {
        FScrollBar = new QScrollBar(Qt::Vertical, this);
        FScrollBar->setObjectName(QStringLiteral("ScrollBar"));
        // The bar counts positions in the alphabet table, not rows, so its range stays the same
        // however many rows are loaded.
        FScrollBar->setRange(0, LongListAlphaCount - 1);
        FScrollBar->setPageStep(10);
        FScrollBar->setFocusPolicy(Qt::NoFocus);
        connect(FScrollBar, &QAbstractSlider::actionTriggered, this, &TQLListBox::ScrollBarAction);
        connect(FScrollBar, &QAbstractSlider::sliderReleased, this, &TQLListBox::ScrollBarReleased);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        PlaceScrollBar();
        FScrollBar->show();
    } else if (!Value && FScrollBar) {
        delete FScrollBar;
        FScrollBar = nullptr;
        setViewportMargins(0, 0, 0, 0);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

void TQLListBox::SetMultiSelect(bool Value) {
    // A long list stays single-select: asking for multiple selection while LongList() is on passes
    // false to the core.
    TPieceListCore::SetMultiSelect(Value && !LongList());
    setSelectionMode(MultiSelect() ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    SelectionChanged();
}

void TQLListBox::SetFlatCheckBoxes(bool Value) {
    FFlatCheckBoxes = Value;
    viewport()->update();
}

void TQLListBox::SetBlackColorMode(bool Value) {
    FBlackColorMode = Value;
    viewport()->update();
}

void TQLListBox::SetCaption(const QString& Value) {
    FCaption = Value;
    setAccessibleName(Value);
}

bool TQLListBox::SupportsDynamicProperty(int PropertyID) const {
    return PropertyID == DynaPropAccesibilityCaption;
}

QString TQLListBox::GetDynamicProperty(int PropertyID) const {
    return PropertyID == DynaPropAccesibilityCaption ? FCaption : QString();
}

QStringList TQLListBox::Lines() const {
    QStringList lines;
    for (int i = 0; i < Count(); ++i)
        lines.append(RawText(i));
    return lines;
}

void TQLListBox::SetLines(const QStringList& Lines) {
    Items().Clear();
    Items().AddStrings(Lines);
}

// Uniform item sizes let row 0 stand for all rows; an empty list has none to measure and estimates
// from the font.
int TQLListBox::RowHeight() const {
    return Count() > 0 ? sizeHintForRow(0) : fontMetrics().height() + 2;
}

// The two misses differ: -1 means above the viewport, Count() means that no row lies at the point.
int TQLListBox::RowAt(const QPoint& Pos) const {
    if (Pos.y() < 0)
        return -1;
    const QModelIndex index = indexAt(Pos);
    return index.isValid() ? index.row() : Count();
}

bool TQLListBox::RowFullyVisible(int Row) const {
    if (Row < 0 || Row >= Count() || isRowHidden(Row))
        return false;
    // Only the height counts: a row wider than the list is the one whose tip matters most.
    const QRect rect = visualRect(Model().index(Row));
    // bottom() is the last pixel inside the row: in a viewport 100 high, a row 20 high fits at top
    // 80 (bottom 99) but not at top 81.
    return rect.isValid() && rect.top() >= 0 && rect.bottom() < viewport()->height();
}

int TQLListBox::TopRow() const {
    const QModelIndex index = indexAt(QPoint(1, 1));
    return index.isValid() ? index.row() : 0;
}

void TQLListBox::SetTopRow(int Row) {
    if (Count() == 0)
        return;
    // The empty list has returned above, since clamp needs an upper bound not below the lower one.
    // A hidden row cannot stand on top, so the next shown row is taken, or the last row if none
    // follows.
    Row = std::clamp(Row, 0, Count() - 1);
    while (Row < Count() - 1 && isRowHidden(Row))
        ++Row;
    // Inserting or hiding rows only schedules a layout; it has to be done now or scrollTo would
    // work from old positions.
    executeDelayedItemsLayout();
    scrollTo(Model().index(Row), QAbstractItemView::PositionAtTop);
}

int TQLListBox::RowsPerPage() const {
    const int height = RowHeight();
    return height > 0 ? std::max(viewport()->height() / height, 1) : 1;
}

bool TQLListBox::ListHasFocus() const {
    return hasFocus();
}

// Calls nest: two suspensions need two resumes before the list draws again, and a resume without a
// suspension is ignored.
void TQLListBox::SuspendDrawing() {
    if (FDrawingSuspended++ == 0)
        setUpdatesEnabled(false);
}

void TQLListBox::ResumeDrawing() {
    if (FDrawingSuspended == 0 || --FDrawingSuspended > 0)
        return;
    setUpdatesEnabled(true);
    viewport()->update();
}

void TQLListBox::SelectionChanged() {
    QItemSelectionModel* selection = selectionModel();
    if (MultiSelect()) {
        QItemSelection marked;
        for (int i = 0; i < Count(); ++i)
            if (Selected(i))
                marked.select(Model().index(i), Model().index(i));
        // The marks are gathered first and set in one call, so Qt's selection changes once and not
        // row by row.
        selection->select(marked, QItemSelectionModel::ClearAndSelect);
    } else if (ItemIndex() >= 0) {
        selection->select(Model().index(ItemIndex()), QItemSelectionModel::ClearAndSelect);
    } else {
        selection->clearSelection();
    }
    const int focus = FocusIndex();
    // NoUpdate moves the current index to the focus row without touching the selection just set.
    selection->setCurrentIndex(focus >= 0 && focus < Count() ? Model().index(focus) : QModelIndex(),
                               QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void TQLListBox::ScrollPosChanged() {
    if (!FScrollBar)
        return;
    // A position set by the list must not reach the bar's handlers as if the user had scrolled.
    const QSignalBlocker blocker(FScrollBar);
    FScrollBar->setSliderPosition(ScrollPos());
}

void TQLListBox::HideItemTip() {
    TItemTip* tip = TItemTip::Shared();
    if (tip && tip->ListBox() == this)
        tip->Hide();
}

void TQLListBox::PostShowItemTip(int Row) {
    PostMessage(this, MsgShowItemTip, Row, 0);
}

void TQLListBox::ReportClick(bool Posted) {
    if (!Posted) {
        Click();
        return;
    }
    // The queued call is tied to this list, so Qt drops it if the list is destroyed first. It
    // needs its own RunGuarded because the caller's has ended by then.
    QMetaObject::invokeMethod(
        this, [this] { RunGuarded(this, [this] { Click(); }); }, Qt::QueuedConnection);
}

bool TQLListBox::event(QEvent* Event) {
    if (Event->type() == TMessageEvent::EventType()) {
        const auto& message = static_cast<TMessageEvent&>(*Event);
        if (message.Msg == MsgShowItemTip)
            ShowFocusItemTip(static_cast<int>(message.WParam));
        return true;
    }
    return QListView::event(Event);
}

// The conditions are tested on arrival, not on posting: the focus may have left or the row
// scrolled away in between.
void TQLListBox::ShowFocusItemTip(int Row) {
    if (!ItemTipEnable() || !(hasFocus() || FInDropDown) || !RowFullyVisible(Row))
        return;
    if (TItemTip* tip = TItemTip::Shared())
        tip->Show(this, Row);
}

void TQLListBox::SyncHiddenRows(int First, int Last) {
    for (int i = std::max(First, 0); i <= Last && i < Count(); ++i)
        if (isRowHidden(i) != RowHidden(i))
            setRowHidden(i, RowHidden(i));
}

void TQLListBox::PlaceScrollBar() {
    if (!FScrollBar)
        return;
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int frame = frameWidth();
    setViewportMargins(0, 0, width, 0);
    // With a width of 200, a frame of 1 and a bar of 17, the bar starts at 182 and ends just
    // inside the right frame, over the margin reserved above.
    FScrollBar->setGeometry(this->width() - frame - width, frame, width, height() - 2 * frame);
}

void TQLListBox::ScrollBarAction(int Action) {
    TScrollCode code;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = TScrollCode::scLineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = TScrollCode::scLineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = TScrollCode::scPageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = TScrollCode::scPageDown;
        break;
    // Setting the slider position at the end of this method comes back as a move action and stops
    // here.
    default:
        return; // tracking the thumb loads nothing
    }
    RunGuarded(this, [&] {
        int pos = FScrollBar->sliderPosition();
        ScrollLongList(code, pos);
    });
    // The bar would step on by itself after this; it shows the list's position instead.
    FScrollBar->setSliderPosition(ScrollPos());
}

// A drag of the thumb scrolls the list once, to the place where it was let go.
void TQLListBox::ScrollBarReleased() {
    RunGuarded(this, [this] {
        int pos = FScrollBar->sliderPosition();
        ScrollLongList(TScrollCode::scPosition, pos);
    });
}

void TQLListBox::keyPressEvent(QKeyEvent* Event) {
    bool used = false;
    RunGuarded(this, [&] { used = KeyDown(Event->key()); });
    // QWidget ignores an unused key, so it passes on to the parent and a dialog can still act on
    // Enter or Escape.
    if (used)
        Event->accept();
    else
        QWidget::keyPressEvent(Event); // not the view's own key handling: it would move its own selection
}

void TQLListBox::mousePressEvent(QMouseEvent* Event) {
    HideItemTip();
    if (Event->button() != Qt::LeftButton)
        return;
    // Inside a combo box the list leaves the focus where it is when clicked.
    if (!IsPartOfComboBox() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    const QPoint pos = Event->position().toPoint();
    RunGuarded(this, [&] { MouseDownOnRow(RowAt(pos), pos.x()); });
}

void TQLListBox::mouseReleaseEvent(QMouseEvent* Event) {
    RunGuarded(this, [&] {
        if (Event->button() == Qt::RightButton)
            RightClickRow(RowAt(Event->position().toPoint()));
        if (OnMouseUp)
            OnMouseUp(this);
    });
}

void TQLListBox::mouseDoubleClickEvent(QMouseEvent* Event) {
    // The second press of a double click is a press too.
    mousePressEvent(Event);
    if (Event->button() == Qt::LeftButton && OnDblClick)
        RunGuarded(this, [this] { OnDblClick(this); });
}

void TQLListBox::mouseMoveEvent(QMouseEvent* Event) {
    // No tips over a window the user is not working in.
    if (!ItemTipEnable() || window() != ActivePopupWindow())
        return;
    TItemTip* tip = TItemTip::Shared();
    const QModelIndex index = indexAt(Event->position().toPoint());
    if (!tip)
        return;
    if (index.isValid() && RowFullyVisible(index.row())) {
        // Moves within one row leave its tip alone; only another row or another list's tip calls
        // for a new one.
        if (!tip->Showing() || tip->ListBox() != this || tip->ListItem() != index.row())
            tip->Show(this, index.row());
    } else {
        HideItemTip();
    }
}

void TQLListBox::leaveEvent(QEvent* Event) {
    // The tip lies over the row under the mouse: moving onto it is not leaving the list.
    TItemTip* tip = TItemTip::Shared();
    if (tip && tip->Showing() && tip->geometry().contains(QCursor::pos()))
        return;
    HideItemTip();
    QListView::leaveEvent(Event);
}

void TQLListBox::wheelEvent(QWheelEvent* Event) {
    HideItemTip();
    // A notch of 120 gives 120 / 40 = 3 lines, and a turn the other way -3. Division cuts toward
    // zero, so less than 40 units gives 0 and is left to the view.
    const int lines = Event->angleDelta().y() / WheelUnitsPerLine;
    if (!LongList() || lines == 0) {
        QListView::wheelEvent(Event);
        return;
    }
    RunGuarded(this, [&] { WheelLines(lines); });
    Event->accept();
}

void TQLListBox::focusOutEvent(QFocusEvent* Event) {
    HideItemTip();
    QListView::focusOutEvent(Event);
}

void TQLListBox::changeEvent(QEvent* Event) {
    // The core's character width is measured from the font and would be out of date after a
    // change.
    if (Event->type() == QEvent::FontChange)
        SetListCharWidth(ListAverageCharWidth(font()));
    QListView::changeEvent(Event);
}

void TQLListBox::resizeEvent(QResizeEvent* Event) {
    QListView::resizeEvent(Event);
    PlaceScrollBar();
}
