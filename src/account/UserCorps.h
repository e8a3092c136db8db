#pragma once
// A corps of the player: a group of heroes with shared funds and possibly a
// bound samsara skill. Heroes the player does not own are kept as null
// pointers under their id and skipped by every computation.
#include <array>
#include <map>
#include <vector>

struct UserHero;
struct UserSamsara;

struct UserCorps {
    int id = 0;
    int owner = 0; // user id
    std::map<int, UserHero*> heroes;
    int fundsLevel = 0;
    UserSamsara* samsara = nullptr;

    // Sum of the heroes' group cost.
    int GetHeroGroupLevel() const;
    // Number of heroes of each hero type 0..3.
    std::array<int, 4> GetHeroGroupType() const;
    // Attribute entries of every hero, by hero id.
    std::map<int, std::vector<short>> GetHeroGroupAttribute() const;
    // Sum of the heroes' treasure grade factors in percent.
    int GetHeroGroupTreasuretLevel() const;
    int GetFundsBattleLevel() const;
    int GetFundsEconomic() const;
    // Heroes of the bound samsara skill that are heroes of this corps.
    int GetSamsaraNum() const;
    int GetSamsaraEffect() const;
    // The corps's strength.
    int GetFire() const;
};
