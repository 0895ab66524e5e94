/*
 * Carries numbered messages as Qt events of one registered type: a sent one lives on the stack and
 * gives back Result, a posted one is handed to the event queue.
 */
#include "Messages.h"

#include <QCoreApplication>

QEvent::Type TMessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TMessageEvent::TMessageEvent(int Msg, qintptr WParam, qintptr LParam)
    : QEvent(EventType()), Msg(Msg), WParam(WParam), LParam(LParam) {}

qintptr SendMessage(QObject* Receiver, int Msg, qintptr WParam, qintptr LParam) {
    TMessageEvent message(Msg, WParam, LParam);
    QCoreApplication::sendEvent(Receiver, &message);
    return message.Result;
}

void PostMessage(QObject* Receiver, int Msg, qintptr WParam, qintptr LParam) {
    // The queue takes ownership and deletes the event, so it must come from the heap.
    QCoreApplication::postEvent(Receiver, new TMessageEvent(Msg, WParam, LParam));
}
