/*
 * Tracks one cursor state and mirrors it to Qt's override cursor when a GUI application exists.
 * THourglass sets and resets that state through SetScreenCursor.
 */
#include "Screen.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {

TCursor gCursor = TCursor::crDefault;

bool HasGui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

TCursor ScreenCursor() {
    return gCursor;
}

void SetScreenCursor(TCursor Cursor) {
    if (Cursor == gCursor)
        return;
    // Recorded before the GUI check, so ScreenCursor and the guards also work in a program without
    // windows.
    gCursor = Cursor;
    if (!HasGui())
        return;
    // Qt stacks override cursors, so going back to the default pops them until none is left.
    if (Cursor == TCursor::crHourGlass)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

THourglass::THourglass(bool show) {
    // A nested guard finds the hourglass already shown and leaves FSet false, so its end does not
    // cut short the outer guard's.
    if (show && gCursor == TCursor::crDefault) {
        SetScreenCursor(TCursor::crHourGlass);
        FSet = true;
    }
}

THourglass::~THourglass() {
    if (FSet)
        SetScreenCursor(TCursor::crDefault);
}

void ProcessMessages() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
