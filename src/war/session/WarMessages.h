// The server's messages to a war that exists (1001 to 1013): each body
// decoded and handed to the war operation it stands for. The war itself
// never reads the wire.
#pragma once

#include <cstdint>

#include "war/session/WarMessageBodies.h"

class Sm_r;
class WarObject;
struct TCP_MSG_BASE;

// The war message 1000 makes, on its context (empty of everything else).
void ApplyWarSetup(WarObject& war, const WarSetup& setup);

// Applies one message; the reader stands at the start of its body. A message
// whose read fails is ignored whole, except 1002, where every power record
// read completely is applied. A power record of kind 0 whose user id is
// `viewerUserId` makes that power the war's own power. Returns false for a
// command that is not a message of a running war.
bool ApplyWarMessage(WarObject& war, int32_t command, Sm_r& reader, int32_t viewerUserId);

// Whether the whole frame runs a war frame: 1009, or 1007 with hold 0.
bool IsFrameTick(const TCP_MSG_BASE& frame);
