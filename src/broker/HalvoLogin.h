#pragma once

#include "platform/Component.h"

#include <QString>

// The sign-on settings and outcome of a broker. The sign-on paths fill it in; the connect and the
// error texts of the broker read ErrorText.
class THalvoLogin : public TComponent {
public:
    explicit THalvoLogin(TComponent* AOwner) : TComponent(AOwner) {}

    QString ErrorText;
};

// The user a broker signed on.
class THalvoUser : public TComponent {
public:
    explicit THalvoUser(TComponent* AOwner) : TComponent(AOwner) {}
};
