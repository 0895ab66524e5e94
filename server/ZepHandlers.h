#pragma once

#include <QByteArray>

class RpcDispatcher;

// The sign-on's procedures, "ZEP ...": set-up, codes and handles, the verify-code change, the
// introductory text, the user's information and divisions, the security-token sign-on and its
// identity bind. TokenKey is the key shared with the token service; empty: no token is accepted.
void RegisterZepHandlers(RpcDispatcher& dispatcher, const QByteArray& tokenKey = {});
