/*
 * Lets Enter and Space do the work of a click on a panel and on a radio group. The panel leads
 * keys and mouse releases into one Click; the group leads button clicks and the first choice by
 * key into Clicked, which settles the tab stop before it calls the handler. In the group much
 * turns on ItemIndex being below zero: then the group itself can take the focus and its event
 * filter takes the click keys from the buttons.
 */
#include "KeyClickPanel.h"

#include "GuardedHandler.h"

#include "common/KeyboardHelpers.h"
#include "platform/AlignLayout.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

bool IsClickKey(int Key) {
    return Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Space;
}

} // namespace

TKeyClickPanel::TKeyClickPanel(QWidget* Parent) : QFrame(Parent) {
    setFocusPolicy(Qt::StrongFocus);
    SetAcceptsControls(this, true);
}

void TKeyClickPanel::Click() {
    if (OnClick)
        RunGuarded(this, [this] { OnClick(this); });
}

void TKeyClickPanel::keyPressEvent(QKeyEvent* Event) {
    if (!IsClickKey(Event->key())) {
        QFrame::keyPressEvent(Event);
        return;
    }
    Event->accept();
    Click();
}

void TKeyClickPanel::mouseReleaseEvent(QMouseEvent* Event) {
    // A release outside the panel, as after dragging off it, does not count as a click.
    if (rect().contains(Event->position().toPoint()))
        Click();
}

void TKeyClickPanel::focusInEvent(QFocusEvent* Event) {
    QFrame::focusInEvent(Event);
    ShowFocusOnButtons();
}

void TKeyClickPanel::focusOutEvent(QFocusEvent* Event) {
    QFrame::focusOutEvent(Event);
    ShowFocusOnButtons();
}

// The direct children are repainted with the panel, so whatever they draw from its focus state
// keeps up.
void TKeyClickPanel::ShowFocusOnButtons() {
    update();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->update();
}

TKeyClickRadioGroup::TKeyClickRadioGroup(QWidget* Parent) : QGroupBox(Parent), FButtons(new QButtonGroup(this)) {
    new QVBoxLayout(this);
    connect(FButtons, &QButtonGroup::buttonClicked, this, &TKeyClickRadioGroup::Clicked);
    UpdateTabStop();
}

void TKeyClickRadioGroup::SetItems(const QStringList& Value) {
    // buttons() returns a copy of the list, so deleting inside the loop does not disturb it. The
    // choice goes with the old buttons: ItemIndex is -1 afterwards.
    for (QAbstractButton* button : FButtons->buttons())
        delete button;
    FItems = Value;
    for (int i = 0; i < FItems.size(); ++i) {
        auto* button = new QRadioButton(FItems[i], this);
        button->setObjectName(QStringLiteral("Button%1").arg(i));
        button->installEventFilter(this);
        FButtons->addButton(button, i);
        layout()->addWidget(button);
    }
    UpdateTabStop();
}

QRadioButton* TKeyClickRadioGroup::Button(int Index) const {
    return qobject_cast<QRadioButton*>(FButtons->button(Index));
}

int TKeyClickRadioGroup::ItemIndex() const {
    return FButtons->checkedId();
}

void TKeyClickRadioGroup::SetItemIndex(int Value) {
    if (QRadioButton* button = Button(Value)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = FButtons->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for a moment. An index without a button, such as -1, thus clears the choice.
        FButtons->setExclusive(false);
        checked->setChecked(false);
        FButtons->setExclusive(true);
    }
    UpdateTabStop();
}

void TKeyClickRadioGroup::Clicked() {
    UpdateTabStop();
    if (OnClick)
        RunGuarded(this, [this] { OnClick(this); });
}

void TKeyClickRadioGroup::UpdateTabStop() {
    const bool empty = ItemIndex() < 0;
    setFocusPolicy(isEnabled() && !isHidden() && empty ? Qt::StrongFocus : Qt::NoFocus);
}

bool TKeyClickRadioGroup::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::KeyPress || !IsClickKey(static_cast<QKeyEvent*>(Event)->key()) || ItemIndex() >= 0)
        return QGroupBox::eventFilter(Watched, Event);
    // setChecked emits no buttonClicked, so Clicked has to be called by hand for OnClick to run.
    SetItemIndex(0);
    Clicked();
    if (CanFocusSafely(Button(0)))
        Button(0)->setFocus(Qt::TabFocusReason);
    return true;
}

void TKeyClickRadioGroup::changeEvent(QEvent* Event) {
    QGroupBox::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange)
        UpdateTabStop();
}

void TKeyClickRadioGroup::showEvent(QShowEvent* Event) {
    QGroupBox::showEvent(Event);
    // The tab stop depends on isHidden, so it is worked out again once the group shows.
    UpdateTabStop();
}
