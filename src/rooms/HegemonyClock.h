#pragma once
// The time left until the hegemony deadline (text 52105: hours, minutes,
// seconds), from the server's clock as the player's record estimates it;
// 0:00:00 once the deadline has passed or before the player's record exists.
#include <string>

std::string HegemonyTimeLeftText();
