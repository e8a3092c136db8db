// The war map follows the war's frames: armies march, face their way and
// hide under the fog; cities queue their money pop-ups.
#include "WarViewFixture.h"

#include "app/MainEvent.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "war/WarRecords.h"
#include "war_view/ArmyFigure.h"

namespace {

TEST(ArmyDirection, FollowsTheHeadingAndKeepsItStraightDown) {
    struct Case {
        int angle;
        int current;
        int direction;
    };
    const Case cases[] = {
        {0, 3, 1},     {45, 0, 1},    {89, 2, 1},   {90, 1, 2},   {179, 1, 2},  {-179, 1, 3},
        {-90, 1, 3},   {-89, 1, 4},   {-1, 2, 4},   {180, 2, 2},  {-180, 3, 3}, {360, 4, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(ArmyDirection(c.angle, c.current), c.direction) << c.angle;
}

TEST(ArmyFigure, PlaysTheAnimationOfItsNameAndDirectionOnlyWhenEitherChanges) {
    auto timeline = engine::Timeline::create();
    for (const char* name : {"wait0", "wait1", "wait2", "wait3", "wait4", "move1", "move2", "move3", "move4"})
        timeline->addAnimation({name, 0, 1});
    auto node = engine::Node::create();
    node->runAction(timeline);
    ArmyFigure figure(node, timeline);
    figure.ActionGo_Set0("wait");
    EXPECT_EQ(figure.Playing(), "wait1");
    figure.ActionGo(120, "move");
    EXPECT_EQ(figure.Playing(), "move2");
    timeline->gotoTimeAndPause(0.5f);
    figure.ActionGo(150, "move"); // same direction and name: the animation runs on
    EXPECT_FALSE(timeline->isPlaying());
    figure.ActionGo(180, "move"); // straight down keeps the direction
    EXPECT_FALSE(timeline->isPlaying());
    figure.ActionGo(-45, "move");
    EXPECT_EQ(figure.Playing(), "move4");
    figure.ActionGo_Set0("wait");
    EXPECT_EQ(figure.Playing(), "wait4");
}

TEST_F(WarViewTest, ArmiesMarchToTheirPositionWithinAFrameAndHideUnderTheFog) {
    StartWar(1, {{kViewer, 0}, {6002, 1}});
    const int32_t enemy = 2;
    const WarCity& mine = CapitalOf(kViewerPower);
    // The enemy holds the unseen city nearest the player's capital, and
    // sends an army from it.
    WarCity* near = nullptr;
    std::size_t best = 0;
    for (auto& [id, city] : War().Cities()) {
        XYList path;
        War().SelectLine(path, mine.x, mine.y, city.x, city.y);
        if (path.size() > 6 && (!near || path.size() < best)) near = War().GetCity(id), best = path.size();
    }
    ASSERT_NE(near, nullptr);
    near->power = War().GetPower(enemy);
    ASSERT_FALSE(HeroesIn(near->id).empty());
    for (int32_t hero : HeroesIn(near->id)) War().GetHero(hero)->power = near->power;
    const WarCity& theirs = *near;
    // The enemy marches towards the player's capital, out of the fog into sight.
    SendArmy(enemy, theirs, RoadBeside(mine));
    SendArmy(kViewerPower, mine, RoadBeside(mine));
    Ticks(1);
    std::vector<int32_t> armies = ArmiesOf(War().GetPower(enemy));
    ASSERT_EQ(armies.size(), 1u);
    const int32_t army = armies.front();
    bool seenOnce = false, hiddenOnce = false;
    for (int tick = 0; tick < 100 && !(seenOnce && hiddenOnce); ++tick) {
        Ticks(2);
        const WarArmy* marching = War().GetArmy(army);
        if (!marching) break;
        ArmyLayout* layout = Map()->GetArmyLayout(army);
        ASSERT_NE(layout, nullptr);
        const XY cell = WarObject::GetGeXY(marching->px, marching->py);
        const bool seen = War().IsSee(cell.x, cell.y);
        EXPECT_EQ(layout->widget->isVisible(), seen) << "tick " << tick;
        seenOnce |= seen;
        hiddenOnce |= !seen;
        if (tick % 10 == 0) {
            // Within one frame period the widget stands where the war has it.
            h->driver.advance(kFramePeriod / 1000.0f);
            EXPECT_FLOAT_EQ(layout->widget->getPositionX(), marching->px);
            EXPECT_FLOAT_EQ(layout->widget->getPositionY(), marching->py);
        }
    }
    EXPECT_TRUE(hiddenOnce);
    EXPECT_TRUE(seenOnce);
}

TEST_F(WarViewTest, MoneyChangesOfASeenCityPopUpOneEveryTwoFramesAndAreCapped) {
    StartWar(1, {{kViewer, 0}, {6002, 1}});
    Ticks(2);
    const WarCity& capital = CapitalOf(kViewerPower);
    CityLayout* layout = Map()->GetCityLayout(capital.id);
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(War().IsSee(capital.x, capital.y));
    // A burst of changes far beyond the cap.
    for (int i = 0; i < 40; ++i) {
        const int32_t record[] = {103, 20, capital.id, 0, i + 1};
        MainEvent::Instance()->AddNews(war::kBusFrameEvent, reinterpret_cast<const char*>(record), sizeof record);
    }
    h->Frames(1);
    ASSERT_EQ(layout->pending.size(), CityLayout::kMaxPendingChanges);
    // The newest changes are the ones kept.
    EXPECT_EQ(layout->pending.back().amount, 40);
    // One pop-up every second frame.
    auto popups = [&] {
        int n = 0;
        for (const engine::NodePtr& child : layout->widget->getChildren())
            n += dynamic_cast<engine::Sprite*>(child.get()) != nullptr;
        return n;
    };
    const int shown = popups();
    Ticks(1);
    Ticks(1);
    EXPECT_EQ(popups(), shown + 1);
    Ticks(1);
    Ticks(1);
    EXPECT_EQ(popups(), shown + 2);
    // An unseen city queues nothing.
    const WarCity& far = CapitalOf(2);
    ASSERT_FALSE(War().IsSee(far.x, far.y));
    const int32_t record[] = {103, 20, far.id, 0, 5};
    MainEvent::Instance()->AddNews(war::kBusFrameEvent, reinterpret_cast<const char*>(record), sizeof record);
    h->Frames(1);
    EXPECT_TRUE(Map()->GetCityLayout(far.id)->pending.empty());
}

} // namespace
