// The damage of one blow on a battlefield. Every step keeps its precision:
// single-precision attribute factors, the soldier-kind table with truncation
// at each step, double-precision constants, then the samsara factors (their
// sum and the defender's guard factor in double precision).
#include "war/WarArith.h"
#include "war/WarBattlefield.h"
#include "war/WarObject.h"

using war::TruncD;
using war::TruncF;
using war::WrapAdd;
using war::WrapMul;

namespace {

// Grows faster than the attribute itself: for 100, h is 70, the square 4900, and the result 0.49 +
// 1.0 = 1.49.
float AttributeFactor(int32_t a) {
    double h = 0.7 * static_cast<double>(a);
    double square = h * h;
    return static_cast<float>(square * static_cast<double>(0.0001f) +
                              static_cast<double>(static_cast<float>(a) * 0.01f));
}

// x is the attacker's factor minus the defender's, so equal heroes give 0 and a base of 255.
float Base(float x) { return (x + 1.0f) * 170.0f + 85.0f; }

// The same formula in double precision. It is kept apart from Base because the two can round
// differently just before a truncation, which would change the damage by one.
double BaseDouble(float x) { return (static_cast<double>(x) + 1.0) * 170.0 + 85.0; }

int32_t Scale(int32_t value, double factor) { return TruncD(static_cast<double>(value) * factor); }

// The base damage by the attacker's soldier kind and the distance.
int32_t KindBase(int32_t k, float f, float g, float m, int32_t d) {
    // Each Scale truncates, so the multipliers must not be merged. Kind 201 between equal heroes
    // starts at 255, becomes 280 after 1.1 (280.5 cut), then 224 at distance 1, 378 at distance 2
    // and 112 beyond.
    switch (k) {
        case 100:
        case 200: {
            int32_t base = TruncF(Base(f));
            return d > 1 ? Scale(base, 0.4) : base;
        }
        case 101: {
            int32_t base = Scale(TruncD(BaseDouble(m)), 1.15);
            return d > 2 ? Scale(base, 0.85) : base;
        }
        case 201: {
            int32_t base = Scale(TruncF(Base(f)), 1.1);
            if (d == 1) return Scale(base, 0.8);
            if (d == 2) return Scale(base, 1.35);
            return Scale(base, 0.4);
        }
        case 202: {
            int32_t base = Scale(TruncF(Base(f)), 1.1);
            return d > 1 ? Scale(base, 0.4) : base;
        }
        case 203: {
            int32_t base = Scale(TruncF(Base(g)), 1.65);
            return d > 2 ? Scale(base, 1.2) : base;
        }
        case 300:
            return Scale(TruncF(Base(m)), 0.75);
        default:
            return 0;
    }
}

}  // namespace

// Works from the attacker's base damage through the defender's soldier kind, the state of both
// sides and the power bonuses, then takes the result off defendPoint. If either hero is missing,
// damage stays 0 and nothing changes. A defender brought down to 0 soldiers stays on its point;
// the caller collects it.
void WarBattlefield::RunFrame_ToHurtA(CoordinateFightGroup& attacker, CoordinateFightGroup& defender,
                                      HeroInfo& attackPoint, HeroInfo& defendPoint, int32_t distance, int32_t,
                                      int32_t& damage) {
    damage = 0;
    WarHero* attackHero = world->GetHero(attackPoint.heroId);
    WarHero* defendHero = world->GetHero(defendPoint.heroId);
    if (!attackHero || !defendHero) return;

    const float f = AttributeFactor(attackHero->GetAttribute0(0)) - AttributeFactor(defendHero->GetAttribute0(0));
    const float g = AttributeFactor(attackHero->GetAttribute1(0)) - AttributeFactor(defendHero->GetAttribute1(0));
    // The better of the two differences, used by kinds 101 and 300, so a hero strong in either
    // attribute does well with them.
    const float m = f >= g ? f : g;
    int32_t value = KindBase(attackPoint.soldierKind, f, g, m, distance);

    switch (defendPoint.soldierKind) {
        case 100:
            value = Scale(value, 0.85);
            break;
        case 200:
            value = Scale(value, 0.75);
            // The fewer points the battlefield has, the less kind 200 suffers: 8 points give a
            // factor of 0.95, 3 points give 0.7.
            value = Scale(value, 1 - ((8 - pointCount) * 0.1 + 0.1) * 0.5);
            break;
        case 201:
        case 202:
            value = Scale(value, 0.75);
            break;
        default:
            break;
    }

    if (attackPoint.soldierKind == 202) {
        const int32_t most = defendHero->GetSoldierMax();
        const double ratio = most == 0 ? 0.0 : static_cast<double>(defendPoint.soldiers) / static_cast<double>(most);
        // The chance to triple rises as the defender runs out of soldiers. With 8 points and half
        // the soldiers left it is 0.5 * 104 = 52, so rolls 0 to 52 triple the damage. At full
        // strength it is 0, and a roll of 0 still triples.
        const int32_t chance = TruncD((1 - ratio) * (pointCount * 0.1 * 130));
        if (chance >= world->WarRand() % 100) value = WrapMul(value, 3);
    }

    if (defendHero->workType == WarHero::WT_Rest) value = Scale(value, 1.2);
    if (defender.founded == 0) value = Scale(value, 0.9);
    // The minimum applies before the bonuses below, so a guard of 0.25 can still bring 100 down to
    // 75 when the attacker has no bonus. An attacker whose kind has no case in KindBase also
    // arrives here with 0 and leaves with 100.
    if (value <= 99) value = 100;

    const WarPower* attackPower = attackHero->power;
    const WarPower* defendPower = defendHero->power;
    // A side without a city passes -1 as its city kind.
    const int32_t attackKind = attacker.city ? attacker.city->KindId() : -1;
    const int32_t defendKind = defender.city ? defender.city->KindId() : -1;
    // Summed left to right in double precision; a power without a skill adds zeros.
    double factor = attackHero->level * 0.03;
    if (attackPower) {
        factor = factor + attackPower->GetSamsaraWork1_0() +
                 attackPower->GetSamsaraWork2(attacker.founded, defender.founded) +
                 attackPower->GetSamsaraWork4_0(attackKind) + attackPower->GetSamsaraWork5_0() +
                 attackPower->GetSamsaraWork6_2();
    }
    value = TruncD(value * (factor + 1));
    // The guard factor is single precision; the factor it makes, 1 - guard, double.
    const float guard = defendPower ? defendPower->GetSamsaraWork3_0(defendKind) : 0.0f;
    value = TruncD(static_cast<double>(value) * (1.0 - static_cast<double>(guard)));

    // Capped so that the loss counters and the reported damage hold real losses: a blow of 180
    // against 120 soldiers counts as 120 and leaves 0.
    if (value > defendPoint.soldiers) value = defendPoint.soldiers;
    defendPoint.soldiers = war::WrapSub(defendPoint.soldiers, value);
    if (defendHero->power) defendHero->power->soldiersLost = WrapAdd(defendHero->power->soldiersLost, value);
    damage = value;
}
