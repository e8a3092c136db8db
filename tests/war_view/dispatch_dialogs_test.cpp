// The army dispatch dialogs on a war of the shipped data: the hero list and
// its paging, the chosen heroes, the resource step, the four shortcuts for an
// own and an allied city, the make-up reported to the opener, its value limit,
// and the opener replacing both dialogs while they report.
#include <gtest/gtest.h>

#include <algorithm>

#include "WarDialogFixture.h"
#include "app/CommonUiManager.h"
#include "app/DialogResult.h"
#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "war/WarOrders.h"
#include "war_view/UiScene_CityOutArmy0.h"
#include "war_view/UiScene_CityOutArmy1.h"
#include "war_view/WarRequests.h"
#include "war_view/WarViewText.h"

namespace {

// The hero step's lists are searched through the whole scene. The resource step's paths have no
// leading wildcard, because they are resolved from that dialog's own root while the hero step is
// still open beneath it.
const std::string kHeroes = "**/Panel_hero/ListView_hero";
const std::string kChosen = "**/Panel_hero/ListView_heroGo";
const std::string kMoney = "Panel_win/Panel_money/ListView_money";
const std::string kSoldier = "Panel_win/Panel_soldier/ListView_soldier";

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// What the hero dialog reports: the city id, then the army make-up.
bool ReadReport(const DialogResult& result, int32_t& cityId, war::ArmyMakeUp& makeUp) {
    // The emptiness check must come before the first value is read. The city id is stored even if
    // the make-up behind it turns out to be malformed, so callers have to look at the returned
    // flag first.
    if (!result.confirmed || result.values.empty()) return false;
    cityId = result.values[0];
    return war::ArmyMakeUp::Read(result.values, 1, makeUp);
}

// An opener that does what the map view does with the make-up: it replaces
// the hero dialog (and so its child) with another dialog at once.
class ReplacingOpener : public CommonBasisScene {
public:
    // The opener needs no content of its own; it is there to own a child dialog and receive its
    // result.
    void OpenInit() override {}
    CommonBasisScene* Open(std::shared_ptr<CommonBasisScene> screen, int kind, std::vector<int> params) {
        return OpenSonWith(kind, std::move(params), [&] { return screen; });
    }
    std::vector<DialogResult> reports;

protected:
    // Runs while the reporting dialog is still in the middle of its own call. The result is copied
    // into the list first, because opening the replacement removes the dialogs it came from.
    void OnSonResult(int code, const DialogResult& result) override {
        reports.push_back(result);
        // Only the hero dialog's code, 2, leads to a replacement. The new child gets code 4, so a
        // result from it could not start another round.
        if (code == 2) OpenSonWith(4, {}, [] { return std::make_shared<ReplacingOpener>(); });
    }
};

class DispatchTest : public WarDialogTest {
protected:
    // The code 2 given here is the one Reported expects to find with the result.
    UiScene_CityOutArmy0* Open(int32_t city) { return h.OpenSon(UiScene_CityOutArmy0::create(), {city}, 2); }

    // The war ids of the player's heroes in a city, ascending.
    std::vector<int> OwnHeroes(int32_t cityId) {
        // A city can hold heroes of several powers, and the player's heroes stay in a city handed
        // to the ally, so they are picked by their own power and not by the city's owner.
        std::vector<int> ids;
        for (const auto& [id, unused] : War().GetCity(cityId)->heroes)
            if (War().GetHero(id)->power == War().ownPower) ids.push_back(id);
        return ids;
    }
    // Turns a record id of the data into the war id of the player's hero made from it, or 0 if the
    // player has none. Other powers' heroes with the same record are passed over.
    int HeroOfRecord(int xmlId) {
        for (const auto& [id, hero] : War().heroes)
            if (hero.power == War().ownPower && hero.record->id == xmlId) return id;
        return 0;
    }
    // The stock of a city, those kinds of a category (-1 both) it holds, at 100 %.
    Pairs WholeStock(int32_t cityId, int category) {
        // Kinds with a stock of 0 are left out, as the shortcuts don't send them. Categories 1 and
        // 0 are what the second and third shortcut send, and -1 is what the first sends.
        Pairs pairs;
        for (const auto& [kind, amount] : War().GetCity(cityId)->resources) {
            const int kindCategory = XmlManager::Instance()->GetxmlWarMoney(kind)->category;
            if (amount > 0 && (category < 0 || kindCategory == category)) pairs.emplace_back(kind, 100);
        }
        return pairs;
    }
    // What the hero dialog reported to the host, if anything.
    bool Reported(int32_t& cityId, war::ArmyMakeUp& makeUp) {
        // No result is a plain false and no test failure, so tests can also use this to show that
        // nothing was reported. Once there is a result, it must be the only one.
        const auto& results = h.Host()->results;
        if (results.empty()) return false;
        EXPECT_EQ(results.size(), 1u);
        EXPECT_EQ(results.back().first, 2);
        return ReadReport(results.back().second, cityId, makeUp);
    }
    // Drags the list up until rows are added (at most a few drags).
    void DragToBottom(const std::string& path) {
        engine::ListView* list = List(path);
        // The loop below ends as soon as the count differs from this one, so a call loads one
        // further batch and never two.
        const size_t before = list->getItemCount();
        const engine::Vec2 centre = h.driver.worldCentre(list);
        // The drag runs from 40 % of the height below the centre to 40 % above it, which covers
        // most of the list while both ends stay inside it.
        const float reach = list->getContentSize().height * 0.4f;
        for (int i = 0; i < 6 && list->getItemCount() == before; ++i) {
            h.driver.drag({centre.x, centre.y - reach}, {centre.x, centre.y + reach});
            h.Frames(1);
        }
    }
    // The assertion leaves only this helper and not the calling test, though the failure is still
    // recorded.
    void HandToAlly(int32_t city) {
        Relay(kOwnPower, {115, city, kAllyPower});
        ASSERT_EQ(War().GetCity(city)->power->id, kAllyPower);
    }
};

// With 25 heroes the list grows from 15 to 21 and then to 25, so the last batch is a short one of
// four. Each step must keep the earlier rows and their order.
TEST_F(DispatchTest, TheHeroListShowsFifteenThenSixMoreEachTimeItIsScrolledToItsBottom) {
    std::vector<int32_t> many;
    for (int32_t id = 1; id <= 25; ++id) many.push_back(id);
    StartWar(many);
    const int32_t city = OwnCityId();
    const std::vector<int> own = OwnHeroes(city);
    // The counts below depend on all 25 heroes being the player's and in this city.
    ASSERT_EQ(own.size(), 25u);
    Open(city);
    EXPECT_EQ(Tags(kHeroes), std::vector<int>(own.begin(), own.begin() + 15));
    DragToBottom(kHeroes);
    EXPECT_EQ(Tags(kHeroes), std::vector<int>(own.begin(), own.begin() + 21));
    DragToBottom(kHeroes);
    EXPECT_EQ(Tags(kHeroes), own);
    // Choosing and taking back a hero leaves the list as it was.
    ASSERT_TRUE(TapRow(kHeroes, 3));
    ASSERT_TRUE(TapRow(kChosen, 0));
    EXPECT_EQ(Tags(kHeroes), own);
    EXPECT_TRUE(SendsNothing());
}

TEST_F(DispatchTest, AHeroRowShowsTheHeroInItsQualityColour) {
    StartWar({1, 9, 17, 25});  // quality 0 to 3
    const int32_t city = OwnCityId();
    Open(city);
    const engine::Color3B quality[] = {{255, 255, 255}, {100, 100, 255}, {255, 0, 203}, {255, 127, 0}};
    for (size_t i = 0; i < 4; ++i) {
        engine::Node* row = Row(kHeroes, i);
        // The hero is found through the row's tag, its war id, so each row is checked against the
        // hero it claims to show.
        const WarHero& hero = *War().GetHero(row->getTag());
        EXPECT_EQ(TextIn(row, "Text_name")->getString(), hero.record->name);
        EXPECT_EQ(TextIn(row, "Text_name")->getTextColor(), quality[i]);
        EXPECT_EQ(TextIn(row, "Text_attribute0")->getTextColor(), quality[i]);
        EXPECT_EQ(TextIn(row, "Text_attribute2")->getString(), externToString(hero.GetAttribute2(0)));
        EXPECT_EQ(TextIn(row, "Text_level")->getString(), externToString(hero.level));
        EXPECT_EQ(TextIn(row, "Text_master")->getString(), War().ownPower->name);
        // Text 12000, in green, is what a hero shows who has just been set up and given no work.
        EXPECT_EQ(TextIn(row, "Text_work")->getString(), XmlManager::Instance()->GetText(12000));
        EXPECT_EQ(TextIn(row, "Text_work")->getTextColor(), (engine::Color3B{0, 255, 0}));
        auto* troops = dynamic_cast<engine::ImageView*>(row->findByPath("Image_0"));
        ASSERT_NE(troops, nullptr);
        // The picture stands for the first of the soldier kinds in the hero's record.
        EXPECT_EQ(troops->getTextureName(), "soldier" + std::to_string(hero.record->soldierKinds[0]) + ".png");
    }
}

TEST_F(DispatchTest, AHeroChosenTwiceGivesOneRowAndTheChosenStayInAscendingOrder) {
    StartWar();
    const int32_t city = OwnCityId();
    const std::vector<int> own = OwnHeroes(city);
    Open(city);
    // Rows 2 and 0 are tapped twice. The second tap neither adds a row nor takes the hero back,
    // and the order of the taps has no effect on the chosen list.
    for (size_t row : {2, 0, 2, 1, 0}) ASSERT_TRUE(TapRow(kHeroes, row));
    EXPECT_EQ(Tags(kChosen), (std::vector<int>{own[0], own[1], own[2]}));
    // The chosen heroes are marked in the list.
    auto background = [&](size_t i) { return dynamic_cast<engine::Panel*>(Row(kHeroes, i))->getBackGroundImage(); };
    EXPECT_EQ(background(1), CommonUiManager::kRowMarked);
    // Row 3 was never tapped, so this shows that choosing marks single rows and not the whole
    // list.
    EXPECT_EQ(background(3), CommonUiManager::kRowNormal);
    // Taking back the middle one shows that the right hero leaves, that the others keep their
    // order and that the mark in the list goes with it.
    ASSERT_TRUE(TapRow(kChosen, 1));
    EXPECT_EQ(Tags(kChosen), (std::vector<int>{own[0], own[2]}));
    EXPECT_EQ(background(1), CommonUiManager::kRowNormal);
}

TEST_F(DispatchTest, TheTwoStepsReportTheHeroesAndTheChosenSharesForAFifteenValueOrder) {
    StartWar();
    const int32_t city = OwnCityId();
    const std::vector<int> own = OwnHeroes(city);
    auto* heroes = Open(city);
    // Tapped in reverse, so that the ascending order in the report can't come from the order of
    // the taps.
    ASSERT_TRUE(TapRow(kHeroes, 1));
    ASSERT_TRUE(TapRow(kHeroes, 0));
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_next"));
    h.Frames(1);
    const CommonBasisScene* resources = dynamic_cast<UiScene_CityOutArmy1*>(heroes->GetSon());
    ASSERT_NE(resources, nullptr);
    engine::ListView* money = List(resources, kMoney);
    EXPECT_EQ(Tags(money), (std::vector<int>{0, 10, 11}));
    EXPECT_EQ(Tags(List(resources, kSoldier)), (std::vector<int>{99, 100}));
    const int32_t gold = War().GetCity(city)->Amount(0);
    // The text is the chosen amount over the stock, and before anything is set the amount is 0.
    EXPECT_EQ(TextIn(Row(money, 0), "Text_num")->getString(), "0/" + externToString(gold));
    ASSERT_TRUE(h.driver.tap(resources->GetRootNode()->findByPath("Panel_win/Panel_money/Button_money0")));
    EXPECT_EQ(TextIn(Row(money, 0), "Text_num")->getString(), externToString(gold) + "/" + externToString(gold));
    // Passing from the first step to the second reports nothing yet; the make-up goes to the
    // opener once, when the resource step is confirmed.
    EXPECT_TRUE(h.Host()->results.empty());
    ASSERT_TRUE(h.driver.tap(resources->GetRootNode()->findByPath("Panel_win/Button_next")));

    int32_t reportedCity = 0;
    war::ArmyMakeUp makeUp;
    ASSERT_TRUE(Reported(reportedCity, makeUp));
    EXPECT_EQ(reportedCity, city);
    EXPECT_EQ(makeUp.heroes, (std::vector<int32_t>{own[0], own[1]}));
    // The money button set the three money kinds to 100. The soldiers were never touched, so they
    // don't appear at all.
    EXPECT_EQ(makeUp.resources, (Pairs{{0, 100}, {10, 100}, {11, 100}}));
    // The position 3, 4 is made up, as the dialogs don't know the destination; whoever receives
    // the make-up adds it when building the order.
    const war::OrderValues order = war::CityOutArmyOrder(city, 3, 4, 0, makeUp);
    // Two heroes follow their count. The 6 after them counts values and not pairs: three kinds
    // with a percentage each.
    EXPECT_EQ(order, (war::OrderValues{120, city, 3, 4, 0, 2, own[0], own[1], 6, 0, 100, 10, 100, 11, 100}));
    EXPECT_EQ(order.size(), 15u);
    EXPECT_TRUE(SendsNothing());  // the destination, not these steps, sends the order
}

TEST_F(DispatchTest, SlidersAndTheCategoryButtonsSetTheSharesThatGoBackWithZerosIncluded) {
    StartWar();
    const int32_t city = OwnCityId();
    auto* heroes = Open(city);
    // Going on without a chosen hero is allowed, and the report then carries an empty hero list.
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_next"));
    h.Frames(1);
    const CommonBasisScene* resources = heroes->GetSon();
    ASSERT_NE(resources, nullptr);
    engine::Node* win = resources->GetRootNode()->findByPath("Panel_win");
    engine::ListView* soldier = List(resources, kSoldier);
    // The first button sets all soldier kinds to full and the second sets them back to 0. After
    // that the kinds count as set, so they are reported even at 0.
    ASSERT_TRUE(h.driver.tap(win->findByPath("Panel_soldier/Button_soldier0")));
    ASSERT_TRUE(h.driver.tap(win->findByPath("Panel_soldier/Button_soldier1")));
    auto* levies = dynamic_cast<engine::Slider*>(Row(soldier, 1)->findByPath("Slider_0"));
    ASSERT_NE(levies, nullptr);
    // A tap at the slider's right end sets it near 100 %.
    const engine::Vec2 centre = h.driver.worldCentre(levies);
    // A quarter of the width right of the centre is three quarters of the way along, so about 75
    // %. The bounds of 60 and 90 leave room for how the slider maps its ends.
    h.driver.tapAt({centre.x + levies->getContentSize().width * 0.25f, centre.y});
    const int percent = levies->getPercent();
    EXPECT_GT(percent, 60);
    EXPECT_LT(percent, 90);
    const int32_t stock = War().GetCity(city)->Amount(100);
    // The amount is cut and not rounded: 75 % of 333 is 249.75 and shows as 249. The arithmetic is
    // in float and in this order, so that it cuts at the same places as the dialog.
    EXPECT_EQ(TextIn(Row(soldier, 1), "Text_num")->getString(),
              externToString(static_cast<int>(static_cast<float>(stock * percent) * 0.01f)) + "/" + externToString(stock));
    ASSERT_TRUE(h.driver.tap(win->findByPath("Button_next")));
    int32_t reportedCity = 0;
    war::ArmyMakeUp makeUp;
    ASSERT_TRUE(Reported(reportedCity, makeUp));
    EXPECT_TRUE(makeUp.heroes.empty());
    // The soldier kind at 0 is included because its category was set, while the money kinds are
    // missing because theirs never was.
    EXPECT_EQ(makeUp.resources, (Pairs{{99, 0}, {100, percent}}));
}

TEST_F(DispatchTest, TheShortcutsOfAnOwnAndOfAnAlliedCity) {
    // Heroes of types 0, 1, 2, 0, 1, 0, 1: the best fighters are the first two
    // of type 0 (1, 5) and of type 1 (2, 6).
    const std::vector<int32_t> records = {1, 2, 3, 5, 6, 9, 10};
    struct Case {
        const char* button;
        bool allied;
        bool reports;
    };
    // In an allied city only the first shortcut works, and it sends the heroes alone; the other
    // three draw on the city's stock, which isn't the player's there.
    const Case cases[] = {
        {"Button_all0", false, true}, {"Button_all1", false, true}, {"Button_all2", false, true},
        {"Button_all3", false, true}, {"Button_all0", true, true},  {"Button_all1", true, false},
        {"Button_all2", true, false}, {"Button_all3", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.allied ? " in an allied city" : " in an own city"));
        // Every case gets a new war, so a hand-over or a report from one case can't reach the
        // next.
        StartWar(records);
        const int32_t city = OwnCityId();
        if (c.allied) HandToAlly(city);
        const std::vector<int> own = OwnHeroes(city);
        // Holds after the hand-over too: the city changes its owner, but the heroes in it remain
        // the player's.
        ASSERT_EQ(own.size(), records.size());
        Open(city);
        ASSERT_TRUE(h.driver.tap("**/Panel_win/" + std::string(c.button)));
        int32_t reportedCity = 0;
        war::ArmyMakeUp makeUp;
        // A shortcut that isn't available leaves no result, and the dialog stays open for another
        // choice.
        if (!c.reports) {
            EXPECT_FALSE(Reported(reportedCity, makeUp));
            EXPECT_TRUE(h.Host()->IsSon());
            continue;
        }
        ASSERT_TRUE(Reported(reportedCity, makeUp));
        EXPECT_EQ(reportedCity, city);
        const std::string button = c.button;
        if (button == "Button_all0") {
            EXPECT_EQ(makeUp.heroes, std::vector<int32_t>(own.begin(), own.end()));
            EXPECT_EQ(makeUp.resources, c.allied ? Pairs{} : WholeStock(city, -1));
        } else if (button == "Button_all1" || button == "Button_all2") {
            EXPECT_TRUE(makeUp.heroes.empty());
            // The second shortcut takes the kinds of category 1 and the third those of category 0,
            // each at its full stock and without heroes.
            EXPECT_EQ(makeUp.resources, WholeStock(city, button == "Button_all1" ? 1 : 0));
        } else {
            EXPECT_EQ(makeUp.heroes,
                      (std::vector<int32_t>{HeroOfRecord(1), HeroOfRecord(2), HeroOfRecord(5), HeroOfRecord(6)}));
            // Soldiers for one and a half times what the four lead, as shares of the stock.
            int32_t leads = 0;
            for (int32_t hero : makeUp.heroes) leads += War().GetHero(hero)->GetSoldierMax();
            WarAmounts needs;
            // The city spreads the wanted number over its soldier kinds. Integer arithmetic gives
            // 1500 for 1000 led, and 1501 for 1001.
            War().GetCity(city)->GetMoneySoldierTotal(leads * 3 / 2, needs);
            ASSERT_FALSE(needs.empty());
            Pairs expected;
            for (const auto& [kind, need] : needs) {
                const int32_t stock = War().GetCity(city)->Amount(kind);
                // The share is cut to a whole percent and held at 100: a need of 300 from a stock
                // of 400 gives 75, and a need of 500 gives 100 and not 125.
                expected.emplace_back(kind, std::min(100, static_cast<int>(100.0 * need / stock)));
            }
            EXPECT_EQ(makeUp.resources, expected);
        }
    }
}

TEST_F(DispatchTest, BestFightersWithEveryHeroRestingDoesNothingAndTheDialogStays) {
    StartWar({1, 2, 5});
    const int32_t city = OwnCityId();
    // Resting heroes can't be picked as fighters, so with all of them at rest the shortcut has
    // nobody to send.
    for (int hero : OwnHeroes(city)) War().GetHero(hero)->SetWorkType(WarHero::WT_Rest, 0);
    Open(city);
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_all3"));
    h.Frames(1);
    EXPECT_TRUE(h.Host()->results.empty());
    // The host's child is still the hero dialog itself, so the tap neither closed it nor reported
    // an empty army.
    EXPECT_NE(dynamic_cast<UiScene_CityOutArmy0*>(h.Host()->GetSon()), nullptr);
    EXPECT_TRUE(SendsNothing());
}

TEST_F(DispatchTest, AnAlliedCitySkipsTheResourceStep) {
    StartWar();
    const int32_t city = OwnCityId();
    HandToAlly(city);
    const std::vector<int> own = OwnHeroes(city);
    Open(city);
    ASSERT_TRUE(TapRow(kHeroes, 0));
    // The city's stock belongs to the ally, so there is nothing to choose in a resource step and
    // this tap reports at once.
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_next"));
    int32_t reportedCity = 0;
    war::ArmyMakeUp makeUp;
    ASSERT_TRUE(Reported(reportedCity, makeUp));
    EXPECT_EQ(makeUp.heroes, (std::vector<int32_t>{own[0]}));
    EXPECT_TRUE(makeUp.resources.empty());
}

// The opener removes the hero step, and the resource step with it, from inside their own report.
// Whatever a dialog still does after reporting must therefore not rely on its being alive and
// open; each case reaches that point by a different button.
TEST_F(DispatchTest, TheOpenerMayReplaceBothDialogsWhileTheyReport) {
    struct Case {
        bool allied;
        const char* path;  // own city: the resource step's next; allied: the hero step's next
    };
    for (const Case& c : {Case{false, "resources"}, Case{true, "heroes"}, Case{false, "shortcut"}}) {
        SCOPED_TRACE(c.path);
        StartWar();
        const int32_t city = OwnCityId();
        if (c.allied) HandToAlly(city);
        // The opener stands between the host and the hero dialog, so the chain is host, opener,
        // hero step and, for an own city, the resource step.
        auto* opener = h.OpenSon(std::make_shared<ReplacingOpener>(), {}, 9);
        auto* heroes = static_cast<UiScene_CityOutArmy0*>(opener->Open(UiScene_CityOutArmy0::create(), 2, {city}));
        ASSERT_NE(heroes, nullptr);
        ASSERT_TRUE(TapRow(kHeroes, 0));
        if (std::string(c.path) == "shortcut") {
            ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_all0"));
        } else {
            ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_next"));
            if (!c.allied) {
                // The resource step is open; its own button ends both steps.
                CommonBasisScene* resources = heroes->GetSon();
                ASSERT_NE(resources, nullptr);
                ASSERT_TRUE(h.driver.tap(resources->GetRootNode()->findByPath("Panel_win/Button_next")));
            }
        }
        h.Frames(2);
        // Two dialogs may take part, but the opener hears once: the resource step's result passes
        // through the hero step and isn't reported a second time.
        ASSERT_EQ(opener->reports.size(), 1u);
        int32_t reportedCity = 0;
        war::ArmyMakeUp makeUp;
        EXPECT_TRUE(ReadReport(opener->reports[0], reportedCity, makeUp));
        EXPECT_EQ(reportedCity, city);
        EXPECT_NE(dynamic_cast<ReplacingOpener*>(opener->GetSon()), nullptr);  // both dialogs are gone
        // Searching the whole scene shows that the old dialogs' nodes are gone too, not just the
        // link from the opener.
        EXPECT_EQ(h.driver.find("**/ListView_hero"), nullptr);
        EXPECT_EQ(h.driver.find("**/ListView_money"), nullptr);
    }
}

TEST_F(DispatchTest, AMakeUpTooLongForOneOrderIsRefusedWithATip) {
    struct Case {
        int32_t heroes;
        bool reports;
    };
    // kind, city, x, y, mode, H, the heroes, V and five (kind, percent) pairs:
    // 239 heroes make 256 values, 240 make 257.
    for (const Case& c : {Case{239, true}, Case{240, false}}) {
        SCOPED_TRACE(c.heroes);
        StartWar();
        const int32_t city = OwnCityId();
        // The war's own heroes count towards the total, so only the difference is added. The
        // record ids run from 1 to 32 and start again, so many heroes share a record but each has
        // its own war id.
        for (int32_t n = static_cast<int32_t>(OwnHeroes(city).size()); n < c.heroes; ++n)
            War().AddHero(1 + n % 32, {40, 35, 30, 25}, War().ownPower, city);
        // The lengths rest on five kinds in stock, which take ten values. With the five leading
        // values and the two counts that is 17 beside the heroes: 239 + 17 = 256.
        ASSERT_EQ(WholeStock(city, -1).size(), 5u);
        auto* heroes = Open(city);
        ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_all0"));
        h.Frames(1);
        int32_t reportedCity = 0;
        war::ArmyMakeUp makeUp;
        EXPECT_EQ(Reported(reportedCity, makeUp), c.reports);
        if (c.reports) {
            // The destination adds a fixed number of values, so zeros serve as well as a real
            // position for measuring the length.
            EXPECT_EQ(war::CityOutArmyOrder(city, 0, 0, 0, makeUp).size(), WarRequests::kMaxOrderValues);
        } else {
            // After one frame the tip may be on show or still waiting its turn, so both counts are
            // added to find exactly one.
            EXPECT_EQ(heroes->GetWaitingTipCount() + heroes->GetShownTipCount(), 1u);
            auto* tip = dynamic_cast<engine::Text*>(heroes->findChild("Text_text"));
            ASSERT_NE(tip, nullptr);
            // The tip names the length the order would have had and the limit it breaks.
            EXPECT_EQ(tip->getString(),
                      externToSprintf(XmlManager::Instance()->GetText(WarViewText::kOrderTooLong).c_str(), 257, 256));
            EXPECT_EQ(tip->getTextColor(), (engine::Color3B{255, 0, 0}));
        }
    }
}

TEST_F(DispatchTest, AnOrderIsSentWithItsOwnLengthUpToTheLimitAndRefusedBeyond) {
    StartWar();
    war::OrderValues order(WarRequests::kMaxOrderValues);
    // Every value differs from its neighbours, so a value that was lost, doubled or moved on the
    // way would show in the comparison.
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i * 7);
    order[0] = war::OK_CityOutArmy;
    EXPECT_TRUE(WarRequests::SendOrder(order));
    EXPECT_EQ(NextOrder(), order);  // the whole body, exactly its count's length
    // One value more than the limit is refused as a whole, and nothing is sent, not even a
    // shortened order.
    order.push_back(1);
    EXPECT_FALSE(WarRequests::SendOrder(order));
    EXPECT_TRUE(SendsNothing());
}

TEST(ArmyMakeUpTest, ReadsBackWhatItWritesAndRefusesCutOrLyingCounts) {
    const war::ArmyMakeUp makeUp{{11, 7}, {{0, 100}, {99, 40}}};
    // The leading 5 takes the place of the city id. AppendTo adds behind what is already there,
    // and Read is told to begin at index 1.
    std::vector<int32_t> values = {5};
    makeUp.AppendTo(values);
    // Two heroes, then a count of 4 for two pairs. The heroes keep the order given, 11 before 7,
    // so sorting them isn't the make-up's task.
    EXPECT_EQ(values, (std::vector<int32_t>{5, 2, 11, 7, 4, 0, 100, 99, 40}));
    war::ArmyMakeUp read;
    ASSERT_TRUE(war::ArmyMakeUp::Read(values, 1, read));
    EXPECT_EQ(read.heroes, makeUp.heroes);
    EXPECT_EQ(read.resources, makeUp.resources);
    const std::vector<std::vector<int32_t>> bad = {
        {5},                          // nothing after the city
        {5, 3, 11, 7},                // more heroes than values
        {5, -1, 0},                   // a negative count
        {5, 0, 3, 1, 2, 3},           // an odd number of pair values
        {5, 0, 4, 0, 100},            // pairs cut short
        {5, 0, 2, 0, 100, 9},         // values left over
    };
    // Each count must be non-negative and fit what follows, and the pairs must use up the values
    // exactly. The city id at index 0 is never part of what is checked.
    for (const auto& values : bad) EXPECT_FALSE(war::ArmyMakeUp::Read(values, 1, read)) << values.size();
}

}  // namespace
