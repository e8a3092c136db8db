// Sends the player's war orders: request 1010 on the war route, holding the
// order's value count and then its values. Nothing changes on screen until
// the server relays the order back and a frame applies it.
#pragma once

#include "war/WarOrders.h"

// The tip shown when an order is too long to send (the limit as %d).
inline constexpr int kOrderTooLongText = 59100;

// Sends the order. An order of more than war::kOrderValueLimit values (the
// most the server relays) is not sent: false.
bool SendWarOrder(const war::OrderValues& values);
