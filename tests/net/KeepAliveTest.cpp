/*
 * Drives the broker's keep-alive by hand while the server is told to fail it, and checks when the
 * run goes on and when it ends. Fault arms a number of failures, one KeepAlive call uses them up
 * by resending, and the fixture's boxes and termination count show the outcome.
 */
#include "NetFixture.h"

#include "net/QLNet.h"
#include "support/QtPrinters.h"

namespace {

const QString kLostConnection = "Server Error: Application must shutdown due to lost Halvo Connection.";

class KeepAlive : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // without a broker.
        ASSERT_TRUE(Connect());
    }
};

// A failed keep-alive is sent again at once; the run survives three failures in a row.
TEST_F(KeepAlive, ThreeFailuresInARowAreSurvived) {
    Fault("KOF IM HERE", "ERROR", 3);
    SharedBroker()->KeepAlive();
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_EQ(Terminations, 0);
    EXPECT_TRUE(SharedBroker()->Connected());

    // A later failure starts a new series.
    Fault("KOF IM HERE", "ERROR", 3);
    SharedBroker()->KeepAlive();
    EXPECT_EQ(Terminations, 0);
    EXPECT_EQ(RemoteCallText("XTEST ECHO", {"alive"}), "1^0^alive");
}

TEST_F(KeepAlive, FourFailuresInARowEndTheRun) {
    Fault("KOF IM HERE", "ERROR", 4);
    // Three resends follow the first failure; with four failures armed, none of the four sends
    // succeeds.
    SharedBroker()->KeepAlive();
    EXPECT_EQ(Boxes, QStringList({kLostConnection}));
    EXPECT_EQ(Terminations, 1);
    EXPECT_FALSE(SharedBroker()->Connected());
}

TEST_F(KeepAlive, AKeepAliveThatLosesTheConnectionEndsTheRunAtOnce) {
    Fault("KOF IM HERE", "DROP", 1);
    SharedBroker()->KeepAlive();
    EXPECT_EQ(Boxes, QStringList({kLostConnection}));
    EXPECT_EQ(Terminations, 1);
}

} // namespace
