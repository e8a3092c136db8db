#pragma once
// The territory map: a panel and a road panel for every territory of the
// territory table, shown for the player's territories: a flame burns on a
// territory still to be won (value not 0), a flag in its corps's colour
// flies over one that is held (value 0), and the roads of the territories in
// contest are drawn in the contest colour. Touching a territory in contest
// opens the room hall on its monarch tab; any other opens the territory
// screen. Holds the strip (Monarch_BackgroundUi).
#include <map>
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class Node;
class Widget;
} // namespace engine
class Monarch_BackgroundUi;

class Monarch_Background : public CommonBasisScene {
public:
    enum class _Son { Territory = 0, Hall = 1 };
    // The colours of a road: toward a territory in contest, and any other.
    static constexpr engine::Color3B kContestRoad{157, 73, 41};
    static constexpr engine::Color3B kRoad{111, 164, 45};

    static std::shared_ptr<Monarch_Background> create();
    void OpenInit() override;

    void UpdateAll();
    void OnButton_SelectTerritor(engine::Widget* sender);
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params);

    Monarch_BackgroundUi* GetStrip() const { return strip_; }

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    struct _NodeTerritor {
        engine::Widget* territory = nullptr; // "Panel_territory%d"
        engine::Node* line = nullptr;        // "Panel_line%d"
    };

    bool init();
    void ShowHeld(int id, _NodeTerritor& nodes, int value, int corps, std::map<int, bool>& contest);

    std::map<int, _NodeTerritor> territories_;
    Monarch_BackgroundUi* strip_ = nullptr;
};
