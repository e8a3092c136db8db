// The war HUD: the date, stepping through the own cities, the world notices
// as tips, and surrender.
#include "WarViewFixture.h"

#include <cstring>

#include "app/MainEvent.h"
#include "app/TipsDialog.h"
#include "engine/controls.h"
#include "engine/sprite.h"
#include "net/MessageNumber.h"
#include "war/WarRecords.h"
#include "war/session/WarManager.h"
#include "war_view/UiScene.h"

namespace {

// Starts wars and reads back the tips that world notices leave on the HUD. A test has to start its
// war before it uses the helpers, since they reach the HUD through the map.
class HudTest : public WarViewTest {
protected:
    // Ally and enemy are humans too, so that no computer plays between ticks.
    void StartTwoAgainstTwo() { StartWar(3, {{kViewer, 0}, {kAllyUser, 0}, {6003, 1}, {6004, 1}}); }
    UiScene* Hud() { return Map()->GetHud(); }
    // The tips the HUD shows now, oldest first.
    std::vector<std::pair<std::string, engine::Color3B>> Tips() {
        std::vector<std::pair<std::string, engine::Color3B>> tips;
        // Tips on screen are direct children of the HUD. Those still queued are not among them and
        // are counted by GetWaitingTipCount instead.
        for (const engine::NodePtr& child : Hud()->getChildren())
            if (auto* tip = dynamic_cast<TipsDialog*>(child.get()))
                tips.emplace_back(tip->GetText()->getString(), tip->GetText()->getTextColor());
        return tips;
    }
    // The tip a notice gives, or ("", black) when it gives none.
    std::pair<std::string, engine::Color3B> TipOf(const std::vector<char>& record) {
        // A new tip may be shown at once or queued, so shown and waiting tips are summed. Tips
        // from earlier notices may still be there, which is why the sum is compared and not tested
        // for zero.
        const std::size_t before = Tips().size() + Hud()->GetWaitingTipCount();
        MainEvent::Instance()->AddNews(war::kBusWorldInfo, record.data(), static_cast<unsigned>(record.size()));
        h->Frames(1);
        if (Hud()->GetWaitingTipCount() + Tips().size() == before) return {"", {0, 0, 0}};
        // A queued tip has no node to read yet. Once the queue is empty, the newest tip is the
        // last child and so the last entry of Tips.
        h->RunUntil([&] { return Hud()->GetWaitingTipCount() == 0; });
        return Tips().back();
    }
    static constexpr int32_t kAllyUser = 6002;
};

// A world notice: kind, size, power (or user), sub-kind, then `words`, then
// `text` from the record's byte `textAt`, zero-terminated unless `cut`.
std::vector<char> Notice(int32_t kind, int32_t who, int32_t subKind, std::vector<int32_t> words = {},
                         const std::string& text = "", std::size_t textAt = 0, bool cut = false) {
    // The size word stays 0 here because the length is known only after the words and the text are
    // added.
    std::vector<int32_t> head{kind, 0, who, subKind};
    head.insert(head.end(), words.begin(), words.end());
    std::vector<char> bytes(head.size() * 4);
    std::memcpy(bytes.data(), head.data(), bytes.size());
    // A textAt of 0 means no text. Otherwise the record is padded with zeros up to that byte: the
    // four head words and two more fill 24 bytes, so text at 24 follows directly, and a chat
    // without further words has its text at 16.
    if (textAt) {
        bytes.resize(textAt, 0);
        bytes.insert(bytes.end(), text.begin(), text.end());
        if (!cut) bytes.push_back(0);
    }
    const auto size = static_cast<int32_t>(bytes.size());
    // Written last, so that it counts the text and its terminator: "Storm" at byte 24 gives 24 + 5
    // + 1 = 30.
    std::memcpy(bytes.data() + 4, &size, 4);
    return bytes;
}

// Shortens the bytes but leaves the size word as it was. A 16-byte notice cut to 12 ends right
// after the power and still claims 16.
std::vector<char> Cut(std::vector<char> record, std::size_t size) {
    record.resize(size);
    return record;
}

TEST_F(HudTest, ShowsTheDateOfTheMonthCounter) {
    StartTwoAgainstTwo();
    EXPECT_EQ(h->driver.textOf("**/Text_time"), "Year 189, month 1");
    struct Case {
        int month;
        const char* shown;
    };
    // The counter starts at 0 for the first month of 189, so the cases sit on both sides of a
    // year's end: 11 is still month 12 of 189, while 12 is one full year and month 1 of 190.
    for (const Case& c : {Case{0, "Year 189, month 1"}, Case{11, "Year 189, month 12"}, Case{12, "Year 190, month 1"},
                          Case{23, "Year 190, month 12"}}) {
        // The counter is set by hand and the HUD told directly, which spares the ticks a real
        // month would take.
        War().month = c.month;
        Hud()->MonthUpdateInfo();
        EXPECT_EQ(h->driver.textOf("**/Text_time"), c.shown);
    }
}

TEST_F(HudTest, SelectCitySteppsThroughTheOwnCities) {
    StartTwoAgainstTwo();
    // The selected city is recognised by its visible cursor; -1 means that no city has one.
    auto selected = [&]() {
        for (const auto& [id, city] : War().Cities())
            if (Map()->GetCityLayout(id)->cursor->isVisible()) return id;
        return -1;
    };
    const std::vector<int32_t> one = CitiesOf(War().ownPower);
    ASSERT_EQ(one.size(), 1u);
    // With a single city, each press has to come back to the same one.
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(h->driver.tap("**/Button_selectCity"));
        h->Frames(1);
        EXPECT_EQ(selected(), one[0]);
    }
    // Two more cities pass to the player: the presses go on from position 2.
    int given = 0;
    // Changes nothing but the owner pointer, and skips founded cities and those the player already
    // has. The comma keeps the count in step with the cities given.
    for (auto& [id, city] : War().Cities())
        if (city.founded == 0 && city.power != War().ownPower && given < 2) War().GetCity(id)->power = War().ownPower, ++given;
    const std::vector<int32_t> three = CitiesOf(War().ownPower);
    ASSERT_EQ(three.size(), 3u);
    // The HUD's press counter runs on from the presses above, so the expected city is taken
    // relative to it. From a count of 3, the four presses give indices 1, 2, 0 and 1, which also
    // covers the wrap at the end of the list.
    const int count = Hud()->GetSelectCount();
    for (int press = 1; press <= 4; ++press) {
        ASSERT_TRUE(h->driver.tap("**/Button_selectCity"));
        h->Frames(1);
        EXPECT_EQ(selected(), three[static_cast<std::size_t>(count + press) % 3]) << "press " << press;
    }
}

TEST_F(HudTest, WorldNoticesBecomeTipsByKind) {
    StartTwoAgainstTwo();
    // Power 2 shares team 0 with the viewer and power 3 is in team 1. Chat notices carry user ids
    // in place of power ids: kAllyUser is power 2's user and 6003 is power 3's.
    const int32_t ally = 2, enemy = 3;
    const WarCity& capital = CapitalOf(kViewerPower);
    const int32_t hero = HeroesIn(capital.id).front();
    const std::string heroName = War().GetHero(hero)->record->name;
    const engine::Color3B none{0, 0, 0};
    struct Case {
        const char* what;
        std::vector<char> record;
        std::string text;
        engine::Color3B colour;
    };
    const Case cases[] = {
        {"news of a friendly power", Notice(1, ally, 0, {0, 0}, "Storm", 24), "Storm (Player2)", UiScene::kGreen},
        {"news of an enemy power", Notice(1, enemy, 0, {0, 0}, "Storm", 24), "Storm (Player3)", UiScene::kRed},
        {"news of another sub-kind", Notice(1, ally, 1, {0, 0}, "Storm", 24), "", none},
        {"an own hero defeated", Notice(2, kViewerPower, 0, {hero}), "Your hero " + heroName + " was defeated",
         UiScene::kRed},
        {"an own hero promoted", Notice(2, kViewerPower, 1, {hero}), "Your hero " + heroName + " rose in rank",
         UiScene::kGreen},
        {"an own hero back", Notice(2, kViewerPower, 2, {hero}), "Your hero " + heroName + " is back on duty",
         UiScene::kGreen},
        {"another power's hero", Notice(2, ally, 0, {hero}), "", none},
        {"a missing hero", Notice(2, kViewerPower, 0, {999999}), "", none},
        {"a city taken by a friend", Notice(3, ally, 0, {0, 0}, "Oakford", 24), "Oakford now belongs to Player2",
         UiScene::kGreen},
        {"a friend's city attacked", Notice(3, kViewerPower, 1, {0, 0}, "Oakford", 24),
         "Oakford of Player1 is under attack!", UiScene::kRed},
        {"an enemy's city news", Notice(3, enemy, 0, {0, 0}, "Oakford", 24), "", none},
        {"a friend's chat", Notice(4, kAllyUser, 0, {}, "hello", 16), "Player2: hello", UiScene::kGreen},
        {"an enemy's chat to all", Notice(4, 6003, 1, {}, "hi all", 16), "Player3: hi all", UiScene::kYellow},
        {"an enemy's team chat", Notice(4, 6003, 0, {}, "secret", 16), "", none},
        {"a chat from nobody", Notice(4, 4242, 1, {}, "who", 16), "", none},
        {"a power left", Notice(5, enemy, 0), "Player3 has left the war", UiScene::kYellow},
        {"a missing power left", Notice(5, 77, 0), "", none},
        {"kind 6", Notice(6, enemy, 0), "", none},
        // Longer than an event keeps inline: under ASan a read past the
        // record's end would be caught.
        {"a name without its terminator", Notice(3, ally, 0, {0, 0}, std::string(100, 'A'), 24, true),
         std::string(100, 'A') + " now belongs to Player2", UiScene::kGreen},
        {"a record cut before its sub-kind", Cut(Notice(3, ally, 0), 12), "", none},
    };
    // The cases share one war and one HUD, so tips of earlier cases may still be showing when the
    // next notice is posted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [text, colour] = TipOf(c.record);
        EXPECT_EQ(text, c.text);
        // Where no tip is expected, the black colour is a placeholder and is not compared.
        if (!c.text.empty()) {
            EXPECT_EQ(colour, c.colour);
        }
    }
}

TEST_F(HudTest, ANoticeLyingAboutItsSizeIsReadNoFurtherThanItsBytes) {
    StartTwoAgainstTwo();
    // On the heap, past the bytes an event keeps inline, so that ASan sees
    // a read beyond them.
    const std::string name = "Oakford of the Seventy Wells, on the far side of the Ember Coast";
    // The name is 64 bytes long and has no terminator, so the record really ends at byte 24 + 64 =
    // 88.
    std::vector<char> record = Notice(3, 2, 0, {0, 0}, name, 24, true);
    const int32_t lie = 4096;
    // Replaces the size that Notice filled in. TipOf still gives the bus the real length, so the
    // record claims 4096 bytes while 88 are delivered, and the tip must end with the name.
    std::memcpy(record.data() + 4, &lie, 4);
    EXPECT_EQ(TipOf(record).first, name + " now belongs to Player2");
}

TEST_F(HudTest, SurrenderAsksFirstAndSendsOneLeaveOnlyWhenConfirmed) {
    StartTwoAgainstTwo();
    ASSERT_TRUE(h->driver.tap("**/Button_surrender"));
    h->Frames(1);
    EXPECT_EQ(h->driver.textOf("**/Panel_win/Panel_b/Text_table"), "Surrender");
    ASSERT_TRUE(h->driver.tap("**/Panel_win/Button_cancel"));
    h->Frames(1);
    // Cancel has to close the question as well as send nothing; otherwise the second round would
    // start with the old dialog still open.
    EXPECT_FALSE(Hud()->IsSon());
    EXPECT_TRUE(NothingSent());

    ASSERT_TRUE(h->driver.tap("**/Button_surrender"));
    h->Frames(1);
    Screenshot("war_surrender");
    ASSERT_TRUE(h->driver.tap("**/Panel_win/Button_ok"));
    h->Frames(1);
    EXPECT_FALSE(Hud()->IsSon());
    // Takes the one expected request off the queue, so that the NothingSent below proves there was
    // no second one.
    Request leave = h->NextRequest();
    EXPECT_EQ(leave.route, 2);
    EXPECT_EQ(leave.type, net::ToServer::kWarLeave);
    EXPECT_TRUE(NothingSent());
}

TEST_F(HudTest, TheSmallMapColoursCitiesByOwnerAndThePowerListMarksTheFallen) {
    StartTwoAgainstTwo();
    const std::size_t roads = War().Lines().size();
    // The number of roads drawn is bounded, not fixed: at least one, and no more than the war has
    // lines.
    EXPECT_GT(Hud()->SmallRoadCount(), 0u);
    EXPECT_LE(Hud()->SmallRoadCount(), roads);
    struct Case {
        int32_t power;
        engine::Color3B colour;
    };
    const WarCity& own = CapitalOf(kViewerPower);
    const WarCity& ally = CapitalOf(2);
    const WarCity& enemy = CapitalOf(3);
    // The colours are read after a tick, because that is when the HUD brings the small map up to
    // date.
    Ticks(1);
    // Being the player's own comes before the team: the viewer and the ally are both in team 0,
    // yet the viewer's city is green and the ally's red.
    EXPECT_EQ(Hud()->GetSmallCity(own.id)->getColor(), UiScene::kGreen);
    EXPECT_EQ(Hud()->GetSmallCity(ally.id)->getColor(), UiScene::kRed); // team 0
    EXPECT_EQ(Hud()->GetSmallCity(enemy.id)->getColor(), UiScene::kBlue); // team 1
    // The own capital passes to the ally: at the next tick it takes the ally's colour.
    War().GetCity(own.id)->power = War().GetPower(2);
    // State 3 is what makes the power list show its surrender mark. List entries count from 0, so
    // power 3 is entry 2, and entry 1, the ally, must stay unmarked.
    War().GetPower(3)->state = 3;
    Ticks(1);
    EXPECT_EQ(Hud()->GetSmallCity(own.id)->getColor(), UiScene::kRed);
    EXPECT_TRUE(h->driver.isShown("**/ListView_powerCity[2]/Text_surrender"));
    EXPECT_FALSE(h->driver.isShown("**/ListView_powerCity[1]/Text_surrender"));
}

// Uses a bare harness because the fixture's StartWar would bring a map with it.
TEST(HudWithoutAMap, AWarWithoutCellsOrDisasterDrawsNoSmallMapAndLeavesTheTexts) {
    ScreenHarness h;
    WarManager::Instance()->Add(5); // set up, not started: no pattern, no disaster
    // The null argument leaves the HUD without a map, so its updates and buttons have to work
    // without one.
    auto* hud = h.OpenSon(UiScene::create(nullptr, false));
    ASSERT_NE(hud, nullptr);
    h.Frames(1);
    EXPECT_EQ(hud->SmallRoadCount(), 0u);
    EXPECT_EQ(h.driver.textOf("**/Text_time"), "Year 189, month 1");
    EXPECT_EQ(h.driver.textOf("**/Text_disaster"), "");
    EXPECT_EQ(h.driver.textOf("**/Text_disasterTips"), "");
    EXPECT_FALSE(h.driver.isShown("**/Button_surrender"));
    // Nothing to select, nothing to tell.
    ASSERT_TRUE(h.driver.tap("**/Button_selectCity"));
    // Nothing is expected of the result; the call passes by returning with neither a map nor a
    // started war behind it.
    hud->FrameUpdateInfo();
    // The manager is shared by the whole process, so a war left in it would still be there for the
    // next test.
    WarManager::Instance()->Delete();
}

} // namespace
