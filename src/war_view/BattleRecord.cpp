#include "war_view/BattleRecord.h"

#include <cstring>
#include <span>

#include "app/TransmitterNews.h"
#include "war/WarRecords.h"

namespace {

using Field = int32_t BattleRecord::*;

// The fields after the type and the size, in wire order.
using B = BattleRecord;
constexpr Field kAddPointHero[] = {&B::battlefieldId, &B::side, &B::point, &B::hero, &B::soldiers, &B::soldierKind};
constexpr Field kPointHeroAttack[] = {&B::battlefieldId, &B::side,        &B::point,
                                      &B::targetSide,    &B::targetPoint, &B::damage};
constexpr Field kPointHeroDeath[] = {&B::battlefieldId, &B::side, &B::point};
constexpr Field kPointHeroChangeSoldier[] = {&B::battlefieldId, &B::side, &B::point, &B::soldiers, &B::soldierKind};
constexpr Field kAttackType[] = {&B::battlefieldId, &B::side, &B::point, &B::command};
constexpr Field kBattlefieldEnd[] = {&B::battlefieldId};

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

int32_t WordAt(const char* bytes, std::size_t index) {
    int32_t value = 0;
    std::memcpy(&value, bytes + index * sizeof(int32_t), sizeof(int32_t));
    return value;
}

} // namespace

bool BattleRecord::Read(const char* bytes, std::size_t length, BattleRecord& out) {
    if (!bytes || length < 2 * sizeof(int32_t)) return false;
    const int32_t type = WordAt(bytes, 0);
    const int32_t size = WordAt(bytes, 1);
    const std::span<const Field> fields = FieldsOf(type);
    if (fields.empty()) return false;
    const std::size_t needed = (2 + fields.size()) * sizeof(int32_t);
    if (size < 0 || static_cast<std::size_t>(size) < needed || length < needed) return false;
    BattleRecord record;
    record.type = type;
    std::size_t index = 2;
    for (Field field : fields) record.*field = WordAt(bytes, index++);
    out = record;
    return true;
}

bool BattleRecord::Read(const TransmitterNews& news, BattleRecord& out) {
    return Read(news.GetData(), news.GetLength(), out);
}
