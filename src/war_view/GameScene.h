#pragma once
// The war scene (scene code 4): hosts the war map, feeds it the touches,
// and tells the server the client is ready. Opened once the war's set-up
// (messages 1000 to 1003) has reached WarManager. While a war the player
// comes back to is being caught up on, it shows the catch-up's progress and
// opens the map once the war stands where the others have it.
#include <memory>

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"
#include "engine/input.h"
#include "war_view/WarViewOptions.h"

class BackgroundScene;

class GameScene : public CommonBasisScene {
public:
    static std::shared_ptr<GameScene> create(WarViewOptions options = {});

    void OpenInit() override;
    int TitleText() const override { return ShellText::kTitleWar; }
    BackgroundScene* GetMap() const;

    // Touches in design points. Only the first finger down scrolls and
    // taps; the others are ignored until it is lifted.
    void TouchesBegan(const std::vector<engine::Touch>& touches);
    void TouchesMoved(const std::vector<engine::Touch>& touches);
    void TouchesEnded(const std::vector<engine::Touch>& touches);
    void TouchesCancelled(const std::vector<engine::Touch>& touches);

private:
    explicit GameScene(WarViewOptions options) : options_(options) {}
    bool init();
    void OpenMap();

    static constexpr int kNoTouch = -1;
    WarViewOptions options_;
    int activeTouch_ = kNoTouch;
};
