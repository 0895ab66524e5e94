#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

// The first message number free for a program's own window messages.
constexpr int WM_USER = 0x0400;

// A window message: its number and two arguments travel as a Qt event, so pages and the main
// window keep the numbers they agree on. A sent message may carry the address of a value in an
// argument; a posted one must not, as the value is gone before the message arrives.
class TMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();

    TMessageEvent(int Msg, qintptr WParam, qintptr LParam);

    const int Msg;
    const qintptr WParam;
    const qintptr LParam;
    // What the receiver answers; the sender of a sent message gets it back.
    qintptr Result = 0;
};

// Delivers the message at once and returns the receiver's Result.
qintptr SendMessage(QObject* Receiver, int Msg, qintptr WParam, qintptr LParam);
// Queues the message; it is delivered when the event loop next runs.
void PostMessage(QObject* Receiver, int Msg, qintptr WParam, qintptr LParam);
