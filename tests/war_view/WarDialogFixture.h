// A war on the shipped game data for the war dialog tests, run through the
// real root layer and a scripted server: the set-up messages build the war,
// the orders a dialog sends are read back, and relayed to the client as the
// game server would (message 1008, then a frame tick).
//
// The war is pattern 3 (two against two): the player's power (1) and an ally
// (2) on team 0, two enemies (3 and 4) on team 1, all human, each with its
// first city garrisoned by its heroes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ScreenHarness.h"
#include "war/WarObject.h"

namespace engine {
class ListView;
class Text;
}  // namespace engine

class WarDialogTest : public ::testing::Test {
public:
    static constexpr int32_t kUserId = 5001;
    static constexpr int32_t kOwnPower = 1;
    static constexpr int32_t kAllyPower = 2;
    static constexpr int32_t kEnemyPower = 3;
    static constexpr int32_t kOtherEnemyPower = 4;

protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces texts in data files before the war starts (file name to
    // (text to find, replacement)); every other file is the shipped one.
    void ReloadData(const std::map<std::string, std::vector<std::pair<std::string, std::string>>>& edits);
    // Starts the war; the player's power brings these heroes (xmlHero ids).
    // Starting again replaces the war, and the host scene with its dialogs.
    void StartWar(const std::vector<int32_t>& ownHeroes = {1, 2, 3, 4});

    WarObject& War() const;
    // The first city of a power.
    WarCity& CityOf(int32_t powerId) const;
    int32_t OwnCityId() const { return CityOf(kOwnPower).id; }

    // The next order the client sent: the values of its request 1010, read
    // back from a body whose length must be exactly its count's.
    std::vector<int32_t> NextOrder();
    // True when the client sends nothing for a few frames.
    bool SendsNothing();
    // The server relays an order of a power and ticks one frame; returns once
    // the client has run it and handed its records to the screens.
    void Relay(int32_t powerId, const std::vector<int32_t>& order);
    // Frame ticks without orders.
    void Tick(int frames = 1);

    // What the tests read in the dialogs' lists, found by a path from the
    // running scene or from a screen's root.
    engine::ListView* List(const std::string& path) const;
    engine::ListView* List(const CommonBasisScene* screen, const std::string& path) const;
    size_t Rows(const std::string& path) const { return Rows(List(path)); }
    size_t Rows(const engine::ListView* list) const;
    std::vector<int> Tags(const std::string& path) const { return Tags(List(path)); }
    std::vector<int> Tags(const engine::ListView* list) const;
    engine::Node* Row(const std::string& path, size_t i) const { return Row(List(path), i); }
    engine::Node* Row(const engine::ListView* list, size_t i) const;
    engine::Text* TextIn(engine::Node* row, const std::string& name) const;
    // Taps row i of a list (after scrolling it into view).
    bool TapRow(const std::string& path, size_t i) { return TapRow(List(path), i); }
    bool TapRow(engine::ListView* list, size_t i);

    ScreenHarness h;
};
