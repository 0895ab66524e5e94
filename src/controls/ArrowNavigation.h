#pragma once

class QEvent;
class QWidget;

// Arrow keys move the focus between controls. When they move it onto a control inside a panel or
// group box that is no tab stop, the focus passes over the container: on to the next tab stop after
// Down or Right, back to the tab stop before the container after Up or Left. Tab and the mouse
// still go into the container.

// The last key the user pressed or released without Alt, a Qt::Key; 0 after a mouse button or the
// wheel, and once the focus has passed over a container.
int LastNavigationKey();
void SetLastNavigationKey(int Key);
// Told of every key and mouse button event before its receiver: the thread's input hooks.
void TrackNavigationInput(const QEvent* Event);

// A panel or a group box that is no tab stop.
bool IsUnfocusableContainer(const QWidget* Control);
// The outermost unfocusable container of Form that the focus entered in moving from Old to Now:
// Now lies in it and Old does not. Containers of a form embedded in Form belong to that form.
QWidget* EnteredUnfocusableContainer(const QWidget* Form, const QWidget* Old, const QWidget* Now);
// The focus has come into Container from outside; moves it on as the last key says.
void UnfocusableControlEnter(QWidget* Container);
