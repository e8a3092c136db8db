// The power list of message 1002 on the wire: read by the client, the
// server's watcher and the recorder, written by whoever sends or records the
// message. Both go through one field list.
#pragma once

#include <vector>

#include "war/WarPowerRecord.h"

class Sm_r;
class Sm_w;

// Reads one record; false when the message ends inside it.
bool ReadWarPowerRecord(Sm_r& reader, WarPowerRecord& record);
// False when the writer had no room left for every field.
bool WriteWarPowerRecord(Sm_w& writer, const WarPowerRecord& record);

// Reads the whole list: its count, then its records. `out` holds every record
// read whole, in order; false when the message ends inside the list (the
// record it ends in is dropped) or its count is below zero.
bool ReadWarPowerList(Sm_r& reader, std::vector<WarPowerRecord>& out);
// False when the writer had no room left for every record.
bool WriteWarPowerList(Sm_w& writer, const std::vector<WarPowerRecord>& powers);
