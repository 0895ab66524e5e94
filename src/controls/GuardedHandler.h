#pragma once

#include <functional>

class QObject;

// Runs a handler that can fail in normal use (a page request reaching the server, a form's
// event) where Qt's own code called it: Qt's widget code is built without exception support, so
// the failure is handed to the application's exception handling here instead of unwinding
// through Qt.
void RunGuarded(QObject* Sender, const std::function<void()>& Handler);
