#pragma once
// The attributes of a hero outside a war: the base values of its hero record,
// changed by the class treasure it carries. The client's hero records and the
// reference server's war set-up both compute them here.
#include <vector>

// What the formula reads of a hero record; base values are taken as 16 bits.
struct HeroBaseValues {
    int type = 0;
    int quality = 0;
    int base[4] = {0, 0, 0, 0};
};

// The class treasure a hero carries: its skill's effect kind (value8) and
// amount (value9), and the grade factor of the class treasure for the hero's
// owner.
struct CarriedTreasure {
    int kind = 0;
    int amount = 0;
    float factor = 0.0f;
};

// Entries of the attribute list.
enum HeroAttributeEntry {
    kAttributeFinal0 = 0,      // 0..3: final attributes
    kAttributeBonus0 = 4,      // 4..7: bonus applied to attributes 0..3
    kAttributeEffectKind = 8,  // the treasure skill's effect kind
    kAttributeGradeFactor = 9, // grade factor in percent
    kAttributeAmount = 10,     // the treasure skill's effect amount
    kAttributeCount = 11,
};

// The grade factor of a class treasure grade, counted one higher for its
// creator: 0.4, 0.5, 0.8 and 1.0 for grades 0 to 3, 0 for any other.
float ClassTreasureGradeFactor(int grade);

// The eleven entries: without a treasure the base values and seven zeros.
std::vector<short> ComputeHeroAttribute(const HeroBaseValues& hero, const CarriedTreasure* treasure);
