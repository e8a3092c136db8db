#pragma once
// Sends a room request on the world route; nothing goes out when its body
// cannot be written.
#include "rooms/RoomWire.h"

bool SendRoomRequest(const RoomRequest& request);
