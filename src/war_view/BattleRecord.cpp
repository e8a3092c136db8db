/*
 * Decodes records from tables: the type selects a list of member pointers, and raw field i is
 * copied into the i-th member listed. The byte and news overloads only wrap their input in a
 * WarRecord and pass it to the first Read, where all checks are made.
 */
#include "war_view/BattleRecord.h"

#include <span>

#include "war_view/WarRecord.h"
#include "war/WarRecords.h"

namespace {

using Field = int32_t BattleRecord::*;

// The fields after the type and the size, in wire order.
using B = BattleRecord;
constexpr Field kAddPointHero[] = {&B::battlefieldId, &B::side, &B::point, &B::hero, &B::soldiers, &B::soldierKind};
constexpr Field kPointHeroAttack[] = {&B::battlefieldId, &B::side,        &B::point,
                                      &B::targetSide,    &B::targetPoint, &B::damage};
constexpr Field kPointHeroDeath[] = {&B::battlefieldId, &B::side, &B::point};
// Order is what binds a value to its member: here raw field 3 becomes soldiers and field 4
// soldierKind.
constexpr Field kPointHeroChangeSoldier[] = {&B::battlefieldId, &B::side, &B::point, &B::soldiers, &B::soldierKind};
constexpr Field kAttackType[] = {&B::battlefieldId, &B::side, &B::point, &B::command};
constexpr Field kBattlefieldEnd[] = {&B::battlefieldId};

// An empty span stands for an unknown type, so a new type needs both a table and a case here.
std::span<const Field> FieldsOf(int32_t type) {
    switch (type) {
    case war::BR_AddPointHero: return kAddPointHero;
    case war::BR_PointHeroAttack: return kPointHeroAttack;
    case war::BR_PointHeroDeath: return kPointHeroDeath;
    case war::BR_PointHeroChangeSoldier: return kPointHeroChangeSoldier;
    case war::BR_AttackType: return kAttackType;
    case war::BR_BattlefieldEnd: return kBattlefieldEnd;
    default: return {};
    }
}

} // namespace

bool BattleRecord::Read(const WarRecord& raw, BattleRecord& out) {
    const std::span<const Field> fields = FieldsOf(raw.Code());
    // The empty test must come first, as size() - 1 would wrap around on an empty span. Checking
    // the last field covers the earlier ones.
    if (fields.empty() || !raw.HasField(fields.size() - 1)) return false;
    // Members the type does not list keep their 0, and the caller's record is untouched when
    // reading fails.
    BattleRecord record;
    record.type = raw.Code();
    for (std::size_t i = 0; i < fields.size(); ++i) record.*fields[i] = raw.Field(i);
    out = record;
    return true;
}

bool BattleRecord::Read(const char* bytes, std::size_t length, BattleRecord& out) {
    return Read(WarRecord(bytes, length), out);
}

bool BattleRecord::Read(const TransmitterNews& news, BattleRecord& out) { return Read(WarRecord(news), out); }
