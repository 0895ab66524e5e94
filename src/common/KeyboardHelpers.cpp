/*
 * Answers whether Tab or Shift+Tab is held and whether a control can take the focus now. Key
 * states come from the application object, and the focus check looks at the control first and then
 * at its window.
 */
#include "KeyboardHelpers.h"

#include "platform/Application.h"
#include "platform/Component.h"

#include <QWidget>

namespace {

bool KeyDown(Qt::Key Key) {
    const TApplication* app = Application();
    return app && app->KeyDown(Key);
}

// A widget that is not also a TComponent has no such state and counts as not being freed.
bool BeingFreed(const QWidget* Widget) {
    const auto* component = dynamic_cast<const TComponent*>(Widget);
    return component && component->Destroying();
}

} // namespace

bool TabKeyDown() {
    return KeyDown(Qt::Key_Tab) && !KeyDown(Qt::Key_Shift) && !KeyDown(Qt::Key_Control);
}

bool ShiftTabKeyDown() {
    // Qt reports Shift+Tab as its own key, Backtab.
    return (KeyDown(Qt::Key_Backtab) || (KeyDown(Qt::Key_Tab) && KeyDown(Qt::Key_Shift))) && !KeyDown(Qt::Key_Control);
}

bool CanFocusSafely(const QWidget* Control) {
    if (!Control || BeingFreed(Control))
        return false;
    const QWidget* form = Control->window();
    if (!form || BeingFreed(form) || !form->isEnabled() || !form->isVisible())
        return false;
    return Control->isVisible() && Control->isEnabled() && Control->focusPolicy() != Qt::NoFocus;
}
