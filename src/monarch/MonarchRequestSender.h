#pragma once
// Sends a monarch or hegemony request on the world route; nothing goes out
// when its body cannot be written.
#include "monarch/MonarchWire.h"

bool SendMonarchRequest(const MonarchRequest& request);
