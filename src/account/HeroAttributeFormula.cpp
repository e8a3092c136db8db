#include "account/HeroAttributeFormula.h"

#include <algorithm>
#include <cstdlib>

#include "account/Truncate.h"

using account_math::TruncToInt;

namespace {

// Terms of the bonus table, from the effect amount A, the grade factor F
// and the hero type T. Every step is single precision in the written order.
struct BonusTerms {
    int type;
    float amount; // float(A)
    float factor; // F
    float scale;  // u = (float(A) * 0.0001f) * F

    BonusTerms(int t, int a, float f)
        : type(t), amount(static_cast<float>(a)), factor(f),
          scale((static_cast<float>(a) * 0.0001f) * f) {}

    int Plain() const { return TruncToInt(amount * factor); }
    float Share(int x) const { return scale * static_cast<float>(x); }
    int Raw(int x) const { return TruncToInt(Share(x)); }
    // Full share for the attribute of the hero's own type, half for the others.
    int Typed(int attribute, int x) const {
        const float s = Share(x);
        return attribute == type ? TruncToInt(s) : TruncToInt(s * 0.5f);
    }
    static int HalfLoss(int x) { return TruncToInt(static_cast<float>(-x) * 0.5f); }
};

// Kinds 15 and 16: attributes i and j move toward balance, or away from it
// when the hero's spread exceeds A * F / 100.
void Balance(const BonusTerms& t, const int base[4], int i, int j, int bonus[4]) {
    const int sum = base[0] + base[1] + base[2] + base[3];
    const int mean = TruncToInt(static_cast<float>(sum) * 0.25f);
    int spread = 0;
    for (int k = 0; k < 4; ++k)
        spread += std::abs(base[k] - mean);
    const int weight = TruncToInt((t.amount * t.factor) * 0.01f - static_cast<float>(spread));
    for (int a : {i, j}) {
        const float s = (static_cast<float>(weight) * 0.01f) * static_cast<float>(100 - base[a]);
        bonus[a] = a == t.type ? TruncToInt(s) : TruncToInt(s * 0.5f);
    }
}

// Kinds 10, 11, 13 and 14: two attributes gain a typed share of a base
// value, the other two lose half of their own.
struct Trade {
    int gainer[2];
    int source[2];
    int loser[2];
};

void ApplyTrade(const BonusTerms& t, const int b[4], const Trade& trade, int bonus[4]) {
    for (int k = 0; k < 2; ++k) {
        bonus[trade.gainer[k]] = t.Typed(trade.gainer[k], b[trade.source[k]]);
        bonus[trade.loser[k]] = BonusTerms::HalfLoss(b[trade.loser[k]]);
    }
}

// Kinds 8, 9, 18 and 19: attributes i and i + 1 move toward 100 while their
// sum lies within [low, high]; typed shares or raw shares.
void TowardHundred(const BonusTerms& t, const int b[4], int i, int low, int high, bool typed,
                   int bonus[4]) {
    const int sum = b[i] + b[i + 1];
    if (sum < low || sum > high) return;
    for (int a : {i, i + 1})
        bonus[a] = typed ? t.Typed(a, 100 - b[a]) : t.Raw(100 - b[a]);
}

void ComputeBonus(int kind, int quality, const BonusTerms& t, const int b[4], int bonus[4]) {
    constexpr int kAny = -2147483647;
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
        bonus[kind] = t.Plain();
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        bonus[kind - 4] = t.Raw(100 - b[kind - 4]);
        break;
    case 8:
        TowardHundred(t, b, 2, kAny, 90, true, bonus);
        break;
    case 9:
        TowardHundred(t, b, 0, kAny, 90, true, bonus);
        break;
    case 10:
        ApplyTrade(t, b, {{0, 1}, {3, 2}, {2, 3}}, bonus);
        break;
    case 11:
        ApplyTrade(t, b, {{2, 3}, {1, 0}, {0, 1}}, bonus);
        break;
    case 12:
        if (b[0] + b[1] + b[2] + b[3] <= 200) {
            for (int i = 0; i < 4; ++i)
                bonus[i] = t.Typed(i, 100 - b[i]);
        }
        break;
    case 13:
        ApplyTrade(t, b, {{0, 1}, {0, 1}, {2, 3}}, bonus);
        break;
    case 14:
        ApplyTrade(t, b, {{2, 3}, {2, 3}, {0, 1}}, bonus);
        break;
    case 15:
        Balance(t, b, 0, 1, bonus);
        break;
    case 16:
        Balance(t, b, 2, 3, bonus);
        break;
    case 17:
        if ((quality == 1 || quality == 2) && t.type >= 0 && t.type < 4) bonus[t.type] = t.Plain();
        break;
    case 18:
        TowardHundred(t, b, 2, 91, 150, false, bonus);
        break;
    case 19:
        TowardHundred(t, b, 0, 91, 150, false, bonus);
        break;
    case 20: {
        // The partner attribute of each hero type.
        static constexpr int kPartner[4] = {1, 0, 3, 2};
        if (t.type >= 0 && t.type < 4) bonus[kPartner[t.type]] = t.Plain();
        break;
    }
    default:
        break;
    }
}

} // namespace

float ClassTreasureGradeFactor(int grade) {
    static constexpr float kFactors[4] = {0.4f, 0.5f, 0.8f, 1.0f};
    return grade >= 0 && grade < 4 ? kFactors[grade] : 0.0f;
}

std::vector<short> ComputeHeroAttribute(const HeroBaseValues& hero, const CarriedTreasure* treasure) {
    std::vector<short> out(kAttributeCount, 0);
    int base[4];
    for (int i = 0; i < 4; ++i) {
        base[i] = static_cast<short>(hero.base[i]);
        out[kAttributeFinal0 + i] = static_cast<short>(base[i]);
    }
    if (treasure == nullptr) return out;
    out[kAttributeEffectKind] = static_cast<short>(treasure->kind);
    out[kAttributeGradeFactor] = static_cast<short>(TruncToInt(treasure->factor * 100.0f));
    out[kAttributeAmount] = static_cast<short>(treasure->amount);

    int bonus[4] = {0, 0, 0, 0};
    ComputeBonus(treasure->kind, hero.quality,
                 BonusTerms(hero.type, treasure->amount, treasure->factor), base, bonus);
    for (int i = 0; i < 4; ++i) {
        const short b = static_cast<short>(bonus[i]);
        out[kAttributeBonus0 + i] = b;
        out[kAttributeFinal0 + i] = static_cast<short>(std::max(0, base[i] + b));
    }
    return out;
}
