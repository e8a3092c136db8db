#include "account/World_Sys.h"

#include "account/StoreKeys.h"
#include "common_ui/DialogKeys.h"
#include "engine/audio.h"
#include "engine/controls.h"
#include "engine/user_default.h"
#include "engine/widget.h"

std::shared_ptr<World_Sys> World_Sys::create() {
    auto dialog = std::make_shared<World_Sys>();
    return dialog->init() ? dialog : nullptr;
}

bool World_Sys::init() {
    LoadRoot("world/World_Sys.csb");
    engine::Panel* b = Seek<engine::Panel>("Panel_win/Panel_b");
    engine::CheckBox* music = Seek<engine::CheckBox>("CheckBox_background", b);
    music->setSelected(engine::UserDefault::Instance().getBoolForKey(StoreKeys::kBackground, false));
    music->addEventListener([this](engine::CheckBox* sender, engine::CheckBoxEventType type) {
        CBBackgroundEvent(sender, type == engine::CheckBoxEventType::Selected);
    });
    Seek<engine::Button>("Button_back", b)->addClickEventListener([this](engine::Widget* w) { onButton_back(w); });
    BindDialogKeys(*this, [this] { onButton_back(nullptr); });
    return true;
}

void World_Sys::CBBackgroundEvent(engine::CheckBox*, bool selected) {
    engine::UserDefault& store = engine::UserDefault::Instance();
    store.setBoolForKey(StoreKeys::kBackground, selected);
    store.flush();
    if (selected) engine::Audio::Instance().playBackgroundMusic("sound/begin.mp3", true);
    else engine::Audio::Instance().stopBackgroundMusic();
}

void World_Sys::onButton_back(engine::Widget*) { Close(); }
