#pragma once

#include <functional>

class QObject;

// Runs a handler that can fail in normal use (a page request reaching the server, a form's
// event) where Qt's own code called it: Qt's widget code is built without exception support, so
// the failure is handed to the application's exception handling here instead of unwinding
// through Qt.
void RunGuarded(QObject* Sender, const std::function<void()>& Handler);

// The handler as a slot that runs it guarded, for connecting to a widget's signal.
template <class THandler>
auto Guarded(QObject* Sender, THandler Handler) {
    return [Sender, Handler = std::move(Handler)] { RunGuarded(Sender, Handler); };
}
