/*
 * Turns a mail's reward text into records, dropping malformed items one by one.
 */
#include "account/MailRewards.h"

#include <charconv>

#include "app/ExternSplit.h"

namespace {

bool ToInt(const std::string& piece, int& out) {
    const char* end = piece.data() + piece.size();
    const auto [p, ec] = std::from_chars(piece.data(), end, out);
    // Parsing must reach the end of the piece, so "12x" is refused although it starts with a
    // number.
    return ec == std::errc() && p == end;
}

} // namespace

std::vector<MailReward> ParseMailRewards(const std::string& text) {
    std::vector<std::vector<std::string>> items;
    externStringToSplit2(text.c_str(), items, ";", ",");
    std::vector<MailReward> rewards;
    for (const auto& pieces : items) {
        MailReward r;
        // "0,0,500;1,7" gives one reward, kind 0 with amount 500; the second item has only two
        // pieces.
        if (pieces.size() < 3 || !ToInt(pieces[0], r.kind) || !ToInt(pieces[1], r.id) || !ToInt(pieces[2], r.amount))
            continue;
        r.amountText = pieces[2];
        rewards.push_back(std::move(r));
    }
    return rewards;
}
