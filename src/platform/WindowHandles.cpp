/*
 * Keeps two tables in step, handle to widget and widget to handle, so a lookup works either way.
 * WindowHandle adds a pair on the first request, RecreateWnd changes the number, and the widget's
 * destroyed signal removes the pair.
 */
#include "WindowHandles.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

// Far above the small numbers that mean failure to the plug-in.
constexpr HWND FirstHandle = 0x00010000;

struct THandleTable {
    HWND Next = FirstHandle;
    QHash<HWND, QPointer<QWidget>> Widgets;
    QHash<const QWidget*, HWND> Handles;
};

THandleTable& Table() {
    static THandleTable table;
    return table;
}

HWND NewHandle(QWidget* Widget) {
    THandleTable& table = Table();
    const HWND handle = table.Next++;
    // A widget still in Handles has its destroyed connection already. RecreateWnd leaves that
    // entry for the insert below to overwrite, so a new number adds no second connection.
    if (!table.Handles.contains(Widget))
        QObject::connect(Widget, &QObject::destroyed, [Widget] {
            THandleTable& t = Table();
            t.Widgets.remove(t.Handles.take(Widget));
        });
    table.Widgets.insert(handle, Widget);
    table.Handles.insert(Widget, handle);
    return handle;
}

} // namespace

HWND WindowHandle(QWidget* Widget) {
    if (!Widget)
        return 0;
    const HWND handle = Table().Handles.value(Widget);
    return handle ? handle : NewHandle(Widget);
}

bool HandleAllocated(const QWidget* Widget) {
    return Table().Handles.contains(Widget);
}

void RecreateWnd(QWidget* Widget) {
    THandleTable& table = Table();
    if (const HWND old = table.Handles.value(Widget)) {
        // The destroyed handler removes just the newest number, so the old one has to go here or
        // it would go on naming the widget.
        table.Widgets.remove(old);
        NewHandle(Widget);
    }
}

QWidget* FindControl(HWND Handle) {
    return Table().Widgets.value(Handle).data();
}

bool IsWindow(HWND Handle) {
    return FindControl(Handle) != nullptr;
}

bool IsWindowVisible(HWND Handle) {
    const QWidget* widget = FindControl(Handle);
    return widget && widget->isVisible();
}

HWND GetParent(HWND Handle) {
    QWidget* widget = FindControl(Handle);
    return widget && !widget->isWindow() ? WindowHandle(widget->parentWidget()) : 0;
}
