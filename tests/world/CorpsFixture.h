// The corps and samsara screens on the test driver: a logged-in player whose
// heroes, corps, treasures and samsara skills come as the server's messages,
// and hero records of chosen types and costs added to the shipped data.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PlayerScreenHarness.h"
#include "engine/types.h"

namespace corps_test {

constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kYellow{255, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kBlack{0, 0, 0};
constexpr const char* kMarked = "UI_wjbz_dikuang_004_b.png";
constexpr const char* kNormal = "UI_wjbz_dikuang_004.png";

// A hero of the player: the record id and what message 119 says of him.
struct Hero {
    int id;
    int state = 0;
    int corps = 0;
    int work = 1;
};
// A test hero record, added to the hero table.
struct HeroRecord {
    int id;
    int type;
    int quality;
    int groupCost;
};
struct Samsara {
    int id;
    int skill;
    std::vector<int> heroes;
    int corps = 0;
    std::string quality = "255,0,203";
};
struct Offer {
    int id;
    int skill;
    int endTime;
    int seller;
    std::string sellerName;
    std::vector<int> heroes;
    std::string quality = "100,100,255";
};

class CorpsScreenTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Adds hero records (ids of 900 and up keep clear of the shipped ones).
    static void AddHeroRecords(const std::vector<HeroRecord>& records);
    // `n` records of one type and cost, from id `first` up.
    static std::vector<HeroRecord> Records(int first, int n, int type, int cost, int quality = 0);

    void GiveHeroes(const std::vector<Hero>& heroes);
    // Corps id -> its heroes, and the funds levels.
    void GiveCorps(const std::map<int, std::vector<int>>& corps, int fundsLevel = 0);
    // Class treasures {id, code, skill, creator, grade} and the player's
    // treasures {id, class treasure, hero}.
    void GiveClassTreasures(const std::vector<std::vector<int>>& rows);
    void GiveTreasures(const std::vector<std::vector<int>>& rows);
    void GiveSamsara(const std::vector<Samsara>& skills);
    void GiveCandidates(const std::vector<int>& heroes);
    void GiveShop(const std::vector<Offer>& offers);
    // Daily entries {level, force, interior}.
    void GiveDaily(const std::vector<std::vector<int>>& entries);
    void GiveMoney(int kind, int amount);

    // Opens a screen as the host's son.
    template <class T> T* Open(std::shared_ptr<T> screen, std::vector<int> params = {}, int kind = 0) {
        return h.OpenSon(std::move(screen), std::move(params), kind);
    }
    // The background picture of a panel found by path.
    std::string BackgroundOf(const std::string& path) const;
    // Scrolls a list to its end with the wheel.
    void ScrollToEnd(const std::string& listPath);
    // The tags of a list's rows.
    std::vector<int> RowTags(const std::string& listPath) const;
    // A picture of the screen after two more frames, in the test's output folder.
    void Shot(const std::string& name);
    // The int32 values of a request's body.
    static std::vector<int> Ints(const Request& r, int count);

    PlayerScreenHarness h;
};

} // namespace corps_test
