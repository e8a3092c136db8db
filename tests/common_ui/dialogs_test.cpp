// The shared pick dialogs on the test driver: what each shows for its open
// arguments and what each answers its opener.
#include <SDL.h>
#include <gtest/gtest.h>

#include "PlayerScreenHarness.h"
#include "common_ui/CorpsDialog.h"
#include "common_ui/LevelDialog.h"
#include "common_ui/MessBoxDialog.h"
#include "common_ui/PowerDialog.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "net/MessageNumber.h"
#include "rooms/RoomManager.h"

namespace {

// Opens one dialog at a time over the harness's host under the number 5, acts on its nodes, and
// reads the answer from the results the host collected.
class DialogTest : public ::testing::Test {
protected:
    // Clears the earlier results first, so that Answer sees only what this dialog sends. The
    // dialog is also kept in dialog_, which In, Shows and Tap work on; they need an Open before
    // them because it starts as null.
    template <class T> T* Open(std::shared_ptr<T> dialog, std::vector<int> params) {
        h.Host()->results.clear();
        dialog_ = h.OpenSon(std::move(dialog), std::move(params), 5);
        return static_cast<T*>(dialog_);
    }
    engine::Node* In(const std::string& path) const { return dialog_->GetRootNode()->findByPath(path); }
    // A missing node counts as not shown, just like one hidden by itself or through a parent.
    bool Shows(const std::string& path) const {
        engine::Node* n = In(path);
        return n && n->isVisibleInTree();
    }
    bool Tap(const std::string& path) { return h.driver.tap(In(path)); }
    // The one answer the host received: confirmed and values.
    std::pair<bool, std::vector<int32_t>> Answer() const {
        // EXPECT does not leave the method, so the empty case must return before the index below.
        // The pair it returns looks like a cancel, but the test has already failed by then.
        EXPECT_EQ(h.Host()->results.size(), 1u);
        if (h.Host()->results.empty()) return {false, {}};
        EXPECT_EQ(h.Host()->results[0].first, 5);
        return {h.Host()->results[0].second.confirmed, h.Host()->results[0].second.values};
    }

    PlayerScreenHarness h;
    CommonBasisScene* dialog_ = nullptr;
};

using Answered = std::pair<bool, std::vector<int32_t>>;

// The first number sets how many buttons show and the second is the text id. Numbers after the
// third come back with OK: {2, 50016, 50017, 7, 9} answers {7, 9}.
TEST_F(DialogTest, TheMessageBoxAnswersItsButtonsWithTheValuesItWasGiven) {
    const struct {
        std::vector<int> params;
        const char* button;
        Answered answer;
    } cases[] = {
        {{2, 50016, 50017}, "Panel_win/Button_ok", {true, {}}},
        {{2, 50016, 50017}, "Panel_win/Button_cancel", {false, {}}},
        {{2, 50016, 50017, 7, 9}, "Panel_win/Button_ok", {true, {7, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Open(MessBoxDialog::create(), c.params);
        EXPECT_EQ(static_cast<engine::Text*>(In("Panel_win/Panel_b/Text_table"))->getString(),
                  XmlManager::Instance()->GetText(50016));
        ASSERT_TRUE(Tap(c.button));
        EXPECT_EQ(Answer(), c.answer);
        EXPECT_FALSE(h.Host()->IsSon());
    }
    // With one button only OK is left, and it must stand at this exact place; with 0 neither
    // button shows.
    Open(MessBoxDialog::create(), {1, 50016, 50017});
    EXPECT_TRUE(Shows("Panel_win/Button_ok"));
    EXPECT_FALSE(Shows("Panel_win/Button_cancel"));
    EXPECT_EQ(In("Panel_win/Button_ok")->getPosition().x, 267);
    EXPECT_EQ(In("Panel_win/Button_ok")->getPosition().y, 40);
    Open(MessBoxDialog::create(), {0, 50016, 50017});
    EXPECT_FALSE(Shows("Panel_win/Button_ok"));
    EXPECT_FALSE(Shows("Panel_win/Button_cancel"));
}

// The arguments are the current level, the highest level offered and then values to hand back.
// From {3, 80, 12}, picking level 7 answers {7, 12}: the highest level is not part of the answer.
TEST_F(DialogTest, TheLevelDialogOffersLevelsUpToTheHighestAndHandsBackTheFurtherValues) {
    auto* dialog = Open(LevelDialog::create(), {3, 80, 12});
    const auto& levels = XmlManager::Instance()->PatternLevels();
    size_t offered = 0;
    // The comparison adds 1 for each level up to 80, so the expected count follows the data table.
    for (const auto& [id, level] : levels) offered += id <= 80;
    ASSERT_EQ(h.driver.itemCount("**/ListView_level"), offered);
    EXPECT_EQ(dialog->GetLevel(), 3);
    const xmlPatternLevel& three = levels.at(3);
    // The tips come from table 1 of the selected level; a level without that table must show an
    // empty list.
    EXPECT_EQ(h.driver.itemCount("**/ListView_tips"), three.tables.count(1) ? three.tables.at(1).size() : 0u);
    ASSERT_TRUE(h.driver.tap("**/ListView_level[7]"));
    ASSERT_TRUE(Tap("Panel_win/Button_ok"));
    EXPECT_EQ(Answer(), (Answered{true, {7, 12}}));

    // A current level not in the table selects no row, and OK still answers it.
    Open(LevelDialog::create(), {4242, 2});
    // A highest level of 2 gives three rows, as levels 0, 1 and 2 do, which fits row 7 above being
    // level 7.
    EXPECT_EQ(h.driver.itemCount("**/ListView_level"), 3u);
    EXPECT_EQ(h.driver.itemCount("**/ListView_tips"), 0u);
    ASSERT_TRUE(Tap("Panel_win/Button_ok"));
    EXPECT_EQ(Answer(), (Answered{true, {4242}}));
    Open(LevelDialog::create(), {1, 80});
    ASSERT_TRUE(Tap("Panel_win/Button_cancel"));
    EXPECT_EQ(Answer(), (Answered{false, {}}));
}

TEST_F(DialogTest, ThePowerDialogShowsTheChoicesOfItsMaskAndAnswersEach) {
    h.GiveCorps(2);
    h.Deliver(Frame(net::ToClient::kRoomEntered).I32(40).I32(0).I32(3).Bytes());
    // Puts the player in slot 1 and Brenna in slot 3. These two fill the power list checked below,
    // so the room must be delivered before the dialog opens.
    h.Deliver(Frame(net::ToClient::kRoomDetail)
                  .I32(1).I32(2)
                  .I32(1).I32(2).I32(0).I32(0).I32(0).I32(PlayerScreenHarness::kPlayer).Str("Aldo")
                  .I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).Str("").I32(0)
                  .I32(3).I32(2).I32(0).I32(1).I32(0).I32(8002).Str("Brenna")
                  .I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).Str("").I32(1)
                  .Bytes());
    ASSERT_NE(RoomManager::Instance()->Get(), nullptr);

    // The mask 19 is 16 + 2 + 1, which shows modes 0, 1 and 4 of the button table below. The bits
    // 4 and 8 are not set, so modes 2 and 3 stay hidden; 31 sets all five.
    Open(PowerDialog::create(), {19, 2});
    for (const char* shown : {"Button_null", "Button_lock", "ListView_corps", "Button_corps"})
        EXPECT_TRUE(Shows(std::string("Panel_win/Panel_b/") + shown)) << shown;
    for (const char* hidden : {"Button_heroXml", "Button_power", "ListView_power"})
        EXPECT_FALSE(Shows(std::string("Panel_win/Panel_b/") + hidden)) << hidden;

    auto* dialog = Open(PowerDialog::create(), {31, 3});
    ASSERT_EQ(h.driver.itemCount("**/ListView_power"), 2u);
    EXPECT_EQ(h.driver.textOf("**/ListView_power[1]/Text_table"), "Brenna (8002)");
    EXPECT_EQ(dialog->GetSelectedSlot(), 3);
    ASSERT_EQ(h.driver.itemCount("**/ListView_corps"), 2u);
    EXPECT_EQ(dialog->GetSelectedCorps(), 1);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_corps[1]/Text_corps"), (engine::Color3B{0, 255, 0}));

    const struct {
        const char* button;
        int mode;
    } buttons[] = {{"Button_null", 0}, {"Button_lock", 1}, {"Button_power", 2}, {"Button_heroXml", 3},
                   {"Button_corps", 4}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        // Each button answers and closes the dialog, so every round opens a new one. Both lists
        // get a selection each time, to show that a button uses only the one it needs.
        Open(PowerDialog::create(), {31, 3});
        ASSERT_TRUE(h.driver.tap("**/ListView_power[0]"));
        ASSERT_TRUE(h.driver.tap("**/ListView_corps[1]"));
        ASSERT_TRUE(Tap(std::string("Panel_win/Panel_b/") + b.button));
        // Mode 2 answers the slot of power row 0, which is 1, and mode 4 answers the corps of row
        // 1, which is 2. The other modes answer 0 despite the selected rows. The leading 3 is the
        // slot being edited.
        const int argument = b.mode == 2 ? 1 : b.mode == 4 ? 2 : 0;
        EXPECT_EQ(Answer(), (Answered{true, {3, b.mode, argument}}));
    }
    Open(PowerDialog::create(), {31, 3});
    ASSERT_TRUE(Tap("Panel_win/Button_cancel"));
    // Cancelling here sends the host no result at all, unlike the level dialog's unconfirmed
    // answer, so Answer cannot be used.
    EXPECT_TRUE(h.Host()->results.empty());
    EXPECT_FALSE(h.Host()->IsSon());
}

// The keys must give the same answers as the buttons: Escape an unconfirmed one without values,
// Enter the current level 2 with the further value 9.
TEST_F(DialogTest, EscapeCancelsAndEnterConfirmsBeforeTheScreenBelow) {
    Open(LevelDialog::create(), {2, 80, 9});
    h.driver.key(SDLK_ESCAPE);
    EXPECT_EQ(Answer(), (Answered{false, {}}));
    EXPECT_FALSE(h.Host()->IsSon());
    Open(LevelDialog::create(), {2, 80, 9});
    h.driver.key(SDLK_RETURN);
    EXPECT_EQ(Answer(), (Answered{true, {2, 9}}));
    // The slot editor has no confirm button: Enter does nothing, Escape closes it.
    Open(PowerDialog::create(), {31, 3});
    h.driver.key(SDLK_RETURN);
    // The dialog must still be open here, or the Escape that follows would prove nothing.
    EXPECT_TRUE(h.Host()->IsSon());
    h.driver.key(SDLK_ESCAPE);
    EXPECT_FALSE(h.Host()->IsSon());
    EXPECT_TRUE(h.Host()->results.empty());
}

TEST_F(DialogTest, TheCorpsDialogListsThePlayersCorpsAndAnswersTheSelectedOne) {
    Open(CorpsDialog::create(), {0});
    // Without any corps the list is empty, yet OK still confirms, with 0 as the corps.
    EXPECT_EQ(h.driver.itemCount("**/ListView_heroGroup"), 0u);
    ASSERT_TRUE(Tap("Panel_win/Button_ok"));
    EXPECT_EQ(Answer(), (Answered{true, {0}}));

    h.GiveCorps(3, 2);
    auto* dialog = Open(CorpsDialog::create(), {0});
    ASSERT_EQ(h.driver.itemCount("**/ListView_heroGroup"), 3u);
    EXPECT_EQ(dialog->GetSelectedCorps(), 1);
    EXPECT_EQ(h.driver.textOf("**/ListView_heroGroup[2]/Text_corps"), XmlManager::Instance()->GetText(52143));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_heroGroup[2]/Text_corps"), (engine::Color3B{127, 127, 255}));
    // Rows count from 0 and corps from 1, so row 1 answers corps 2, not the corps 1 that was
    // selected on opening.
    ASSERT_TRUE(h.driver.tap("**/ListView_heroGroup[1]"));
    ASSERT_TRUE(Tap("Panel_win/Button_ok"));
    EXPECT_EQ(Answer(), (Answered{true, {2}}));
    Open(CorpsDialog::create(), {0});
    ASSERT_TRUE(Tap("Panel_win/Button_cancel"));
    // The corps selected on opening is not passed on when the dialog is cancelled.
    EXPECT_EQ(Answer(), (Answered{false, {}}));
}

} // namespace
