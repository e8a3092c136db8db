#pragma once
// The two protocol pieces every screen uses: a reader on the server message
// carried by bus event 101, placed after its type, and sending a request in
// the command-header form (the messages exchanged before login).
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

// Builds a request of a logged-in player (user header) in a buffer of
// `capacity` bytes and sends it wrapped on `route` (1 world, 2 war). `fill`
// returns false when a field did not fit (Sm_w's writes return 0); nothing is
// sent then, since the server would read a shorter body than the request's
// and close the connection. True when the request went out.
bool SendUser(int route, unsigned short command, const std::function<bool(Sm_w&)>& fill,
              int capacity = 256);
