#pragma once
// What the map view keeps for each city, army and battle it shows.
#include <array>
#include <cstddef>
#include <deque>
#include <string>

#include "engine/node.h"
#include "war_view/ArmyFigure.h"

namespace engine {
class ImageView;
class ListView;
class LoadingBar;
class Text;
} // namespace engine

// A resource change waiting to pop up over a city: its icon and amount.
struct CityChange {
    std::string icon;
    int amount = 0;
};

struct CityLayout {
    // A city shows one pop-up every two frames; beyond this many waiting
    // changes the oldest are dropped, so a burst never lags behind the war.
    static constexpr std::size_t kMaxPendingChanges = 6;
    static constexpr std::size_t kInfoLists = 4;

    int founded = 0;
    engine::NodePtr widget;
    engine::NodePtr info;
    std::array<engine::ListView*, kInfoLists> lists{};
    engine::NodePtr cursor;
    engine::NodePtr flag;
    std::deque<CityChange> pending;

    // Fog: a founded city is drawn only where it is seen (the map's own
    // cities always are); the information list `index` shows when the city
    // is seen and the lists are switched on.
    void SetVisible(bool seen, int index, bool shown);
    void AddChangeValue(CityChange change);
    // The oldest waiting change, or null.
    const CityChange* GetBeginChangeValue() const { return pending.empty() ? nullptr : &pending.front(); }
    void DeleteBeginChangeValue() {
        if (!pending.empty()) pending.pop_front();
    }
};

struct ArmyLayout {
    engine::NodePtr widget;
    engine::NodePtr cursor;
    ArmyFigure actionNode;
};

// A battle marker halfway along the road between the two cities at war.
struct BattleMarker {
    engine::NodePtr widget;
    std::array<engine::ImageView*, 2> flags{};
    std::array<engine::Text*, 2> names{};
    std::array<engine::Text*, 2> heroes{};
    std::array<engine::Text*, 2> soldiers{};
    std::array<engine::LoadingBar*, 2> bars{};
};
