// A small sample war drawn from the war layouts and pictures the way the war
// screens lay them out: ground, ground marks, roads, scenery, cities with
// their names, waving flags and information lists, armies with their
// figures, a battle marker, fog, and the HUD over the map. It is what the
// content tests look at; it holds no game rules.
#pragma once

#include "engine/node.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace samples {

struct Cell {
    int x = 0, y = 0;
    bool operator<(const Cell& o) const { return y != o.y ? y < o.y : x < o.x; }
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
};

// The centre of a cell in map pixels (y up): odd rows are shifted right.
engine::Vec2 CellCentre(Cell c);
// The neighbour in direction 1 (up-left), 2 (up-right), 4 (down-left) or 8 (down-right).
Cell Neighbour(Cell c, int direction);

class SampleWar {
public:
    static constexpr int kWidth = 11, kHeight = 28;
    static constexpr float kScale = 1.3f;

    struct City {
        Cell cell;
        int kind;      // 0 capital, 1 town, 2 fort, 3 camp
        int flag;      // power slot of the owner
        std::string name;
        engine::Node* widget = nullptr;
    };

    // Builds the map into `parent` (a scene): the scaled map root, then the HUD.
    explicit SampleWar(engine::Node* parent);

    engine::Node* mapRoot() const { return map_.get(); }
    engine::Node* hud() const { return hud_.get(); }
    const std::vector<City>& cities() const { return cities_; }
    bool isSeen(Cell c) const;

    // Centres the view on a map pixel.
    void focus(engine::Vec2 mapPixel);
    // Selects the own capital: the cursor, its command panel with one battle
    // button, and a march preview with its confirmation panel.
    void showOrders();

private:
    void buildGround();
    void buildRoads();
    void buildScenery();
    void buildCities();
    void buildArmies();
    void buildBattle();
    void buildFog();
    void buildHud(engine::Node* parent);
    void road(Cell from, Cell to);
    engine::NodePtr flagNode(int slot, const std::string& power) const;
    engine::NodePtr clone(const std::string& templ, engine::Vec2 at, int z) const;

    engine::NodePtr layout_;  // war/GameScene.csb: the map's templates
    engine::NodePtr map_;     // the root holding everything drawn on the map
    engine::NodePtr hud_;
    std::map<Cell, int> roads_; // road cell to the directions it joins
    std::vector<City> cities_;
    std::vector<Cell> seenFrom_;
};

} // namespace samples
