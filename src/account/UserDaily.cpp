/*
 * Keeps a sliding window of daily results, scoring each as it is added, and converts the summed
 * scores into a level.
 */
#include "account/UserDaily.h"

#include <algorithm>
#include <cmath>

#include "account/Truncate.h"

using account_math::WrapMul;

void UserDaily::Add(int level, int force, int interior, int tag) {
    if (entries.size() >= kMaxEntries) entries.pop_front();
    // Factors below 1 count as 1, so a single zero does not wipe out the score; 10 * 50 * 50 =
    // 25000 scores 2.
    const int product =
        WrapMul(WrapMul(std::max(level, 1), std::max(force, 1)), std::max(interior, 1));
    _Entry entry;
    entry.tag = tag;
    entry.level = level;
    entry.force = force;
    entry.interior = interior;
    entry.score = account_math::TruncToInt(static_cast<float>(product) * 0.0001f);
    entries.push_back(entry);
}

bool UserDaily::ComputeDaily(int& total, int& dailyLevel) const {
    long long sum = 0;
    for (const _Entry& entry : entries)
        sum += entry.score;
    total = static_cast<int>(sum);
    dailyLevel = 0;
    const double base = static_cast<double>(1.16f);
    // Searches from the highest step down, so the first threshold met is the best. A total of 700
    // passes 672.8 (p = 2) but not 780.4 (p = 3) and gives level 7; below 580 the level stays 0.
    for (int p = 25; p >= 1; --p) {
        if (static_cast<double>(total) >= std::pow(base, p) * 500.0) {
            dailyLevel = p + 5;
            break;
        }
    }
    return dailyLevel != 0;
}
