// The war map follows the war's frame events.
#include "war_view/BackgroundScene.h"

#include <cmath>

#include "app/ExternFormat.h"
#include "app/ExternGeometry.h"
#include "data/XmlManager.h"
#include "engine/action.h"
#include "engine/controls.h"
#include "engine/layout.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"
#include "war_view/MapView.h"
#include "war_view/WarDialogRows.h"
#include "war_view/WarRecord.h"

namespace {

// Shared by the selection cursors of armies and founded cities.
constexpr float kFigureCursorScale = 0.8f;
// A money pop-up rises from its start over 2.5 s and goes.
const engine::Vec2 kPopupStart{35, 27};
// Both points are in the coordinates of the city's widget, the pop-up's parent: it climbs 100
// units straight up.
const engine::Vec2 kPopupEnd{35, 127};
constexpr float kPopupSeconds = 2.5f;
// The amount is a child of the icon and shrinks with it: font size 40 appears as 16, and the
// text's x offset of 115 as 46.
constexpr float kPopupScale = 0.4f;
const engine::Vec2 kPopupTextAt{115, 33};
constexpr int kPopupFontSize = 40;
// Battle markers are refreshed every this many battle frames.
constexpr int kBattleRefreshFrames = 5;
// The number of soldiers that fills a marker's bar.
constexpr double kFullBattleSoldiers = 100000.0;

// An army's position is already in map pixels, whereas cities and battle ends are given in cells
// and go through CellPosition.
engine::Vec2 UnitPosition(const WarArmy& army) { return {army.px, army.py}; }

engine::Vec2 CellPosition(int x, int y) {
    auto [px, py] = WarObject::GetXYB(x, y);
    return {px, py};
}

} // namespace

// The record's first field is the id of the army, city or battlefield concerned, or -1 if absent.
// The handlers look their id up and do nothing when it is unknown, so events may arrive for things
// the map does not show. Codes not listed are ignored.
void BackgroundScene::FrameEvent(WarObject& war, const WarRecord& record) {
    const int id = record.Field(0, -1);
    switch (record.Code()) {
    case war::FE_FrameUpdate: FrameUpdateInfo(war); return;
    case war::FE_CityMoneyChange: OnWAR_FARME_OnFrameCityMoneyChange(war, record); return;
    case war::FE_CityHeroChange: OnWAR_FARME_OnFrameCityHeroChange(war, id); return;
    case war::FE_ArmyAdd: OnWAR_FARME_OnFrameArmyAdd(war, id); return;
    case war::FE_ArmyDelete: OnWAR_FARME_OnFrameArmyDelete(id); return;
    case war::FE_ArmyWait: OnWAR_FARME_OnFrameArmyWait(war, id); return;
    case war::FE_ArmyMove: OnWAR_FARME_OnFrameArmyMove(war, id); return;
    case war::FE_CitySAdd: OnWAR_FARME_OnFrameCitySAdd(war, id); return;
    case war::FE_CitySDelete: OnWAR_FARME_OnFrameCitySDelete(id); return;
    case war::FE_CityUpdate: OnWAR_FARME_OnFrameCityUpdate(war, id); return;
    case war::FE_BattlefieldAdd: OnWAR_FARME_OnFrameBattlefieldAdd(war, id); return;
    case war::FE_BattlefieldDelete: OnWAR_FARME_OnFrameBattlefieldDelete(id); return;
    default: return;
    }
}

// Brings the visibility of everything on the map in line with what is seen this frame, then shows
// queued money changes and refreshes the battle markers. Handlers that move an army or change a
// city leave its visibility to this pass.
void BackgroundScene::FrameUpdateInfo(WarObject& war) {
    for (auto& [x, column] : fog_)
        for (auto& [y, fog] : column) fog->setVisible(!IsSeen(x, y));
    SeeCityUpdateInfo();
    for (auto& [id, layout] : armies_) {
        if (const WarArmy* army = war.GetArmy(id)) {
            // The cell comes from the war's position and not from the widget's, which may still be
            // gliding towards it.
            const XY cell = WarObject::GetGeXY(army->px, army->py);
            layout.widget->setVisible(IsSeen(cell.x, cell.y));
        }
    }
    // A battle shows as soon as either of its two ends is seen.
    for (auto& [id, marker] : battles_) {
        if (const WarBattlefield* battle = war.GetBattlefield(id))
            marker.widget->setVisible(IsSeen(battle->end1X, battle->end1Y) || IsSeen(battle->end2X, battle->end2Y));
    }
    // Each city shows at most one change per call, so several changes are spread out: three
    // waiting at frame 10 rise at frames 10, 12 and 14 instead of on top of each other.
    if (war.frameNum % 2 == 0) ShowPendingChanges();
    UpdateBattleMarkers(war);
}

void BackgroundScene::ShowPendingChanges() {
    for (auto& [id, layout] : cities_) {
        const CityChange* change = layout.GetBeginChangeValue();
        if (!change) continue;
        auto popup = engine::Sprite::createWithSpriteFrameName(change->icon);
        popup->setScale(kPopupScale);
        popup->setPosition(kPopupStart);
        auto amount = engine::Text::create(externToString(change->amount), "Consolas", kPopupFontSize);
        // An amount of 0 counts as red along with the losses; gains from 1 up are green.
        amount->setTextColor(change->amount < 1 ? wardialog::kRed : wardialog::kGreen);
        amount->setPosition(kPopupTextAt);
        popup->addChild(amount);
        // As a child of the city's widget, the pop-up follows it and disappears with it.
        // RemoveSelf ends it after the rise, so no list of running pop-ups is kept.
        layout.widget->addChild(popup);
        popup->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kPopupSeconds, kPopupEnd), engine::RemoveSelf::create()}));
        // Dropped last, because the icon and the amount are read through the pointer above; change
        // must not be used after this.
        layout.DeleteBeginChangeValue();
    }
}

// The battle's own frame count sets the rhythm, so battles that began at different times are
// refreshed on different war frames. A battle the war no longer has keeps its last values until
// its delete event.
void BackgroundScene::UpdateBattleMarkers(WarObject& war) {
    for (auto& [id, marker] : battles_) {
        const WarBattlefield* battle = war.GetBattlefield(id);
        if (battle && battle->frames % kBattleRefreshFrames == 0) FillBattleMarker(war, *battle, marker);
    }
}

// Writes both sides' soldiers, heroes, name and flag. Parts that the marker's layout lacks are
// null and skipped. If a side's unit is not found as a city, the filling ends there, and that side
// and any after it keep what they showed.
void BackgroundScene::FillBattleMarker(WarObject& war, const WarBattlefield& battle, BattleMarker& marker) {
    for (int side = 0; side < 2; ++side) {
        const WarBattlefield::CoordinateFightGroup& group = battle.groups[side];
        const WarCity* city = war.GetCity(group.unitId);
        if (!city) return;
        const int soldiers = city->GetSoldierNum();
        // In floating point: in whole numbers the share is 0 below 100 000.
        const double percent = std::trunc(static_cast<double>(soldiers) / kFullBattleSoldiers * 100.0);
        // The share is cut to a whole percent: 45 678 soldiers give 45.
        if (marker.bars[side]) marker.bars[side]->setPercent(static_cast<float>(percent));
        if (marker.soldiers[side]) marker.soldiers[side]->setString(externToString(soldiers));
        if (marker.heroes[side]) marker.heroes[side]->setString(externToString(city->GetHeroNum()));
        const WarPower* power = group.power;
        // Without a power the name is emptied, but the flag keeps its picture.
        if (marker.names[side]) marker.names[side]->setString(power ? power->GetPowerFalgName() : std::string());
        if (marker.flags[side] && power)
            marker.flags[side]->loadTexture(power->GetPowerFalgIcon(), engine::TextureResType::SpriteFrame);
    }
}

// Builds the army's widget from the template: name, flag, numbers, animated figure and cursor. A
// repeated event for an army already shown is ignored, so it cannot get a second widget.
void BackgroundScene::OnWAR_FARME_OnFrameArmyAdd(WarObject& war, int armyId) {
    const WarArmy* army = war.GetArmy(armyId);
    if (!army || armies_.count(armyId)) return;
    // The entry is made only after the checks, because other code uses layout.widget of every
    // entry without testing it.
    ArmyLayout& layout = armies_[armyId];
    layout.widget = CloneTemplate(armyTemplate_);
    const engine::Vec2 at = UnitPosition(*army);
    layout.widget->setPosition(at);
    GetRootNode()->addChild(layout.widget, DepthOrder(at.y));
    engine::Node* widget = layout.widget.get();
    if (auto* name = engine::FindAs<engine::Text>(widget, "Text_name")) name->setString(army->name);
    // The army's flag node is not kept, whereas a city's stays in its layout, where
    // OnWAR_FARME_OnFrameCityUpdate passes it to SetFlag again.
    engine::NodePtr flag;
    SetFlag(widget, flag, army->power);
    auto setNumber = [widget](const char* path, int value) {
        if (auto* text = engine::FindAs<engine::Text>(widget, path)) text->setString(externToString(value));
    };
    setNumber("Panel_armyInfo/Text_numHero", army->GetHeroNum());
    setNumber("Panel_armyInfo/Text_numSoldier", army->GetSoldierNum());
    setNumber("Panel_armyInfo/Text_numMoney", army->GetMoneyMoneyTotal());
    // An army without heroes is drawn as a transport.
    engine::AnimatedLayout figure =
        engine::LoadAnimatedLayout(army->IsNullHero() ? "animation/armyTransport.csb" : "animation/armyHero.csb");
    // If the animation gives no node, an empty one takes its place, so the figure has a node to
    // work on and the army still appears with its name and numbers. The timeline may stay null.
    if (!figure.node) figure.node = engine::Node::create();
    if (figure.timeline) figure.timeline->play("wait0", true);
    engine::Node* room = widget->findByPath("Text_room");
    if (room) room->addChild(figure.node);
    layout.actionNode = ArmyFigure(figure.node, figure.timeline);
    layout.actionNode.ActionGo_Set0("wait");
    layout.cursor = MakeCursor(kFigureCursorScale);
    if (room) room->addChild(layout.cursor);
    const XY cell = WarObject::GetGeXY(army->px, army->py);
    layout.widget->setVisible(IsSeen(cell.x, cell.y));
}

void BackgroundScene::OnWAR_FARME_OnFrameArmyDelete(int armyId) {
    auto it = armies_.find(armyId);
    if (it == armies_.end()) return;
    // The root holds the widget too, so erasing the entry alone would leave the army on the map.
    it->second.widget->removeFromParent();
    armies_.erase(it);
}

void BackgroundScene::OnWAR_FARME_OnFrameArmyWait(WarObject& war, int armyId) {
    ArmyLayout* layout = GetArmyLayout(armyId);
    if (layout && war.GetArmy(armyId)) layout->actionNode.ActionGo_Set0("wait");
}

// The war's position jumps once per frame, and the widget glides after it from wherever it stands
// now. The glide lasts one frame period, given in milliseconds: 500 becomes 0.5 s.
void BackgroundScene::OnWAR_FARME_OnFrameArmyMove(WarObject& war, int armyId) {
    const WarArmy* army = war.GetArmy(armyId);
    ArmyLayout* layout = GetArmyLayout(armyId);
    if (!army || !layout) return;
    engine::Node* widget = layout->widget.get();
    const engine::Vec2 from = widget->getPosition();
    const engine::Vec2 to = UnitPosition(*army);
    // The depth is taken from the start of the glide and holds until the next move event.
    widget->setLocalZOrder(DepthOrder(from.y));
    // A glide that has not finished is stopped first; otherwise two movements would pull at the
    // widget at once.
    widget->stopAllActions();
    widget->runAction(engine::MoveTo::create(static_cast<float>(war.framePeriod) / 1000.0f, to));
    // The direction of this step selects the figure's movement picture.
    const int angle = static_cast<int>(externAtan(from.x, from.y, to.x, to.y));
    layout->actionNode.ActionGo(angle, "move");
}

// Fields 3 and 4 carry the kind of money and the amount; without both, nothing happens. The lists
// are refreshed even for a covered city, but a pop-up is queued only if the city is seen now, so
// changes under the fog do not rise later.
void BackgroundScene::OnWAR_FARME_OnFrameCityMoneyChange(WarObject& war, const WarRecord& record) {
    const int cityId = record.Field(0, -1);
    std::int32_t kind = 0;
    std::int32_t amount = 0;
    if (!record.Word(3, kind) || !record.Word(4, amount)) return;
    const WarCity* city = war.GetCity(cityId);
    CityLayout* layout = GetCityLayout(cityId);
    if (!city || !layout) return;
    // Both resource lists are refreshed, since the kind may be in either the soldiers' list or the
    // money list.
    UpdateCityInfo_2(*city, *layout);
    UpdateCityInfo_3(*city, *layout);
    const xmlWarMoney* money = XmlManager::Instance()->GetxmlWarMoney(kind);
    if (money && IsSeen(city->x, city->y)) layout->AddChangeValue({money->icon, amount});
}

// Only the hero counts depend on this event; the other lists are left alone.
void BackgroundScene::OnWAR_FARME_OnFrameCityHeroChange(WarObject& war, int cityId) {
    const WarCity* city = war.GetCity(cityId);
    CityLayout* layout = GetCityLayout(cityId);
    if (city && layout) UpdateCityInfo_1(*city, *layout);
}

// Adds a city during the war, from the template for founded cities. The widget must be placed
// before CreateCityInfo, which copies its position.
void BackgroundScene::OnWAR_FARME_OnFrameCitySAdd(WarObject& war, int cityId) {
    WarCity* city = war.GetCity(cityId);
    if (!city || cities_.count(cityId)) return;
    CityLayout& layout = cities_[cityId];
    // Kept in the layout because the update event decides by it whether to set the founded city's
    // picture again.
    layout.founded = city->founded;
    layout.widget = CloneTemplate(foundedTemplate_);
    const engine::Vec2 at = CellPosition(city->x, city->y);
    layout.widget->setPosition(at);
    GetRootNode()->addChild(layout.widget, DepthOrder(at.y));
    engine::Node* widget = layout.widget.get();
    if (layout.founded == 1)
        if (auto* image = engine::FindAs<engine::ImageView>(widget, "Image_city"))
            image->loadTexture("cityS0.png", engine::TextureResType::SpriteFrame);
    if (auto* name = engine::FindAs<engine::Text>(widget, "Text_name")) name->setString(city->name);
    SetFlag(widget, layout.flag, city->power);
    CreateCityInfo(*city, layout);
    layout.cursor = MakeCursor(kFigureCursorScale);
    if (auto* room = widget->findByPath("Text_room")) room->addChild(layout.cursor);
    // The new city joins the list now chosen and the current on/off state, without waiting for the
    // next frame update.
    layout.SetVisible(IsSeen(city->x, city->y), infoIndex_, infoShown_);
}

void BackgroundScene::OnWAR_FARME_OnFrameCitySDelete(int cityId) {
    auto it = cities_.find(cityId);
    if (it == cities_.end()) return;
    // The information is a child of the root, not of the widget, and would stay on the map if only
    // the widget were removed.
    if (it->second.info) it->second.info->removeFromParent();
    it->second.widget->removeFromParent();
    cities_.erase(it);
}

// Takes the flag from the power that holds the city now, so a change of owner shows here.
void BackgroundScene::OnWAR_FARME_OnFrameCityUpdate(WarObject& war, int cityId) {
    const WarCity* city = war.GetCity(cityId);
    CityLayout* layout = GetCityLayout(cityId);
    if (!city || !layout) return;
    if (layout->founded == 1)
        if (auto* image = engine::FindAs<engine::ImageView>(layout->widget.get(), "Image_city"))
            image->loadTexture("cityS0.png", engine::TextureResType::SpriteFrame);
    SetFlag(layout->widget.get(), layout->flag, city->power);
}

// Puts a marker halfway between the battle's two cells. For ends at (100, 200) and (300, 200) the
// distance is 200, so the point moves 100 from the first end and lands on (200, 200).
void BackgroundScene::OnWAR_FARME_OnFrameBattlefieldAdd(WarObject& war, int battlefieldId) {
    const WarBattlefield* battle = war.GetBattlefield(battlefieldId);
    if (!battle || battles_.count(battlefieldId)) return;
    BattleMarker& marker = battles_[battlefieldId];
    marker.widget = CloneTemplate(battleTemplate_);
    marker.widget->setTag(battlefieldId);
    const engine::Vec2 a = CellPosition(battle->end1X, battle->end1Y);
    const engine::Vec2 b = CellPosition(battle->end2X, battle->end2Y);
    const double half = externTwoPointDistance(a.x, a.y, b.x, b.y) / 2;
    float mx = a.x;
    float my = a.y;
    externTwoPointMove(a.x, a.y, b.x, b.y, static_cast<float>(half), mx, my);
    marker.widget->setPosition(mx, my);
    GetRootNode()->addChild(marker.widget, kZTop);
    engine::Node* widget = marker.widget.get();
    // The parts of the two sides differ only in the digit ending their names. They are looked up
    // once and kept as plain pointers into the widget, so they are valid only as long as it lives.
    for (int side = 0; side < 2; ++side) {
        const std::string n = std::to_string(side);
        marker.flags[side] = engine::FindAs<engine::ImageView>(widget, "Image_flag" + n);
        marker.names[side] = engine::FindAs<engine::Text>(widget, "Text_name" + n);
        marker.heroes[side] = engine::FindAs<engine::Text>(widget, "Text_hero" + n);
        marker.soldiers[side] = engine::FindAs<engine::Text>(widget, "Text_soldier" + n);
        marker.bars[side] = engine::FindAs<engine::LoadingBar>(widget, "LoadingBar_soldier" + n);
    }
    marker.widget->setVisible(IsSeen(battle->end1X, battle->end1Y) || IsSeen(battle->end2X, battle->end2Y));
    // Filled at once, then every few battle frames.
    FillBattleMarker(war, *battle, marker);
}

void BackgroundScene::OnWAR_FARME_OnFrameBattlefieldDelete(int battlefieldId) {
    auto it = battles_.find(battlefieldId);
    if (it == battles_.end()) return;
    // The widget and the entry go together, since the entry's pointers refer to the widget's
    // children.
    it->second.widget->removeFromParent();
    battles_.erase(it);
}
