// The battle screens on the real war scene: a war on the shipped data set up
// and run by a scripted server (WarViewTest), battles raised beside its
// cities, and the battle, end and power information dialogs opened by the
// war map as the player opens them. The battle records reach the screens
// through the event bus as the war posts them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "BattleCamps.h"
#include "WarViewFixture.h"

class UiScene_Battlefield;

// Heroes of the three higher qualities first, and more than a battle has points.
inline const std::vector<int32_t> kBattleHeroes = {9, 17, 25, 1, 2, 3, 4, 5, 6};

class BattleViewTest : public WarViewTest {
public:
    static constexpr int kBattleKind = 5;
    static constexpr int kEndKind = 6;
    static constexpr int kPowerInfoKind = 7;

protected:
    void SetUp() override;
    void TearDown() override;

    // A battle between a city and a camp raised on a road cell beside it,
    // in the wanted orientation when one is given (the cell is chosen for
    // it); the battlefield id once the battle has run a frame.
    int32_t MakeBattle(const WarCity& city, const Camp& camp, std::optional<bool> position = std::nullopt);
    // Runs single frames until `done` holds; false after `most` frames.
    bool TicksUntil(const std::function<bool()>& done, int most);
    static bool HeroOnBothSides(const WarBattlefield& battlefield);
    WarBattlefield& Battle(int32_t id) { return *War().GetBattlefield(id); }

    // The map opens a dialog of its own by kind.
    CommonBasisScene* OpenOnMap(int kind, std::vector<int> args);
    UiScene_Battlefield* OpenBattle(int32_t battlefieldId);
    UiScene_Battlefield* View() const;

    // Posts a battle record as the war would (type, size, fields), or a
    // frame event, and runs the frame that delivers it.
    void PostBattleRecord(int32_t type, const std::vector<int32_t>& fields);
    void PostFrameEvent(int32_t code, const std::vector<int32_t>& fields = {});
};
