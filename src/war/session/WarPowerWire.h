// The power record of message 1002 on the wire: read by the client, written by
// whoever sends or records the message. Both go through one field list.
#pragma once

#include "war/WarPowerRecord.h"

class Sm_r;
class Sm_w;

// Reads one record; false when the message ends inside it.
bool ReadWarPowerRecord(Sm_r& reader, WarPowerRecord& record);
// False when the writer had no room left for every field.
bool WriteWarPowerRecord(Sm_w& writer, const WarPowerRecord& record);
