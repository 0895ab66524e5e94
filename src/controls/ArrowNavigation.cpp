/*
 * Decides what happens when the focus enters a panel or group box that is no tab stop.
 * TrackNavigationInput records the last key in a variable shared by the whole file.
 * EnteredUnfocusableContainer then finds the container a focus change has entered, and
 * UnfocusableControlEnter moves the focus on according to the recorded key. The input must
 * therefore be tracked before the focus change is handled.
 */
#include "ArrowNavigation.h"

#include "Panels.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

int gLastNavigationKey = 0;

bool IsTabStop(const QWidget* Control) {
    return (Control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool CanTakeTabFocus(const QWidget* Control) {
    // Visibility is asked relative to the window, so a control counts as hidden when it or a
    // parent below the window is hidden.
    return IsTabStop(Control) && Control->isEnabled() && Control->isVisibleTo(Control->window());
}

// The tab stop before Container in the tab order of its parent's controls, going round.
QWidget* PreviousTabStop(QWidget* Container) {
    // Container must have a parent. The focus chain is a ring, so the walk ends on coming back to
    // Container.
    const QWidget* parent = Container->parentWidget();
    for (QWidget* w = Container->previousInFocusChain(); w && w != Container; w = w->previousInFocusChain())
        if (parent->isAncestorOf(w) && CanTakeTabFocus(w))
            return w;
    return nullptr;
}

void PostTab(QWidget* Receiver) {
    // Posted, not sent: the Tab is handled after the current event is done.
    QCoreApplication::postEvent(Receiver, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    QCoreApplication::postEvent(Receiver, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
}

} // namespace

int LastNavigationKey() {
    return gLastNavigationKey;
}

void SetLastNavigationKey(int Key) {
    gLastNavigationKey = Key;
}

void TrackNavigationInput(const QEvent* Event) {
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (const auto* key = static_cast<const QKeyEvent*>(Event); !(key->modifiers() & Qt::AltModifier))
            gLastNavigationKey = key->key();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        gLastNavigationKey = 0;
        break;
    default:
        break;
    }
}

bool IsUnfocusableContainer(const QWidget* Control) {
    return (IsPanel(Control) || IsGroupBox(Control)) && !IsTabStop(Control);
}

QWidget* EnteredUnfocusableContainer(const QWidget* Form, const QWidget* Old, const QWidget* Now) {
    // Form being an ancestor of Now guarantees that the walk up the parents meets Form.
    if (!Now || !Form->isAncestorOf(Now))
        return nullptr;
    QWidget* outermost = nullptr;
    for (QWidget* w = Now->parentWidget(); w != Form; w = w->parentWidget()) {
        if (w->inherits("TForm"))
            return nullptr;
        // With a group box inside a panel, coming from outside both yields the panel; coming from
        // elsewhere in the panel yields the group box, since the panel already held Old.
        if (IsUnfocusableContainer(w) && !(Old && w->isAncestorOf(Old)))
            outermost = w;
    }
    return outermost;
}

void UnfocusableControlEnter(QWidget* Container) {
    switch (gLastNavigationKey) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        if (QWidget* previous = PreviousTabStop(Container))
            previous->setFocus(Qt::BacktabFocusReason);
        // Cleared once used, so the same key press does not move the focus again.
        gLastNavigationKey = 0;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        if (QWidget* focus = QApplication::focusWidget())
            PostTab(focus);
        gLastNavigationKey = 0;
        break;
    default:
        break;
    }
}
