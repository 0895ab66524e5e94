/*
 * Wires a line edit, a list box and an optional main check box into one control, with FCore
 * deciding what typing, keys and list clicks mean. Edit and list events go to the core, which
 * writes back through host methods such as SetEditText; FFromSelf keeps those writes from being
 * taken for typing. SetStyle moves the list between the combo itself and a pop-up panel, and
 * SetCheckBoxes moves the edit in and out of a panel of its own. Both end in LayoutControls, which
 * closes the drop-down, places the parts and corrects the combo's height. FDroppedDown changes in
 * SetDroppedDown alone.
 */
#include "QLComboBox.h"

#include "GuardedHandler.h"
#include "HideOtherHints.h"
#include "ItemTip.h"
#include "ListMetrics.h"
#include "QLComboControls.h"
#include "QLStrings.h"

#include "common/KeyboardHelpers.h"
#include "platform/Component.h"
#include "platform/Exception.h"
#include "platform/Messages.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QToolButton>

namespace {

constexpr int EditExtraHeight = 8;
constexpr int DropButtonExtraWidth = 6;
constexpr int DropDownExtraHeight = 5;
constexpr int MinLongListRows = 3;
constexpr int MainCheckMargin = 2;

} // namespace

TQLComboBox::TQLComboBox(QWidget* Parent)
    : QWidget(Parent), FListBox(new TQLListBox(this)), FEditBox(new TQLComboEdit(*this, this)),
      FMainCheckPanel(new QWidget(this)), FMainCheckBox(new TQLComboCheckBoxMain(*this, FMainCheckPanel)),
      FCore(*FListBox, *this, FKeyTimer) {
    FCore.SetSender(this);
    FListBox->setObjectName(QStringLiteral("ListBox"));
    FEditBox->setObjectName(QStringLiteral("EditBox"));
    FMainCheckPanel->setObjectName(QStringLiteral("MainCheckPanel"));
    FMainCheckBox->setObjectName(QStringLiteral("MainCheckBox"));
    FListBox->SetIsPartOfComboBox(true);
    FListBox->setFocusPolicy(Qt::NoFocus);
    FCheckBoxEditColor = palette().color(QPalette::Button);
    // Hidden explicitly, as Qt would otherwise show these children together with the combo.
    FMainCheckPanel->hide();
    FMainCheckBox->hide();
    setFocusPolicy(Qt::NoFocus);

    FListBox->OnClick = [this](QObject*) { FCore.ListClick(); };
    // The forwarding handlers look up the combo's own events at call time, so those may be
    // assigned later, and they pass the combo as sender in place of the inner control.
    FListBox->OnDblClick = [this](QObject*) {
        if (OnDblClick)
            OnDblClick(this);
    };
    FListBox->OnMouseUp = [this](QObject*) { ListMouseUp(); };
    FListBox->OnClickCheck = [this](QObject*, int) { FCore.ListCheckChanged(); };
    FListBox->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int InsertAt) {
        if (OnNeedData && LongList())
            OnNeedData(this, StartFrom, Direction, InsertAt);
    };
    FCore.OnChange = [this](QObject*) {
        if (OnChange)
            OnChange(this);
    };
    FCore.OnClick = [this](QObject*) {
        if (OnClick)
            OnClick(this);
    };
    FCore.OnKeyPause = [this](QObject*) {
        if (OnKeyPause)
            OnKeyPause(this);
    };
    FCore.OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Modifiers) {
        if (OnKeyDown)
            OnKeyDown(this, Key, Modifiers);
    };
    connect(FEditBox, &QLineEdit::textChanged, this, &TQLComboBox::EditTextChanged);
    FKeyTimer.Timer.setSingleShot(true);
    connect(&FKeyTimer.Timer, &QTimer::timeout, this,
            [this] { RunGuarded(this, [this] { FCore.KeyPauseElapsed(); }); });
    connect(FMainCheckBox, &QCheckBox::clicked, this, [this] {
        if (OnMainCheckboxClick)
            RunGuarded(this, [this] { OnMainCheckboxClick(this); });
    });
    resize(121, 97);
    // A hidden widget gets its resize event only when shown, so the first layout is asked for
    // directly.
    LayoutControls();
}

TQLComboBox::~TQLComboBox() {
    // Only the hints are brought back; OnDropDownClose is not raised for a combo destroyed while
    // open.
    if (FDroppedDown)
        HideOtherHints(true, nullptr);
    if (FOwnsData)
        delete FData;
}

QLineEdit& TQLComboBox::EditBox() const {
    return *FEditBox;
}

int TQLComboBox::SelectByIEN(qint64 AnIEN) {
    const int found = FListBox->SelectByIEN(AnIEN);
    SetItemIndex(found);
    return found;
}

int TQLComboBox::SelectByID(const QString& AnID) {
    const int found = FListBox->SelectByID(AnID);
    SetItemIndex(found);
    return found;
}

int TQLComboBox::SetExactByIEN(qint64 AnIEN, const QString& AnItem) {
    const int found = FListBox->SetExactByIEN(AnIEN, AnItem);
    SetItemIndex(found);
    return found;
}

void TQLComboBox::Clear() {
    FListBox->Clear();
    // SetEditText, not SetText, so the emptied edit is not matched against the list.
    SetEditText(QString());
}

void TQLComboBox::SetFlatCheckBoxes(bool Value) {
    FListBox->SetFlatCheckBoxes(Value);
    FMainCheckBox->SetFlat(Value);
}

void TQLComboBox::SetCaption(const QString& Value) {
    FListBox->SetCaption(Value);
    setAccessibleName(Value);
    FEditBox->setAccessibleName(Value);
}

QString TQLComboBox::Text() const {
    return FEditBox->text();
}

void TQLComboBox::SetText(const QString& Value) {
    // Not marked as an own write, so EditTextChanged hands it to the core like typing. Qt sends
    // textChanged only when the text differs, so setting the same text again matches nothing.
    FEditBox->setText(Value);
}

int TQLComboBox::MaxLength() const {
    return FEditBox->maxLength();
}

void TQLComboBox::SetMaxLength(int Value) {
    FEditBox->setMaxLength(Value);
}

int TQLComboBox::SelStart() const {
    return CaretPosition();
}

void TQLComboBox::SetSelStart(int Value) {
    FEditBox->setCursorPosition(Value);
}

int TQLComboBox::SelLength() const {
    return static_cast<int>(FEditBox->selectedText().size());
}

void TQLComboBox::SetSelLength(int Value) {
    // Measured from the start of the present selection: with "CD" selected in "ABCDE"
    // CaretPosition gives 2, so a length of 1 leaves "C" selected.
    FEditBox->setSelection(CaretPosition(), Value);
}

QString TQLComboBox::SelText() const {
    return FEditBox->selectedText();
}

void TQLComboBox::SelectAll() {
    FEditBox->selectAll();
}

QString TQLComboBox::EditText() const {
    return FEditBox->text();
}

void TQLComboBox::SetEditText(const QString& Text) {
    // textChanged fires inside setText, so the flag must be up around the call or the core would
    // react to its own text.
    FFromSelf = true;
    FEditBox->setText(Text);
    FFromSelf = false;
}

int TQLComboBox::CaretPosition() const {
    // Qt's cursor may stand at either end of a selection; callers get the start.
    return FEditBox->hasSelectedText() ? FEditBox->selectionStart() : FEditBox->cursorPosition();
}

void TQLComboBox::SetCaretPosition(int Position) {
    FEditBox->setCursorPosition(Position);
}

void TQLComboBox::SelectEditText(int Start, int Length) {
    FEditBox->setSelection(Start, Length);
}

void TQLComboBox::SelectAllEditText() {
    FEditBox->selectAll();
}

void TQLComboBox::FocusEdit() {
    if (CanFocusSafely(FEditBox))
        FEditBox->setFocus();
}

void TQLComboBox::EditTextChanged() {
    if (!FFromSelf)
        RunGuarded(this, [this] { FCore.EditChanged(); });
}

void TQLComboBox::EditKeyDown(QKeyEvent* Event, bool& Used) {
    Used = FCore.EditKeyDown(Event->key(), Event->modifiers());
}

void TQLComboBox::EditKeyPress(QKeyEvent* Event, bool& Used) {
    Used = FCore.EditKeyPress(Event->key());
    // The core has the first say, and keys that carry no text do not reach OnKeyPress.
    if (Used || Event->text().isEmpty() || !OnKeyPress)
        return;
    const QChar typed = Event->text().front();
    QChar key = typed;
    OnKeyPress(this, key);
    // The handler may drop the character or type another in its place.
    if (key != typed && !key.isNull())
        FEditBox->insert(QString(key));
    // If the handler turns 'a' into 'A', the 'A' was inserted above and the 'a' is reported used,
    // so the edit does not enter both. A null key inserts nothing and is reported used as well.
    Used = key != typed;
}

void TQLComboBox::EditKeyUp() {
    FCore.EditKeyUp();
    if (OnKeyUp)
        OnKeyUp(this);
}

void TQLComboBox::EditFocusOut(QWidget* NewFocus) {
    // Moving on to the main check box is still inside the combo. A null NewFocus counts as
    // leaving.
    if (NewFocus && isAncestorOf(NewFocus))
        return;
    if (FEditPanel)
        FEditPanel->SetFocused(false);
    FCore.EditExit();
    SetDroppedDown(false);
}

void TQLComboBox::ListMouseUp() {
    if (OnMouseClick)
        OnMouseClick(this);
    // In check-box mode the list stays open so that several rows can be ticked.
    if (FDroppedDown && !CheckBoxes())
        SetDroppedDown(false);
}

void TQLComboBox::SetStyle(TQLComboStyle Value) {
    if (Value == FStyle && (Value == TQLComboStyle::qlcsSimple || FDropPanel))
        return;
    SetDroppedDown(false);
    FStyle = Value;
    if (FStyle == TQLComboStyle::qlcsSimple) {
        // The list is a child of the drop panel, so it must leave before the panel is deleted or
        // it would be deleted with it. setParent hides a widget, hence the show afterwards.
        FListBox->setParent(this);
        delete FDropBtn;
        delete FDropPanel;
        FDropBtn = nullptr;
        FDropPanel = nullptr;
        FListBox->show();
        if (OtherHintsHidden())
            HideOtherHints(true, nullptr);
    } else {
        FDropBtn = new QToolButton(this);
        FDropBtn->setObjectName(QStringLiteral("DropBtn"));
        FDropBtn->setArrowType(Qt::DownArrow);
        FDropBtn->setFocusPolicy(Qt::NoFocus);
        connect(FDropBtn, &QToolButton::pressed, this, [this] {
            RunGuarded(this, [this] {
                SetDroppedDown(!FDroppedDown);
                FocusEdit();
            });
        });
        FDropPanel = new TQLDropPanel(*this, FEditBox);
        FDropPanel->setObjectName(QStringLiteral("DropPanel"));
        FDropPanel->SetButtons(CheckBoxes());
        FListBox->setParent(FDropPanel);
        FListBox->show();
    }
    LayoutControls();
}

int TQLComboBox::DropDownRows() const {
    // A long list keeps its height whatever is loaded, so a count of 2 gives 3 rows. Other lists
    // shrink to their content: a count of 8 with 5 items gives 5.
    if (LongList())
        return std::max(FDropDownCount, MinLongListRows);
    return std::min(FDropDownCount, FListBox->Count());
}

void TQLComboBox::SetDropDownCount(int Value) {
    if (Value >= 1)
        FDropDownCount = Value;
}

void TQLComboBox::PlaceDropPanel() {
    const int listHeight = DropDownRows() * FListBox->RowHeight() + DropDownExtraHeight;
    const int panelHeight = listHeight + (CheckBoxes() ? TQLDropPanel::ButtonStripHeight : 0);
    const QWidget* edit = FEditPanel ? static_cast<QWidget*>(FEditPanel) : FEditBox;
    // The panel is placed in screen coordinates. QRect::bottom is the last pixel row inside the
    // edit, so one more puts the panel directly under it.
    const QPoint below = mapToGlobal(QPoint(0, edit->geometry().bottom() + 1));
    FDropPanel->setGeometry(below.x(), below.y(), width(), panelHeight);
    FListBox->setGeometry(0, 0, width(), listHeight);
}

void TQLComboBox::SetDroppedDown(bool Value) {
    if (!DropDownStyle() || !FDropPanel || Value == FDroppedDown)
        return;
    // Set before any handler or hide runs: a nested call with the same value returns at once, and
    // DropPanelHidden, if the panel's hide leads to it, finds the combo already closed.
    FDroppedDown = Value;
    if (Value) {
        // Raised before the panel is measured, so a handler that fills the list gets a panel of
        // the right height.
        if (OnDropDown)
            OnDropDown(this);
        FDropPanel->SetButtons(CheckBoxes());
        PlaceDropPanel();
        FCore.DropDownOpened();
        HideOtherHints(false, window());
        FListBox->SetInDropDown(true);
        FDropPanel->show();
        return;
    }
    if (OnDropDownClose)
        OnDropDownClose(this);
    if (TItemTip* tip = TItemTip::Shared(); tip && tip->ListBox() == FListBox)
        tip->Hide();
    FListBox->SetInDropDown(false);
    FDropPanel->hide();
    HideOtherHints(true, nullptr);
    FCore.DropDownClosed();
}

void TQLComboBox::DropPanelHidden() {
    // Closed by the window system: a press outside it, or the application losing the focus.
    if (FDroppedDown)
        SetDroppedDown(false);
}

void TQLComboBox::SetCheckBoxes(bool Value) {
    SetDroppedDown(false);
    FCore.SetCheckBoxes(Value);
    if (Value && !FEditPanel) {
        FAutoSelect = false;
        FEditPanel = new TQLComboPanelEdit(this);
        FEditPanel->setObjectName(QStringLiteral("EditPanel"));
        FEditBox->setParent(FEditPanel);
        FEditBox->setFrame(false);
        FEditPanel->show();
        FEditBox->show();
    } else if (!Value && FEditPanel) {
        // Taken out before the panel is deleted, since the panel would take its child with it.
        FEditBox->setParent(this);
        FEditBox->setFrame(!FTemplateField);
        FEditBox->show();
        delete FEditPanel;
        FEditPanel = nullptr;
    }
    if (FDropPanel)
        FDropPanel->SetButtons(Value);
    ApplyEditLook();
    LayoutControls();
}

void TQLComboBox::SetListItemsOnly(bool Value) {
    // Check boxes go with the list-only mode, so giving up the latter ends check-box mode first.
    if (!Value && CheckBoxes())
        SetCheckBoxes(false);
    FCore.SetListItemsOnly(Value);
}

void TQLComboBox::SetOnCheckedText(TComboCore::TCheckedTextEvent Value) {
    FCore.OnCheckedText = std::move(Value);
    if (CheckBoxes())
        SetEditText(FCore.CheckedText());
}

void TQLComboBox::SetCheckBoxEditColor(const QColor& Value) {
    FCheckBoxEditColor = Value;
    ApplyEditLook();
}

void TQLComboBox::ApplyEditLook() {
    QPalette palette = FEditBox->palette();
    // Outside check-box mode the edit takes the list's background; the main check box gets
    // FCheckBoxEditColor in both modes.
    palette.setColor(QPalette::Base, CheckBoxes() ? FCheckBoxEditColor : FListBox->palette().color(QPalette::Base));
    FEditBox->setPalette(palette);
    QPalette boxPalette = FMainCheckBox->palette();
    boxPalette.setColor(QPalette::Window, FCheckBoxEditColor);
    FMainCheckBox->setPalette(boxPalette);
}

void TQLComboBox::SetTemplateField(bool Value) {
    FTemplateField = Value;
    // Only turning it on changes the style; turning it off leaves the drop-down style.
    if (Value)
        SetStyle(TQLComboStyle::qlcsDropDown);
    FEditBox->setFrame(!Value && !FEditPanel);
    LayoutControls();
}

void TQLComboBox::SetBlackColorMode(bool Value) {
    FBlackColorMode = Value;
    FListBox->SetBlackColorMode(Value);
    FMainCheckBox->SetBlackColorMode(Value);
    if (FDropBtn)
        FDropBtn->update();
}

void TQLComboBox::SetMainCheckBoxAlignment(TMainCheckBoxAlignment Value) {
    switch (Value) {
    case TMainCheckBoxAlignment::calTop:
    case TMainCheckBoxAlignment::calBottom:
    case TMainCheckBoxAlignment::calLeft:
    case TMainCheckBoxAlignment::calRight:
        break;
    default:
        // Thrown before the field is written, so a bad value leaves the present side in force.
        throw Exception(QStringLiteral("Alignment not implemented"));
    }
    FMainCheckBoxAlignment = Value;
    LayoutControls();
}

bool TQLComboBox::MainCheckBoxVisible() const {
    // isHidden tells whether the panel itself was hidden, so the answer holds even while the combo
    // is not yet on screen.
    return !FMainCheckPanel->isHidden();
}

void TQLComboBox::SetMainCheckBoxVisible(bool Value) {
    FMainCheckPanel->setVisible(Value);
    FMainCheckBox->setVisible(Value);
    LayoutControls();
}

bool TQLComboBox::MainCheckBoxChecked() const {
    return FMainCheckBox->isChecked();
}

void TQLComboBox::SetMainCheckBoxChecked(bool Value) {
    // setChecked does not send clicked, so code can set the state without raising
    // OnMainCheckboxClick.
    FMainCheckBox->setChecked(Value);
}

QString TQLComboBox::MainCheckBoxCaption() const {
    return FMainCheckBox->Caption();
}

void TQLComboBox::SetMainCheckBoxCaption(const QString& Value) {
    FMainCheckBox->SetCaption(Value);
    LayoutControls();
}

bool TQLComboBox::SupportsDynamicProperty(int PropertyID) const {
    return PropertyID == DynaPropAccesibilityCaption;
}

QString TQLComboBox::GetDynamicProperty(int PropertyID) const {
    return FListBox->GetDynamicProperty(PropertyID);
}

// Cuts the check box's strip off Area and leaves the rest to the edit and the list. With Area 97
// high from 0 and a strip of 20 at the bottom, the panel starts at 96 + 1 - 20 = 77 and Area ends
// at 76.
void TQLComboBox::PlaceMainCheckBox(QRect& Area) {
    if (FMainCheckPanel->isHidden())
        return;
    const QFontMetrics metrics(FMainCheckBox->font());
    const bool above = FMainCheckBoxAlignment == TMainCheckBoxAlignment::calTop ||
                       FMainCheckBoxAlignment == TMainCheckBoxAlignment::calBottom;
    QRect panel = Area;
    if (above) {
        const int height =
            metrics.boundingRect(FMainCheckBox->Caption() + QStringLiteral("Yy")).height() + 2 * MainCheckMargin;
        if (FMainCheckBoxAlignment == TMainCheckBoxAlignment::calTop) {
            panel.setHeight(height);
            Area.setTop(Area.top() + height);
        } else {
            panel.setTop(Area.bottom() + 1 - height);
            Area.setBottom(panel.top() - 1);
        }
    } else {
        const int glyph = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, FMainCheckBox);
        const int width =
            glyph + metrics.horizontalAdvance(QStringLiteral("  ") + FMainCheckBox->Caption()) + 2 * MainCheckMargin;
        if (FMainCheckBoxAlignment == TMainCheckBoxAlignment::calLeft) {
            panel.setWidth(width);
            Area.setLeft(Area.left() + width);
        } else {
            panel.setLeft(Area.right() + 1 - width);
            Area.setRight(panel.left() - 1);
        }
    }
    FMainCheckPanel->setGeometry(panel);
    FMainCheckBox->setGeometry(
        FMainCheckPanel->rect().adjusted(MainCheckMargin, MainCheckMargin, -MainCheckMargin, -MainCheckMargin));
}

// The check box comes first in Tab order when it lies above or to the left of the edit. The event
// method applies the same rule, so keep both alike.
void TQLComboBox::UpdateTabOrder() {
    const bool boxFirst = FMainCheckBoxAlignment == TMainCheckBoxAlignment::calTop ||
                          FMainCheckBoxAlignment == TMainCheckBoxAlignment::calLeft;
    if (boxFirst)
        setTabOrder(FMainCheckBox, FEditBox);
    else
        setTabOrder(FEditBox, FMainCheckBox);
}

void TQLComboBox::LayoutControls() {
    // SetDroppedDown below raises OnDropDownClose, and a handler may change a property that asks
    // for layout again.
    if (FLayingOut)
        return;
    FLayingOut = true;
    SetDroppedDown(false);
    const int textHeight = FontTextHeight(font());
    const int editHeight = FTemplateField ? textHeight : textHeight + EditExtraHeight;
    QRect area = rect();
    PlaceMainCheckBox(area);
    QWidget* edit = FEditPanel ? static_cast<QWidget*>(FEditPanel) : FEditBox;
    edit->setGeometry(area.left(), area.top(), area.width(), editHeight);
    if (FEditPanel)
        FEditBox->setGeometry(FEditPanel->rect().adjusted(1, 1, -1, -1));
    int wanted = height();
    if (DropDownStyle()) {
        const int buttonWidth = textHeight + DropButtonExtraWidth;
        const QRect editRect = edit->geometry();
        FDropBtn->setGeometry(editRect.right() + 1 - buttonWidth, editRect.top(), buttonWidth, editRect.height());
        FDropBtn->raise();
        FEditBox->setTextMargins(0, 0, buttonWidth + (FTemplateField ? 2 : 5), 0);
        // The difference in heights is the strip taken by a check box above or below. With a text
        // height of 13 the edit gets 21, so a strip of 20 makes the combo 41 high in drop-down
        // style.
        wanted = editHeight + (height() - area.height());
    } else {
        FEditBox->setTextMargins(0, 0, 5, 0);
        FListBox->setGeometry(area.left(), area.top() + editHeight, area.width(),
                              std::max(area.height() - editHeight, 0));
        wanted = std::max(height(), editHeight + (height() - area.height()));
    }
    UpdateTabOrder();
    FLayingOut = false;
    // Done after the guard is lifted, because resizeEvent lays out again at the new height; that
    // pass finds the wanted height reached and stops.
    if (wanted != height())
        resize(width(), wanted);
}

bool TQLComboBox::event(QEvent* Event) {
    if (Event->type() != TMessageEvent::EventType())
        return QWidget::event(Event);
    const auto& message = static_cast<TMessageEvent&>(*Event);
    // Posted messages other than MsgFocusNext are consumed here without effect.
    if (message.Msg != MsgFocusNext)
        return true;
    QWidgetList order;
    const bool boxFirst = FMainCheckBoxAlignment == TMainCheckBoxAlignment::calTop ||
                          FMainCheckBoxAlignment == TMainCheckBoxAlignment::calLeft;
    if (boxFirst)
        order = {FMainCheckBox, FEditBox};
    else
        order = {FEditBox, FMainCheckBox};
    // Going backward enters at the last control; the first one in the resulting order that can
    // take the focus gets it.
    if (message.WParam == 0)
        std::reverse(order.begin(), order.end());
    for (QWidget* control : order)
        if (CanFocusSafely(control)) {
            control->setFocus(message.WParam == 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            break;
        }
    return true;
}

void TQLComboBox::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    // The container itself never keeps the focus: it goes on to the edit or the main check box.
    const bool backward = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    // Posted rather than done here, so that Qt finishes the present focus change before the next
    // one starts.
    PostMessage(this, MsgFocusNext, backward ? 0 : 1, 0);
}

void TQLComboBox::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    LayoutControls();
}

void TQLComboBox::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    // The pop-up is a window of its own and would stay behind.
    SetDroppedDown(false);
}

void TQLComboBox::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    // The edit's height and the button's width derive from the font.
    if (Event->type() == QEvent::FontChange)
        LayoutControls();
    else if (Event->type() == QEvent::EnabledChange && !isEnabled())
        SetDroppedDown(false);
}
