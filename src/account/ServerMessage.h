#pragma once
// Small helpers of the account screens for the messages they exchange
// before login: reading the type of a received frame, and sending a request
// with the command header.
#include <functional>

#include "net/Sm_r.h"
#include "net/Sm_w.h"

class TransmitterNews;

// A reader on the frame carried by event 101, placed after its type.
struct ServerMessage {
    explicit ServerMessage(const TransmitterNews& news);
    // False when the frame is too short to carry a type.
    bool ok = false;
    unsigned short type = 0;
    Sm_r reader;
};

// Builds a request with the command header and `fill`, and sends it directly.
void SendDirect(unsigned short command, const std::function<void(Sm_w&)>& fill);
