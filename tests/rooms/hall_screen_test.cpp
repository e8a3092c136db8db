// The room hall and its set-up dialogs on the test driver with a scripted
// server: the tabs, the room rows, the countdown, the requests and the
// lobby that message 150 opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "PlayerScreenHarness.h"
#include "RoomFixture.h"
#include "account/UserManager.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "net/MessageNumber.h"
#include "rooms/RoomManager.h"
#include "rooms/Room_Hall.h"
#include "rooms/Room_Lobby.h"
#include "rooms/Room_MonarchSetDialog.h"
#include "rooms/Room_RoomSet.h"

namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

// Builds a room whose master can be told from its id: room 5 gets master 905 named "host5", which
// a row then shows as "host5 (905)". The values list stays as constructed, so a hegemony room gets
// an owner only when a test fills it in.
RoomListEntry Listed(int32_t id, _FightType type, int32_t pattern = 3, int32_t freeSlots = 1) {
    RoomListEntry e;
    e.id = id;
    e.type = static_cast<int32_t>(type);
    e.patternId = pattern;
    e.freeSlots = freeSlots;
    e.masterId = 900 + id;
    e.masterName = "host" + std::to_string(id);
    return e;
}

class HallTest : public ::testing::Test {
protected:
    // Opens the hall with the tab as its open parameter and takes the room list request that
    // opening sends. Because that first request is used up here, a test that looks for another one
    // later sees only what its own steps caused. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    Room_Hall* Open(int tab) {
        hall_ = h.OpenSon(Room_Hall::create(), {tab});
        EXPECT_EQ(h.NextRequestOfType(S::kRoomListRequest).route, 1);
        return hall_;
    }
    // Text of a named widget in row i, counted from 0. The index is the place in the shown list,
    // not the room id.
    std::string Row(int i, const char* text) const {
        return h.driver.textOf("**/ListView_room[" + std::to_string(i) + "]/" + text);
    }
    std::size_t Rows() const { return h.driver.itemCount("**/ListView_room"); }

    PlayerScreenHarness h;
    // Set by Open and null before it; the fixture does not delete it.
    Room_Hall* hall_ = nullptr;
};

TEST_F(HallTest, ARoomListAlwaysReturnsToTheTabTheHallWasOpenedWith) {
    Open(1);
    h.Deliver(RoomListMessage(0, {Listed(1, _FightType::Normal), Listed(2, _FightType::Monarch)}));
    EXPECT_EQ(hall_->GetTab(), 1);
    EXPECT_TRUE(h.driver.findAs<engine::CheckBox>("**/CheckBox_select1")->isSelected());
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_table"), XmlManager::Instance()->GetText(52096));
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"), XmlManager::Instance()->GetText(52099));
    // The tap changes the tab on the client alone. It moves the hall off tab 1, so that the list
    // delivered below has something to undo.
    ASSERT_TRUE(h.driver.tap("**/CheckBox_select0"));
    EXPECT_EQ(hall_->GetTab(), 0);
    EXPECT_FALSE(h.driver.findAs<engine::CheckBox>("**/CheckBox_select1")->isSelected());
    ASSERT_TRUE(h.driver.tap("**/Button_update"));
    EXPECT_EQ(h.NextRequestOfType(S::kRoomListRequest).route, 1);
    // This list holds only a normal room, so the return to tab 1 cannot come from what the list
    // contains; it comes from the parameter the hall was opened with.
    h.Deliver(RoomListMessage(0, {Listed(1, _FightType::Normal)}));
    EXPECT_EQ(hall_->GetTab(), 1);
}

TEST_F(HallTest, TheRowsOfATabAreItsRoomsInIdOrderAndTheFirstIsSelected) {
    Open(0);
    // The ids arrive as 9, 4, 5, 6, so arrival order and id order differ. Room 4 drops out as
    // hegemony and room 6 for its pattern 4242, which leaves 5 and 9.
    h.Deliver(RoomListMessage(0, {Listed(9, _FightType::Normal), Listed(4, _FightType::Hegemony),
                                  Listed(5, _FightType::Normal, 3, 1), Listed(6, _FightType::Normal, 4242)}));
    // The room on an unknown pattern is left out.
    ASSERT_EQ(Rows(), 2u);
    // A row's tag holds its room id, which is how these checks tell sorting from mere counting.
    EXPECT_EQ(h.driver.find("**/ListView_room[0]")->getTag(), 5);
    EXPECT_EQ(h.driver.find("**/ListView_room[1]")->getTag(), 9);
    EXPECT_EQ(hall_->GetSelectedRoom(), 5);
    // Pattern 3 has two slots a side; one of the four is free.
    EXPECT_EQ(Row(0, "Text_table"), "Three Fords");
    EXPECT_EQ(Row(0, "Text_type"), XmlManager::Instance()->GetText(52095));
    EXPECT_EQ(Row(0, "Text_userNum"), "3/4");
    EXPECT_EQ(Row(0, "Text_master"), "host5 (905)");
    EXPECT_EQ(h.driver.textColorOf("**/ListView_room[0]/Text_master"), (engine::Color3B{139, 105, 20}));
    EXPECT_FALSE(h.driver.isShown("**/Panel_b/Text_timerST"));

    // Joining asks for the selected room; a tap selects another.
    ASSERT_TRUE(h.driver.tap("**/ListView_room[1]"));
    EXPECT_EQ(hall_->GetSelectedRoom(), 9);
    ASSERT_TRUE(h.driver.tap("**/Button_addRoom"));
    Request join = h.NextRequestOfType(S::kJoinRoom);
    // The route is asserted before the body is read, so a missing or wrong request ends the test
    // here instead of failing on its contents.
    ASSERT_EQ(join.route, 1);
    // The request carries the tapped room 9, not room 5, which was selected when the list arrived.
    EXPECT_EQ(join.Body().ReadBuff32(), 9);
}

TEST_F(HallTest, AFreeSlotCountThePatternCannotHoldShowsNoCount) {
    Open(0);
    // Pattern 3 has four slots; a count below 0 or above 4 is the server's mistake.
    const struct {
        // The shown count is four minus the free slots, so 0 free gives "4/4" and 4 free gives
        // "0/4". The two extreme values matter because 4 - INT32_MIN does not fit in an int32_t:
        // the range has to be checked before the subtraction.
        int32_t freeSlots;
        const char* shown;
    } cases[] = {{0, "4/4"}, {4, "0/4"}, {-1, ""}, {5, ""}, {INT32_MIN, ""}, {INT32_MAX, ""}};
    std::vector<RoomListEntry> rooms;
    // Ids rise with the index, and rows are sorted by id, so row i belongs to case i.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i)
        rooms.push_back(Listed(i + 1, _FightType::Normal, 3, cases[i].freeSlots));
    h.Deliver(RoomListMessage(0, rooms));
    // A bad count blanks only the text; the room itself keeps its row. The size is asserted
    // because the loop below addresses each row by index.
    ASSERT_EQ(Rows(), std::size(cases));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(Row(i, "Text_userNum"), cases[i].shown) << "free slots " << cases[i].freeSlots;
}

TEST_F(HallTest, TheHegemonyTabCountsDownAndCreatesByRequest) {
    // The hall asks this replaceable function for the player's own hegemony id. It belongs to the
    // class and not to one hall, so it is put back to 0 below, once the list has been delivered,
    // to keep 77 out of later tests.
    Room_Hall::OwnHegemonyId() = [] { return 77; };
    Open(2);
    RoomListEntry own = Listed(3, _FightType::Hegemony);
    // The first value of a hegemony room is compared with the own id: 77 matches and colours the
    // name green, 12 does not. The third room is sent with no values at all and must still get its
    // row.
    own.values = {77};
    RoomListEntry other = Listed(8, _FightType::Hegemony);
    other.values = {12};
    h.Deliver(RoomListMessage(PlayerScreenHarness::kServerTime + 3725, {own, other, Listed(9, _FightType::Hegemony)}));
    Room_Hall::OwnHegemonyId() = [] { return 0; };
    ASSERT_EQ(Rows(), 3u);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_room[0]/Text_table"), (engine::Color3B{0, 255, 0}));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_room[1]/Text_table"), (engine::Color3B{139, 105, 20}));
    EXPECT_TRUE(h.driver.isShown("**/Panel_b/Text_timerST"));

    // The periodic tick reaches the hall through the root layer.
    ASSERT_TRUE(h.RunUntil([&] { return !h.driver.textOf("**/Panel_b/Text_timerST").empty(); }, 3));
    // The deadline is set afresh from the current server time and the update is called directly,
    // with no frames between, so the exact text can be compared. 3725 seconds are 1 hour, 2
    // minutes and 5 seconds.
    const int serverNow = UserManager::Instance()->Get()->GetServerTimeNow();
    RoomManager::Instance()->hegemonyDeadline = serverNow + 3725;
    hall_->SEC_UI_UPDATE();
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_timerST"), "Deadline in 01:02:05");
    // A deadline 50 seconds in the past must stop at zero and not show a negative time.
    RoomManager::Instance()->hegemonyDeadline = serverNow - 50;
    hall_->SEC_UI_UPDATE();
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_timerST"), "Deadline in 00:00:00");

    // On this tab the button sends its request at once and opens no dialog, unlike the other two
    // tabs.
    ASSERT_TRUE(h.driver.tap("**/Button_createRoom"));
    EXPECT_EQ(h.NextRequestOfType(S::kHegemonyRoomRequest).route, 1);
    EXPECT_FALSE(hall_->IsSon());
}

TEST_F(HallTest, APatternChosenInTheSetUpDialogCreatesTheRoom) {
    Open(0);
    ASSERT_TRUE(h.driver.tap("**/Button_createRoom"));
    auto* set = dynamic_cast<Room_RoomSet*>(hall_->GetSon());
    ASSERT_NE(set, nullptr);
    const auto& patterns = XmlManager::Instance()->Patterns();
    ASSERT_EQ(h.driver.itemCount("**/ListView_mapPattern"), patterns.size());
    // The dialog starts with the first pattern of the table selected, so Next has a pattern to
    // send even without a tap.
    EXPECT_EQ(set->GetSelectedPattern(), patterns.begin()->first);
    EXPECT_EQ(h.driver.textOf("**/ListView_mapPattern[2]/Text_union"), "2 vs 2");
    EXPECT_EQ(h.driver.textOf("**/ListView_mapPattern[2]/Text_xy"), "30 x 80");
    EXPECT_EQ(h.driver.textOf("**/ListView_mapPattern[2]/Text_cityNum"),
              std::to_string(patterns.at(3).cityTotal));
    ASSERT_TRUE(h.driver.tap("**/ListView_mapPattern[2]"));
    EXPECT_EQ(static_cast<engine::Text*>(set->GetRootNode()->findByPath("Panel_win/Panel_b/Text_tips"))->getString(),
              patterns.at(3).tips);
    ASSERT_TRUE(h.driver.tap("**/Button_next"));
    Request create = h.NextRequestOfType(S::kCreateRoom);
    ASSERT_EQ(create.route, 1);
    // The body holds the pattern's id, 3, and not the index of the tapped row, 2.
    EXPECT_EQ(create.Body().ReadBuff32(), 3);
    EXPECT_FALSE(hall_->IsSon());

    // Back creates nothing.
    ASSERT_TRUE(h.driver.tap("**/Button_createRoom"));
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_back"));
    EXPECT_TRUE(h.RequestsWithin(0.2f).empty());
}

TEST_F(HallTest, TheTerritoryDialogListsTerritoriesWithAValueAndItsEnemyLevels) {
    // Territory 2 has no value; 3's value is level 3, whose enemy levels the list shows.
    h.Deliver(Frame(C::kTerritories).I32(3).I32(1).I32(0).I32(0).I32(2).I32(0).I32(0).I32(3).I32(3).I32(0).Bytes());
    // The territories were delivered before the hall opened, so the dialog has to take them from
    // what the client stored. The message is a count of 3 followed by three numbers for each
    // territory: 1, 0, 0, then 2, 0, 0, then 3, 3, 0. Only the last has a second number other than
    // 0, hence the single row.
    Open(1);
    ASSERT_TRUE(h.driver.tap("**/Button_createRoom"));
    auto* set = dynamic_cast<Room_MonarchSetDialog*>(hall_->GetSon());
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(h.driver.itemCount("**/ListView_table"), 1u);
    EXPECT_EQ(set->GetSelectedTerritory(), 3);
    EXPECT_EQ(h.driver.textOf("**/ListView_table[0]/Text_table"), "Coldwater Marches");
    const xmlPatternLevel* level = XmlManager::Instance()->GetxmlPatternLevel(3);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(h.driver.itemCount("**/ListView_tips"), level->extraValues.size());
    ASSERT_TRUE(h.driver.tap(set->GetRootNode()->findByPath("Panel_win/Panel_b/Button_ok")));
    Request create = h.NextRequestOfType(S::kCreateMonarchRoom);
    ASSERT_EQ(create.route, 1);
    EXPECT_EQ(create.Body().ReadBuff32(), 3);

    // With no territory to choose, OK stays open and sends nothing.
    h.Deliver(Frame(C::kTerritories).I32(1).I32(3).I32(0).I32(0).Bytes());
    // The new message lists only territory 3, now with value 0. A dialog opened after it must show
    // the new state and not the row it had before.
    ASSERT_TRUE(h.driver.tap("**/Button_createRoom"));
    set = dynamic_cast<Room_MonarchSetDialog*>(hall_->GetSon());
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(h.driver.itemCount("**/ListView_table"), 0u);
    ASSERT_TRUE(h.driver.tap(set->GetRootNode()->findByPath("Panel_win/Panel_b/Button_ok")));
    EXPECT_TRUE(h.RequestsWithin(0.2f).empty());
    EXPECT_NE(dynamic_cast<Room_MonarchSetDialog*>(hall_->GetSon()), nullptr);
}

TEST_F(HallTest, EnteringARoomOpensTheLobbyOfItsKind) {
    Open(0);
    const struct {
        _FightType type;
        bool (*is)(CommonBasisScene*);
    } cases[] = {
        {_FightType::Normal, [](CommonBasisScene* s) { return dynamic_cast<Room_RoomCampaign*>(s) != nullptr; }},
        {_FightType::Monarch, [](CommonBasisScene* s) { return dynamic_cast<Room_MonarchCampaign*>(s) != nullptr; }},
        {_FightType::Hegemony, [](CommonBasisScene* s) { return dynamic_cast<Room_HegemonyCampaign*>(s) != nullptr; }},
    };
    // No leave message comes between the turns, so each new room has to replace the lobby of the
    // one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        h.Deliver(EnteredMessage(40, c.type, 3));
        ASSERT_TRUE(hall_->IsSon());
        EXPECT_TRUE(c.is(hall_->GetSon()));
    }
    // A room of a kind the client does not know opens nothing over the last lobby.
    h.Deliver(EnteredMessage(41, static_cast<_FightType>(7), 3));
    // Hegemony was the last case of the loop, so its lobby is the one that must still be open.
    EXPECT_TRUE(dynamic_cast<Room_HegemonyCampaign*>(hall_->GetSon()) != nullptr);
}

TEST_F(HallTest, Screenshot) {
    Open(0);
    h.Deliver(RoomListMessage(0, {Listed(1, _FightType::Normal, 3, 2), Listed(2, _FightType::Normal, 1, 1),
                                  Listed(3, _FightType::Normal, 7, 5)}));
    h.Frames(2);
    h.Screenshot("room_hall");
}

} // namespace
