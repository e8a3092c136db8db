/*
 * Hosts the war map and passes touches to it. OpenInit either opens the map at once or, during a
 * catch-up, leaves that to the panel's callback. One finger at a time controls the map:
 * activeTouch_ holds its id from the first touch until it ends or is cancelled, and other fingers
 * are ignored.
 */
#include "war_view/GameScene.h"

#include "account/StoreKeys.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "engine/audio.h"
#include "engine/user_default.h"
#include "war/session/WarManager.h"
#include "war_view/BackgroundScene.h"
#include "war_view/CatchUpPanel.h"
#include "war_view/UiSceneManager.h"
#include "war_view/WarRequests.h"

namespace {

constexpr int kWarChatChannel = 2;

} // namespace

std::shared_ptr<GameScene> GameScene::create(WarViewOptions options) {
    std::shared_ptr<GameScene> scene(new GameScene(options));
    return scene->init() ? scene : nullptr;
}

bool GameScene::init() {
    auto listener = std::make_shared<engine::TouchListener>();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch>& t) { TouchesBegan(t); };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch>& t) { TouchesMoved(t); };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch>& t) { TouchesEnded(t); };
    listener->onTouchesCancelled = [this](const std::vector<engine::Touch>& t) { TouchesCancelled(t); };
    setTouchListener(listener);
    // The music plays only if the stored setting is on; with nothing stored it stays off.
    if (engine::UserDefault::Instance().getBoolForKey(StoreKeys::kBackground, false))
        engine::Audio::Instance().playBackgroundMusic("sound/background.mp3", true);
    return true;
}

void GameScene::OpenInit() {
    UiSceneManager::Instance()->Empty();
    MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, kWarChatChannel);
    // No map is opened in this branch, so touches have no receiver until the panel calls OpenMap.
    if (WarManager::Instance()->IsCatchingUp())
        addChild(CatchUpPanel::create([this] { OpenMap(); }), CatchUpPanel::kZOrder);
    else
        OpenMap();
}

void GameScene::OpenMap() {
    OpenSonWith(0, {}, [this] { return BackgroundScene::create(options_); });
    // A view without commands opens the same map but never reports ready.
    if (options_.commands) WarRequests::SendReady();
}

// Null when there is no son or the son is something else, which is why each touch handler tests
// the result.
BackgroundScene* GameScene::GetMap() const { return dynamic_cast<BackgroundScene*>(GetSon()); }

void GameScene::TouchesBegan(const std::vector<engine::Touch>& touches) {
    for (const engine::Touch& touch : touches) {
        // The first finger keeps control, and later ones do not restart the drag. Returning is
        // enough, as no further touch in the list could be taken either.
        if (activeTouch_ != kNoTouch) return;
        activeTouch_ = touch.id;
        if (BackgroundScene* map = GetMap()) map->CursorBegan(touch.location);
    }
}

void GameScene::TouchesMoved(const std::vector<engine::Touch>& touches) {
    for (const engine::Touch& touch : touches)
        if (touch.id == activeTouch_)
            if (BackgroundScene* map = GetMap()) map->CursorMove(touch.location);
}

void GameScene::TouchesEnded(const std::vector<engine::Touch>& touches) {
    for (const engine::Touch& touch : touches) {
        // Lifting another finger must neither count as a tap nor free the active one.
        if (touch.id != activeTouch_) continue;
        // Freed before the map is told and even without a map, so the next touch can always begin.
        activeTouch_ = kNoTouch;
        if (BackgroundScene* map = GetMap()) map->CursorEnded(touch.location);
    }
}

void GameScene::TouchesCancelled(const std::vector<engine::Touch>& touches) {
    // A cancelled touch scrolled as far as it went, but is no tap.
    for (const engine::Touch& touch : touches)
        if (touch.id == activeTouch_) activeTouch_ = kNoTouch;
}
