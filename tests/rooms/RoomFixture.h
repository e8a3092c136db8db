#pragma once
// Shared set-up of the room tests: the shipped data tables, clean room
// records, and room messages built from the wire records.
#include <cstdint>
#include <string>
#include <vector>

#include "Frame.h"
#include "rooms/RoomWire.h"

// Loads the shipped data files once per process (the tables are read-only).
void LoadShippedData();

// Reads the type of a frame and hands the rest to RoomManager::News, as the hall does.
void DeliverRoom(const std::vector<uint8_t>& frame);

// A slot with the fields the lobby shows.
RoomPower Slot(int32_t powerId, int32_t team, _FightUserType type, int32_t userId = 0,
               const std::string& name = "");

// Whole room messages, written with the shared wire records.
std::vector<uint8_t> RoomListMessage(int32_t deadline, const std::vector<RoomListEntry>& rooms);
std::vector<uint8_t> EnteredMessage(int32_t roomId, _FightType type, int32_t patternId);
std::vector<uint8_t> DetailMessage(int32_t masterPowerId, const std::vector<RoomPower>& slots);
std::vector<uint8_t> EmptyMessage(unsigned short type);
