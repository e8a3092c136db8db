// The war orders the client sends, read back from what reached the scripted
// server, for the war map and war dialog fixtures.
#pragma once

#include <cstdint>
#include <vector>

#include "ScreenHarness.h"

// The values of a war order (request 1010 on the war route: a count, then
// as many values). A request of another kind, or a body that is not exactly
// its count's, fails the test and gives what could be read.
std::vector<int32_t> SentOrderValues(const Request& sent);
