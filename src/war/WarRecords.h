// The records a war posts for the views: frame events (bus code 1000103),
// battle records (1000104) and world information (1000102). Each record is a
// run of int32 values: its code, its total size in bytes, then its fields.
// A war appends them to its record buffer in posting order; the war's owner
// hands them on (the client to its event bus) and empties it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace war {

constexpr uint32_t kBusWorldInfo = 1000102;
constexpr uint32_t kBusFrameEvent = 1000103;
constexpr uint32_t kBusBattle = 1000104;

// Frame event codes.
enum FrameEventCode : int32_t {
    FE_FrameUpdate = 1,
    FE_MonthUpdate = 2,
    FE_WarOver = 3,
    FE_ProductionQueues = 102,
    FE_CityMoneyChange = 103,
    FE_CityHeroChange = 104,
    FE_ArmyAdd = 200,
    FE_ArmyDelete = 201,
    FE_ArmyWait = 202,
    FE_ArmyMove = 203,
    FE_CitySAdd = 300,
    FE_CitySDelete = 301,
    FE_CityUpdate = 302,
    FE_BattlefieldAdd = 400,
    FE_BattlefieldDelete = 401,
};

// Battle record types.
enum BattleRecordType : int32_t {
    BR_AddPointHero = 410,
    BR_PointHeroAttack = 411,
    BR_PointHeroDeath = 412,
    BR_PointHeroChangeSoldier = 413,
    BR_AttackType = 414,
    BR_BattlefieldEnd = 499,
};

}  // namespace war

// The records posted and not yet handed on, one after the other in one
// buffer: each is stored as its bus code followed by its words.
class WarRecords {
public:
    // Appends [code, 4 * (2 + fields), fields...] under the bus code.
    void Post(uint32_t busCode, int32_t code, std::initializer_list<int32_t> fields);
    // World information kind 3: a city changed hands (sub-kind 0) or is under
    // attack (sub-kind 1). The name travels in a zero-filled 256-byte field,
    // cut to 255 bytes.
    void PostWorldCity(int32_t powerId, int32_t subKind, const std::string& cityName);
    // World information kind 5: a power has left the war.
    void PostWorldPowerLeft(int32_t powerId);

    // Calls visit(busCode, words, count) for every record in posting order;
    // `words` holds the record's `count` words, from its code on.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (size_t at = 0; at < words_.size();) {
            const size_t count = static_cast<size_t>(words_[at + 2]) / sizeof(int32_t);
            visit(static_cast<uint32_t>(words_[at]), words_.data() + at + 1, count);
            at += 1 + count;
        }
    }
    // Appends every record of another buffer, in its order.
    void Append(const WarRecords& other) {
        words_.insert(words_.end(), other.words_.begin(), other.words_.end());
        count_ += other.count_;
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Forgets every record (the storage stays for the next ones).
    void clear() {
        words_.clear();
        count_ = 0;
    }

private:
    std::vector<int32_t> words_;
    size_t count_ = 0;
};
