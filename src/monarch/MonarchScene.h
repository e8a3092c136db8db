#pragma once
// The monarch scene (scene code 5), the campaign's home beside the world
// menu: it holds the territory map (Monarch_Background), which holds the
// strip of clocks and buttons, and asks for the settlement and the player's
// hegemony when it opens.
#include <memory>

#include "app/CommonBasisScene.h"

class Monarch_Background;

class MonarchScene : public CommonBasisScene {
public:
    static std::shared_ptr<MonarchScene> create();
    void OpenInit() override;

    Monarch_Background* GetMap() const { return map_; }

private:
    bool init();

    Monarch_Background* map_ = nullptr;
};
