// A war on the shipped data under the real root layer, set up and run by a
// scripted server, and the battle screens opened over the harness's host
// scene as the war map would open them. The battle records reach the
// screens through the event bus as the war posts them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BattleCamps.h"
#include "ScreenHarness.h"
#include "WarStreamWriter.h"
#include "war/WarObject.h"

class UiScene_Battlefield;

// One power of the war: a human player (user id) or a computer (0), the
// heroes (xmlHero ids) a human brings, and what the server tells of it.
struct BattlePower {
    int32_t userId = 0;
    int32_t team = 0;
    std::vector<int32_t> heroes = {9, 17, 25, 1, 2, 3, 4, 5, 6};
    int32_t powerType = -1; // -1: 2 for a player, 3 for a computer
    int32_t samsaraId = 0;
    int32_t samsaraLevel = 0;
    std::string samsaraQuality;
};


class BattleViewTest : public ::testing::Test {
public:
    static constexpr int32_t kViewer = 5001;
    static constexpr int32_t kViewerPower = 1; // powers are numbered from 1 in StartWar
    static constexpr int32_t kFramePeriod = 300;
    static constexpr int kBattleKind = 5; // the battle view's kind among the map's dialogs

protected:
    void SetUp() override;
    void TearDown() override;

    // Sets a war up on a pattern (the first side is the viewer) and starts it.
    void StartWar(int32_t patternId, const std::vector<BattlePower>& sides, int32_t warKind = 0);
    // Runs `frames` more war frames and the main-loop frame that shows them.
    void Ticks(int frames);
    // An order from a power, relayed as the server would.
    void Relay(int32_t powerId, const std::vector<int32_t>& values);
    void SendStream();

    WarObject& War();
    WarCity& CapitalOf(int32_t powerId);
    // A battle between a city and a camp founded on a road cell beside it,
    // in the wanted orientation when one is given (the cell is chosen for
    // it); the battlefield id once the battle has run a frame.
    int32_t MakeBattle(const WarCity& city, const Camp& camp, std::optional<bool> position = std::nullopt);
    // Runs single frames until `done` holds; false after `most` frames.
    bool TicksUntil(const std::function<bool()>& done, int most);
    // The heroes of the viewer's first city fight from every point they can.
    static bool HeroOnBothSides(const WarBattlefield& battlefield);
    WarBattlefield& Battle(int32_t id);
    UiScene_Battlefield* OpenBattle(int32_t battlefieldId);
    UiScene_Battlefield* View() const;

    // Posts a battle record as the war would (type, size, fields) and runs
    // the frame that delivers it.
    void PostBattleRecord(int32_t type, const std::vector<int32_t>& fields);
    void PostFrameEvent(int32_t code, const std::vector<int32_t>& fields = {});
    // The next war order sent (the values after the count), or empty.
    std::vector<int32_t> NextOrder(float seconds = 1);
    bool NothingSent(float seconds = 0.3f);
    void Screenshot(const std::string& name);

    std::unique_ptr<ScreenHarness> h;
    WarStreamWriter stream;

private:
    std::size_t sent_ = 0;
};
