/*
 * Binds a button to an action in both directions. The action's changed signal copies its state to
 * the button, and a click on the button triggers the action.
 */
#include "ActionButton.h"

#include <QPushButton>

#include <QAbstractButton>
#include <QAction>

void FollowAction(QAbstractButton* Button, QAction* Action) {
    // The checkable flag goes first, because a button that is not checkable ignores setChecked.
    const auto follow = [Button, Action] {
        Button->setText(Action->text());
        Button->setIcon(Action->icon());
        Button->setToolTip(Action->toolTip());
        Button->setCheckable(Action->isCheckable());
        Button->setChecked(Action->isChecked());
        Button->setEnabled(Action->isEnabled());
        Button->setVisible(Action->isVisible());
    };
    // Button as the context object ends the connection when the button is destroyed, so follow
    // cannot run on a dead pointer.
    QObject::connect(Action, &QAction::changed, Button, follow);
    // A check box has checked itself already: the action follows unless it is there too.
    QObject::connect(Button, &QAbstractButton::clicked, Action, [Action](bool Checked) {
        if (!Action->isCheckable() || Action->isChecked() != Checked)
            Action->trigger();
    });
    // The signal reports later changes alone; this call copies the starting state.
    follow();
}

QPushButton* ActionButton(QAction* Action, const QString& Name) {
    // Created without a parent: the caller must place it under one or delete it.
    auto* button = new QPushButton;
    button->setObjectName(Name);
    FollowAction(button, Action);
    return button;
}
