#pragma once

#include <QByteArray>
#include <atomic>
#include <thread>
#include <vector>

// A server on a loopback port that answers each message it receives with the next scripted
// reply, sent one byte at a time so that the client must put answers together from pieces.
class ScriptedPeer {
public:
    struct Step {
        QByteArray reply;    // sent after a whole message has arrived
        bool close = false;  // close instead of (after) replying
        int delayMs = 0;     // wait before replying
    };

    explicit ScriptedPeer(std::vector<Step> steps);
    ~ScriptedPeer();

    int Port() const { return FPort; }
    // Messages received so far.
    int Received() const { return FReceived; }

    static QByteArray Reply(const QByteArray& data, const QByteArray& security = {}, const QByteArray& app = {});
    static Step Accept() { return {Reply("accept")}; }

private:
    void Run();

    std::vector<Step> FSteps;
    int FListener = -1;
    int FPort = 0;
    std::atomic<int> FReceived{0};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};
