/*
 * Sends bytes through the scripted server, then alternates between waiting for the client's socket
 * to become readable and running one frame. The loop ends when the client's received count reaches
 * the server's sent count, or with a test failure on a closed connection, the frame limit or the
 * deadline.
 */
#include "ClientDelivery.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "net/workRunSys.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kReadLimit{10};
// Ten seconds of frames: the client reads up to 64 KiB a frame.
constexpr int kFrameLimit = 300;
constexpr int kPassOnFrames = 2;

// True once `fd` has bytes to read (or its end or an error to report).
bool ReadableBefore(int fd, Clock::time_point deadline) {
    // A signal can interrupt poll, so the time left is worked out anew on each round and
    // interruptions don't push the deadline back.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd waiting{fd, POLLIN, 0};
        // Clamped because poll takes a negative timeout as "wait forever"; with zero it checks
        // once and returns.
        const int ready = poll(&waiting, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

} // namespace

void DeliverToClient(FramePeer& server, const std::vector<uint8_t>& bytes,
                     const std::function<void()>& frame) {
    if (!server.Connected()) {
        ADD_FAILURE() << "no client is connected to the scripted server";
        return;
    }
    server.Send(bytes);
    const workRunSys& client = *workRunSys::Instance();
    const Clock::time_point deadline = Clock::now() + kReadLimit;
    int frames = 0;
    // SentBytes covers the whole connection, so bytes from earlier sends that are still unread are
    // waited for too.
    while (client.GetReceivedForTest() < server.SentBytes()) {
        const int fd = client.GetSocketForTest();
        // The descriptor is checked first: poll ignores a negative one and would sit out the full
        // wait.
        if (fd < 0 || frames == kFrameLimit || !ReadableBefore(fd, deadline)) {
            ADD_FAILURE() << "the client read " << client.GetReceivedForTest() << " of the "
                          << server.SentBytes() << " bytes the scripted server sent, in " << frames
                          << " frames" << (fd < 0 ? "; its connection is closed" : "");
            return;
        }
        frame();
        ++frames;
    }
    for (int i = 0; i < kPassOnFrames; ++i) frame();
}
