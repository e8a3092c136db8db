// One hero inside one war: level, experience, attributes, rest.
#pragma once

#include <cstdint>
#include <vector>

#include "war/WarTypes.h"

struct xmlHero;
class WarObject;
class WarPower;

class WarHero {
public:
    enum eWorkType : int32_t { WT_Normal = 0, WT_Rest = 1 };

    static constexpr int32_t kMaxLevel = 28;
    static constexpr int32_t kRestFrames = 600;

    int32_t id = 0;
    int32_t unit = 0;  // city or army holding the hero
    WarPower* power = nullptr;
    const xmlHero* record = nullptr;
    int32_t level = 0;
    int32_t exp = 0;
    std::vector<int16_t> attributes;  // the four base attribute values
    int32_t workType = WT_Normal;
    int32_t restTimer = 0;
    WarObject* world = nullptr;

    // Attribute n (0..3): base + growth x level, the samsara bonus, halved
    // while resting unless flag is 1.
    int32_t GetAttribute(int32_t n, int32_t flag) const;
    int32_t GetAttribute0(int32_t flag) const { return GetAttribute(0, flag); }
    int32_t GetAttribute1(int32_t flag) const { return GetAttribute(1, flag); }
    int32_t GetAttribute2(int32_t flag) const { return GetAttribute(2, flag); }
    int32_t GetAttribute3(int32_t flag) const { return GetAttribute(3, flag); }

    int32_t GetSoldierMax() const;
    void AddExp(int32_t n);
    void SetWorkType(int32_t type, int32_t second = 0);
    void RunFrame(bool monthFlag);
    bool IsResting() const { return workType == WT_Rest; }
    int32_t Type() const;  // the record's type, 0 without a record

    // For the views: the text id and colour of the work type.
    void GetTableWorkType(int32_t& text, WarRgb& colour) const;

private:
    int32_t BaseAttribute(int32_t n) const;  // base + growth x level
};
