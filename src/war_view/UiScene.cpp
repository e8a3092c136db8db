/*
 * Builds the war HUD from its layout and keeps it in step with the running war. The init step
 * finds the controls and wires the buttons; OpenInit then fills the power list and the small map
 * and does a first refresh. Later refreshes come through OnEvent: frame records update city counts
 * and colours, month records the date and disaster, and world notices become tips. Each refresh
 * fetches the war from WarManager and does nothing without one. Map actions go to the host, while
 * surrender is sent as a request after a confirmation.
 */
#include "war_view/UiScene.h"

#include "app/CommonUiManager.h"
#include "app/ExternFormat.h"
#include "app/TransmitterNews.h"
#include "common_ui/MessBoxDialog.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"
#include "war_view/WarRecord.h"
#include "war_view/WarRequests.h"

namespace {

constexpr int kTextDate = 52172;
constexpr int kTextSurrenderMessage = 50000;
constexpr int kTextSurrenderTitle = 50001;
constexpr int kInfoButtons = 5;
// A power in this state has the surrender text shown in its row.
constexpr int kPowerLeftState = 3;

} // namespace

std::shared_ptr<UiScene> UiScene::create(UiSceneHost* host, bool commands) {
    // The constructor is private, so std::make_shared cannot reach it and the object is created
    // with new.
    std::shared_ptr<UiScene> hud(new UiScene(host, commands));
    return hud->init() ? hud : nullptr;
}

UiScene::UiScene(UiSceneHost* host, bool commands) : host_(host), commands_(commands) {}

bool UiScene::init() {
    LoadRoot("war/GameSceneUi.csb");
    auto* surrender = Seek<engine::Button>("Button_surrender");
    surrender->addClickEventListener([this](engine::Widget* w) { OnButton_surrender(w); });
    surrender->setVisible(commands_);
    Seek<engine::Button>("Button_selectCity")->addClickEventListener([this](engine::Widget* w) {
        OnButton_selectCity(w);
    });
    selectCount_ = 0;
    engine::Panel* field0 = Seek<engine::Panel>("Panel_field0");
    for (int tag = 0; tag < kInfoButtons; ++tag) {
        auto* button = Seek<engine::Button>("Button_" + std::to_string(tag), field0);
        // The tag is the value OnButton_cityInfo hands to the host, so Button_2 asks for
        // information list 2 and Button_4 switches the lists on or off.
        button->setTag(tag);
        button->addClickEventListener([this](engine::Widget* w) { OnButton_cityInfo(w); });
    }
    engine::Panel* field1 = Seek<engine::Panel>("Panel_field1");
    powerList_ = Seek<engine::ListView>("ListView_powerCity", field1);
    powerTemplate_ = Seek<engine::Panel>("Panel_powerCity", field1);
    // The template itself stays hidden; CreatePowerCity clones it and makes each clone visible.
    powerTemplate_->setVisible(false);
    Seek<engine::Button>("Button_powerInfo", field1)->addClickEventListener([this](engine::Widget* w) {
        OnButton_powerInfo(w);
    });
    small_ = Seek<engine::Panel>("Panel_small");
    return true;
}

void UiScene::OpenInit() {
    WarObject* war = WarManager::Instance()->Get();
    if (!war) return;
    CreatePowerCity(*war);
    CreateSmall(*war);
    // The date and the lists show from the start, not only after the first
    // month and the first frame.
    MonthUpdateInfo();
    FrameUpdateInfo();
}

void UiScene::CreatePowerCity(WarObject& war) {
    for (const auto& [id, power] : war.powers) {
        if (power.kind == 2) continue;
        engine::NodePtr item = powerTemplate_->clone();
        item->setVisible(true);
        // The id in the tag is how FrameUpdateInfo finds the power behind a row again.
        item->setTag(id);
        if (auto* flag = engine::FindAs<engine::ImageView>(item.get(), "Image_flag"))
            flag->loadTexture(power.GetPowerFalgIcon(), engine::TextureResType::SpriteFrame);
        if (auto* name = engine::FindAs<engine::Text>(item.get(), "Text_flagName"))
            name->setString(power.GetPowerFalgName());
        if (auto* count = engine::FindAs<engine::Text>(item.get(), "Text_cityNum"))
            count->setString(externToString(power.GetCityTotal()));
        powerList_->pushBackCustomItem(item);
    }
}

void UiScene::CreateSmall(WarObject& war) {
    const engine::Size size = small_->getContentSize();
    const int width = war.Width();
    const int height = war.Height();
    // A pattern without cells has no small map.
    if (width <= 0 || height <= 0) return;
    // One scale serves both the pictures and their positions, so neighbouring pieces keep fitting
    // together. A panel 216 wide over 100 cells gives 216 / 100 / 108 = 0.02, and an x of 5400
    // from GetXYB then lands at 108.
    smallScaleX_ = size.width / static_cast<float>(width) / 108.0f;
    smallScaleY_ = size.height / static_cast<float>(height) / 27.0f;
    auto place = [this](const std::string& picture, int x, int y) {
        auto sprite = engine::Sprite::createWithSpriteFrameName(picture);
        sprite->setScale(smallScaleX_, smallScaleY_);
        auto [px, py] = WarObject::GetXYB(x, y);
        sprite->setPosition(px * smallScaleX_, py * smallScaleY_);
        small_->addChild(sprite);
        return sprite;
    };
    war.Lines().ForEach([&](int32_t x, int32_t y, const WarLine& line) {
        // The joins value picks the picture, so 5 loads line5.png. A cell with 0 gets no sprite
        // and is not counted in smallRoads_.
        if (line.joins == 0) return;
        place("line" + std::to_string(line.joins) + ".png", x, y);
        ++smallRoads_;
    });
    for (const auto& [id, city] : war.Cities())
        if (city.founded == 0) smallCities_[id] = place("smallCity.png", city.x, city.y).get();
}

engine::Sprite* UiScene::GetSmallCity(int cityId) const {
    auto it = smallCities_.find(cityId);
    return it == smallCities_.end() ? nullptr : it->second;
}

void UiScene::FrameUpdateInfo() {
    WarObject* war = WarManager::Instance()->Get();
    if (!war) return;
    for (auto& [id, sprite] : smallCities_) {
        const WarCity* city = war->GetCity(id);
        // A city without an owner keeps the colour it last had.
        if (!city || !city->power) continue;
        // The own power is tested before the teams, so the player's cities stand out from those of
        // the same team. A team outside 0 to 2 leaves the colour unchanged.
        if (city->power == war->ownPower) sprite->setColor(kGreen);
        else if (city->power->team == 0) sprite->setColor(kRed);
        else if (city->power->team == 1) sprite->setColor(kBlue);
        else if (city->power->team == 2) sprite->setColor(kGrey);
    }
    for (engine::Node* item : powerList_->getItems()) {
        const WarPower* power = war->GetPower(item->getTag());
        if (!power) continue;
        if (auto* count = engine::FindAs<engine::Text>(item, "Text_cityNum"))
            count->setString(externToString(power->GetCityTotal()));
        // Set on every refresh, so the text also disappears again if the state changes back.
        if (auto* left = engine::FindAs<engine::Text>(item, "Text_surrender"))
            left->setVisible(power->state == kPowerLeftState);
    }
}

void UiScene::MonthUpdateInfo() {
    WarObject* war = WarManager::Instance()->Get();
    if (!war) return;
    XmlManager* xml = XmlManager::Instance();
    const std::string date = xml->GetText(kTextDate);
    // A month counter of 25 shows year 25 / 12 + 189 = 191 and month 25 % 12 + 1 = 2.
    Seek<engine::Text>("Text_time")->setString(
        externToSprintf(date.c_str(), Year(war->month), MonthOfYear(war->month)));
    const xmlDisaster* disaster = war->disaster;
    // Without a disaster in force its texts stay as they are.
    if (!disaster) return;
    const engine::Color3B colour = CommonUiManager::Instance()->QualityText(disaster->text2);
    auto* name = Seek<engine::Text>("Text_disaster");
    name->setString(disaster->name);
    name->setTextColor(colour);
    auto* tips = Seek<engine::Text>("Text_disasterTips");
    tips->setString(externToSprintf(disaster->text3.c_str(), disaster->strength));
    tips->setTextColor(colour);
}

// Frame events share one news code, so the record's own code tells a month change from a frame.
// Other news is ignored.
void UiScene::OnEvent(TransmitterNews& news) {
    if (news.GetCode() == war::kBusWorldInfo) {
        WorldInfoEvent(WarRecord(news));
    } else if (news.GetCode() == war::kBusFrameEvent) {
        const WarRecord record(news);
        if (record.Code() == war::FE_MonthUpdate) MonthUpdateInfo();
        else if (record.Code() == war::FE_FrameUpdate) FrameUpdateInfo();
    }
}

void UiScene::OnButton_selectCity(engine::Widget*) {
    // Counted before the checks, so a press that selects nothing still moves the count on. With
    // three cities the first presses pick index 1, 2 and then 0.
    ++selectCount_;
    WarObject* war = WarManager::Instance()->Get();
    if (!war || !war->ownPower || !host_) return;
    std::vector<std::int32_t> own;
    war->ownPower->GetCityTotal(own);
    // Without this return the remainder below would divide by zero. Taking it from the current
    // size keeps the index in range after cities are won or lost.
    if (own.empty()) return;
    host_->SelectCity(own[static_cast<std::size_t>(selectCount_) % own.size()]);
}

void UiScene::OnButton_cityInfo(engine::Widget* sender) {
    if (host_ && sender) host_->ShowCityInfo(sender->getTag());
}

void UiScene::OnButton_powerInfo(engine::Widget*) {
    if (host_) host_->OpenPowerInfo();
}

void UiScene::OnButton_surrender(engine::Widget*) {
    // The button is hidden without commands, but this handler is public and can also be called
    // directly.
    if (!commands_) return;
    // This only asks the question; the leave request goes out from OnSonResult once the player
    // confirms.
    OpenSon(_Son::MessBox, {MessBoxDialog::kOkCancel, kTextSurrenderTitle, kTextSurrenderMessage, 0});
}

CommonBasisScene* UiScene::OpenSon(_Son son, std::vector<int> args) {
    // The kind's number is also the code OnSonResult compares against, so a new dialog kind needs
    // a case here and its own check there.
    return OpenSonWith(static_cast<int>(son), std::move(args), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::MessBox: return MessBoxDialog::create();
        }
        return nullptr;
    });
}

void UiScene::OnSonResult(int code, const DialogResult& result) {
    if (code == static_cast<int>(_Son::MessBox) && result.confirmed) WarRequests::SendLeave();
}
