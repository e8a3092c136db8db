/*
 * Puts buttons and keys over a WarWatch and shows how far it has played. The handlers change the
 * watch and not the panel, and Refresh writes the labels from the watch's state, on every update
 * as well as after a change of pause or speed. The end of the recording or a finished jump
 * therefore shows without any notice from the watch. The watch is held by reference and must
 * outlive the panel.
 */
#include "war_view/WarWatchPanel.h"

#include <charconv>

#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/input.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "war_view/WarViewText.h"
#include "war_view/WarWatch.h"

std::shared_ptr<WarWatchPanel> WarWatchPanel::create(WarWatch& watch) {
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<WarWatchPanel> panel(new WarWatchPanel(watch));
    return panel->init() ? panel : nullptr;
}

bool WarWatchPanel::init() {
    LoadRoot("war/WarWatch.csb");
    engine::Panel* panel = Seek<engine::Panel>("Panel_watch");
    pause_ = Seek<engine::Button>("Button_pause", panel);
    pause_->addClickEventListener([this](engine::Widget* w) { OnButton_pause(w); });
    speed_ = Seek<engine::Button>("Button_speed", panel);
    speed_->addClickEventListener([this](engine::Widget* w) { OnButton_speed(w); });
    Seek<engine::Button>("Button_jump", panel)->addClickEventListener([this](engine::Widget* w) { OnButton_jump(w); });
    minute_ = Seek<engine::TextField>("TextField_minute", panel);
    state_ = Seek<engine::Text>("Text_state", panel);
    auto keys = std::make_shared<engine::KeyboardListener>();
    keys->onKeyPressed = [this](engine::KeyCode key, engine::KeyMods) { return OnKey(key); };
    setKeyboardListener(keys);
    scheduleUpdate();
    // Has to follow the lookups above, since it writes to the widgets they found; it also fills
    // the labels before the first update.
    Refresh();
    return true;
}

bool WarWatchPanel::OnKey(int key) {
    if (key == ' ') {
        OnButton_pause(nullptr);
        return true;
    }
    // The key's distance from '1' is the index into kSpeeds: '1' gives 0 and x1, '3' gives 2 and
    // x4, '5' gives 4 and x16.
    const int choice = key - '1';
    if (choice >= 0 && choice < static_cast<int>(std::size(WarWatch::kSpeeds))) {
        watch_.SetSpeed(WarWatch::kSpeeds[choice]);
        Refresh();
        return true;
    }
    return false;
}

void WarWatchPanel::update(float dt) {
    CommonBasisScene::update(dt);
    Refresh();
}

void WarWatchPanel::OnButton_pause(engine::Widget*) {
    watch_.SetPaused(!watch_.Paused());
    Refresh();
}

void WarWatchPanel::OnButton_speed(engine::Widget*) {
    const auto& speeds = WarWatch::kSpeeds;
    std::size_t at = 0;
    while (at < std::size(speeds) && speeds[at] != watch_.Speed()) ++at;
    // The remainder brings the last speed round to the first: x16 is at 4, and (4 + 1) % 5 is 0,
    // which is x1.
    watch_.SetSpeed(speeds[(at + 1) % std::size(speeds)]);
    Refresh();
}

void WarWatchPanel::OnButton_jump(engine::Widget*) {
    const std::string text = minute_->getString();
    int minute = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), minute);
    // The whole text must be one number: an empty field, "5m", "-1" or a number too large for an
    // int shows the tip and leaves playback alone.
    if (ec != std::errc() || end != text.data() + text.size() || minute < 0) {
        AddTips(XmlManager::Instance()->GetText(WarViewText::kWatchBadMinute), {255, 0, 0});
        return;
    }
    watch_.JumpToMinute(minute);
}

void WarWatchPanel::Refresh() {
    XmlManager* xml = XmlManager::Instance();
    pause_->setTitleText(xml->GetText(watch_.Paused() ? WarViewText::kWatchPlay : WarViewText::kWatchPause));
    speed_->setTitleText(externToSprintf(xml->GetText(WarViewText::kWatchSpeed).c_str(), watch_.Speed()));
    const int shown = watch_.SecondsPlayed();
    const int total = watch_.SecondsTotal();
    const int id = watch_.Finished() ? WarViewText::kWatchEnded : WarViewText::kWatchTime;
    // Both texts take the same four values, so one call serves either id; 125 seconds are passed
    // as 2 and 5.
    state_->setString(externToSprintf(xml->GetText(id).c_str(), shown / 60, shown % 60, total / 60, total % 60));
}
