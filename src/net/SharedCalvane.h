#pragma once

#include "broker/Calvane.h"

// The program's one broker. After a failed keep-alive the call layer sends the next one at once,
// outside the broker's timer, so the keep-alive is open to it here.
class TSharedCalvane : public TCalvane {
public:
    using TCalvane::TCalvane;
    using TCalvane::KeepAlive;
};
