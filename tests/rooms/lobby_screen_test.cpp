// The three lobbies on the test driver with a scripted server: the slot rows
// with their labels and colours, who may open which dialog, the requests
// their answers send, and the messages that close the lobby or announce the
// war.
#include <SDL.h>
#include <gtest/gtest.h>

#include "PlayerScreenHarness.h"
#include "RoomFixture.h"
#include "app/CommonUiManager.h"
#include "common_ui/CorpsDialog.h"
#include "common_ui/LevelDialog.h"
#include "common_ui/MessBoxDialog.h"
#include "common_ui/PowerDialog.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "net/MessageNumber.h"
#include "rooms/RoomManager.h"
#include "rooms/Room_Hall.h"
#include "rooms/Room_Lobby.h"

namespace C = net::ToClient;
namespace S = net::ToServer;
using FT = _FightUserType;

namespace {

constexpr int kMe = PlayerScreenHarness::kPlayer;
// Has to differ from kMe, since a row's buttons depend on whether the slot belongs to the player
// himself.
constexpr int kOther = 8002;
constexpr engine::Color3B kOrange{255, 127, 0};
// Used for computer slots and also for a player's additional corps, which carries the same label
// as a computer.
constexpr engine::Color3B kLightBlue{100, 100, 255};

// Slots 1 (team 0, the player), 2 (team 0, empty), 3 (team 1, computer) and
// 4 (team 1, locked) on pattern 3 (two slots a side).
std::vector<RoomPower> FourSlots(int32_t playerOnOne = kMe) {
    return {Slot(1, 0, FT::Player, playerOnOne, "Aldo"), Slot(2, 0, FT::Empty), Slot(3, 1, FT::Computer, 0, "Bertrand"),
            Slot(4, 1, FT::Locked)};
}

class LobbyTest : public ::testing::Test {
protected:
    // The hall is open and the server puts the player into room 40.
    Room_Lobby* Enter(_FightType type, int32_t masterPower, const std::vector<RoomPower>& slots) {
        // The hall is opened once per test. A second Enter delivers a new room to the same hall,
        // which replaces the lobby, so a test can go through several lobby kinds in a loop.
        if (!hall_) hall_ = h.OpenSon(Room_Hall::create(), {0});
        // Drops the channel changes noted so far, so that the check after the message sees only
        // the one change to channel 1 that entering causes.
        h.TakeChannels();
        h.Deliver(EnteredMessage(40, type, 3));
        EXPECT_EQ(h.TakeChannels(), std::vector<int>{1});
        h.Deliver(DetailMessage(masterPower, slots));
        // Throws away the requests that entering caused, so that a test afterwards finds only
        // those its own taps send.
        h.RequestsWithin(0);
        return Lobby();
    }
    // Looked up anew on each call, because a message may close or replace the lobby at any step.
    // Gives null when the hall is not open, has no son, or has a son that is not a lobby.
    Room_Lobby* Lobby() const { return dynamic_cast<Room_Lobby*>(hall_ ? hall_->GetSon() : nullptr); }
    // A widget of the lobby's layout (the hall beneath has widgets of the same names).
    engine::Node* InLobby(const std::string& path) const {
        return Lobby() ? Lobby()->GetRootNode()->findByPath(path) : nullptr;
    }
    bool LobbyShows(const std::string& path) const {
        engine::Node* n = InLobby(path);
        // False for a hidden widget and for one the layout lacks. Where the difference matters,
        // compare InLobby with nullptr instead.
        return n && n->isVisibleInTree();
    }
    // The list number is the team and the row counts from 0 within it, so slot 3, the first of
    // team 1, is list 1, row 0.
    std::string Cell(int list, int row, const char* text) const {
        return h.driver.textOf("**/ListView_powerGroup" + std::to_string(list) + "[" + std::to_string(row) + "]/" + text);
    }
    engine::Color3B CellColour(int list, int row, const char* text) const {
        return h.driver.textColorOf("**/ListView_powerGroup" + std::to_string(list) + "[" + std::to_string(row) + "]/" +
                                    text);
    }
    std::string Text(int id) const { return XmlManager::Instance()->GetText(id); }

    PlayerScreenHarness h;
    Room_Hall* hall_ = nullptr;
};

TEST_F(LobbyTest, FourSlotsFillTheTwoTeamListsWithTheirLabelsAndColours) {
    ASSERT_NE(Enter(_FightType::Normal, 1, FourSlots()), nullptr);
    ASSERT_EQ(h.driver.itemCount("**/ListView_powerGroup0"), 2u);
    ASSERT_EQ(h.driver.itemCount("**/ListView_powerGroup1"), 2u);
    // A row's tag is its slot id, and the click and button tests rely on this placing of slots 1
    // to 4.
    EXPECT_EQ(h.driver.find("**/ListView_powerGroup0[0]")->getTag(), 1);
    EXPECT_EQ(h.driver.find("**/ListView_powerGroup0[1]")->getTag(), 2);
    EXPECT_EQ(h.driver.find("**/ListView_powerGroup1[0]")->getTag(), 3);
    EXPECT_EQ(h.driver.find("**/ListView_powerGroup1[1]")->getTag(), 4);
    // Team 0 has a player and an empty slot, team 1 a computer and a locked one. Neither empty nor
    // locked counts as taken, but both stay in the total, so each side shows "1/2".
    EXPECT_EQ(h.driver.textOf("**/Text_powerNum0"), "1/2");
    EXPECT_EQ(h.driver.textOf("**/Text_powerNum1"), "1/2");
    EXPECT_EQ(h.driver.textOf("**/Text_patternName"), "Three Fords");

    struct Row {
        int list, row;
        // Number of the label in the text table, which also names the row in a failure's trace.
        int label;
        engine::Color3B colour;
    } rows[] = {{0, 0, 51025, kOrange},
                {0, 1, 51019, {255, 255, 255}},
                {1, 0, 51022, kLightBlue},
                {1, 1, 51020, {128, 128, 128}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(Cell(r.list, r.row, "Text_powerType"), Text(r.label));
        for (const char* text : {"Text_userInfo", "Text_powerType", "Text_groupLevel", "Text_treasuretLevel",
                                 "Text_level", "Text_samsaraEffect"})
            EXPECT_EQ(CellColour(r.list, r.row, text), r.colour) << text;
    }
    // A player by name and user id; a computer, who is no user, by its name;
    // empty and locked slots by none.
    EXPECT_EQ(Cell(0, 0, "Text_userInfo"), "Aldo (7001)");
    EXPECT_EQ(Cell(1, 0, "Text_userInfo"), "Bertrand");
    EXPECT_EQ(Cell(0, 1, "Text_userInfo"), "");
    EXPECT_EQ(Cell(1, 1, "Text_userInfo"), "");
    EXPECT_EQ(Cell(0, 0, "Text_ready"), Text(51023));
    EXPECT_EQ(CellColour(0, 0, "Text_ready"), (engine::Color3B{255, 0, 0}));
    // The master has no ready button; his rows have level buttons, his own a corps button.
    EXPECT_FALSE(LobbyShows("Panel_win/Button_ready"));
    EXPECT_TRUE(h.driver.isShown("**/ListView_powerGroup0[0]/Button_level"));
    EXPECT_TRUE(h.driver.isShown("**/ListView_powerGroup1[0]/Button_level"));
    EXPECT_FALSE(h.driver.isShown("**/ListView_powerGroup0[1]/Button_level"));
    EXPECT_TRUE(h.driver.isShown("**/ListView_powerGroup0[0]/Button_corps"));
    EXPECT_FALSE(h.driver.isShown("**/ListView_powerGroup1[0]/Button_corps"));
}

TEST_F(LobbyTest, TheMasterEditsSlotsWithTheMaskOfTheLobbyAndAMemberOnlyHighlights) {
    const struct {
        _FightType type;
        // In binary 31 is 11111 and 19 is 10011, so the monarch lobby hands the dialog the same
        // mask without the bits worth 4 and 8.
        int mask;
    } cases[] = {{_FightType::Normal, 31}, {_FightType::Monarch, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        ASSERT_NE(Enter(c.type, 1, FourSlots()), nullptr);
        ASSERT_TRUE(h.driver.tap("**/ListView_powerGroup1[0]"));
        auto* dialog = dynamic_cast<PowerDialog*>(Lobby()->GetSon());
        ASSERT_NE(dialog, nullptr);
        // The second parameter is the id of the tapped slot, 3, and not its row index, 0. The
        // dialog's answer needs it to name the slot.
        EXPECT_EQ(dialog->GetOpenParams(), (std::vector<int>{c.mask, 3}));
    }
    // A member: the row is highlighted in its list, and nothing opens.
    ASSERT_NE(Enter(_FightType::Normal, 3, {Slot(1, 0, FT::Player, kMe, "Aldo"), Slot(3, 1, FT::Player, kOther, "Brenna")}),
              nullptr);
    // The master is given as a slot number. Here it is 3 while the player sits on slot 1, which
    // makes him a member and brings up the ready button.
    EXPECT_TRUE(LobbyShows("Panel_win/Button_ready"));
    ASSERT_TRUE(h.driver.tap("**/ListView_powerGroup1[0]"));
    EXPECT_FALSE(Lobby()->IsSon());
    auto* row = dynamic_cast<engine::Panel*>(h.driver.find("**/ListView_powerGroup1[0]"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getBackGroundImage(), CommonUiManager::kRowSelected);
    EXPECT_FALSE(h.driver.isShown("**/ListView_powerGroup1[0]/Button_level"));
    // Another user's slot has the same label as the player's own.
    EXPECT_EQ(Cell(1, 0, "Text_powerType"), Text(51025));
}

TEST_F(LobbyTest, ThePowerDialogsAnswerGoesOutAsTheLobbysSlotRequest) {
    const struct {
        _FightType type;
        // The dialog is the same in both lobbies; the kind of lobby decides which message number
        // its answer goes out under.
        uint16_t request;
    } cases[] = {{_FightType::Normal, S::kRoomSlot}, {_FightType::Monarch, S::kCampaignSlot}};
    for (const auto& c : cases) {
        ASSERT_NE(Enter(c.type, 1, FourSlots()), nullptr);
        ASSERT_TRUE(h.driver.tap("**/ListView_powerGroup0[1]"));
        ASSERT_TRUE(h.driver.tap("**/Button_lock"));
        Request r = h.NextRequestOfType(c.request);
        ASSERT_EQ(r.route, 1);
        Sm_r body = r.Body();
        // Row 1 of list 0 is the empty slot 2, so the body is the slot id 2, then 1 for the lock
        // choice, then 0 where the corps button's request carries a corps.
        EXPECT_EQ(body.ReadBuff32(), 2);
        EXPECT_EQ(body.ReadBuff32(), 1);
        EXPECT_EQ(body.ReadBuff32(), 0);
        // The read position has reached the end, so nothing follows the three numbers.
        EXPECT_EQ(body.GetPosition(), body.GetLength());
    }
}

TEST_F(LobbyTest, LevelFiveOnSlotThreeSendsExactlyThatLevelRequest) {
    ASSERT_NE(Enter(_FightType::Normal, 1, FourSlots()), nullptr);
    ASSERT_TRUE(h.driver.tap("**/ListView_powerGroup1[0]/Button_level"));
    auto* dialog = dynamic_cast<LevelDialog*>(Lobby()->GetSon());
    ASSERT_NE(dialog, nullptr);
    // The last parameter is the slot the level is meant for, taken from the row whose button was
    // tapped.
    EXPECT_EQ(dialog->GetOpenParams(), (std::vector<int>{0, 80, 3}));
    ASSERT_TRUE(h.driver.tap("**/ListView_level[5]"));
    ASSERT_TRUE(h.driver.tap(dialog->GetRootNode()->findByPath("Panel_win/Button_ok")));
    // Collects everything sent in this time instead of picking one type, so a second request, or
    // one of another type, fails the size check.
    const std::vector<Request> sent = h.RequestsWithin(0.3f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, 1);
    EXPECT_EQ(sent[0].type, S::kRoomSlotLevel);
    Sm_r body = sent[0].Body();
    // The level comes first and the slot second, the reverse of the slot request, which begins
    // with the slot. Level 5 on slot 3 keeps the two numbers apart.
    EXPECT_EQ(body.ReadBuff32(), 5);
    EXPECT_EQ(body.ReadBuff32(), 3);
    EXPECT_EQ(body.GetPosition(), body.GetLength());
}

TEST_F(LobbyTest, TheCorpsButtonBringsTheCorpsToTheSlotItStandsOn) {
    // Two corps are needed so that choosing the second one differs from a choice the dialog might
    // start with.
    h.GiveCorps(2);
    // The player on slot 1 and a corps of his on slot 3.
    std::vector<RoomPower> slots = FourSlots();
    // Index 2 is slot id 3. The slot carries the player's own user id, which is what gives this
    // row a corps button although it stands on team 1.
    slots[2] = Slot(3, 1, FT::Corps, kMe, "Aldo");
    ASSERT_NE(Enter(_FightType::Normal, 1, slots), nullptr);
    EXPECT_TRUE(h.driver.isShown("**/ListView_powerGroup1[0]/Button_corps"));
    EXPECT_EQ(Cell(1, 0, "Text_powerType"), Text(51022));
    EXPECT_EQ(CellColour(1, 0, "Text_powerType"), kLightBlue);
    const struct {
        const char* button;
        uint16_t request;
        // The numbers expected in the body, in order. For another slot they are the slot 3, then
        // 4, then the corps 2; for the player's own slot the corps alone is sent, without a slot.
        std::vector<int32_t> body;
    } cases[] = {
        {"**/ListView_powerGroup1[0]/Button_corps", S::kRoomSlot, {3, 4, 2}},
        {"**/ListView_powerGroup0[0]/Button_corps", S::kRoomCorps, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(h.driver.tap(c.button));
        auto* dialog = dynamic_cast<CorpsDialog*>(Lobby()->GetSon());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(h.driver.itemCount("**/ListView_heroGroup"), 2u);
        ASSERT_TRUE(h.driver.tap("**/ListView_heroGroup[1]"));
        // OK is taken from the dialog's own root, since a search over the whole scene could find a
        // button of the same name in another layout.
        ASSERT_TRUE(h.driver.tap(dialog->GetRootNode()->findByPath("Panel_win/Button_ok")));
        Request r = h.NextRequestOfType(c.request);
        ASSERT_EQ(r.route, 1);
        Sm_r body = r.Body();
        for (int32_t v : c.body) EXPECT_EQ(body.ReadBuff32(), v);
        EXPECT_EQ(body.GetPosition(), body.GetLength());
    }
    // In a monarch lobby the corps button is only on the player's own slot.
    ASSERT_NE(Enter(_FightType::Monarch, 1, slots), nullptr);
    EXPECT_FALSE(h.driver.isShown("**/ListView_powerGroup1[0]/Button_corps"));
    EXPECT_TRUE(h.driver.isShown("**/ListView_powerGroup0[0]/Button_corps"));
    // The same row has a level button in the normal lobby, so this depends on the kind of lobby
    // and not on the slot.
    EXPECT_FALSE(h.driver.isShown("**/ListView_powerGroup0[0]/Button_level"));
}

TEST_F(LobbyTest, ASamsaraSkillShowsItsNameInItsColourAndTheEffectInWholeUnits) {
    std::vector<RoomPower> slots = FourSlots();
    slots[0].samsaraSkillId = 3;
    // Shown divided by 100 with the rest dropped: 1250 gives "12", where rounding 12.5 up would
    // give "13".
    slots[0].samsaraEffect = 1250;
    // The colour arrives as text, three numbers separated by commas, and has to be turned into the
    // name's colour.
    slots[0].qualityColour = "255,0,203";
    slots[2].samsaraSkillId = 4242;  // not in the table
    // With an unknown skill the effect stays blank too, although 900 alone would give "9".
    slots[2].samsaraEffect = 900;
    ASSERT_NE(Enter(_FightType::Normal, 1, slots), nullptr);
    EXPECT_EQ(Cell(0, 0, "Text_samsaraName"), XmlManager::Instance()->GetxmlSamsaraSkill(3)->name);
    EXPECT_EQ(CellColour(0, 0, "Text_samsaraName"), (engine::Color3B{255, 0, 203}));
    EXPECT_EQ(Cell(0, 0, "Text_samsaraEffect"), "12");
    EXPECT_EQ(Cell(1, 0, "Text_samsaraName"), "");
    EXPECT_EQ(Cell(1, 0, "Text_samsaraEffect"), "");
}

TEST_F(LobbyTest, ARoomListThenADetailWhileTheLobbyIsOpenKeepsTheLobbyWorking) {
    ASSERT_NE(Enter(_FightType::Normal, 1, FourSlots()), nullptr);
    // The list is meant for the hall beneath. Refilling it, even with no rooms, must not close or
    // disturb the lobby on top.
    h.Deliver(RoomListMessage(0, {}));
    ASSERT_NE(Lobby(), nullptr);
    std::vector<RoomPower> joined = FourSlots();
    joined[1] = Slot(2, 0, FT::Player, kOther, "Brenna");
    h.Deliver(DetailMessage(1, joined));
    ASSERT_NE(Lobby(), nullptr);
    EXPECT_EQ(Cell(0, 1, "Text_userInfo"), "Brenna (8002)");
    EXPECT_EQ(h.driver.textOf("**/Text_powerNum0"), "2/2");
    // A detail cut inside its second slot: the first slot is replaced, the
    // others keep what they showed.
    RoomPower renamed = Slot(1, 0, FT::Player, kMe, "Aldo II");
    std::vector<uint8_t> detail = DetailMessage(1, {renamed, Slot(2, 0, FT::Empty)});
    // Twelve bytes come before the first slot, then that slot in full, then ten bytes of the
    // second, so the message ends in the middle of slot 2.
    const size_t cut = 12 + room_wire::WireSize(renamed) + 10;
    detail.resize(cut);
    // The first two bytes hold the message's whole length, low byte first; a length of 300, or
    // 0x012C, would be written as 2C 01. They are set to the shortened size so that the message
    // arrives as complete and only reading the slots runs out of bytes.
    detail[0] = static_cast<uint8_t>(cut);
    detail[1] = static_cast<uint8_t>(cut >> 8);
    h.Deliver(detail);
    EXPECT_EQ(Cell(0, 0, "Text_userInfo"), "Aldo II (7001)");
    // The half-read slot 2 must not be applied, not even as the empty slot that the message began
    // to describe.
    EXPECT_EQ(Cell(0, 1, "Text_userInfo"), "Brenna (8002)");
}

TEST_F(LobbyTest, LeavingClosesTheLobbyAndReturnsToTheWorldChannel) {
    ASSERT_NE(Enter(_FightType::Normal, 1, FourSlots()), nullptr);
    ASSERT_TRUE(h.driver.tap(InLobby("Panel_win/Button_back")));
    EXPECT_EQ(h.NextRequestOfType(S::kLeaveRoom).route, 1);
    ASSERT_NE(Lobby(), nullptr);  // until the server says so
    h.TakeChannels();
    h.Deliver(EmptyMessage(C::kRoomLeft));
    EXPECT_EQ(Lobby(), nullptr);
    // Channel 0 comes back only with the server's message, since the channels were cleared after
    // the request went out.
    EXPECT_EQ(h.TakeChannels(), std::vector<int>{0});
    EXPECT_NE(hall_, nullptr);
}

TEST_F(LobbyTest, EscapeDoesNotTakeTheHallAwayFromUnderALobby) {
    ASSERT_NE(Enter(_FightType::Normal, 1, FourSlots()), nullptr);
    h.driver.key(SDLK_ESCAPE);
    // The first Escape must leave both the hall and the lobby in place. Once the server has closed
    // the lobby, the same key closes the hall.
    EXPECT_TRUE(h.Host()->IsSon());
    ASSERT_NE(Lobby(), nullptr);
    h.Deliver(EmptyMessage(C::kRoomLeft));
    h.driver.key(SDLK_ESCAPE);
    EXPECT_FALSE(h.Host()->IsSon());
}

TEST_F(LobbyTest, TheStartBoxHasNoButtonsAndGivesUpWithARedTipWhenNoWarFollows) {
    ASSERT_NE(Enter(_FightType::Normal, 1, FourSlots()), nullptr);
    ASSERT_TRUE(h.driver.tap(InLobby("Panel_win/Button_listGo")));
    EXPECT_EQ(h.NextRequestOfType(S::kStartRoomWar).route, 1);
    h.Deliver(EmptyMessage(C::kLobbyMessage));
    auto* box = dynamic_cast<MessBoxDialog*>(Lobby()->GetSon());
    ASSERT_NE(box, nullptr);
    // Both buttons exist in the layout and are hidden, so the player cannot dismiss the box while
    // he waits.
    EXPECT_FALSE(box->GetRootNode()->findByPath("Panel_win/Button_ok")->isVisible());
    EXPECT_FALSE(box->GetRootNode()->findByPath("Panel_win/Button_cancel")->isVisible());
    EXPECT_EQ(static_cast<engine::Text*>(box->GetRootNode()->findByPath("Panel_win/Panel_b/Text_tips"))->getString(),
              Text(50017));
    h.TakeChannels();
    // Stops one second short of the limit, where the lobby must still be open; the forty frames
    // after it carry the clock past the limit.
    h.driver.advance(Room_Lobby::kWarStartWaitSeconds - 1);
    ASSERT_NE(Lobby(), nullptr);
    h.Frames(40);
    EXPECT_EQ(Lobby(), nullptr);
    // Giving up ends as leaving does, on channel 0, though no room-left message was delivered.
    EXPECT_EQ(h.TakeChannels(), std::vector<int>{0});
    EXPECT_EQ(h.NextRequestOfType(S::kRoomListRequest).route, 1);
    // The tip takes some frames to appear, so its colour is read only once the hall counts one as
    // shown.
    ASSERT_TRUE(h.RunUntil([&] { return hall_->GetShownTipCount() > 0; }));
    EXPECT_EQ(h.driver.textColorOf("**/Text_text"), (engine::Color3B{255, 0, 0}));

    // When the war's set-up follows, the box waits for the game scene.
    ASSERT_NE(Enter(_FightType::Normal, 1, FourSlots()), nullptr);
    h.Deliver(EmptyMessage(C::kLobbyMessage));
    h.Deliver(Frame(C::kWarSetup).I32(5).I32(3).I32(300).I32(0).Bytes());
    // Goes past the full wait in one step. The set-up message must have ended the countdown, or
    // the lobby would close here as it did above.
    h.driver.advance(Room_Lobby::kWarStartWaitSeconds + 1);
    ASSERT_NE(Lobby(), nullptr);
    EXPECT_NE(dynamic_cast<MessBoxDialog*>(Lobby()->GetSon()), nullptr);
}

TEST_F(LobbyTest, TheHegemonyLobbyListsTheSlotsOffTeamOneAndCountsDown) {
    std::vector<RoomPower> slots = {Slot(0, 0, FT::Player, kMe, "Aldo"), Slot(1, 0, FT::Empty),
                                    Slot(2, 2, FT::Computer), Slot(3, 1, FT::Computer)};
    ASSERT_NE(Enter(_FightType::Hegemony, 1, slots), nullptr);
    // The slots are on teams 0, 0, 2 and 1. Only slot 3, on team 1, is left out, so three of the
    // four remain in a single list.
    ASSERT_EQ(h.driver.itemCount("**/ListView_power"), 3u);
    EXPECT_EQ(h.driver.textOf("**/ListView_power[0]/Text_powerType"), Text(51025));
    EXPECT_FALSE(LobbyShows("Panel_win/Panel_b/Button_bug0"));
    // Null and not merely hidden: this lobby's layout has no ready or start button at all.
    EXPECT_EQ(InLobby("Panel_win/Button_ready"), nullptr);
    EXPECT_EQ(InLobby("Panel_win/Button_listGo"), nullptr);
    auto* timer = dynamic_cast<engine::Text*>(InLobby("Panel_win/Panel_b/Text_timerST"));
    ASSERT_NE(timer, nullptr);
    // The countdown text is filled by a periodic tick and not when the lobby opens, so the test
    // runs frames until it is there.
    ASSERT_TRUE(h.RunUntil([&] { return !timer->getString().empty(); }, 3));
}

TEST_F(LobbyTest, Screenshot) {
    std::vector<RoomPower> slots = FourSlots();
    slots[0].groupLevel = 1200;
    slots[0].treasureLevel = 160;
    slots[0].powerLevel = 12;
    slots[0].samsaraSkillId = 3;
    // By the same division by 100 this appears as 44 in the picture.
    slots[0].samsaraEffect = 4444;
    slots[0].qualityColour = "255,0,203";
    slots[1] = Slot(2, 0, FT::Player, kOther, "Brenna");
    slots[1].ready = 1;
    slots[1].groupLevel = 900;
    slots[2].powerLevel = 20;
    ASSERT_NE(Enter(_FightType::Normal, 1, slots), nullptr);
    h.Frames(2);
    h.Screenshot("room_lobby");
}

} // namespace
