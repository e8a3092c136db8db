/*
 * Runs the battle view: it binds the widgets, shows the two cities and the heroes on their points,
 * and turns the player's taps into orders and sub-dialogs. layouts_ holds one GPLayout for each
 * bound panel, filled by BindLayouts before anything is drawn, and the other methods reach it by
 * side and point. AddLHero creates a point's unit panel and UpdateLGP writes the current numbers
 * into it, so the first has to run before the second. The war and the battlefield are looked up
 * again on each call, and the methods return early when a lookup gives null. Orders go out through
 * WarRequests and change nothing in the view themselves.
 */
#include "war_view/UiScene_Battlefield.h"

#include "account/StoreKeys.h"
#include "app/ExternFormat.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/audio.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "engine/widget.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"
#include "war_view/BattleSides.h"
#include "war_view/UiSceneManager.h"
#include "war_view/UiScene_BattlefieldHero.h"
#include "war_view/UiScene_BattlefieldInfo.h"
#include "war_view/WarDialogCity.h"
#include "war_view/WarRequests.h"

namespace {

constexpr int kTextTimer = 11002;
constexpr int kTextDecided = 11001;
constexpr int kTextOutOf = 51015;
constexpr float kUnitX = 15;
constexpr float kUnitY = 15;
// A city's soldier bar is full at this many soldiers.
constexpr int32_t kCityBarFull = 50000;
// The timer text advances by one for every five battle frames: frame 52 shows 52 / 5 = 10.
constexpr int kFramesPerTimerStep = 5;

// Counts as off when the player has never stored a choice.
bool MusicOn() { return engine::UserDefault::Instance().getBoolForKey(StoreKeys::kBackground, false); }

// Builds the panel name used in the layout file: side 1, point 3 gives "Panel_point1_3", and the
// city of side 0 is "Panel_point0_9".
std::string PointPanelName(int side, int point) {
    return "Panel_point" + std::to_string(side) + "_" + std::to_string(point);
}

} // namespace

std::shared_ptr<UiScene_Battlefield> UiScene_Battlefield::create() {
    return std::make_shared<UiScene_Battlefield>();
}

// Falls back to 0 when the dialog was opened without parameters.
int32_t UiScene_Battlefield::BattlefieldId() const {
    return GetOpenParams().empty() ? 0 : GetOpenParams()[0];
}

// Looks up with find, since operator[] would add an empty entry for an unknown side. The pointer
// stays good while the entry exists, because a std::map does not move its elements.
GPLayout* UiScene_Battlefield::Layout(int side, int point) {
    auto s = layouts_.find(side);
    if (s == layouts_.end()) return nullptr;
    auto p = s->second.find(point);
    return p == s->second.end() ? nullptr : &p->second;
}

// Binds every button before the war is checked, so the back button works even when the battle
// cannot be found. The drawing steps after that check depend on each other and must keep their
// order.
void UiScene_Battlefield::OpenInit() {
    WarObject* war = RunningWar();
    WarBattlefield* battlefield = battle::FindBattlefield(BattlefieldId());
    // Two layout files exist, numbered 0 and 1. A battlefield with a position gets the second; a
    // missing battlefield falls back to the first.
    const int position = battlefield && battlefield->GetPosition() ? 1 : 0;
    LoadRoot("war/UiScene_Battlefield" + std::to_string(position) + ".csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { OnButton_back(); });
    Seek<engine::Button>("Button_info", win)->addClickEventListener([this](engine::Widget*) { OnButton_info(); });
    automatic_ = Seek<engine::CheckBox>("CheckBox_automatic", win);
    automatic_->addEventListener([this](engine::CheckBox*, engine::CheckBoxEventType type) {
        OnCheckBox_automatic(type == engine::CheckBoxEventType::Selected);
    });
    timer_ = Seek<engine::Text>("Text_timer", win);
    // The panel in the file serves only as a pattern: it stays hidden, and AddLHero clones it for
    // each hero.
    unitTemplate_ = Seek<engine::Panel>("Panel_unit", win);
    unitTemplate_->setVisible(false);
    unitCommand_ = Seek<engine::Panel>("Panel_unitCommand", win);
    unitCommand_->setVisible(false);
    Seek<engine::Button>("Button_0", unitCommand_)->addClickEventListener([this](engine::Widget*) { OnButton_0(); });
    if (!war || !battlefield) return;

    // The box can be switched only when IsOpPower accepts the player's own power for this battle;
    // otherwise it just displays the state.
    if (!battlefield->IsOpPower(war->ownPower)) automatic_->setEnabled(false);
    // The box takes the automatic flag of a side whose city's power passes IsPowerFF with the
    // player's own. If both sides pass, side 1 is read last and decides.
    for (int side = 0; side < kSides; ++side) {
        WarCity* city = battle::SideCity(*war, *battlefield, side);
        if (city && war->IsPowerFF(city->power, war->ownPower))
            automatic_->setSelected(battlefield->groups[side].automatic != 0);
    }
    // BindLayouts goes first because ShowCities and InitLGP find their panels through Layout,
    // which returns null until then.
    BindLayouts(*battlefield);
    ShowCities(*war, *battlefield);
    InitLGP(*war, *battlefield);
    // Fills the timer and the countdown bars at once instead of leaving them blank until the next
    // frame event.
    OnFrameTick();
    if (MusicOn()) {
        engine::Audio::Instance().playBackgroundMusic(kBattleMusic, true);
        // Set only when this view really started the music, so that RestoreWarMusic does nothing
        // for a player who had it switched off.
        battleMusic_ = true;
    }
}

// Registers the city and all eight points of each side, including points this battlefield does not
// use. Those are given no listener and their select panel is hidden, so they cannot be tapped.
// With pointCount 5, points 0 to 4 are bound and 5 to 7 are hidden.
void UiScene_Battlefield::BindLayouts(const WarBattlefield& battlefield) {
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    for (int side = 0; side < kSides; ++side) {
        engine::Panel* city = Seek<engine::Panel>(PointPanelName(side, kCityPoint), win);
        engine::Panel* citySelect = Seek<engine::Panel>("panel_select", city);
        layouts_[side].try_emplace(kCityPoint, city, citySelect);
        BindSelect(citySelect, side, kCityPoint);
        for (int point = 0; point < kPoints; ++point) {
            engine::Panel* panel = Seek<engine::Panel>(PointPanelName(side, point), win);
            engine::Panel* select = Seek<engine::Panel>("Panel_select", panel);
            layouts_[side].try_emplace(point, panel, select);
            if (point < battlefield.pointCount) BindSelect(select, side, point);
            else select->setVisible(false);
        }
    }
}

// Side and point are captured by value, as the caller's loop variables are gone by the time of a
// tap.
void UiScene_Battlefield::BindSelect(engine::Panel* select, int side, int point) {
    select->setTouchEnabled(true);
    select->addClickEventListener([this, side, point](engine::Widget*) { OnSelect(side, point); });
}

// Sets the parts of a city that are drawn once, its picture and its flag; UpdateCity handles the
// soldier numbers. A side without a city is skipped.
void UiScene_Battlefield::ShowCities(WarObject& war, WarBattlefield& battlefield) {
    for (int side = 0; side < kSides; ++side) {
        GPLayout* layout = Layout(side, kCityPoint);
        WarCity* city = battle::SideCity(war, battlefield, side);
        if (!layout || !city) continue;
        // The name joins the founded state and the direction index: index 1 gives "sCityS1.png"
        // for a founded city and "sCity1.png" for another.
        const std::string picture =
            (city->founded ? "sCityS" : "sCity") + std::to_string(DirectionIndexOf(battlefield, side)) + ".png";
        Seek<engine::ImageView>("Image_icon", layout->point)->loadTexture(picture);
        layout->unitId = city->id;
        Seek<engine::Text>("Text_flag", layout->point)
            ->addChild(UiSceneManager::Common_GetFlagNode(battle::SidePower(war, battlefield, side)));
    }
}

// Places the heroes already standing in the battle when the view opens; later arrivals come
// through OnBattleRecord.
void UiScene_Battlefield::InitLGP(WarObject& war, const WarBattlefield& battlefield) {
    for (int side = 0; side < kSides; ++side) {
        const auto& points = battlefield.groups[side].points;
        for (const WarBattlefield::HeroInfo& info : points) {
            // An empty point has no positive hero id, and a hero the war no longer knows is left
            // out as well.
            if (info.heroId <= 0 || !war.GetHero(info.heroId)) continue;
            AddLHero(side, info.index, info.heroId, info.soldierKind);
            UpdateLGP(side, info.index);
        }
        UpdateLGP(side, kCityPoint);
    }
}

std::string UiScene_Battlefield::FigureLayoutOf(int32_t soldierKind) {
    const xmlSoldier* soldier = XmlManager::Instance()->GetXmlSoldier(soldierKind);
    return soldier ? soldier->animation : std::string();
}

// Any side other than 0 or 1 yields 0, which keeps the groups array from being read outside its
// two entries.
int UiScene_Battlefield::DirectionIndexOf(const WarBattlefield& battlefield, int side) const {
    if (side != 0 && side != 1) return 0;
    return CommonGame::Instance()->GetBo(battlefield.groups[side].direction);
}

// Clones the unit panel onto the point and builds the soldier figures for it. The panel's texts
// and bars still hold the template's content afterwards, so callers follow up with UpdateLGP.
void UiScene_Battlefield::AddLHero(int side, int point, int32_t heroId, int32_t soldierKind) {
    GPLayout* layout = Layout(side, point);
    WarObject* war = RunningWar();
    WarBattlefield* battlefield = battle::FindBattlefield(BattlefieldId());
    // The city point 9 has a layout too, but must never receive a unit panel.
    if (!layout || point >= kPoints || !war || !battlefield) return;
    // A hero placed again takes the place of the one shown.
    layout->RemoveUnit();
    layout->unit = unitTemplate_->clone();
    layout->unit->setVisible(true);
    layout->unit->setPosition(kUnitX, kUnitY);
    layout->point->addChild(layout->unit);
    layout->unitId = heroId;
    layout->soldierKind = soldierKind;
    // The panel is already in place here, so a hero the war does not know gets a panel without
    // figures.
    if (!war->GetHero(heroId)) return;
    const std::string figures = FigureLayoutOf(soldierKind);
    if (!figures.empty()) layout->BuildFigures(figures, DirectionIndexOf(*battlefield, side));
}

// Rereads one point or city from the war and redraws it. Calling it repeatedly is harmless, since
// it sets values and adds no nodes.
void UiScene_Battlefield::UpdateLGP(int side, int point) {
    GPLayout* layout = Layout(side, point);
    WarObject* war = RunningWar();
    WarBattlefield* battlefield = battle::FindBattlefield(BattlefieldId());
    if (!layout || !war || !battlefield) return;
    if (point == kCityPoint) UpdateCity(*war, *battlefield, *layout, side);
    else UpdatePoint(*war, *battlefield, *layout, side, point);
}

// Needs both a hero in the war data and a unit panel in the view, and returns when either is
// missing, as on an empty point.
void UiScene_Battlefield::UpdatePoint(WarObject& war, WarBattlefield& battlefield, GPLayout& layout, int side,
                                      int point) {
    WarHero* hero = battle::PointHero(war, battlefield, side, point);
    if (!hero || !layout.unit) return;
    const WarBattlefield::HeroInfo& info = battlefield.groups[side].points[point];
    engine::Node* tips = Seek<engine::Panel>("Panel_tips", layout.unit.get());
    auto* name = Seek<engine::Text>("Text_name", tips);
    name->setString(hero->record ? hero->record->name : std::string());
    // A hero without a record gets an empty name and the colour of quality 0.
    name->setTextColor(ui_text::QualityColour(hero->record ? hero->record->quality : 0));
    Seek<engine::Text>("Text_attribute0", tips)->setString(std::to_string(hero->GetAttribute0(0)));
    Seek<engine::Text>("Text_attribute1", tips)->setString(std::to_string(hero->GetAttribute1(0)));
    const int32_t maximum = hero->GetSoldierMax();
    auto* soldiers = Seek<engine::Text>("Text_soldier", tips);
    soldiers->setString(externToSprintf(XmlManager::Instance()->GetText(kTextOutOf).c_str(), info.soldiers, maximum));
    soldiers->setTextColor(hero->workType != 0 ? battle::kEnemy : wardialog::kWhite);
    Seek<engine::LoadingBar>("LoadingBar_soldier", tips)->setPercent(battle::WholePercent(info.soldiers, maximum));
    // The figures follow the same soldier count as the text and the bar, so all three change
    // together.
    layout.UpdateActionNodeNum(info.soldiers);
}

void UiScene_Battlefield::UpdateCity(WarObject& war, WarBattlefield& battlefield, GPLayout& layout, int side) {
    WarCity* city = battle::SideCity(war, battlefield, side);
    if (!city) return;
    const int32_t total = city->GetMoneySoldierTotal();
    Seek<engine::Text>("Text_soldier", layout.point)->setString(std::to_string(total));
    Seek<engine::LoadingBar>("LoadingBar_soldier", layout.point)->setPercent(battle::WholePercent(total, kCityBarFull));
}

// Marks the tapped point in its owner's colour and offers the command panel only for the player's
// own.
void UiScene_Battlefield::OnSelect(int side, int point) {
    WarObject* war = RunningWar();
    WarBattlefield* battlefield = battle::FindBattlefield(BattlefieldId());
    if (!war || !battlefield) return;
    // Hidden first, so a tap on somebody else's point also takes away the panel left by an earlier
    // selection.
    unitCommand_->setVisible(false);
    WarPower* owner = battle::SidePower(*war, *battlefield, side);
    // The hero's own power overrides that of the side, so a point held by a hero of another power
    // is coloured, and commanded, by that power.
    if (point < kPoints)
        if (WarHero* hero = battle::PointHero(*war, *battlefield, side, point)) owner = hero->power;
    const engine::Color3B colour = battle::SideColour(*war, owner);
    // Repaints all the select panels, which clears the previous selection without having to
    // remember it.
    for (auto& [s, points] : layouts_)
        for (auto& [p, layout] : points)
            layout.select->setBackGroundColor(s == side && p == point ? colour : wardialog::kWhite);
    selectedSide_ = side;
    selectedPoint_ = point;
    if (owner && owner == war->ownPower) unitCommand_->setVisible(true);
}

void UiScene_Battlefield::OnButton_0() {
    // selectedSide_ is -1 until the first tap on a point.
    if (!battle::FindBattlefield(BattlefieldId()) || selectedSide_ < 0) return;
    heroSide_ = selectedSide_;
    heroPoint_ = selectedPoint_;
    // UiScene_BattlefieldHero reads these by position: battlefield id, then side, then point.
    OpenSon(_Son::Hero, {BattlefieldId(), heroSide_, heroPoint_});
}

void UiScene_Battlefield::OnButton_info() { OpenSon(_Son::Info, {BattlefieldId()}); }

void UiScene_Battlefield::OnButton_back() {
    RestoreWarMusic();
    Close();
}

// The order names no side, only the battle and the new state.
void UiScene_Battlefield::OnCheckBox_automatic(bool selected) {
    if (!battle::FindBattlefield(BattlefieldId())) return;
    WarRequests::SendOrder(war::BattleAutomaticOrder(BattlefieldId(), selected));
}

// The factory passed along creates the scene that fits the kind. A new _Son value needs its own
// case here, or the factory returns null.
CommonBasisScene* UiScene_Battlefield::OpenSon(_Son son, std::vector<int> list) {
    return OpenSonWith(static_cast<int>(son), std::move(list), [this, son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::Info: return UiScene_BattlefieldInfo::create();
        case _Son::Hero: return UiScene_BattlefieldHero::create();
        }
        return nullptr;
    });
}

// Refreshes what changes with time alone, the timer and the countdown bars; soldier numbers are
// left to UpdateLGP. A winnerSide of 0 or 1 replaces the timer with a fixed text.
void UiScene_Battlefield::OnFrameTick() {
    WarBattlefield* battlefield = battle::FindBattlefield(BattlefieldId());
    if (!battlefield) return;
    const XmlManager& xml = *XmlManager::Instance();
    timer_->setString(battlefield->winnerSide >= 0
                          ? xml.GetText(kTextDecided)
                          : externToSprintf(xml.GetText(kTextTimer).c_str(), battlefield->frames / kFramesPerTimerStep));
    for (auto& [side, points] : layouts_) {
        for (auto& [point, layout] : points) {
            if (!layout.unit || point >= kPoints) continue;
            const auto& infos = battlefield->groups[side].points;
            // The view always has eight points a side, while the battlefield's list may be
            // shorter.
            if (static_cast<size_t>(point) >= infos.size()) continue;
            const int32_t countdown = infos[point].countdown;
            // The bar fills as the countdown runs down: it is empty at kCountdown and full at 0.
            Seek<engine::LoadingBar>("LoadingBar_frameCD", layout.unit.get())
                ->setPercent(battle::WholePercent(WarBattlefield::kCountdown - countdown, WarBattlefield::kCountdown));
        }
    }
}

// The flag is cleared before anything else, so leaving by the back button and then passing through
// onExit restores the music once. The music setting is read again because it may have changed
// while the view was open.
void UiScene_Battlefield::RestoreWarMusic() {
    if (!battleMusic_) return;
    battleMusic_ = false;
    engine::Audio& audio = engine::Audio::Instance();
    // Another screen that started its own music in the meantime keeps it.
    if (audio.getCurrentMusic() == kBattleMusic && MusicOn()) audio.playBackgroundMusic(kWarMusic, true);
}

void UiScene_Battlefield::onExit() { RestoreWarMusic(); }
