/*
 * Builds a sample war map from layouts and pictures, with a fixed set of cities, armies and roads.
 * The constructor's steps depend on their order: roads_ must be filled before the scenery, the
 * battle and the small map read it, and buildArmies adds to seenFrom_ before buildFog covers what
 * isSeen rejects. Widgets are copied from layout_ by clone and hang below map_, which focus moves,
 * while the HUD goes to the parent and stays put. showOrders comes after construction and draws on
 * the capital's widget and the stored roads.
 */
#include "SampleWar.h"

#include "engine/controls.h"
#include "engine/layout.h"
#include "engine/list_view.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/widget.h"

#include <cmath>
#include <random>

namespace samples {

namespace {

constexpr float kCellW = 108, kRowH = 27;

// Power slots of the sample: the player (slot 0), an ally, two enemies and
// the neutral power.
struct Power {
    int slot;
    int team;
    const char* name;
};
// PowerOfSlot falls back on the fifth entry by index, so the neutral power must keep that place.
// The slot picks the flag pictures; the team decides whose cities give sight.
const Power kPowers[] = {{0, 0, "alice"}, {1, 0, "bertrand"}, {4, 1, "cora"}, {5, 1, "dmitri"}, {10, 2, "Neutral"}};
const Power& PowerOfSlot(int slot) {
    for (const Power& p : kPowers)
        if (p.slot == slot) return p;
    return kPowers[4];
}

template <class T> T* Find(engine::Node* n, const std::string& path) {
    return n ? dynamic_cast<T*>(n->findByPath(path)) : nullptr;
}

void SetText(engine::Node* n, const std::string& path, const std::string& text) {
    if (auto* t = Find<engine::Text>(n, path)) t->setString(text);
}

engine::NodePtr SpriteAt(const std::string& picture, engine::Vec2 at, engine::Vec2 anchor = {0.5f, 0.5f}) {
    auto s = engine::Sprite::create();
    s->setTexture(picture);
    s->setAnchorPoint(anchor);
    s->setPosition(at.x, at.y);
    return s;
}

// By this measure the next cell in the same row is 1 away, and so is the cell two rows up; a
// Neighbour is about 0.71 away. The limits in isSeen and buildScenery use these units.
float Distance(engine::Vec2 a, engine::Vec2 b) {
    // Rows are half as high as columns are wide: measure in cells.
    return std::hypot((a.x - b.x) / kCellW, (a.y - b.y) / (2 * kRowH));
}

} // namespace

// Odd rows are shifted right by half a column: {3, 8} lies at (324, 216), {3, 9} at (378, 243).
// The bit test also holds for the negative rows of the border.
engine::Vec2 CellCentre(Cell c) { return {c.x * kCellW + ((c.y & 1) ? kCellW / 2 : 0), c.y * kRowH}; }

// Directions are single bits so that a cell's roads fit in one number: 1 is up left, 2 up right, 4
// down left, 8 down right. The shifted odd rows make the column depend on the row: from {3, 8},
// direction 1 leads to {2, 9} and 2 to {3, 9}.
Cell Neighbour(Cell c, int direction) {
    const bool even = (c.y & 1) == 0;
    switch (direction) {
    case 1: return {even ? c.x - 1 : c.x, c.y + 1};
    case 2: return {even ? c.x : c.x + 1, c.y + 1};
    case 4: return {even ? c.x - 1 : c.x, c.y - 1};
    case 8: return {even ? c.x : c.x + 1, c.y - 1};
    default: return c;
    }
}

SampleWar::SampleWar(engine::Node* parent) {
    layout_ = engine::LoadLayout("war/GameScene.csb");
    map_ = engine::Node::create();
    map_->setScale(kScale);
    parent->addChild(map_);
    // Other steps go by the places in this list: 0 is the capital, 2 the fort of the battle, and
    // buildRoads links cities by index.
    cities_ = {{{3, 8}, 0, 0, "Aldmere"},     {{6, 15}, 1, 0, "Braemor"},   {{2, 19}, 2, 4, "Dunhallow"},
               {{7, 24}, 0, 5, "Everspire"},  {{5, 3}, 3, 0, "Camp Ashford"}, {{9, 9}, 2, 10, "Greywatch"},
               {{0, 13}, 1, 1, "Hollin"}};
    for (const City& c : cities_)
        if (PowerOfSlot(c.flag).team == 0) seenFrom_.push_back(c.cell);
    buildGround();
    buildRoads();
    buildScenery();
    buildCities();
    buildArmies();
    buildBattle();
    buildFog();
    buildHud(parent);
    focus(CellCentre({4, 14}));
}

// From {3, 8}, the cell {5, 8} is 2.0 away and seen, {6, 8} is 3.0 away and not. buildCities asks
// before the armies have added their cells, so only cities count there.
bool SampleWar::isSeen(Cell c) const {
    for (Cell from : seenFrom_)
        if (Distance(CellCentre(c), CellCentre(from)) <= 2.7f) return true;
    return false;
}

// Puts map point `p` at (640, 360), the middle of a 1280 by 720 screen. The position comes from
// `p` alone, so repeated calls do not add up.
void SampleWar::focus(engine::Vec2 p) {
    map_->setPosition(-(p.x * kScale - 640), -(p.y * kScale - 360));
}

void SampleWar::buildGround() {
    // The fixed seed gives the same picture on each run. An added or dropped draw changes the
    // decorations that follow it.
    std::mt19937 rng(7);
    for (int x = -3; x <= kWidth + 2; ++x)
        for (int y = -5; y <= kHeight + 4; ++y) {
            map_->addChild(SpriteAt("surface.png", CellCentre({x, y})), 0);
            if (rng() % 100 < 8)
                map_->addChild(SpriteAt("surfaceZ" + std::to_string(rng() % 7) + ".png", CellCentre({x, y}),
                                        {0.5f, 0.25f}), 1);
        }
}

// Steps to the neighbour nearest the goal until it is reached, marking the way out on one cell and
// the way back on the next. Roads that cross merge their bits. From {3, 8} towards {5, 3} the
// first step is 8, so {3, 8} gains bit 8 and {3, 7} gains bit 1.
void SampleWar::road(Cell from, Cell to) {
    static const int kOpposite[9] = {0, 8, 4, 0, 2, 0, 0, 0, 1};
    Cell at = from;
    for (int guard = 0; guard < 200 && !(at == to); ++guard) {
        int best = 0;
        float bestDistance = 1e9f;
        for (int d : {1, 2, 4, 8}) {
            float dist = Distance(CellCentre(Neighbour(at, d)), CellCentre(to));
            // On a tie the direction tried first stays, so a road straight up zigzags between 1
            // and 2.
            if (dist < bestDistance) bestDistance = dist, best = d;
        }
        Cell next = Neighbour(at, best);
        roads_[at] |= best;
        roads_[next] |= kOpposite[best];
        at = next;
    }
}

void SampleWar::buildRoads() {
    const std::pair<int, int> links[] = {{0, 1}, {1, 3}, {0, 2}, {2, 3}, {0, 4}, {0, 5}, {6, 0}, {6, 2}};
    for (auto [a, b] : links) road(cities_[a].cell, cities_[b].cell);
    // The combined bits name the picture: a cell joined to the upper left (1) and lower right (8)
    // draws line9.png.
    for (const auto& [cell, joins] : roads_)
        map_->addChild(SpriteAt("line" + std::to_string(joins) + ".png", CellCentre(cell)), 1);
}

void SampleWar::buildScenery() {
    std::mt19937 rng(11);
    for (int x = -3; x <= kWidth + 2; ++x)
        for (int y = -5; y <= kHeight + 4; ++y) {
            Cell c{x, y};
            // Road cells are rejected before the draw and use up no random number; of the others,
            // about 40 in 100 go on.
            if (roads_.count(c) || rng() % 100 >= 40) continue;
            int value = int(rng() % 27);
            bool crowded = false;
            for (const City& city : cities_) crowded |= Distance(CellCentre(c), CellCentre(city.cell)) < 2.1f;
            for (const auto& [cell, joins] : roads_) crowded |= Distance(CellCentre(c), CellCentre(cell)) < 1.1f;
            // Close to a city or a road, pictures 0 to 7 are left out; within 1.2 of the capital
            // nothing is placed at all.
            if (crowded && value < 8) continue;
            if (crowded && Distance(CellCentre(c), CellCentre(cities_[0].cell)) < 1.2f) continue;
            engine::Vec2 p = CellCentre(c);
            // The z order rises as y falls, so things lower on the map cover those behind them.
            // Cities and armies use the same formula: {3, 8}, with y 216, gets 9784.
            map_->addChild(SpriteAt("decorate" + std::to_string(value) + ".png", p, {0.5f, 0.25f}),
                           int(10000 - p.y));
        }
}

// The copy is already a child of map_ when it is returned, so callers only fill it. They must
// expect null, which means the layout or the template was not found.
engine::NodePtr SampleWar::clone(const std::string& templ, engine::Vec2 at, int z) const {
    engine::Node* t = layout_ ? layout_->findByPath(templ) : nullptr;
    if (!t) return nullptr;
    engine::NodePtr n = t->clone();
    n->setVisible(true);
    n->setPosition(at.x, at.y);
    map_->addChild(n, z);
    return n;
}

engine::NodePtr SampleWar::flagNode(int slot, const std::string& power) const {
    engine::AnimatedLayout flag = engine::LoadAnimatedLayout("animation/flag" + std::to_string(slot) + ".csb");
    if (!flag.node) return nullptr;
    if (flag.timeline) flag.timeline->play("default", true);
    SetText(flag.node.get(), "Text_name", power.substr(0, 3));
    return flag.node;
}

void SampleWar::buildCities() {
    static const char* kKindNames[] = {"Capital", "Town", "Fort", "Camp"};
    static const char* kSpecial[] = {"moneyS10.png", "moneyS11.png", "moneyS0.png"};
    static const char* kSpecialNames[] = {"Iron", "Horses", "Gold"};
    // Spreads levels and specialities over the cities drawn: Braemor, the second, gets level 3 and
    // "Horses".
    int n = 0;
    for (City& city : cities_) {
        engine::Vec2 p = CellCentre(city.cell);
        std::string templ = city.kind == 3 ? "Panel_cityS" : "Panel_city" + std::to_string(city.kind);
        engine::NodePtr w = clone(templ, p, int(10000 - p.y));
        if (!w) continue;
        // Kept for buildFog and showOrders; the map holds the widget, this pointer only borrows
        // it.
        city.widget = w.get();
        SetText(w.get(), "Text_name", city.name);
        if (auto* holder = w->findByPath("Text_flag"))
            if (auto flag = flagNode(city.flag, PowerOfSlot(city.flag).name)) holder->addChild(flag);
        // The information list of city kind, level and speciality beside it.
        engine::NodePtr info = clone("Panel_cityInfo", p, 11000);
        auto* list = info ? Find<engine::ListView>(info.get(), "ListView_info0") : nullptr;
        engine::Node* item = info ? info->findByPath("Panel_info") : nullptr;
        if (list && item && isSeen(city.cell)) {
            const std::string pictures[] = {"cityInfo16_0_" + std::to_string(city.kind) + ".png", "cityInfo16_1.png",
                                            kSpecial[n % 3]};
            const std::string texts[] = {kKindNames[city.kind], std::to_string(2 + n % 4), kSpecialNames[n % 3]};
            for (int i = 0; i < (city.kind == 3 ? 2 : 3); ++i) {
                engine::NodePtr row = item->clone();
                row->setVisible(true);
                if (auto* icon = Find<engine::ImageView>(row.get(), "Image_icon")) icon->loadTexture(pictures[i]);
                SetText(row.get(), "Text_num", texts[i]);
                list->pushBackCustomItem(row);
            }
        } else if (list) {
            list->setVisible(false);
        }
        ++n;
    }
}

void SampleWar::buildArmies() {
    struct Army {
        Cell cell;
        int flag;
        bool heroes;
        const char* animation;
        const char* name;
        int heroCount, soldiers, money;
    };
    const Army armies[] = {{{4, 11}, 0, true, "move1", "Aldric's army", 2, 6400, 3000},
                           {{4, 5}, 0, false, "move3", "Supply convoy", 0, 2000, 12000},
                           {{2, 16}, 4, true, "wait2", "Osric's army", 3, 9200, 1500}};
    for (const Army& a : armies) {
        engine::Vec2 p = CellCentre(a.cell);
        engine::NodePtr w = clone("Panel_army", p, int(10000 - p.y));
        if (!w) continue;
        SetText(w.get(), "Text_name", a.name);
        SetText(w.get(), "Panel_armyInfo/Text_numHero", std::to_string(a.heroCount));
        SetText(w.get(), "Panel_armyInfo/Text_numSoldier", std::to_string(a.soldiers));
        SetText(w.get(), "Panel_armyInfo/Text_numMoney", std::to_string(a.money));
        if (auto* holder = w->findByPath("Text_flag"))
            if (auto flag = flagNode(a.flag, PowerOfSlot(a.flag).name)) {
                flag->setScale(0.75f);
                holder->addChild(flag);
            }
        engine::AnimatedLayout figure =
            engine::LoadAnimatedLayout(a.heroes ? "animation/armyHero.csb" : "animation/armyTransport.csb");
        if (figure.node && figure.timeline) figure.timeline->play(a.animation, true);
        if (auto* room = w->findByPath("Text_room"); room && figure.node) room->addChild(figure.node);
        if (a.flag == 0) seenFrom_.push_back(a.cell);
    }
}

void SampleWar::buildBattle() {
    // A battle on the road between the enemy fort and the next cell towards the capital.
    Cell fort = cities_[2].cell;
    Cell next = fort;
    // Looks for a road cell below the fort that leads into it. Here that is {2, 18} at (216, 486);
    // with the fort at (270, 513) the marker stands at (243, 499.5). Without such a cell it would
    // stand on the fort.
    for (const auto& [cell, joins] : roads_)
        for (int d : {1, 2, 4, 8})
            if ((joins & d) && Neighbour(cell, d) == fort && cell.y < fort.y) next = cell;
    engine::Vec2 a = CellCentre(fort), b = CellCentre(next);
    engine::NodePtr marker = clone("Panel_battlefield", {(a.x + b.x) / 2, (a.y + b.y) / 2}, 12000);
    if (!marker) return;
    const std::string side0 = PowerOfSlot(0).name, side1 = PowerOfSlot(4).name;
    SetText(marker.get(), "Text_name0", side0.substr(0, 3));
    SetText(marker.get(), "Text_name1", side1.substr(0, 3));
    SetText(marker.get(), "Text_hero0", "3");
    SetText(marker.get(), "Text_hero1", "2");
    SetText(marker.get(), "Text_soldier0", "18200");
    SetText(marker.get(), "Text_soldier1", "9400");
    // Both bars share one scale, so their lengths compare: 18200 soldiers give 54.6 percent, 9400
    // give 28.2.
    if (auto* bar = Find<engine::LoadingBar>(marker.get(), "LoadingBar_soldier0")) bar->setPercent(18.2f * 3);
    if (auto* bar = Find<engine::LoadingBar>(marker.get(), "LoadingBar_soldier1")) bar->setPercent(9.4f * 3);
    if (auto* flag = Find<engine::ImageView>(marker.get(), "Image_flag1")) flag->loadTexture("flagIcon4.png");
}

// Needs seenFrom_ complete. At 10100 the fog lies above the cities and armies but below the info
// lists at 11000 and the panels at 12000.
void SampleWar::buildFog() {
    auto fog = engine::Node::create();
    map_->addChild(fog, 10100);
    for (int x = -3; x <= kWidth + 2; ++x)
        for (int y = -5; y <= kHeight + 4; ++y)
            if (!isSeen({x, y})) fog->addChild(SpriteAt("see.png", CellCentre({x, y})), 0);
    // Founded cities and armies under the fog are not drawn; the map's own cities stay.
    for (const City& c : cities_)
        if (c.kind == 3 && c.widget && !isSeen(c.cell)) c.widget->setVisible(false);
}

void SampleWar::buildHud(engine::Node* parent) {
    hud_ = engine::LoadLayout("war/GameSceneUi.csb");
    if (!hud_) return;
    // Not below map_, so neither focus nor the map's scale touches it.
    parent->addChild(hud_);
    SetText(hud_.get(), "Text_time", "Year 190, month 4");
    SetText(hud_.get(), "Text_disaster", "Drought");
    SetText(hud_.get(), "Text_disasterTips", "Every month each city and army loses 10% of its gold.");
    if (auto* t = Find<engine::Text>(hud_.get(), "Text_disaster")) t->setTextColor({255, 180, 60});
    if (auto* t = Find<engine::Text>(hud_.get(), "Text_disasterTips")) t->setTextColor({255, 180, 60});
    auto* list = Find<engine::ListView>(hud_.get(), "Panel_field1/ListView_powerCity");
    engine::Node* templ = hud_->findByPath("Panel_field1/Panel_powerCity");
    for (const Power& p : kPowers) {
        if (p.team == 2 || !list || !templ) continue;
        engine::NodePtr row = templ->clone();
        row->setVisible(true);
        if (auto* flag = Find<engine::ImageView>(row.get(), "Image_flag"))
            flag->loadTexture("flagIcon" + std::to_string(p.slot) + ".png");
        SetText(row.get(), "Text_flagName", std::string(p.name).substr(0, 3));
        int count = 0;
        // Camps do not count: alice holds three places here but shows 2.
        for (const City& c : cities_) count += c.flag == p.slot && c.kind != 3;
        SetText(row.get(), "Text_cityNum", std::to_string(count));
        if (p.slot == 5)
            if (auto* mark = row->findByPath("Text_surrender")) mark->setVisible(true);
        list->pushBackCustomItem(row);
    }
    // The small map: roads and map cities scaled into the panel, cities in
    // their owner's colour (the player green, team 0 red, team 1 blue).
    auto* small = hud_->findByPath("Panel_small");
    if (!small) return;
    engine::Size box = small->getContentSize();
    // Factors from map units to panel units: x = kWidth * kCellW lands on the panel's right edge.
    // Road pictures shrink by the same factors, so their pieces still meet.
    const float fx = box.width / kWidth / kCellW, fy = box.height / kHeight / kRowH;
    for (const auto& [cell, joins] : roads_) {
        engine::Vec2 p = CellCentre(cell);
        auto s = SpriteAt("line" + std::to_string(joins) + ".png", {p.x * fx, p.y * fy});
        s->setScaleX(fx);
        s->setScaleY(fy);
        small->addChild(s);
    }
    for (const City& c : cities_) {
        if (c.kind == 3) continue;
        engine::Vec2 p = CellCentre(c.cell);
        auto s = SpriteAt("smallCity.png", {p.x * fx, p.y * fy});
        s->setScaleX(fx * 1.6f);
        s->setScaleY(fy * 1.6f);
        const int team = PowerOfSlot(c.flag).team;
        // The player is tested before the team because the ally shares team 0: alice's cities are
        // green, bertrand's is red.
        s->setColor(c.flag == 0 ? engine::Color3B{0, 255, 0}
                    : team == 0 ? engine::Color3B{255, 0, 0}
                    : team == 1 ? engine::Color3B{0, 0, 255}
                                : engine::Color3B{200, 200, 200});
        small->addChild(s);
    }
}

// Each call adds its nodes anew, so one call per map is enough.
void SampleWar::showOrders() {
    const City& capital = cities_[0];
    engine::Vec2 p = CellCentre(capital.cell);
    focus({p.x + 60, p.y + 40});
    if (capital.widget) {
        engine::AnimatedLayout cursor = engine::LoadAnimatedLayout("animation/cursor.csb");
        if (cursor.node && cursor.timeline) {
            cursor.timeline->play("default", true);
            cursor.node->setScale(1.4f);
            cursor.node->setColor({0, 255, 0});
            if (auto* room = capital.widget->findByPath("Text_room")) room->addChild(cursor.node);
        }
    }
    if (engine::NodePtr panel = clone("Panel_cityCommand", p, 12000)) {
        for (const char* b : {"Button_p_1", "Button_p_2", "Button_p_4"})
            if (auto* n = panel->findByPath(b)) n->setVisible(false);
    }
    // A march preview from the capital towards the camp, with its panel at the end.
    Cell at = capital.cell;
    std::vector<Cell> path;
    for (int step = 0; step < 4; ++step) {
        int joins = roads_[at];
        Cell next = at;
        // Follows roads to a lower row; if bits 8 and 4 both lead down, 4 is tried later and wins.
        // From the capital {3, 8} the path runs {3, 7}, {4, 6}, {4, 5}, {5, 4} and ends one cell
        // short of the camp at {5, 3}.
        for (int d : {8, 4, 2, 1})
            if ((joins & d) && Neighbour(at, d).y < at.y) next = Neighbour(at, d);
        if (next == at) break;
        path.push_back(next);
        at = next;
    }
    for (Cell c : path) {
        auto dot = SpriteAt("moveLine.png", CellCentre(c));
        dot->setScale(0.4f);
        dot->setColor({0, 255, 0});
        map_->addChild(dot, 3);
    }
    if (!path.empty()) clone("Panel_move", CellCentre(path.back()), 12000);
}

} // namespace samples
