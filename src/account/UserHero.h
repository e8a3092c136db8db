#pragma once
// A hero the player owns, with its attributes outside a war.
#include <vector>

#include "account/HeroAttributeFormula.h"

struct xmlHero;
struct UserTreasure;

struct UserHero {
    // Entries of GetAttribute().
    enum _Attribute {
        kFinal0 = kAttributeFinal0,
        kBonus0 = kAttributeBonus0,
        kEffectKind = kAttributeEffectKind,
        kGradeFactor = kAttributeGradeFactor,
        kAmount = kAttributeAmount,
        kCount = kAttributeCount,
    };

    int state = 0; // non-zero: name shown highlighted
    int corps = 0; // corps number, 0 none
    int heroId = 0;
    const xmlHero* hero = nullptr;
    int owner = 0; // user id
    int work = 0;  // non-zero while the hero works
    UserTreasure* treasure = nullptr;

    // The eleven attribute entries, computed from the hero record and the
    // class treasure the hero carries.
    std::vector<short> GetAttribute() const;
    // Square of attribute entry i.
    int GetEfficiency(int i) const;
    // Work bonus of the carried treasure (effect kind 100), 0 when none.
    int GetTreasureWork() const;
};
