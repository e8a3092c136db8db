/*
 * Derives the strength, funds and samsara figures of a corps from its hero pointers, funds level
 * and bound skill. Nothing is cached: each call walks the heroes again, so results follow changes
 * in the records at once. GetFire() sits on top and combines the group cost, the treasure grades
 * and the samsara effect. The pointers are not owned here; UserNews.cpp sets them while reading
 * messages.
 */
#include "account/UserCorps.h"

#include <algorithm>

#include "account/Truncate.h"
#include "account/UserHero.h"
#include "account/UserManager.h"
#include "account/UserRecords.h"
#include "data/XmlManager.h"

using account_math::TruncToInt;

namespace {

// The funds curve: float(a*a) * 0.7f + 3000.0f - float(a*25). The steps
// are taken in 64 bits so that no funds level can overflow them.
float FundsCurve(long long a) {
    return static_cast<float>(a * a) * 0.7f + 3000.0f - static_cast<float>(a * 25);
}

} // namespace

int UserCorps::GetHeroGroupLevel() const {
    int level = 0;
    for (const auto& [heroId, hero] : heroes) {
        if (hero != nullptr && hero->hero != nullptr) level += hero->hero->groupCost;
    }
    return level;
}

std::array<int, 4> UserCorps::GetHeroGroupType() const {
    std::array<int, 4> counts{0, 0, 0, 0};
    for (const auto& [heroId, hero] : heroes) {
        if (hero == nullptr || hero->hero == nullptr) continue;
        const int type = hero->hero->type;
        if (type >= 0 && type < 4) ++counts[type];
    }
    return counts;
}

std::map<int, std::vector<short>> UserCorps::GetHeroGroupAttribute() const {
    std::map<int, std::vector<short>> attributes;
    for (const auto& [heroId, hero] : heroes) {
        if (hero != nullptr) attributes[heroId] = hero->GetAttribute();
    }
    return attributes;
}

int UserCorps::GetHeroGroupTreasuretLevel() const {
    int level = 0;
    for (const auto& [heroId, hero] : heroes) {
        // GetAttribute() recomputes the hero's whole entry vector for this one value; a hero
        // without a data record yields zeros and adds nothing.
        if (hero != nullptr) level += hero->GetAttribute()[UserHero::kGradeFactor];
    }
    return level;
}

int UserCorps::GetFundsBattleLevel() const {
    // The curve is read backwards from 200, so funds level 100 gives a = 100, a curve value of
    // 7500 and 11.25, truncated to 11; level 0 gives 39.
    const float x = FundsCurve(200LL - fundsLevel);
    return std::max(4, TruncToInt(x * 15.0f * 0.0001f));
}

int UserCorps::GetFundsEconomic() const {
    // Here the level goes in directly: level 10 gives 70 + 3000 - 250 = 2820 and 84.6, truncated
    // to 84.
    const float x = FundsCurve(fundsLevel);
    return std::max(75, TruncToInt(x * 300.0f * 0.0001f));
}

int UserCorps::GetSamsaraNum() const {
    if (samsara == nullptr) return 0;
    int n = 0;
    for (const auto& [heroId, unused] : samsara->heroes) {
        const auto it = heroes.find(heroId);
        if (it != heroes.end() && it->second != nullptr) ++n;
    }
    return n;
}

int UserCorps::GetSamsaraEffect() const {
    if (samsara == nullptr) return 0;
    // A bound skill that shares no hero with the corps still yields 4347, the effect for 0,
    // whereas no skill at all yields 0.
    return UserManager::GetSamsaraEffect(GetSamsaraNum());
}

int UserCorps::GetFire() const {
    const int g = GetHeroGroupLevel();
    const int t = GetHeroGroupTreasuretLevel();
    const int s = GetSamsaraEffect();
    const float strength =
        static_cast<float>(g) + static_cast<float>(account_math::WrapMul(g, t)) * 0.0004f;
    // The effect is cut to a whole number before scaling. With g = 100, t = 50 and s = 6274,
    // strength is 102, this factor is 627 * 0.0002 + 1 = 1.1254, and the result 114.79 becomes
    // 114. Without a skill the factor is 1.
    const float samsara =
        static_cast<float>(TruncToInt(static_cast<float>(s) * 0.1f)) * 0.0002f + 1.0f;
    return TruncToInt(strength * samsara);
}
