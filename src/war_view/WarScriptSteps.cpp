/*
 * Gives the script runner four verbs, each a check of the step's words paired with a function that
 * does the step. The run functions parse the words again and ignore whether that worked, so they
 * need words their check has accepted. A tap step finds the shown map and the war, picks a cell
 * and sends a touch there through the director; it returns an empty string once the touch is sent,
 * whatever the touch leads to, or the reason it could not send one. The wait step is instead asked
 * again with the frames waited so far.
 */
#include "war_view/WarScriptSteps.h"

#include "app/MainScene.h"
#include "app/ScriptRunner.h"
#include "engine/director.h"
#include "war/WarBattlefield.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"
#include "war_view/BackgroundScene.h"
#include "war_view/GameScene.h"
#include "war_view/UiSceneManager.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

enum class Side { Own, Ally, Enemy };

// Script time runs in frames of the normal interval.
constexpr int kFramesPerSecond = 30;

bool ReadSide(const std::string& word, Side& side) {
    if (word == "own") side = Side::Own;
    else if (word == "ally") side = Side::Ally;
    else if (word == "enemy") side = Side::Enemy;
    else return false;
    return true;
}

// The whole word must be a decimal number that fits an int and is not negative: "12" passes, while
// "", "12a", "+3" and "-1" fail. On failure `out` may already have changed, as "-1" leaves -1 in
// it.
bool ReadCount(const std::string& word, int& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && out >= 0;
}

// The map is reached through a MainScene directly under the running scene, and only while that
// one's current scene is a GameScene. Otherwise the result is null, and the tap steps stop with a
// message instead of touching another screen.
BackgroundScene* ShownMap() {
    engine::Node* scene = engine::Director::Instance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* root = dynamic_cast<MainScene*>(child.get()))
            if (auto* game = dynamic_cast<GameScene*>(root->GetCurrentScene())) return game->GetMap();
    return nullptr;
}

// The map cities of the side, in id order.
std::vector<const WarCity*> CitiesOf(const WarObject& war, Side side) {
    std::vector<const WarCity*> cities;
    const WarPower* own = war.ownPower;
    for (const auto& [id, city] : war.Cities()) {
        // Without an own power no side can be told from another, so the list is then empty for
        // each of them.
        if (city.founded != 0 || !city.power || !own) continue;
        const bool mine = city.power == own;
        const bool sameTeam = city.power->team == own->team;
        // Another power of the own team counts as ally. Enemy is not simply the rest: the neutral
        // team's cities are left out, so they belong to no side a script can name.
        const bool wanted = side == Side::Own     ? mine
                            : side == Side::Ally  ? sameTeam && !mine
                                                  : !sameTeam && city.power->team != WarObject::kNeutralTeam;
        if (wanted) cities.push_back(&city);
    }
    return cities;
}

std::string CheckSideAndNumber(const std::vector<std::string>& words) {
    Side side;
    int n = 0;
    // Only the form of the words is tested here, and n is thrown away. Whether the side has such a
    // city depends on the war, so NamedCity finds that out when the step runs.
    if (words.size() != 2 || !ReadSide(words[0], side) || !ReadCount(words[1], n))
        return "the step needs a side (own, ally or enemy) and a city number";
    return {};
}

// Scrolls the map to the cell and taps it, as a player does.
void TapCell(BackgroundScene& map, int x, int y) {
    // The scroll comes before the conversion, so that the touch goes where the cell lies after the
    // map has moved. Both halves of the touch use the same point, which makes it a tap and not a
    // drag.
    const auto [mx, my] = WarObject::GetXYB(x, y);
    map.FocusingView(mx, my);
    const engine::Vec2 at = map.GetMapRoot()->convertToWorldSpace({mx, my});
    engine::Director::Instance().touchBegan(0, at);
    engine::Director::Instance().touchEnded(0, at);
}

// The city the words name, or why there is none.
const WarCity* NamedCity(const WarObject& war, const std::vector<std::string>& words, std::string& why) {
    Side side = Side::Own;
    int n = 0;
    ReadSide(words[0], side);
    ReadCount(words[1], n);
    const std::vector<const WarCity*> cities = CitiesOf(war, side);
    // Numbers start at 0: a side with three cities answers to 0, 1 and 2, and 3 gives the message
    // below.
    if (n < static_cast<int>(cities.size())) return cities[static_cast<std::size_t>(n)];
    why = words[0] + " holds " + std::to_string(cities.size()) + " cities, none numbered " + words[1];
    return nullptr;
}

std::string TapCityNow(const std::vector<std::string>& words) {
    BackgroundScene* map = ShownMap();
    WarObject* war = WarManager::Instance()->Get();
    if (!map || !war) return "no war map is shown";
    std::string why;
    const WarCity* city = NamedCity(*war, words, why);
    if (!city) return why;
    TapCell(*map, city->x, city->y);
    return {};
}

// The cell the march being chosen starts from.
XY MarchStart(WarObject& war) {
    // The chosen id may be an army's or another unit's, and armies are tried first. An army's px,
    // py must be turned into a cell, while a unit's x, y is used as it is. An id that matches
    // neither gives -1, -1.
    const int unitId = UiSceneManager::Instance()->unitId;
    if (const WarArmy* army = war.GetArmy(unitId)) return WarObject::GetGeXY(army->px, army->py);
    const WarUnitBasis* unit = war.GetUnitBasis(unitId);
    return unit ? XY{unit->x, unit->y} : XY{-1, -1};
}

std::string TapBeyondNow(const std::vector<std::string>& words) {
    BackgroundScene* map = ShownMap();
    WarObject* war = WarManager::Instance()->Get();
    if (!map || !war) return "no war map is shown";
    if (!UiSceneManager::Instance()->IsMarching()) return "no march is being chosen";
    std::string why;
    const WarCity* city = NamedCity(*war, words, why);
    if (!city) return why;
    const XY from = MarchStart(*war);
    XYList roads;
    war->GetLineJoinLine(city->x, city->y, roads);
    for (const XY& road : roads) {
        // Each road cell joined to the city is tried as the march's target, using the route the
        // war itself picks from the start. A cell on the near side is passed over, because its
        // route ends before the city; so is one whose route goes round the city. The first cell
        // whose route contains the city's own cell is tapped.
        if (war->IsCity(road.x, road.y)) continue;
        XYList route;
        war->SelectLine(route, from.x, from.y, road.x, road.y);
        const bool crosses = std::any_of(route.begin(), route.end(),
                                         [&](const XY& cell) { return cell.x == city->x && cell.y == city->y; });
        if (!crosses) continue;
        TapCell(*map, road.x, road.y);
        return {};
    }
    return "no road beyond that city leads through it";
}

// The end of a battle the player's side holds: his own city or camp first,
// else an ally's; null when neither end is friendly.
const WarCity* FriendlyEnd(WarObject& war, const WarBattlefield& battle) {
    // The ends are gone through twice so that an own city at the second end wins over an ally's at
    // the first. A single pass would return whichever friendly end came first.
    const WarCity* ends[] = {war.GetCity(battle.end1X, battle.end1Y), war.GetCity(battle.end2X, battle.end2Y)};
    for (const WarCity* end : ends)
        if (end && end->power && end->power == war.ownPower) return end;
    for (const WarCity* end : ends)
        if (end && end->power && war.IsPowerFF(end->power, war.ownPower)) return end;
    return nullptr;
}

std::string CheckBattleNumber(const std::vector<std::string>& words) {
    int n = 0;
    if (words.size() != 1 || !ReadCount(words[0], n)) return "tap-battle needs a battle number";
    return {};
}

std::string TapBattleNow(const std::vector<std::string>& words) {
    BackgroundScene* map = ShownMap();
    WarObject* war = WarManager::Instance()->Get();
    if (!map || !war) return "no war map is shown";
    int n = 0;
    ReadCount(words[0], n);
    std::vector<int32_t> ids;
    // The index is ordered by its own key, so the ids are copied and sorted to give battle numbers
    // that follow the id order.
    for (const auto& [key, id] : war->BattlefieldIndex()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    int count = 0;
    for (int32_t id : ids) {
        const WarBattlefield* battle = war->GetBattlefield(id);
        const WarCity* end = battle ? FriendlyEnd(*war, *battle) : nullptr;
        // The count rises only for battles with a friendly end, since the test stops early for the
        // others. If ids 5 and 8 have one and 6 does not, number 1 is battle 8. When nothing
        // matches, count has become the total that the message gives.
        if (!end || count++ != n) continue;
        TapCell(*map, end->x, end->y);
        return {};
    }
    return "the player's side fights " + std::to_string(count) + " battles, none numbered " + words[0];
}

// A step done in one frame: its failure, if any.
ScriptRunner::Verb OneFrame(std::string (*check)(const std::vector<std::string>&),
                            std::string (*run)(const std::vector<std::string>&)) {
    // The outcome is done on the first call, whatever the frames waited; the text from `run` is
    // the failure, and an empty one means success.
    return {check, [run](const std::vector<std::string>& words, int) { return ScriptRunner::Outcome{true, run(words)}; }};
}

std::string CheckWarFrame(const std::vector<std::string>& words) {
    int frame = 0, seconds = 0;
    if (words.size() != 2 || !ReadCount(words[0], frame) || !ReadCount(words[1], seconds))
        return "wait-war-frame needs a frame number and the seconds to wait at most";
    return {};
}

ScriptRunner::Outcome WaitWarFrame(const std::vector<std::string>& words, int waited) {
    int frame = 0, seconds = 0;
    ReadCount(words[0], frame);
    ReadCount(words[1], seconds);
    const WarObject* war = WarManager::Instance()->Get();
    // The frame is tested before the time limit, so a war that gets there just as the time runs
    // out is not reported as late.
    if (war && war->frameNum >= frame) return {};
    // Two seconds allow 60 waited frames; with 0 seconds the step gives up on its first call
    // unless the frame is already reached. A war that does not exist yet is waited for in the same
    // way, and only the message differs.
    if (waited >= seconds * kFramesPerSecond)
        return {true, war ? "the war is at frame " + std::to_string(war->frameNum) : std::string("no war runs")};
    return {false, {}};
}

} // namespace

void RegisterWarScriptSteps() {
    ScriptRunner::AddVerb("tap-city", OneFrame(CheckSideAndNumber, TapCityNow));
    ScriptRunner::AddVerb("tap-beyond", OneFrame(CheckSideAndNumber, TapBeyondNow));
    ScriptRunner::AddVerb("tap-battle", OneFrame(CheckBattleNumber, TapBattleNow));
    ScriptRunner::AddVerb("wait-war-frame", {CheckWarFrame, WaitWarFrame});
}
