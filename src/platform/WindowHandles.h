#pragma once

#include <cstdint>

class QWidget;

// Window handles as the screen-reader plug-in knows windows: a 32-bit number per widget, made on
// first request and never reused. They are our own (a native window per control would change how
// Qt draws and focuses), and a widget freed or given a new window loses its old number.
using HWND = std::uint32_t;

// The widget's handle, made now when it has none; 0 for none.
HWND WindowHandle(QWidget* Widget);
bool HandleAllocated(const QWidget* Widget);
// The widget gets a new handle, as when its window is made again.
void RecreateWnd(QWidget* Widget);
// The widget of a live handle; nullptr for any other.
QWidget* FindControl(HWND Handle);

bool IsWindow(HWND Handle);
// The widget and every parent are shown.
bool IsWindowVisible(HWND Handle);
// The parent widget's handle; 0 for a window or a handle that is not one.
HWND GetParent(HWND Handle);
