#pragma once

class QWidget;

// Key states as the application object has seen them (platform/Application.h); without one of
// ours no key reads as down.
bool TabKeyDown();      // Tab, without Shift or Ctrl
bool ShiftTabKeyDown(); // Tab and Shift, without Ctrl

// The control exists, is not being freed, sits on a window that is enabled and shown, and can
// take the focus now.
bool CanFocusSafely(const QWidget* Control);
