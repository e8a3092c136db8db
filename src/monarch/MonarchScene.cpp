/*
 * Builds the campaign's home scene. create loads the layout and starts the music if the player's
 * setting asks for it; OpenInit then ends any earlier war or room, opens the map and requests
 * fresh data.
 */
#include "monarch/MonarchScene.h"

#include "account/StoreKeys.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "engine/audio.h"
#include "engine/user_default.h"
#include "monarch/MonarchRequestSender.h"
#include "monarch/Monarch_Background.h"
#include "rooms/RoomManager.h"
#include "war/session/WarManager.h"

namespace {
constexpr int kChannelWorld = 0;
} // namespace

std::shared_ptr<MonarchScene> MonarchScene::create() {
    auto scene = std::make_shared<MonarchScene>();
    return scene->init() ? scene : nullptr;
}

bool MonarchScene::init() {
    if (engine::UserDefault::Instance().getBoolForKey(StoreKeys::kBackground, false))
        engine::Audio::Instance().playBackgroundMusic("sound/rpg.mp3", true);
    LoadRoot("monarch/MonarchScene.csb");
    return true;
}

void MonarchScene::OpenInit() {
    // A campaign war or a room left from before ends here, as in the world menu.
    WarManager::Instance()->Delete();
    RoomManager::Instance()->LeaveAll();
    map_ = static_cast<Monarch_Background*>(OpenCompanion(Monarch_Background::create(), 0));
    // Sent only once the map is open, because the strip it holds is what reacts to a settlement
    // message.
    SendMonarchRequest(MonarchRequest::Settlement());
    SendMonarchRequest(MonarchRequest::OwnHegemony());
    MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, kChannelWorld);
}
