// A war on the shipped data, shown by the real war scene under the real root
// layer: the set-up and the frames come from a scripted server, and the
// requests the screens send are read back from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ScreenHarness.h"
#include "WarStreamWriter.h"
#include "engine/types.h"
#include "war/WarObject.h"
#include "war_view/BackgroundScene.h"
#include "war_view/GameScene.h"
#include "war_view/WarViewOptions.h"

// The powers of a war with humans `userIds` (the first is the viewer) and
// computers, alternating teams from team 0.
// Written as {user, team}, with what follows when a test needs it.
struct WarSide {
    WarSide(int32_t user = 0, int32_t side = 0, std::vector<int32_t> brought = {1, 2, 3}, int32_t type = -1,
            int32_t skill = 0, int32_t skillLevel = 0, std::string skillQuality = {})
        : userId(user), team(side), heroes(std::move(brought)), powerType(type), samsaraId(skill),
          samsaraLevel(skillLevel), samsaraQuality(std::move(skillQuality)) {}
    int32_t userId; // 0: a computer power
    int32_t team;
    // The heroes (xmlHero ids) a human brings.
    std::vector<int32_t> heroes;
    // What the server tells of the power: its type (-1: 0 for a human, 3
    // for a computer) and its samsara skill.
    int32_t powerType;
    int32_t samsaraId;
    int32_t samsaraLevel;
    std::string samsaraQuality;
};

class WarViewTest : public ::testing::Test {
public:
    static constexpr int32_t kViewer = 5001;
    static constexpr int32_t kFramePeriod = 300;

protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the war up on a pattern and waits for the war scene.
    void StartWar(int32_t patternId, const std::vector<WarSide>& sides, WarViewOptions options = {});
    // Runs frames until the client has run `frames` more war frames.
    void Ticks(int frames);
    // An order from a power, relayed as the server would.
    void Relay(int32_t powerId, const std::vector<int32_t>& values);

    WarObject& War();
    GameScene* Scene() const;
    BackgroundScene* Map() const;
    // The design point where cell (x, y)'s centre is drawn now.
    engine::Vec2 ScreenOf(int x, int y) const;
    void TapCell(int x, int y);
    // Centres the view on a cell and taps it.
    void FocusAndTap(XY cell);
    // True when the client sends nothing within `seconds`.
    bool NothingSent(float seconds = 0.3f);
    // The next war order sent (values after the count), or empty.
    std::vector<int32_t> NextOrder(float seconds = 1);
    // The ids of the cities a power owns, ascending.
    std::vector<int32_t> CitiesOf(const WarPower* power);
    // A road cell next to a city, not itself a city.
    XY RoadBeside(const WarCity& city);
    // Up to `count` road cells reached from `from` by road without passing
    // a city, nearest first (`from` itself not among them).
    std::vector<XY> RoadsFrom(XY from, std::size_t count);
    std::vector<XY> RoadsFrom(const WarCity& city, std::size_t count) { return RoadsFrom({city.x, city.y}, count); }
    // The war ids of the heroes in a unit, ascending.
    std::vector<int32_t> HeroesIn(int32_t unitId);
    // The ids of a power's armies, ascending.
    std::vector<int32_t> ArmiesOf(const WarPower* power);
    // A power sends the first hero of a city out to `target` (order 120),
    // with all of the city's soldiers when `soldiers` is set.
    void SendArmy(int32_t powerId, const WarCity& from, XY target, int32_t moveMode = 0, bool soldiers = false);
    // The first city of a power (its capital at the start).
    WarCity& CapitalOf(int32_t powerId);
    void Screenshot(const std::string& name);
    // Sends what the stream holds and the server has not sent yet.
    void Send();

    std::unique_ptr<ScreenHarness> h;
    WarStreamWriter stream;
    // The kind of the war StartWar sets up: below 1 a room war, else a campaign war.
    int32_t warKind = 0;

private:
    std::size_t sent_ = 0;
};

// The power id of the viewer in StartWar: sides are numbered from 1.
inline constexpr int32_t kViewerPower = 1;
