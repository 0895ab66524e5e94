#pragma once

class QAbstractButton;
class QAction;
class QPushButton;
class QString;

// The button shows the action's caption, picture, hint, check and state, and runs the action
// when pressed, as a toolbar button or a check box bound to an action does.
void FollowAction(QAbstractButton* Button, QAction* Action);
// A push button of that name following the action.
QPushButton* ActionButton(QAction* Action, const QString& Name);
