// Presets shared by every war of a map pattern: the power slots (flag and
// start position), the forces of neutral cities, the map view's densities and
// the direction table. Built once from the pattern table and then only read,
// so that any number of wars share one set.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class XmlManager;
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

    // For each group in ascending order, the group's slots in order.
    void GetPowerR(std::map<int32_t, std::vector<const PowerResource*>>& out) const;
    void GetCityM(std::vector<int32_t>& out) const;
};

class CommonGame {
public:
    // The client's presets, built from the loaded tables on first use.
    static CommonGame* Instance();
    // Rebuilds the client's presets from the loaded tables (tests load fixture
    // data first, then call it).
    void Init();
    // Rebuilds the presets from the pattern table of `xml`.
    void Init(const XmlManager& xml);

    // The presets of a pattern; an empty entry for a pattern without one.
    const BattlefieldInfo& Find(int32_t patternId) const;

    // The views' current pattern: made current (created empty when missing)
    // and returned, or returned.
    BattlefieldInfo* InitBattlefield(int32_t patternId);
    BattlefieldInfo* GetBattlefield();
    // The direction table's value for a bit (0, entered, for a bit without one).
    int32_t GetBo(int32_t bit);

    std::map<int32_t, int32_t> directions;
    int32_t currentPattern = 0;
    std::map<int32_t, BattlefieldInfo> infos;

private:
    BattlefieldInfo empty_;
};
