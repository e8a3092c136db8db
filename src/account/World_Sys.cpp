/*
 * Puts the stored music switch and volume into their controls and passes changes straight on to
 * storage and audio. There is no apply step: each control's handler acts at once, and the back
 * button only closes.
 */
#include "account/World_Sys.h"

#include "account/StoreKeys.h"
#include "app/ExternFormat.h"
#include "app/MusicVolume.h"
#include "common_ui/DialogKeys.h"
#include "data/XmlManager.h"
#include "engine/audio.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "engine/widget.h"

namespace {
constexpr int kTextVolume = 59052;
} // namespace

std::shared_ptr<World_Sys> World_Sys::create() {
    auto dialog = std::make_shared<World_Sys>();
    return dialog->init() ? dialog : nullptr;
}

bool World_Sys::init() {
    LoadRoot("world/World_Sys.csb");
    engine::Panel* b = Seek<engine::Panel>("Panel_win/Panel_b");
    engine::CheckBox* music = Seek<engine::CheckBox>("CheckBox_background", b);
    // The second argument is the default, so the switch shows off until a value has been stored.
    music->setSelected(engine::UserDefault::Instance().getBoolForKey(StoreKeys::kBackground, false));
    music->addEventListener([this](engine::CheckBox* sender, engine::CheckBoxEventType type) {
        CBBackgroundEvent(sender, type == engine::CheckBoxEventType::Selected);
    });
    engine::Slider* slider = Seek<engine::Slider>("Slider_music", b);
    volume_ = Seek<engine::Text>("Text_volume", b);
    const int percent = MusicVolume::Stored();
    // The maximum is set before the value, so the slider position and the percentage in the label
    // share one scale.
    slider->setMaxPercent(100);
    slider->setPercent(percent);
    ShowVolume(percent);
    slider->addEventListener([this](engine::Slider* sender, engine::SliderEventType) { SliderMusicEvent(sender); });
    Seek<engine::Button>("Button_back", b)->addClickEventListener([this](engine::Widget* w) { onButton_back(w); });
    BindDialogKeys(*this, [this] { onButton_back(nullptr); });
    return true;
}

void World_Sys::CBBackgroundEvent(engine::CheckBox*, bool selected) {
    engine::UserDefault& store = engine::UserDefault::Instance();
    store.setBoolForKey(StoreKeys::kBackground, selected);
    // Written out at once, so the choice does not depend on a later flush.
    store.flush();
    if (selected) engine::Audio::Instance().playBackgroundMusic("sound/begin.mp3", true);
    else engine::Audio::Instance().stopBackgroundMusic();
}

void World_Sys::SliderMusicEvent(engine::Slider* sender) {
    MusicVolume::Set(sender->getPercent());
    // The label shows the value read back from MusicVolume, not the slider's own, so it agrees
    // with what is stored.
    ShowVolume(MusicVolume::Stored());
}

void World_Sys::ShowVolume(int percent) {
    // The looked-up text is itself the format and needs one integer place.
    volume_->setString(externToSprintf(XmlManager::Instance()->GetText(kTextVolume).c_str(), percent));
}

void World_Sys::onButton_back(engine::Widget*) { Close(); }
