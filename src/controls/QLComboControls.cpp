/*
 * The widgets that make up a combo box pass their input to the TQLComboBox they hold by reference
 * and keep little state of their own. A key pressed while the drop-down has the keyboard arrives
 * at the pop-up, is sent on to the edit, and there goes through the combo's key handlers before
 * the line edit may act on it. Losing focus, hiding the drop-down and clicking OK or Cancel are
 * reported to the combo too, inside RunGuarded.
 */
#include "QLComboControls.h"

#include "GuardedHandler.h"
#include "QLComboBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

TQLComboEdit::TQLComboEdit(TQLComboBox& Combo, QWidget* Parent) : QLineEdit(Parent), FCombo(Combo) {
}

// EditKeyDown gets the first look, and EditKeyPress runs only while the flag is still false. A
// used key is accepted and does not reach QLineEdit, so it neither changes the text nor moves the
// caret.
void TQLComboEdit::keyPressEvent(QKeyEvent* Event) {
    bool used = false;
    RunGuarded(&FCombo, [&] { FCombo.EditKeyDown(Event, used); });
    if (!used)
        RunGuarded(&FCombo, [&] { FCombo.EditKeyPress(Event, used); });
    if (used) {
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TQLComboEdit::keyReleaseEvent(QKeyEvent* Event) {
    RunGuarded(&FCombo, [this] { FCombo.EditKeyUp(); });
    QLineEdit::keyReleaseEvent(Event);
}

void TQLComboEdit::focusInEvent(QFocusEvent* Event) {
    QLineEdit::focusInEvent(Event);
    if (auto* panel = dynamic_cast<TQLComboPanelEdit*>(parentWidget()))
        panel->SetFocused(true);
    // Focus that returns from a pop-up keeps the caret and selection; selecting all then would let
    // the next typed key replace the text.
    if (FCombo.AutoSelect() && Event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void TQLComboEdit::focusOutEvent(QFocusEvent* Event) {
    QLineEdit::focusOutEvent(Event);
    // The drop-down taking the keyboard is no leaving.
    if (Event->reason() != Qt::PopupFocusReason)
        RunGuarded(&FCombo, [this] { FCombo.EditFocusOut(QApplication::focusWidget()); });
}

TQLComboPanelEdit::TQLComboPanelEdit(QWidget* Parent) : QFrame(Parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void TQLComboPanelEdit::SetFocused(bool Value) {
    FFocused = Value;
    update();
}

void TQLComboPanelEdit::paintEvent(QPaintEvent* Event) {
    QFrame::paintEvent(Event);
    if (!FFocused)
        return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // drawRect with a 1-pixel pen covers one pixel more than the width and height. A 100x20 panel
    // gives a 97x17 rectangle at (1, 1), painted over columns 1 to 98, just inside the frame.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

TQLDropPanel::TQLDropPanel(TQLComboBox& Combo, QWidget* EditBox)
    : QFrame(&Combo, Qt::Popup), FCombo(Combo), FEditBox(EditBox) {
    setFrameStyle(QFrame::NoFrame);
    // A press outside closes the drop-down and is used up by that: a press on the drop button
    // must not open it again at once.
    setAttribute(Qt::WA_NoMouseReplay);
}

void TQLDropPanel::SetButtons(bool Value) {
    FButtons = Value;
    if (Value && !FOK) {
        FOK = new QToolButton(this);
        FOK->setObjectName(QStringLiteral("OK"));
        FOK->setText(QStringLiteral("OK"));
        FCancel = new QToolButton(this);
        FCancel->setObjectName(QStringLiteral("Cancel"));
        FCancel->setText(QStringLiteral("Cancel"));
        for (QToolButton* button : {FOK, FCancel}) {
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
        }
        connect(FOK, &QToolButton::clicked, this,
                [this] { RunGuarded(&FCombo, [this] { FCombo.Core().CloseCheckDropDown(true, true); }); });
        connect(FCancel, &QToolButton::clicked, this,
                [this] { RunGuarded(&FCombo, [this] { FCombo.Core().CloseCheckDropDown(false, true); }); });
    } else if (!Value && FOK) {
        delete FOK;
        delete FCancel;
        // Both pointers are set and cleared together, so testing FOK alone is enough here and in
        // PlaceButtons.
        FOK = FCancel = nullptr;
    }
    PlaceButtons();
}

void TQLDropPanel::PlaceButtons() {
    if (!FOK)
        return;
    const int top = height() - ButtonStripHeight;
    // Cancel takes the odd pixel: a width of 101 gives OK 50 and Cancel 51.
    const int half = width() / 2;
    FOK->setGeometry(0, top, half, ButtonStripHeight);
    FCancel->setGeometry(half, top, width() - half, ButtonStripHeight);
    // Children added to a window that is already visible stay hidden until shown.
    FOK->show();
    FCancel->show();
}

void TQLDropPanel::keyPressEvent(QKeyEvent* Event) {
    QApplication::sendEvent(FEditBox, Event);
}

void TQLDropPanel::keyReleaseEvent(QKeyEvent* Event) {
    QApplication::sendEvent(FEditBox, Event);
}

void TQLDropPanel::hideEvent(QHideEvent* Event) {
    QFrame::hideEvent(Event);
    RunGuarded(&FCombo, [this] { FCombo.DropPanelHidden(); });
}

void TQLDropPanel::resizeEvent(QResizeEvent* Event) {
    QFrame::resizeEvent(Event);
    PlaceButtons();
}

TQLComboCheckBoxMain::TQLComboCheckBoxMain(TQLComboBox& Combo, QWidget* Parent)
    : TQLCheckBox(Parent), FQLCombobox(Combo) {
}

void TQLComboCheckBoxMain::changeEvent(QEvent* Event) {
    TQLCheckBox::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        FQLCombobox.LayoutControls();
}
