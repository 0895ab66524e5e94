#pragma once

#include <cstddef>
#include <thread>

// A loopback peer that answers at once: each exchange sends a request of a given size and gets
// back a reply of a given size, with no work between them. What a call costs on the wire alone.
class TBarePeer {
public:
    TBarePeer();
    ~TBarePeer();
    TBarePeer(const TBarePeer&) = delete;
    TBarePeer& operator=(const TBarePeer&) = delete;

    // The seconds of one exchange of these sizes, the quickest of a few.
    double Exchange(size_t RequestBytes, size_t ReplyBytes);

private:
    void Answer(int Socket);

    int FListener = -1;
    int FClient = -1;
    std::thread FPeer;
};
