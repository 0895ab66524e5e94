#pragma once

class QAbstractButton;
class QAction;

// The button shows the action's caption, picture, hint, check and state, and runs the action
// when pressed, as a toolbar button or a check box bound to an action does.
void FollowAction(QAbstractButton* Button, QAction* Action);
