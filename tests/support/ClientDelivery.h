// Server frames sent to the client over the real loopback socket, and the
// frames run until the client has read and handled them.
//
//   DeliverToClient(server, Frame(net::ToClient::kMoney).I32(1).I32(0).I32(500).Bytes(),
//                   [&] { Frames(1); });
//
// The bytes reach the client's socket when the system gets round to it: on a
// loaded machine that is later than the next frame or two. So frames run only
// while the client's socket has bytes to read, and the wait for them is in
// wall time, not in frames: the test clock moves exactly as far as it would
// had the bytes been there at once.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "FramePeer.h"

// Sends `bytes` (one or more whole frames) from `server`, runs `frame` (one
// frame of the fixture) until the client's connection has read everything
// `server` sent it, then the two frames that pass on what the messages
// started. Adds a test failure saying how far the client got when it did not
// read it all within ten seconds.
void DeliverToClient(FramePeer& server, const std::vector<uint8_t>& bytes,
                     const std::function<void()>& frame);
