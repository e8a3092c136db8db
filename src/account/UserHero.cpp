#include "account/UserHero.h"

#include <algorithm>

#include "account/HeroAttributeFormula.h"
#include "account/Truncate.h"
#include "account/UserManager.h"
#include "data/XmlManager.h"

using account_math::TruncToInt;

namespace {

// Effect kind of a treasure skill that adds to the work of a hero.
constexpr int kWorkBonusKind = 100;

// The class treasure of the treasure the hero carries, with its grade factor;
// null when the hero carries none or its class treasure is unknown.
const ClassTreasureObject* CarriedClassTreasure(const UserHero& hero, float& factor) {
    factor = 0.0f;
    if (hero.treasure == nullptr) return nullptr;
    int grade = 0;
    return UserManager::Instance()->GetClassTreasureQuality(
        hero.owner, hero.treasure->classTreasureId, grade, factor);
}

} // namespace

std::vector<short> UserHero::GetAttribute() const {
    if (hero == nullptr) return std::vector<short>(kCount, 0);
    HeroBaseValues values;
    values.type = hero->type;
    values.quality = hero->quality;
    const int base[4] = {hero->base0, hero->base1, hero->base2, hero->base3};
    std::copy(base, base + 4, values.base);
    float factor = 0.0f;
    const ClassTreasureObject* classTreasure = CarriedClassTreasure(*this, factor);
    if (classTreasure == nullptr) return ComputeHeroAttribute(values, nullptr);
    CarriedTreasure carried;
    carried.kind = classTreasure->skill ? classTreasure->skill->value8 : 0;
    carried.amount = classTreasure->skill ? classTreasure->skill->value9 : 0;
    carried.factor = factor;
    return ComputeHeroAttribute(values, &carried);
}

int UserHero::GetEfficiency(int i) const {
    if (i < 0 || i >= kCount) return 0;
    const int value = GetAttribute()[i];
    return value * value;
}

int UserHero::GetTreasureWork() const {
    float factor = 0.0f;
    const ClassTreasureObject* classTreasure = CarriedClassTreasure(*this, factor);
    if (classTreasure == nullptr || classTreasure->skill == nullptr) return 0;
    if (classTreasure->skill->value8 != kWorkBonusKind) return 0;
    return TruncToInt(static_cast<float>(classTreasure->skill->value9) * factor * 0.01f);
}
