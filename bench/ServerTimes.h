#pragma once

#include "broker/SignedOnBroker.h"
#include "support/RawBrokerClient.h"

// What a client time leaves out: halvod's own handling of each call ("XTEST TIMES", halvod run
// with --testing) and, per call, a bare loopback exchange. Both are read over a raw socket of
// their own, signed on as the given user, so that they cost the client under test nothing.

// The handshake, the sign-on with User's codes and the context, over a bare socket.
void SignOnBare(RawBrokerClient& Client, const DemoUser& User);

struct THandled {
    int Calls = 0;
    double Seconds = 0; // halvod's own handling, summed
};

class TServerTimes {
public:
    TServerTimes(int Port, const DemoUser& User);

    // The calls halvod handled, from any session, since the last ask.
    THandled Take();
    // One bare exchange on loopback: a keep-alive over the raw socket, less halvod's handling of
    // it, as with a peer that answers at once. The mean of a few.
    double BareExchange();
    // Elapsed less what halvod handled in that time and a bare exchange per call.
    double ClientTime(double Elapsed, const THandled& Handled) const;

private:
    RawBrokerClient FClient;
    double FBareExchange = 0;
};
