// Presets shared by every war of a map pattern: the power slots (flag and
// start position), the forces of neutral cities, the map view's densities and
// the direction table. Free of any engine header: the war reads it too.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct xmlPattern;

// One power slot.
struct PowerResource {
    std::string flagAnimation;  // "animation/flag%d.csb"
    std::string flagIcon;       // "flagIcon%d.png"
    int32_t startGroup = 0;
    int32_t ordinal = 0;
};

struct BattlefieldInfo {
    const xmlPattern* pattern = nullptr;
    std::map<int32_t, std::vector<int32_t>> neutralHeroes;               // city kind to xmlHero ids
    std::map<int32_t, std::map<int32_t, int32_t>> neutralResources;      // city kind to kind -> amount
    double groundMarkDensity = static_cast<double>(0.08f);
    double decorationDensity = static_cast<double>(0.45f);
    std::map<int32_t, std::vector<PowerResource>> powerResources;        // group 0, 1, 2

    void GetPowerR(std::map<int32_t, std::vector<PowerResource*>>& out);
    void GetCityM(std::vector<int32_t>& out) const;
};

class CommonGame {
public:
    static CommonGame* Instance();
    // Rebuilds the presets from the pattern table (tests load fixture data
    // first, then call it).
    void Init();

    BattlefieldInfo* InitBattlefield(int32_t patternId);
    BattlefieldInfo* GetBattlefield();
    int32_t GetBo(int32_t bit);

    std::map<int32_t, int32_t> directions;
    int32_t currentPattern = 0;
    std::map<int32_t, BattlefieldInfo> infos;
};
