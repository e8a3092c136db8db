#pragma once
// The rewards of a mail: items separated by ";", each three numbers separated
// by "," (kind, id, amount; empty pieces are skipped). The mail screen shows
// them and the reference server grants them, both from this reading.
#include <string>
#include <vector>

enum MailRewardKind { kRewardMoney = 0, kRewardClassTreasure = 1, kRewardVip = 2 };

struct MailReward {
    int kind = 0;
    int id = 0;
    int amount = 0;
    std::string amountText; // the amount as written in the mail
};

// The items in order. An item of fewer than three numbers, or with a piece
// that is not a 32-bit decimal number, is skipped; pieces past the third are
// ignored.
std::vector<MailReward> ParseMailRewards(const std::string& text);
