/*
 * Derives a hero's attribute values and soldier limit from stored bases, growth and level, and
 * advances its experience and rest. GetAttribute and GetSoldierMax both start from BaseAttribute,
 * but only GetAttribute applies the rest penalty and the level bonus. RunFrame counts a rest down
 * and awards experience through AddExp, which needs world to be set while the level is below the
 * maximum.
 */
#include "war/WarHero.h"

#include "war/WarArith.h"
#include "war/WarObject.h"

using war::TruncF;
using war::WrapAdd;
using war::WrapMul;
using war::WrapSub;

int32_t WarHero::Type() const { return record ? record->type : 0; }

// With a record, n must be 0 to 3 because it indexes the growths unchecked. Base 50, growth 3 and
// level 10 give 80.
int32_t WarHero::BaseAttribute(int32_t n) const {
    int32_t base = n < static_cast<int32_t>(attributes.size()) ? attributes[n] : 0;
    int32_t growth = 0;
    if (record) {
        const int32_t growths[4] = {record->growth0, record->growth1, record->growth2, record->growth3};
        growth = growths[n];
    }
    return WrapAdd(base, WrapMul(growth, level));
}

int32_t WarHero::GetAttribute(int32_t n, int32_t flag) const {
    if (n < 0 || n > 3) return 0;
    int32_t a = BaseAttribute(n);
    if (power && power->GetSamsaraWork8_1() != 0.0f) {
        int32_t type = Type();
        bool fighter = type == 0 || type == 1;
        bool keeper = type == 2 || type == 3;
        if ((n < 2 && fighter) || (n >= 2 && keeper)) a = WrapAdd(a, level);
    }
    if (workType == WT_Rest && flag == 0) a = TruncF(static_cast<float>(a) * 0.5f);
    return a;
}

int32_t WarHero::GetSoldierMax() const {
    int32_t m = WrapAdd(WrapAdd(WrapMul(20, BaseAttribute(0)), WrapMul(7, BaseAttribute(1))),
                        WrapAdd(WrapMul(100, level), 1000));
    float w12 = power ? power->GetSamsaraWork1_2() : 0.0f;
    float w51 = power ? power->GetSamsaraWork5_1() : 0.0f;
    // TruncF runs after each factor, so merging both into one product could change the result.
    m = TruncF(static_cast<float>(m) * (1.0f + w12));
    return TruncF(static_cast<float>(m) * (1.0f + w51));
}

void WarHero::AddExp(int32_t n) {
    if (level >= kMaxLevel) {
        level = kMaxLevel;
        return;
    }
    float w = power ? power->GetSamsaraWork8_0() : 0.0f;
    if (w > 0.0f) n = TruncF(static_cast<float>(n) * w);
    exp = WrapAdd(exp, n);
    // exp holds only the progress within the current level, so one large award can pass several
    // levels.
    while (level < kMaxLevel) {
        const xmlLevel* entry = world->Tables().XmlLevelAt(level);
        if (!entry || exp < entry->exp) break;
        exp = WrapSub(exp, entry->exp);
        level += 1;
    }
}

void WarHero::SetWorkType(int32_t type, int32_t) {
    // A rest with time left cannot be replaced, so RunFrame must bring restTimer to 0 before its
    // own call takes effect.
    if (!(workType == WT_Rest && restTimer > 0)) workType = type;
    if (type == WT_Rest) restTimer = kRestFrames;
}

void WarHero::RunFrame(bool monthFlag) {
    if (workType == WT_Rest) {
        restTimer = WrapSub(restTimer, 1);
        if (restTimer <= 0) SetWorkType(WT_Normal);
    }
    if (monthFlag) AddExp(600);
}

void WarHero::GetTableWorkType(int32_t& text, WarRgb& colour) const {
    if (workType == WT_Normal) {
        text = 12000;
        colour = WarRgb{0, 255, 0};
    } else if (workType == WT_Rest) {
        text = 12002;
        colour = WarRgb{255, 0, 0};
    }
}
