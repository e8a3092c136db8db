#pragma once
// The player's last daily results (at most 30, oldest first) and the daily
// level they add up to.
#include <deque>

struct UserDaily {
    struct _Entry {
        int tag = 0;
        int level = 0;
        int force = 0;
        int interior = 0;
        int score = 0;
    };
    static constexpr int kMaxEntries = 30;

    std::deque<_Entry> entries;

    void Restart() { entries.clear(); }
    void Add(int level, int force, int interior, int tag);
    // Sums the scores into total and finds the daily level; true when the level is not 0.
    bool ComputeDaily(int& total, int& dailyLevel) const;
};
