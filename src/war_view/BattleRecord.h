#pragma once
// A battle record as the battle view reads it from the event bus (code
// 1000104): a record of the war (WarRecord) whose fields are the
// battlefield id, then the fields of its type. Each type's fields are listed
// once, in wire order, in BattleRecord.cpp.
#include <cstddef>
#include <cstdint>

class TransmitterNews;
class WarRecord;

struct BattleRecord {
    int32_t type = 0;
    int32_t battlefieldId = 0;
    // The point the record is about; the attacker's for an attack.
    int32_t side = 0;
    int32_t point = 0;
    int32_t hero = 0;        // 410: the hero placed on the point
    int32_t soldiers = 0;    // 410: the point's soldiers; 413: their change (new - old)
    int32_t soldierKind = 0; // 410, 413
    int32_t targetSide = 0;  // 411
    int32_t targetPoint = 0; // 411: 9 is the enemy city itself
    int32_t damage = 0;      // 411
    int32_t command = 0;     // 414: the point's new command

    // Reads a record of a known type. False for an unknown type and for a
    // record shorter than its type's fields (by its size word or by the
    // bytes that came with it): such a record shows nothing.
    static bool Read(const WarRecord& raw, BattleRecord& out);
    static bool Read(const char* bytes, std::size_t length, BattleRecord& out);
    static bool Read(const TransmitterNews& news, BattleRecord& out);
};
