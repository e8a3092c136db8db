#pragma once
// The requests a player sends during a war, on the war route: ready (1005),
// an order (1010: a count, then the order's values) and leaving (1011).
// Nothing changes on screen when one is sent: the server relays an order to
// every client, and the war carries it out in a later frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace WarRequests {

// The most values one order may carry; the server closes the connection of
// a client that sends more.
inline constexpr std::size_t kMaxOrderValues = 256;

void SendReady();
void SendLeave();
// Sends the order whole; false, and nothing sent, when it is empty or has
// more than kMaxOrderValues values.
bool SendOrder(const std::vector<std::int32_t>& values);

} // namespace WarRequests
