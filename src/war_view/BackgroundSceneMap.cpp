// The war map's construction, scrolling and taps.
#include "war_view/BackgroundScene.h"

#include <cmath>
#include <map>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/text.h"
#include "war/WarObject.h"
#include "war_view/MapScatter.h"
#include "war_view/MapView.h"
#include "war_view/UiSceneManager.h"

namespace {

// The map is drawn a little beyond its cells on every side.
constexpr int kBorderX0 = -3;
// Both ends are inclusive: with a Width() of 10, x runs from -3 to 12, which makes sixteen
// columns.
constexpr int kBorderX1 = 2;
constexpr int kBorderY0 = -5;
// With a Height() of 10, y runs from -5 to 14, twenty rows.
constexpr int kBorderY1 = 4;
constexpr int kGroundMarkKinds = 7;
constexpr int kDecorationKinds = 27;
// Decorations below this number keep away from cities and roads.
constexpr int kFirstFreeDecoration = 8;
// Centred across, with the cell's position a quarter of the way up the picture, so most of it
// rises above that point.
const engine::Vec2 kSceneryAnchor{0.5f, 0.25f};
// The cursor's scale over a city of kind 0, 1, 2, and over anything else.
constexpr float kCityCursorScale[] = {1.4f, 1.2f, 1.04f};
constexpr float kSmallCursorScale = 0.8f;

// Pictures by name, each resolved once while the map is built.
class Pictures {
public:
    // The first request for a name resolves its frame and stores it; later ones find it in the
    // map. The sprite itself is new on each call, because the callers place and parent each one
    // separately.
    std::shared_ptr<engine::Sprite> Make(const std::string& name) {
        auto it = frames_.find(name);
        if (it == frames_.end())
            it = frames_.emplace(name, engine::ResolveFrame(name, engine::TextureResType::SpriteFrame)).first;
        return engine::Sprite::createWithSpriteFrame(it->second);
    }

private:
    std::map<std::string, engine::SpriteFramePtr> frames_;
};

// Ground, fog, scenery, roads and cities all take their place from here, which keeps them aligned
// on the same cell.
engine::Vec2 CellPosition(int x, int y) {
    auto [px, py] = WarObject::GetXYB(x, y);
    return {px, py};
}

} // namespace

// Only cities with founded equal to 0 are made directly; CreateStanding passes the others to the
// handler for added cities, so the two conditions must stay complementary or a city is built twice
// or not at all.
void BackgroundScene::CreateBattlefield(WarObject& war) {
    CreateGround(war);
    CreateScenery(war);
    for (auto& [id, city] : war.Cities())
        if (city.founded == 0) CreateMapCity(city);
    UpdateCityInfo(0);
    CreateRoads(war);
    CreateStanding(war);
}

// Each cell gets a ground sprite and a fog sprite, on separate layers. The fog exists for seen
// cells too and is merely hidden there.
void BackgroundScene::CreateGround(WarObject& war) {
    Pictures pictures;
    engine::Node* root = groundLayer_.get();
    const int width = war.Width();
    const int height = war.Height();
    for (int x = kBorderX0; x <= width + kBorderX1; ++x) {
        for (int y = kBorderY0; y <= height + kBorderY1; ++y) {
            const engine::Vec2 at = CellPosition(x, y);
            auto ground = pictures.Make("surface.png");
            ground->setPosition(at);
            root->addChild(ground, kZGround);
            auto fog = pictures.Make("see.png");
            fog->setPosition(at);
            fog->setVisible(!IsSeen(x, y));
            fogLayer_->addChild(fog, kZGround);
            // Indices start at -3 and -5 because the border has fog as well. Only a raw pointer is
            // stored, and the local owner ends with this pass, so the entry relies on the fog
            // layer keeping its child.
            fog_[x][y] = fog.get();
            ++groundCount_;
            ++fogCount_;
        }
    }
}

// Two scatters run over the same area: ground marks may land on any cell, decorations only on
// cells without road or city. Without a patternInfo both densities are 0.
void BackgroundScene::CreateScenery(WarObject& war) {
    Pictures pictures;
    engine::Node* root = groundLayer_.get();
    const BattlefieldInfo* info = war.patternInfo;
    const double markDensity = info ? info->groundMarkDensity : 0;
    const double decorationDensity = info ? info->decorationDensity : 0;
    std::vector<XY> cells;
    std::vector<XY> open; // neither road nor city
    for (int x = kBorderX0; x <= war.Width() + kBorderX1; ++x) {
        for (int y = kBorderY0; y <= war.Height() + kBorderY1; ++y) {
            cells.push_back({x, y});
            if (!war.IsLine(x, y) && !war.IsCity(x, y)) open.push_back({x, y});
        }
    }
    for (const ScatteredCell& mark : ScatterCells(cells, markDensity, kGroundMarkKinds, scenery_)) {
        auto sprite = pictures.Make("surfaceZ" + std::to_string(mark.value) + ".png");
        sprite->setAnchorPoint(kSceneryAnchor);
        sprite->setPosition(CellPosition(mark.cell.x, mark.cell.y));
        root->addChild(sprite, kZRoad);
    }
    std::vector<std::int32_t> nearCities;
    XYList nearRoads;
    for (const ScatteredCell& decoration : ScatterCells(open, decorationDensity, kDecorationKinds, scenery_)) {
        const XY c = decoration.cell;
        // Kinds 0 to 7 are dropped when a city or a road turns up in the search around the cell. A
        // dropped decoration is not tried elsewhere, so fewer may stand than were scattered.
        if (decoration.value < kFirstFreeDecoration) {
            // Both lists are reused between decorations; without clearing them, one hit would rule
            // out every later decoration of these kinds.
            nearCities.clear();
            nearRoads.clear();
            war.GetSpaceCity(c.x, c.y, 2, nearCities);
            war.GetSpaceLine(c.x, c.y, 1, nearRoads);
            if (!nearCities.empty() || !nearRoads.empty()) continue;
        }
        auto sprite = pictures.Make("decorate" + std::to_string(decoration.value) + ".png");
        sprite->setAnchorPoint(kSceneryAnchor);
        const engine::Vec2 at = CellPosition(c.x, c.y);
        sprite->setPosition(at);
        // The order comes from the position's y, so decorations overlap by where they stand,
        // unlike the ground marks, which share one fixed order.
        root->addChild(sprite, DepthOrder(at.y));
    }
}

// The joins value picks the picture directly: joins of 5 loads "line5.png". A line with joins of 0
// draws nothing.
void BackgroundScene::CreateRoads(WarObject& war) {
    Pictures pictures;
    engine::Node* root = groundLayer_.get();
    war.Lines().ForEach([&](int32_t x, int32_t y, const WarLine& line) {
        if (line.joins == 0) return;
        auto road = pictures.Make("line" + std::to_string(line.joins) + ".png");
        road->setPosition(CellPosition(x, y));
        root->addChild(road, kZRoad);
    });
}

// The clone is shown explicitly, so a template that is itself hidden still gives a visible widget.
// It has no parent yet; the caller places and adds it.
engine::NodePtr BackgroundScene::CloneTemplate(const engine::Node* tmpl) const {
    engine::NodePtr widget = tmpl->clone();
    widget->setVisible(true);
    return widget;
}

// The cursor comes back hidden, with its looped animation already started, and the caller attaches
// it. If the layout has no node, an empty one stands in, so the calls below and the callers need
// no null check.
engine::NodePtr BackgroundScene::MakeCursor(float scale) const {
    engine::AnimatedLayout cursor = engine::LoadAnimatedLayout("animation/cursor.csb");
    if (!cursor.node) cursor.node = engine::Node::create();
    if (cursor.timeline) cursor.timeline->play("default", true);
    cursor.node->setScale(scale);
    cursor.node->setVisible(false);
    return cursor.node;
}

// The old flag leaves its parent before the slot is overwritten, since afterwards nothing here
// could reach it. A widget without "Text_flag" still has its flag stored, but not attached.
void BackgroundScene::SetFlag(engine::Node* widget, engine::NodePtr& flag, const WarPower* power) {
    if (flag) flag->removeFromParent();
    flag = UiSceneManager::Common_GetFlagNode(power);
    if (auto* holder = widget->findByPath("Text_flag")) holder->addChild(flag);
}

// Builds the widget from the template of the city's kind, then hangs the name, flag and cursor on
// it, so the widget has to come first.
void BackgroundScene::CreateMapCity(const WarCity& city) {
    const int kind = city.KindId();
    // This test precedes the cities_ lookup, whose operator[] would otherwise leave an empty
    // layout for a city without a template.
    if (kind < 0 || kind >= static_cast<int>(cityTemplates_.size())) return;
    CityLayout& layout = cities_[city.id];
    layout.founded = city.founded;
    layout.widget = CloneTemplate(cityTemplates_[kind]);
    const engine::Vec2 at = CellPosition(city.x, city.y);
    layout.widget->setPosition(at);
    GetRootNode()->addChild(layout.widget, DepthOrder(at.y));
    if (auto* name = engine::FindAs<engine::Text>(layout.widget.get(), "Text_name")) name->setString(city.name);
    SetFlag(layout.widget.get(), layout.flag, city.power);
    CreateCityInfo(city, layout);
    layout.cursor = MakeCursor(kCityCursorScale[kind]);
    // Without a "Text_room" the cursor stays in the layout but is not on screen.
    if (auto* room = layout.widget->findByPath("Text_room")) room->addChild(layout.cursor);
}

void BackgroundScene::CreateStanding(WarObject& war) {
    // A map opened on a war under way (a watched war after a jump) shows
    // what stands on it; at a war's start there is nothing of the kind.
    std::vector<int> ids;
    // In each group the ids are copied out first, so the handlers, which receive the war as
    // non-const, never run inside a loop over its containers.
    for (const auto& [id, city] : war.Cities())
        if (city.founded != 0) ids.push_back(id);
    for (int id : ids) OnWAR_FARME_OnFrameCitySAdd(war, id);
    ids.clear();
    for (const auto& [id, army] : war.Armies()) ids.push_back(id);
    for (int id : ids) OnWAR_FARME_OnFrameArmyAdd(war, id);
    ids.clear();
    for (const auto& [key, id] : war.BattlefieldIndex()) ids.push_back(id);
    for (int id : ids) OnWAR_FARME_OnFrameBattlefieldAdd(war, id);
}

// Width and height enter with different steps: a war 20 wide and 40 high gets right = 21 * 108 =
// 2268 and top = 42 * 27 = 1134.
void BackgroundScene::SetScrollBounds(const WarObject& war) {
    left_ = -108;
    bottom_ = -54;
    right_ = static_cast<float>(war.Width() + 1) * 108;
    top_ = static_cast<float>(war.Height() + 2) * 27;
    engine::Node* root = GetRootNode();
    // Setting the current position again passes it through the clamp with the new bounds.
    SetView(root->getPositionX(), root->getPositionY());
}

// Dragging and focusing both end here, so the bounds are applied in one place. Callers may pass a
// position outside them.
void BackgroundScene::SetView(float x, float y) {
    engine::Node* root = GetRootNode();
    const engine::Size visible = engine::Director::Instance().getVisibleSize();
    root->setPosition(ClampView({x, y}, root->getScale(), visible, {left_, bottom_, right_, top_}));
}

// Puts a map point in the middle of the screen. At scale 0.5 and a visible width of 960, mx = 1000
// gives -(500 - 480) = -20, and the point shows at 500 - 20 = 480. Near the map's edge the clamp
// may keep it off centre.
void BackgroundScene::FocusingView(float mx, float my) {
    const float s = GetRootNode()->getScale();
    const engine::Size visible = engine::Director::Instance().getVisibleSize();
    SetView(-(mx * s - visible.width * 0.5f), -(my * s - visible.height * 0.5f));
}

// Sets the point from which the first CursorMove measures, so it has to come before any move of
// the same touch.
void BackgroundScene::CursorBegan(engine::Vec2 p) { lastTouch_ = p; }

// Moves the map by the step since the last event: a finger going from 100 to 130 shifts it by 30.
// The last point advances even when the clamp holds the map back, so reversing at an edge scrolls
// at once.
void BackgroundScene::CursorMove(engine::Vec2 p) {
    engine::Node* root = GetRootNode();
    SetView(root->getPositionX() + p.x - lastTouch_.x, root->getPositionY() + p.y - lastTouch_.y);
    lastTouch_ = p;
}

// Undoes the root's offset and then its scale to get from screen to map: with the root at -20 and
// scale 0.5, a touch at 480 gives (480 + 20) / 0.5 = 1000. This is the reverse of FocusingView's
// sum.
void BackgroundScene::CursorEnded(engine::Vec2 p) {
    engine::Node* root = GetRootNode();
    const float s = root->getScale();
    const double mx = (p.x - root->getPositionX()) / s;
    const double my = (p.y - root->getPositionY()) / s;
    const XY cell = WarObject::GetGeXY(mx, my);
    OnBackgroundCursor(cell.x, cell.y, 0);
}
