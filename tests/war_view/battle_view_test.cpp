/*
 * Checks the battle view from its plain helpers (figure counts, percentages, record bytes) up to
 * whole battles played in a running war. The view tests start a war, make a battle, open the view
 * on its id and compare the widgets with the state the war holds, so most expected values are read
 * from the war and not written down. A side, 0 or 1, and a point index address one panel; heroes
 * stand on points below 8, and point 9 is the side's city. DuelTest shares one battle id among its
 * helpers, so that id must be set before they are called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "BattleFixture.h"
#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "common_ui/UiText.h"
#include "engine/audio.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "engine/timeline.h"
#include "engine/user_default.h"
#include "engine/widget.h"
#include "war/WarRecords.h"
#include "war_view/BattleRecord.h"
#include "war_view/BattleSides.h"
#include "war_view/GPLayout.h"
#include "war_view/UiScene_Battlefield.h"
#include "war_view/UiScene_BattlefieldHero.h"
#include "war_view/UiScene_BattlefieldInfo.h"
#include "war_view/UiScene_PowerInfo.h"

namespace {

using engine::Color3B;

// The count is soldiers divided by 400, rounded up and held between 1 and 12: 400 gives 1, 401
// gives 2, 4401 gives 12, and 100000 stays at 12. Zero and negative counts still show one figure.
TEST(GPLayoutTest, OneFigureStandsForUpTo400SoldiersFromOneToTwelve) {
    const std::pair<int32_t, int> cases[] = {{-5, 1},   {0, 1},     {1, 1},     {400, 1},   {401, 2},
                                             {800, 2},  {4400, 11}, {4401, 12}, {4800, 12}, {100000, 12}};
    for (auto [soldiers, figures] : cases) EXPECT_EQ(GPLayout::FigureCount(soldiers), figures) << soldiers;
}

// Truncation goes toward zero: 34 of 35 is 97.14 and gives 97, and -17 of 35 is -48.57 and gives
// -48, not -49. Negative results are not clamped here, so a bar has to do that itself. A whole of
// zero or less gives 0 instead of a division.
TEST(BattleSidesTest, PercentsAreTruncatedAndZeroWithoutAWhole) {
    struct Case {
        int32_t part, whole;
        float percent;
    };
    // The countdown bar of a point: (35 - countdown) out of 35.
    const Case cases[] = {{0, 35, 0},    {34, 35, 97},   {35, 35, 100},  {1, 35, 2},  {-17, 35, -48},
                          {2780, 2927, 94}, {3000, 0, 0}, {3000, -4, 0}, {25000, 50000, 50}};
    for (const Case& c : cases) EXPECT_EQ(battle::WholePercent(c.part, c.whole), c.percent) << c.part << "/" << c.whole;
}

// Lays the words out in memory as they are, four bytes each, so eight words make the 32 bytes that
// an attack record states as its size.
std::vector<char> RecordBytes(std::vector<int32_t> words) {
    std::vector<char> bytes(words.size() * sizeof(int32_t));
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// A record starts with its type, its whole size in bytes including these two words, and the
// battle's id. Reading succeeds only if the type is known, the stated size covers the type's
// fields and that many bytes are there.
TEST(BattleRecordTest, ReadsKnownRecordsWholeAndNothingElse) {
    struct Case {
        const char* what;
        std::vector<int32_t> words;
        size_t cut; // bytes taken off the end
        bool read;
    };
    // The refused records each break one rule. The short attack states 28 bytes although its 32
    // are present, the negative size must not pass as a huge unsigned one, and type 415 fails
    // despite a size that fits its words. The cut record offers 30 of its 32 bytes.
    const Case cases[] = {
        {"a hero placed", {410, 32, 7, 1, 3, 1011, 2780, 201}, 0, true},
        {"an attack", {411, 32, 7, 0, 1, 1, 9, 800}, 0, true},
        {"a death", {412, 20, 7, 1, 2}, 0, true},
        {"a soldier change", {413, 28, 7, 0, 4, -120, 100}, 0, true},
        {"a command", {414, 24, 7, 0, 4, 2}, 0, true},
        {"the end", {499, 12, 7}, 0, true},
        {"cut in its last field", {410, 32, 7, 1, 3, 1011, 2780, 201}, 2, false},
        {"a size shorter than its fields", {411, 28, 7, 0, 1, 1, 9, 800}, 0, false},
        {"a negative size", {412, -20, 7, 1, 2}, 0, false},
        {"an unknown type", {415, 12, 7}, 0, false},
        {"only a type", {499}, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<char> bytes = RecordBytes(c.words);
        BattleRecord record;
        EXPECT_EQ(BattleRecord::Read(bytes.data(), bytes.size() - c.cut, record), c.read) << c.what;
    }
    // A second look at the attack, since the table tests only the yes or no. The six words after
    // type and size must land in their fields in this order, and their mostly different values
    // show up a swap.
    std::vector<char> attack = RecordBytes({411, 32, 7, 0, 1, 1, 9, 800});
    BattleRecord record;
    ASSERT_TRUE(BattleRecord::Read(attack.data(), attack.size(), record));
    EXPECT_EQ(record.battlefieldId, 7);
    EXPECT_EQ(record.side, 0);
    EXPECT_EQ(record.point, 1);
    EXPECT_EQ(record.targetSide, 1);
    EXPECT_EQ(record.targetPoint, 9);
    EXPECT_EQ(record.damage, 800);
}

// A battle view test on a duel (pattern 1): the viewer against a computer
// whose camp, beside the viewer's capital, fights with its three heroes.
class DuelTest : public BattleViewTest {
protected:
    void SetUp() override {
        BattleViewTest::SetUp();
        StartWar(1, {{kViewer, 0, kBattleHeroes}, {0, 1}});
    }
    // Returns 0 if no battle could be made, which callers assert against. It waits up to ten ticks
    // for heroes on both sides, so that HeroPoint has something to find when the view opens.
    // EXPECT is used because the fatal ASSERT macros need a function that returns void.
    int32_t OpenDuel() {
        id = MakeBattle(CapitalOf(kViewerPower), Camp{});
        if (!id) return 0;
        EXPECT_TRUE(TicksUntil([&] { return HeroOnBothSides(Battle(id)); }, 10));
        OpenBattle(id);
        return id;
    }
    // The viewer may be on either side, so tests ask for it and take 1 - own as the enemy. The
    // result means something only in a battle the viewer fights in: in a battle between others it
    // would be 1.
    int OwnSide() { return battle::SidePower(War(), Battle(id), 0) == War().ownPower ? 0 : 1; }
    // The first point of a side that holds a hero.
    int HeroPoint(int side) {
        for (const WarBattlefield::HeroInfo& point : Battle(id).groups[side].points)
            if (point.heroId > 0) return point.index;
        // No hero stands on this side. The value is not an index, so it must not be used to reach
        // into the points.
        return -1;
    }
    std::string PointPath(int side, int point) {
        return "**/Panel_point" + std::to_string(side) + "_" + std::to_string(point);
    }
    // The texts added to a point panel: the rising numbers.
    std::vector<engine::Text*> Numbers(int side, int point) {
        // A panel can hold fixed texts too, such as a city's soldier count. A running action is
        // what marks a rising number, so one that has finished is no longer counted.
        std::vector<engine::Text*> numbers;
        for (const engine::NodePtr& child : View()->Layout(side, point)->point->getChildren())
            if (auto* text = dynamic_cast<engine::Text*>(child.get()); text && text->getNumberOfRunningActions() > 0)
                numbers.push_back(text);
        return numbers;
    }
    // OwnSide and HeroPoint look the battle up by this id. Tests that skip OpenDuel must assign it
    // themselves first; 0 means no battle.
    int32_t id = 0;
};

TEST_F(DuelTest, OpensWithTheHeroesCitiesAndTimerOfItsBattle) {
    ASSERT_NE(OpenDuel(), 0);
    WarBattlefield& battle = Battle(id);
    EXPECT_EQ(View()->GetRootNode()->getName(), battle.GetPosition() ? "UiScene_Battlefield1" : "UiScene_Battlefield0");
    // Units belong under the point panels, so the one directly under Panel_win stays hidden, and
    // the command panel waits until a point is tapped.
    EXPECT_FALSE(h->driver.isShown("**/Panel_win/Panel_unit"));
    EXPECT_FALSE(h->driver.isShown("**/Panel_unitCommand"));
    EXPECT_EQ(h->driver.textOf("**/Text_timer"), "Time " + std::to_string(battle.frames / 5));
    for (int side = 0; side < 2; ++side) {
        for (const WarBattlefield::HeroInfo& point : battle.groups[side].points) {
            GPLayout* layout = View()->Layout(side, point.index);
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->unit != nullptr, point.heroId > 0) << side << "." << point.index;
            // An empty point has no hero to look up and no unit panel to read, so the checks below
            // would fail on it.
            if (!layout->unit) continue;
            const WarHero& hero = *War().GetHero(point.heroId);
            const std::string tips = PointPath(side, point.index) + "/Panel_unit/Panel_tips/";
            EXPECT_EQ(h->driver.textOf(tips + "Text_name"), hero.record->name);
            EXPECT_EQ(h->driver.textColorOf(tips + "Text_name"), ui_text::QualityColour(hero.record->quality));
            EXPECT_EQ(h->driver.textOf(tips + "Text_soldier"),
                      std::to_string(point.soldiers) + "/" + std::to_string(hero.GetSoldierMax()));
            // All twelve figures exist whatever the strength, and only their visibility follows
            // the soldiers: 2780 soldiers show 7 of the 12.
            EXPECT_EQ(layout->Figures().size(), 12u);
            int shown = 0;
            for (const auto& [n, figure] : layout->Figures()) shown += figure.node->isVisible();
            EXPECT_EQ(shown, GPLayout::FigureCount(point.soldiers));
            // The figures face the enemy and wait.
            const int direction = CommonGame::Instance()->GetBo(battle.groups[side].direction);
            EXPECT_EQ(layout->Figures().at(0).timeline->getCurrentAnimation(), "wait" + std::to_string(direction));
        }
        // The city is not among the group's hero points, so it is looked up by side and compared
        // with panel 9.
        WarCity* city = battle::SideCity(War(), battle, side);
        ASSERT_NE(city, nullptr);
        const int bo = CommonGame::Instance()->GetBo(battle.groups[side].direction);
        auto* icon = h->driver.findAs<engine::ImageView>(PointPath(side, 9) + "/Image_icon");
        ASSERT_NE(icon, nullptr);
        // The picture depends on whether the city is founded and on the side's direction: for
        // index 2 it is "sCityS2.png" if founded, otherwise "sCity2.png".
        EXPECT_EQ(icon->getTextureName(), (city->founded ? "sCityS" : "sCity") + std::to_string(bo) + ".png");
        EXPECT_EQ(h->driver.textOf(PointPath(side, 9) + "/Text_soldier"), std::to_string(city->GetMoneySoldierTotal()));
    }
    // Heroes of both sides of the first battle point stand for the quality colours of the viewer's heroes.
    EXPECT_TRUE(h->driver.isShown("**/CheckBox_automatic"));
    // The box can be used because the viewer fights in this battle, and it is ticked because a
    // side plays automatically until an order says otherwise.
    EXPECT_TRUE(h->driver.findAs<engine::CheckBox>("**/CheckBox_automatic")->isEnabled());
    EXPECT_TRUE(h->driver.findAs<engine::CheckBox>("**/CheckBox_automatic")->isSelected());
    Screenshot("battle_opened");
}

TEST_F(DuelTest, FollowsTheBattleFrameByFrame) {
    ASSERT_NE(OpenDuel(), 0);
    // Frames run with the view open: the war's own records drive it.
    bool attacked = false;
    // Set once a bar is seen strictly between empty and full. Without it the bar comparison could
    // pass on bars that never moved.
    bool midway = false;
    // The checks run each time the condition is evaluated, not just at the end, so a view that
    // lags for a single tick is noticed. The run ends early once an attack number and a
    // half-filled bar have been seen, and fails after 80 ticks without both.
    ASSERT_TRUE(TicksUntil([&] {
        WarBattlefield& battle = Battle(id);
        for (int side = 0; side < 2; ++side) {
            for (const WarBattlefield::HeroInfo& point : battle.groups[side].points) {
                GPLayout* layout = View()->Layout(side, point.index);
                EXPECT_EQ(layout->unit != nullptr, point.heroId > 0) << side << "." << point.index;
                if (!layout->unit) continue;
                auto* bar = engine::FindAs<engine::LoadingBar>(layout->unit.get(), "LoadingBar_frameCD");
                // The bar fills as the countdown falls: 35 gives 0, 1 gives 97 and 0 gives 100. A
                // countdown above 35 gives a negative percentage (52 gives -48), which the bar
                // shows as 0.
                const float percent = battle::WholePercent(35 - point.countdown, 35);
                EXPECT_EQ(bar->getPercent(), std::clamp(percent, 0.f, 100.f)) << side << "." << point.index;
                midway = midway || (percent > 0 && percent < 100);
            }
            for (int point = 0; point < battle.pointCount; ++point)
                attacked = attacked || !Numbers(side, point).empty();
        }
        EXPECT_EQ(h->driver.textOf("**/Text_timer"), "Time " + std::to_string(battle.frames / 5));
        return attacked && midway;
    }, 80));
    Screenshot("battle_in_progress");
}

// The steps build on each other: the unit that 410 brings back attacks in 411, changes its
// soldiers in 413 and takes a command in 414. Moving a step changes the child counts and numbers
// that later steps expect.
TEST_F(DuelTest, BattleRecordsDriveTheView) {
    ASSERT_NE(OpenDuel(), 0);
    WarBattlefield& battle = Battle(id);
    const int own = OwnSide();
    const int enemy = 1 - own;
    const int attackerPoint = HeroPoint(own);
    const int targetPoint = HeroPoint(enemy);
    ASSERT_GE(attackerPoint, 0);
    ASSERT_GE(targetPoint, 0);
    // Copied, not referenced, because the 410 record below is built from these values after the
    // death record has been posted for the same point.
    const WarBattlefield::HeroInfo attacker = battle.groups[own].points[attackerPoint];

    // 412: the hero falls, his unit goes.
    PostBattleRecord(war::BR_PointHeroDeath, {id, own, attackerPoint});
    // Both the layout's own pointer and the node in the tree must be gone; either one left behind
    // would be a stale unit.
    EXPECT_EQ(View()->Layout(own, attackerPoint)->unit, nullptr);
    EXPECT_EQ(h->driver.find(PointPath(own, attackerPoint) + "/Panel_unit"), nullptr);

    // 410: a hero comes: his unit, in his quality colour, and his figures.
    PostBattleRecord(war::BR_AddPointHero,
                     {id, own, attackerPoint, attacker.heroId, attacker.soldiers, attacker.soldierKind});
    const WarHero& hero = *War().GetHero(attacker.heroId);
    const std::string tips = PointPath(own, attackerPoint) + "/Panel_unit/Panel_tips/";
    EXPECT_EQ(h->driver.textOf(tips + "Text_name"), hero.record->name);
    EXPECT_EQ(h->driver.textColorOf(tips + "Text_name"), ui_text::QualityColour(hero.record->quality));
    // Makes sure the colour comparison above was made on a hero above the lowest quality.
    EXPECT_NE(hero.record->quality, 0) << "the viewer's heroes are of the higher qualities";
    EXPECT_EQ(h->driver.textOf(tips + "Text_attribute0"), std::to_string(hero.GetAttribute0(0)));
    EXPECT_EQ(h->driver.textOf(tips + "Text_attribute1"), std::to_string(hero.GetAttribute1(0)));
    // A hero with a work type set has his soldier count in the enemy's colour, any other in white.
    EXPECT_EQ(h->driver.textColorOf(tips + "Text_soldier"), hero.workType ? battle::kEnemy : wardialog::kWhite);
    // Taken once and read again after 413 has rebuilt the figures, so the layout object itself
    // must outlive a change of its contents.
    GPLayout& attackerLayout = *View()->Layout(own, attackerPoint);
    ASSERT_EQ(attackerLayout.Figures().size(), 12u);
    const int direction = attackerLayout.DirectionIndex();

    // 411: the attacker's figures attack once, the target takes a hit and a
    // red number rises 150 units in 3 s.
    engine::Node* targetPanel = View()->Layout(enemy, targetPoint)->point;
    // The panel has children of its own, so the counts below are taken relative to this one: two
    // more with effect and number, one more when the effect has gone, none when both have.
    const size_t before = targetPanel->getChildrenCount();
    PostBattleRecord(war::BR_PointHeroAttack, {id, own, attackerPoint, enemy, targetPoint, 777});
    for (const auto& [n, figure] : attackerLayout.Figures())
        EXPECT_EQ(figure.timeline->getCurrentAnimation(), "attack" + std::to_string(direction));
    EXPECT_EQ(targetPanel->getChildrenCount(), before + 2) << "the hit effect and the number";
    std::vector<engine::Text*> numbers = Numbers(enemy, targetPoint);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->getString(), "777");
    EXPECT_EQ(numbers[0]->getTextColor(), Color3B(255, 0, 0));
    EXPECT_EQ(numbers[0]->getFontSize(), 30);
    EXPECT_EQ(numbers[0]->getFontName(), "Consolas");
    // The tolerance allows for the short way the number may already have risen when the record has
    // been handled.
    EXPECT_NEAR(numbers[0]->getPositionY(), 15, 6);
    EXPECT_FLOAT_EQ(numbers[0]->getPositionX(), 15);
    // At 30 frames a second this is 1.5 s, half of the rise, so the number should have climbed 75
    // units from 15 to 90.
    h->Frames(45);
    numbers = Numbers(enemy, targetPoint);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_NEAR(numbers[0]->getPositionY(), 90, 6);
    // The attack is over: back to waiting. The hit effect has gone.
    for (const auto& [n, figure] : attackerLayout.Figures())
        EXPECT_EQ(figure.timeline->getCurrentAnimation(), "wait" + std::to_string(direction));
    EXPECT_EQ(targetPanel->getChildrenCount(), before + 1);
    // Together with the 45 frames before, 95 frames outlast the 90 of the rise, so the number must
    // have removed itself.
    h->Frames(50);
    EXPECT_TRUE(Numbers(enemy, targetPoint).empty());
    EXPECT_EQ(targetPanel->getChildrenCount(), before);

    // 411 on point 9: the enemy city itself is hit; its soldier bar follows.
    WarCity& enemyCity = *battle::SideCity(War(), battle, enemy);
    // The stock is set by hand to have a known total of 12345. The record only makes the view read
    // it again: its 800 appears as the number and is not taken off the text. The bar's 24 is the
    // truncated percentage of 12345 in 50000 (24.69).
    enemyCity.resources[100] = 12345;
    enemyCity.resources[99] = 0;
    PostBattleRecord(war::BR_PointHeroAttack, {id, own, attackerPoint, enemy, 9, 800});
    ASSERT_EQ(Numbers(enemy, 9).size(), 1u);
    EXPECT_EQ(Numbers(enemy, 9)[0]->getString(), "800");
    EXPECT_EQ(h->driver.textOf(PointPath(enemy, 9) + "/Text_soldier"), "12345");
    EXPECT_FLOAT_EQ(h->driver.findAs<engine::LoadingBar>(PointPath(enemy, 9) + "/LoadingBar_soldier")->getPercent(), 24);

    // 413 with another soldier kind rebuilds the figures of that point only;
    // the change rises in green.
    std::map<std::pair<int, int>, engine::Node*> firstFigures;
    // Remembers one figure node for each manned point. Comparing these pointers later tells a
    // rebuilt set of figures from one that was kept.
    for (int side = 0; side < 2; ++side)
        for (int point = 0; point < 8; ++point)
            if (GPLayout* layout = View()->Layout(side, point); layout && !layout->Figures().empty())
                firstFigures[{side, point}] = layout->Figures().at(0).node.get();
    // Must differ from the present kind, since the same kind would keep the figures: 300 becomes
    // 100, anything else becomes 300.
    const int32_t newKind = attacker.soldierKind == 300 ? 100 : 300;
    PostBattleRecord(war::BR_PointHeroChangeSoldier, {id, own, attackerPoint, -250, newKind});
    for (const auto& [at, node] : firstFigures) {
        GPLayout* layout = View()->Layout(at.first, at.second);
        ASSERT_FALSE(layout->Figures().empty());
        // Both directions are tested at once: the changed point must have a new node and the other
        // points must have their old one.
        EXPECT_EQ(layout->Figures().at(0).node.get() == node, at != std::make_pair(own, attackerPoint))
            << at.first << "." << at.second;
    }
    EXPECT_EQ(attackerLayout.soldierKind, newKind);
    EXPECT_EQ(attackerLayout.Figures().size(), 12u);
    EXPECT_EQ(attackerLayout.Figures().at(0).node->getName(), "soldier" + std::to_string(newKind));
    EXPECT_EQ(attackerLayout.DirectionIndex(), direction);
    numbers = Numbers(own, attackerPoint);
    // The 777 rose on the enemy's panel, so this is the first number on the attacker's own. It
    // keeps its minus sign and is green even for a loss.
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->getString(), "-250");
    EXPECT_EQ(numbers[0]->getTextColor(), Color3B(0, 255, 0));
    // The same kind again: the figures stay, only the number comes.
    engine::Node* kept = attackerLayout.Figures().at(0).node.get();
    PostBattleRecord(war::BR_PointHeroChangeSoldier, {id, own, attackerPoint, 40, newKind});
    EXPECT_EQ(attackerLayout.Figures().at(0).node.get(), kept);
    // The -250 is still rising when the 40 arrives, so two numbers share the panel; the later one
    // does not replace the earlier.
    EXPECT_EQ(Numbers(own, attackerPoint).size(), 2u);

    // 414: the command picture.
    PostBattleRecord(war::BR_AttackType, {id, own, attackerPoint, 2});
    EXPECT_EQ(h->driver.findAs<engine::ImageView>(PointPath(own, attackerPoint) + "/Panel_unit/Image_attackType")
                  ->getTextureName(),
              "attackType2.png");

    // Records of another battle, and records that point nowhere, change nothing.
    const size_t children = targetPanel->getChildrenCount();
    // Each record breaks one thing: another battle's id, a target side 2, a point 8 that lies
    // between the heroes' points and the city, a side -1, a command 99, and a side and point far
    // out of range.
    PostBattleRecord(war::BR_PointHeroAttack, {id + 1000, own, attackerPoint, enemy, targetPoint, 5});
    PostBattleRecord(war::BR_PointHeroAttack, {id, own, attackerPoint, 2, targetPoint, 5});
    PostBattleRecord(war::BR_PointHeroAttack, {id, own, 8, enemy, targetPoint, 5});
    PostBattleRecord(war::BR_PointHeroChangeSoldier, {id, -1, 0, 5, 100});
    PostBattleRecord(war::BR_AttackType, {id, own, attackerPoint, 99});
    PostBattleRecord(war::BR_PointHeroDeath, {id, 7, 70});
    EXPECT_EQ(targetPanel->getChildrenCount(), children);
    // Confirms that no dialog is open yet, so the one found next can only come from the 499
    // record.
    EXPECT_FALSE(View()->IsSon());

    // 499: the outcome dialog, as with "Button_info".
    PostBattleRecord(war::BR_BattlefieldEnd, {id});
    ASSERT_TRUE(View()->IsSon());
    EXPECT_NE(dynamic_cast<UiScene_BattlefieldInfo*>(View()->GetSon()), nullptr);
    EXPECT_EQ(View()->GetSon()->GetOpenParams(), std::vector<int>{id});
    EXPECT_EQ(h->driver.itemCount("**/Pane_info/ListView_info"), 2u);
    for (int side = 0; side < 2; ++side) {
        const std::string row = "**/Pane_info/ListView_info[" + std::to_string(side) + "]/";
        const WarPower* power = battle::SidePower(War(), battle, side);
        // The rows read the battle in the war. Posting the end record alone has given it no
        // winner, so both sides are undecided in yellow.
        EXPECT_EQ(h->driver.textOf(row + "Text_winLost"), "Undecided");
        EXPECT_EQ(h->driver.textColorOf(row + "Text_winLost"), Color3B(255, 255, 0));
        EXPECT_EQ(h->driver.textOf(row + "Text_master"), power->name);
        EXPECT_EQ(h->driver.textColorOf(row + "Text_master"), side == own ? battle::kOwn : battle::kEnemy);
        EXPECT_EQ(h->driver.textOf(row + "Text_flagName"), power->GetPowerFalgName());
        EXPECT_EQ(h->driver.textOf(row + "Text_lossSoldier"), std::to_string(battle.soldiersLost[side]));
        EXPECT_EQ(h->driver.textOf(row + "Text_lossHero"), std::to_string(battle.heroesLost[side]));
    }
}

TEST_F(DuelTest, AHitEffectThatCannotPlayIsNotLeftBehind) {
    ASSERT_NE(OpenDuel(), 0);
    const int own = OwnSide();
    const int attackerPoint = HeroPoint(own);
    const int targetPoint = HeroPoint(1 - own);
    const int32_t kind = Battle(id).groups[own].points[attackerPoint].soldierKind;
    // The attacker's hit effect names a layout without the hit animation.
    auto* soldier = const_cast<xmlSoldier*>(XmlManager::Instance()->GetXmlSoldier(kind));
    ASSERT_NE(soldier, nullptr);
    const std::string hit = soldier->hitAnimation;
    for (const char* layout : {"animation/cursor.csb", "animation/missing.csb"}) {
        soldier->hitAnimation = layout;
        engine::Node* panel = View()->Layout(1 - own, targetPoint)->point;
        const size_t before = panel->getChildrenCount();
        PostBattleRecord(war::BR_PointHeroAttack, {id, own, attackerPoint, 1 - own, targetPoint, 123});
        // The attack must still show its damage. One child more, not two, means that no effect
        // node was left on the panel without an animation to end it.
        EXPECT_EQ(panel->getChildrenCount(), before + 1) << layout << ": only the number";
        // Longer than the three seconds a number rises, so the panel is back to its own children
        // before the next layout is tried.
        h->Frames(95);
        EXPECT_EQ(panel->getChildrenCount(), before) << layout;
    }
    soldier->hitAnimation = hit;
}

TEST_F(DuelTest, ARowIsTintedByItsOwnerAndOnlyAnOwnPointTakesCommands) {
    ASSERT_NE(OpenDuel(), 0);
    const int own = OwnSide();
    const int enemy = 1 - own;
    struct Case {
        int side, point;
        Color3B colour;
        bool command;
    };
    // The order makes the command panel appear, vanish for both enemy points and appear again, so
    // a panel left over from the tap before would be caught.
    const Case cases[] = {
        {own, HeroPoint(own), battle::kOwn, true},
        {enemy, HeroPoint(enemy), battle::kEnemy, false},
        {enemy, 9, battle::kEnemy, false},
        {own, 9, battle::kOwn, true},
    };
    for (const Case& c : cases) {
        // The city's panel spells its select node with a small p, and the path has to match that.
        const std::string select = PointPath(c.side, c.point) + (c.point == 9 ? "/panel_select" : "/Panel_select");
        ASSERT_TRUE(h->driver.tap(select));
        h->Frames(1);
        for (int side = 0; side < 2; ++side)
            for (int point : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
                const GPLayout* layout = View()->Layout(side, point);
                const bool tapped = side == c.side && point == c.point;
                // Besides the tapped point, the others must be white, which also proves that the
                // tint of the previous tap was taken back.
                EXPECT_EQ(layout->select->getBackGroundColor(), tapped ? c.colour : wardialog::kWhite)
                    << c.side << "." << c.point << " then " << side << "." << point;
            }
        EXPECT_EQ(h->driver.isShown("**/Panel_unitCommand"), c.command) << c.side << "." << c.point;
    }
}

TEST_F(DuelTest, TheCheckBoxSwitchesAutomaticPlayByOrder) {
    // The battle is made without opening the view, because the order that turns automatic play off
    // has to take effect before the box is first filled.
    id = MakeBattle(CapitalOf(kViewerPower), Camp{});
    ASSERT_NE(id, 0);
    // The viewer's side plays by hand: the box opens unticked.
    Relay(kViewerPower, {141, id, 0});
    Ticks(1);
    ASSERT_EQ(Battle(id).groups[OwnSide()].automatic, 0);
    OpenBattle(id);
    h->Frames(1);
    auto* box = h->driver.findAs<engine::CheckBox>("**/CheckBox_automatic");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isSelected());
    ASSERT_TRUE(h->driver.tap("**/CheckBox_automatic"));
    // The order holds its type, the battle and the wanted setting. Nothing is relayed back between
    // the taps, so the war still has 0 at the second one; that it sends 0 shows that the box's own
    // tick decides and not the war's state.
    EXPECT_EQ(NextOrder(), (std::vector<int32_t>{141, id, 1}));
    ASSERT_TRUE(h->driver.tap("**/CheckBox_automatic"));
    EXPECT_EQ(NextOrder(), (std::vector<int32_t>{141, id, 0}));
}

// Follows an exchange all the way: tap the point, open the dialog, choose a hero, read the order
// sent, then relay it and wait for the hero to appear.
TEST_F(DuelTest, TheHeroDialogOrdersTheExchangeOfAPointsHero) {
    ASSERT_NE(OpenDuel(), 0);
    const int own = OwnSide();
    const int point = HeroPoint(own);
    ASSERT_TRUE(h->driver.tap(PointPath(own, point) + "/Panel_select"));
    h->Frames(1);
    ASSERT_TRUE(h->driver.tap("**/Panel_unitCommand/Button_0"));
    h->Frames(1);
    auto* dialog = dynamic_cast<UiScene_BattlefieldHero*>(View()->GetSon());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetOpenParams(), (std::vector<int>{id, own, point}));
    // Every hero of the city, in id order.
    const WarCity& city = *battle::SideCity(War(), Battle(id), own);
    // The choice below takes the last hero of the map, which must therefore not be empty.
    ASSERT_GE(city.heroes.size(), 1u);
    ASSERT_EQ(h->driver.itemCount("**/ListView_hero"), city.heroes.size());
    size_t row = 0;
    // The map runs through its keys in rising order, so the row counter and the list must agree
    // item by item.
    for (const auto& [heroId, entry] : city.heroes) {
        const WarHero& hero = *War().GetHero(heroId);
        const std::string path = "**/ListView_hero[" + std::to_string(row++) + "]/";
        EXPECT_EQ(h->driver.find(path)->getTag(), heroId);
        EXPECT_EQ(h->driver.textOf(path + "Text_name"), hero.record->name);
        EXPECT_EQ(h->driver.textColorOf(path + "Text_name"), ui_text::QualityColour(hero.record->quality));
        EXPECT_EQ(h->driver.textOf(path + "Text_master"), hero.power->name);
        EXPECT_EQ(h->driver.textColorOf(path + "Text_master"), battle::kOwn);
        EXPECT_EQ(h->driver.textOf(path + "Text_level"), std::to_string(hero.level));
        EXPECT_EQ(h->driver.textOf(path + "Text_attribute2"), std::to_string(hero.GetAttribute2(0)));
        EXPECT_EQ(h->driver.textOf(path + "Text_work"), hero.workType ? "Resting" : "Ready");
        EXPECT_EQ(h->driver.findAs<engine::ImageView>(path + "Image_0")->getTextureName(),
                  "soldier" + std::to_string(hero.record->soldierKinds.at(0)) + ".png");
    }
    // The highest id is the last key and so belongs to the last row, which is the one tapped.
    const int32_t chosen = city.heroes.rbegin()->first;
    ASSERT_TRUE(h->driver.tap("**/ListView_hero[" + std::to_string(city.heroes.size() - 1) + "]"));
    EXPECT_EQ(dialog->ChosenHero(), chosen);
    const WarBattlefield& battle = Battle(id);
    // Hero and frame are noted before the button is tapped, since the order must carry them as
    // they were at that moment.
    const int32_t heroNow = battle.groups[own].points[point].heroId;
    const int32_t frames = battle.frames;
    ASSERT_TRUE(h->driver.tap("**/Button_ok"));
    const std::vector<int32_t> order = NextOrder();
    // After the type come battle, frame, present hero, side and point; the chosen hero is the last
    // but one value.
    EXPECT_EQ(order, (std::vector<int32_t>{140, id, frames, heroNow, own, point, 2, chosen, 0}));
    h->Frames(1);
    EXPECT_FALSE(View()->IsSon());
    // Relayed back, the order brings the chosen hero onto the point when its turn comes.
    Relay(kViewerPower, order);
    // The relayed order need not act at once, so up to 60 ticks are allowed for the chosen hero to
    // reach the view.
    EXPECT_TRUE(TicksUntil([&] { return View()->Layout(own, point)->unitId == chosen; }, 60));
    EXPECT_EQ(h->driver.textOf(PointPath(own, point) + "/Panel_unit/Panel_tips/Text_name"),
              War().GetHero(chosen)->record->name);
}

TEST_F(DuelTest, TheEndOfTheBattleOpensItsOutcome) {
    // A weak camp: one hero, few soldiers.
    id = MakeBattle(CapitalOf(kViewerPower), Camp{2, 1, 150});
    ASSERT_NE(id, 0);
    // The view must be open before the fight is decided, because the outcome dialog has to open by
    // itself when the end comes.
    OpenBattle(id);
    h->Frames(1);
    const int own = OwnSide();
    ASSERT_TRUE(TicksUntil([&] { return View()->IsSon(); }, 400)) << "the battle did not end";
    // The battle is closed; it stays in the war with its outcome.
    const WarBattlefield& battle = Battle(id);
    // The index lists open battles only, so the id must be gone from it, while looking the battle
    // up by id still works and gives the outcome.
    for (const auto& [key, open] : War().BattlefieldIndex()) EXPECT_NE(open, id);
    EXPECT_EQ(battle.winnerSide, own);
    EXPECT_NE(dynamic_cast<UiScene_BattlefieldInfo*>(View()->GetSon()), nullptr);
    EXPECT_EQ(h->driver.textOf("**/Text_timer"), "Battle over");
    ASSERT_EQ(h->driver.itemCount("**/Pane_info/ListView_info"), 2u);
    for (int side = 0; side < 2; ++side) {
        const std::string row = "**/Pane_info/ListView_info[" + std::to_string(side) + "]/";
        const WarPower* power = battle::SidePower(War(), battle, side);
        EXPECT_EQ(h->driver.textOf(row + "Text_winLost"), side == own ? "Victory" : "Defeat");
        EXPECT_EQ(h->driver.textColorOf(row + "Text_winLost"), side == own ? battle::kOwn : battle::kEnemy);
        EXPECT_EQ(h->driver.textOf(row + "Text_master"), power->name);
        EXPECT_EQ(h->driver.findAs<engine::ImageView>(row + "Image_flag")->getTextureName(), power->GetPowerFalgIcon());
        EXPECT_EQ(h->driver.textOf(row + "Text_lossSoldier"), std::to_string(battle.soldiersLost[side]));
        EXPECT_EQ(h->driver.textOf(row + "Text_lossHero"), std::to_string(battle.heroesLost[side]));
    }
    // The camp had a single hero, so its side can have lost exactly one.
    EXPECT_EQ(h->driver.textOf("**/Pane_info/ListView_info[" + std::to_string(1 - own) + "]/Text_lossHero"), "1");
    Screenshot("battle_outcome");
    // Later frames leave the view as it is.
    Ticks(3);
    EXPECT_EQ(h->driver.textOf("**/Text_timer"), "Battle over");
    EXPECT_TRUE(View()->IsSon());
}

TEST_F(DuelTest, TheBattleMusicPlaysWhileTheViewIsOpen) {
    engine::Audio& audio = engine::Audio::Instance();
    id = MakeBattle(CapitalOf(kViewerPower), Camp{});
    // The map's music is started by hand so that there is a known track to stay with or return to.
    ASSERT_NE(id, 0);
    // Without music, nothing plays.
    audio.playBackgroundMusic("sound/background.mp3", true);
    // With the setting off, opening and leaving the view must both leave the current track alone.
    engine::UserDefault::Instance().setBoolForKey("background", false);
    OpenBattle(id);
    EXPECT_EQ(audio.getCurrentMusic(), "sound/background.mp3");
    OpenOnMap(kPowerInfoKind, {});
    EXPECT_EQ(audio.getCurrentMusic(), "sound/background.mp3");

    engine::UserDefault::Instance().setBoolForKey("background", true);
    struct Case {
        const char* how;
        // A failed ASSERT inside one of these returns from the lambda only, and the loop goes on
        // to its own checks, which name the way that was tried.
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"back", [&] { ASSERT_TRUE(h->driver.tap("**/Panel_win/Button_back")); }},
        {"another dialog", [&] { OpenOnMap(kPowerInfoKind, {}); }},
        {"the war's end", [&] { PostFrameEvent(war::FE_WarOver); }},
    };
    // Each way must both close the view and bring the map's track back. The posted war-over event
    // closes only the view; the war still holds the battle, which is opened again afterwards.
    for (const Case& c : cases) {
        OpenBattle(id);
        EXPECT_EQ(audio.getCurrentMusic(), "sound/battlefield.mp3") << c.how;
        c.leave();
        h->Frames(1);
        EXPECT_EQ(View(), nullptr) << c.how;
        EXPECT_EQ(audio.getCurrentMusic(), "sound/background.mp3") << c.how;
    }
    // The war's result from the server ends the war, and the battle view with it.
    OpenBattle(id);
    ASSERT_EQ(audio.getCurrentMusic(), "sound/battlefield.mp3");
    stream.Result({{1, 4}, {2, 5}});
    Send();
    // The result arrives as sent data, so frames are run until the view has gone, not a fixed
    // number of them.
    ASSERT_TRUE(h->RunUntil([&] { return View() == nullptr; }));
    EXPECT_EQ(audio.getCurrentMusic(), "sound/background.mp3");
}

TEST_F(BattleViewTest, BothOrientationsAndFewerPointsOpen) {
    StartWar(1, {{kViewer, 0, kBattleHeroes}, {0, 1}});
    for (bool position : {false, true}) {
        // Any city with a free road of that orientation: the capital, else a neutral town.
        const WarCity* city = nullptr;
        for (const auto& [cityId, candidate] : War().Cities())
            if (!candidate.founded && CampSite(War(), candidate, position)) {
                city = &candidate;
                break;
            }
        ASSERT_NE(city, nullptr);
        // A city of grade 5 fights with five points a side.
        War().GetCity(city->id)->grade = 5;
        const int32_t id = MakeBattle(*city, Camp{2, 0, 1000}, position);
        ASSERT_NE(id, 0);
        ASSERT_EQ(Battle(id).GetPosition(), position);
        ASSERT_EQ(Battle(id).pointCount, 5);
        OpenBattle(id);
        h->Frames(1);
        EXPECT_EQ(View()->GetRootNode()->getName(), "UiScene_Battlefield" + std::to_string(position ? 1 : 0));
        // Points 5 to 7 have panels in the layout but must be hidden in a battle of five points a
        // side.
        for (int side = 0; side < 2; ++side)
            for (int point = 0; point < 8; ++point)
                EXPECT_EQ(h->driver.isShown("**/Panel_point" + std::to_string(side) + "_" + std::to_string(point) +
                                            "/Panel_select"),
                          point < 5)
                    << position << ": " << side << "." << point;
        Screenshot(std::string("battle_orientation") + (position ? "1" : "0"));
    }
}

TEST_F(BattleViewTest, ABattleOfOthersShowsTheBoxDisabledAndAnAllyInYellow) {
    // Two against two: the viewer and a computer ally against two computers.
    StartWar(3, {{kViewer, 0, kBattleHeroes}, {0, 0}, {0, 1}, {0, 1}});
    // The second power is the viewer's ally and the camp is the third power's, so the viewer has
    // no side in this battle.
    const int32_t id = MakeBattle(CapitalOf(2), Camp{3, 3, 6000});
    ASSERT_NE(id, 0);
    ASSERT_TRUE(TicksUntil([&] { return HeroOnBothSides(Battle(id)); }, 10));
    OpenBattle(id);
    h->Frames(1);
    auto* box = h->driver.findAs<engine::CheckBox>("**/CheckBox_automatic");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->isSelected()) << "the ally's side plays automatically";
    ASSERT_TRUE(h->driver.tap("**/CheckBox_automatic"));
    // The tap on the disabled box must not send an order for a side that the viewer does not
    // command.
    EXPECT_TRUE(NothingSent());
    // The ally may be on either side, so the side is found by comparing the power's id with 2.
    const int ally = battle::SidePower(War(), Battle(id), 0)->id == 2 ? 0 : 1;
    int point = -1;
    // The test on point keeps the first manned point, as later matches no longer change it.
    for (const WarBattlefield::HeroInfo& info : Battle(id).groups[ally].points)
        if (info.heroId > 0 && point < 0) point = info.index;
    ASSERT_GE(point, 0);
    ASSERT_TRUE(h->driver.tap("**/Panel_point" + std::to_string(ally) + "_" + std::to_string(point) + "/Panel_select"));
    h->Frames(1);
    // Ownership and friendship are kept apart: an ally's point gets its own tint, but no command
    // panel as an own point would.
    EXPECT_EQ(View()->Layout(ally, point)->select->getBackGroundColor(), battle::kAlly);
    EXPECT_FALSE(h->driver.isShown("**/Panel_unitCommand"));
}

} // namespace
