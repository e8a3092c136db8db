// March orders given on the war map, as the server receives them.
#include "WarViewFixture.h"

#include "war_view/UiSceneManager.h"
#include "war_view/SideColours.h"
#include "war_view/WarDialogs.h"

namespace {

// Stands in for the dispatch dialog: it hands the make-up it is given over
// to the map, as the real one does once the player has chosen.
class DispatchProbe : public CommonBasisScene {
public:
    void OpenInit() override {}
    // The values go through the same report to the opener that a confirmed dialog uses, so the map
    // carries on to choosing a target.
    void Choose(std::vector<std::int32_t> values) { ReportToOpener(DialogResult::Confirm(std::move(values))); }
};

// The helpers cover what the order tests share: an army to command, the taps that open its march
// order, and the state the map must be back in once an order is over.
class MapOrderTest : public WarViewTest {
protected:
    // An own army waiting on the road beside the capital.
    int32_t ArmyBesideCapital() {
        const WarCity& capital = CapitalOf(kViewerPower);
        SendArmy(kViewerPower, capital, RoadBeside(capital));
        // The army needs these ticks to leave the capital and reach the road cell; until then it
        // has no resting place to tap.
        Ticks(30);
        const std::vector<int32_t> armies = ArmiesOf(War().GetPower(kViewerPower));
        // A fatal assertion cannot be used in a function that returns a value, so a missing army
        // is reported here and 0 is returned.
        EXPECT_EQ(armies.size(), 1u);
        return armies.empty() ? 0 : armies.front();
    }
    // The cell comes from the army's point on the map, which is where its figure is drawn and can
    // be tapped. The id must belong to an army that is still in the war.
    XY CellOf(int32_t armyId) {
        const WarArmy* army = War().GetArmy(armyId);
        return WarObject::GetGeXY(army->px, army->py);
    }
    // Searches squares of growing radius, 9 cells, then 25, then 49, and gives the first that is
    // neither road nor city. The inner cells are looked at again in each round, which changes
    // nothing as they have already failed.
    XY OpenGroundNear(XY cell) {
        for (int r = 1; r < 4; ++r)
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy)
                    if (!War().IsLine(cell.x + dx, cell.y + dy) && !War().IsCity(cell.x + dx, cell.y + dy))
                        return {cell.x + dx, cell.y + dy};
        // This marks the test as failed without stopping it, so a cell must still be returned.
        ADD_FAILURE() << "no open ground near " << cell.x << "," << cell.y;
        return cell;
    }
    // Tapping the army brings up its command panel, whose first button opens the march dialog. A
    // failed ASSERT leaves only this helper, and the calling test runs on.
    void OpenMoveFor(int32_t armyId) {
        FocusAndTap(CellOf(armyId));
        ASSERT_TRUE(h->driver.isShown("**/Panel_armyCommand"));
        ASSERT_TRUE(h->driver.tap("**/Panel_armyCommand/Button_0"));
        h->Frames(1);
        ASSERT_TRUE(Map()->IsSon());
        EXPECT_EQ(Map()->GetSon()->GetOpenCode(), WarDialogs::ArmyMove);
    }
    // An order leaves traces in several places: the dialog, the preview line, three panels, the
    // selection cursors and the scene manager's mode. A leftover in one of them would affect the
    // next tap, so all are checked after sent and refused orders alike.
    void ExpectEverythingClosed() {
        EXPECT_FALSE(Map()->IsSon());
        EXPECT_TRUE(Map()->MoveLine().empty());
        EXPECT_FALSE(h->driver.isShown("**/Panel_move"));
        EXPECT_FALSE(h->driver.isShown("**/Panel_cityCommand"));
        EXPECT_FALSE(h->driver.isShown("**/Panel_armyCommand"));
        for (const auto& [id, army] : War().Armies()) EXPECT_FALSE(Map()->GetArmyLayout(id)->cursor->isVisible());
        for (const auto& [id, city] : War().Cities()) EXPECT_FALSE(Map()->GetCityLayout(id)->cursor->isVisible());
        EXPECT_EQ(UiSceneManager::Instance()->mode, UiSceneManager::kNoOrder);
    }
};

TEST_F(MapOrderTest, TwoTapsOnOneRoadCellSendOneMarchAndCloseEverything) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    const int32_t army = ArmyBesideCapital();
    OpenMoveFor(army);
    // Two road cells apart enough that the move panel over one leaves the
    // other free.
    const std::vector<XY> roads = RoadsFrom(CellOf(army), 12);
    // With eight cells or more, the second and the last are at least six places apart in the list.
    ASSERT_GE(roads.size(), 8u);
    const XY first = roads[1];
    const XY target = roads.back();

    // The first tap on a road cell only picks the target and draws the preview, whose last mark
    // stands on that cell.
    FocusAndTap(first);
    ASSERT_FALSE(Map()->MoveLine().empty());
    EXPECT_TRUE(h->driver.isShown("**/Panel_move"));
    EXPECT_EQ(Map()->MoveLine().back()->getPosition().x, WarObject::GetXYB(first.x, first.y).first);
    // Another road cell moves the target and the preview.
    FocusAndTap(target);
    auto [tx, ty] = WarObject::GetXYB(target.x, target.y);
    EXPECT_EQ(Map()->MoveLine().back()->getPosition().x, tx);
    EXPECT_EQ(Map()->MoveLine().back()->getPosition().y, ty);
    // Open ground in between is a plain selection: the order stays under way.
    FocusAndTap(OpenGroundNear(target));
    // The preview goes, but the mode stays at the army's march, so a later tap on a road cell
    // still belongs to this order.
    EXPECT_TRUE(Map()->MoveLine().empty());
    EXPECT_EQ(UiSceneManager::Instance()->mode, UiSceneManager::kArmyMarch);
    EXPECT_TRUE(NothingSent());

    FocusAndTap(target);
    // Where no road leads, no preview and no move panel show.
    Map()->OpenArmySelectLine({});
    EXPECT_TRUE(Map()->MoveLine().empty());
    EXPECT_FALSE(h->driver.isShown("**/Panel_move"));
    // This is the third tap on the target cell in all. One march is read back and NothingSent
    // below rules out another.
    FocusAndTap(target);
    // The last value is 0 for a road cell; the next test expects 1 there when the target is a
    // city.
    EXPECT_EQ(NextOrder(), (std::vector<int32_t>{130, army, target.x, target.y, 0}));
    ExpectEverythingClosed();
    EXPECT_TRUE(NothingSent());
    Screenshot("war_order_sent");
}

TEST_F(MapOrderTest, APathCutAtAHostileCityNeedsTwoPressesOfTheMovePanel) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    const int32_t army = ArmyBesideCapital();
    const XY from = CellOf(army);
    // A target beyond a hostile city whose route passes through it.
    XY beyond{-1, -1};
    XY hostile{-1, -1};
    for (const auto& [id, city] : War().Cities()) {
        // The break below leaves only the inner loop, so a found target is also tested here to
        // skip the remaining cities.
        if (War().IsPowerFF(city.power, War().ownPower) || beyond.x >= 0) continue;
        XYList joins;
        War().GetLineJoinLine(city.x, city.y, joins);
        for (const XY& cell : joins) {
            XYList path;
            War().SelectLine(path, from.x, from.y, cell.x, cell.y);
            // The path ends at the joining cell, so a city passed on the way there is the last
            // entry but one. In a path of three that is index 1; a path of two would have the city
            // as its first entry, with nothing before it.
            if (path.size() > 2 && path[path.size() - 2] == XY{city.x, city.y}) {
                beyond = cell;
                hostile = {city.x, city.y};
                break;
            }
        }
    }
    // The search depends on the generated map, so the test stops here if no such route exists.
    ASSERT_GE(beyond.x, 0) << "no route passes a hostile city";
    OpenMoveFor(army);
    FocusAndTap(beyond);
    ASSERT_FALSE(Map()->MoveLine().empty());
    // The preview ends on the city and not on the cell that was tapped, and its last mark takes
    // the enemy colour to show why.
    auto [hx, hy] = WarObject::GetXYB(hostile.x, hostile.y);
    EXPECT_EQ(Map()->MoveLine().back()->getPosition().x, hx);
    EXPECT_EQ(Map()->MoveLine().back()->getPosition().y, hy);
    EXPECT_EQ(Map()->MoveLine().back()->getColor(), sides::kEnemy);
    // The first press moves the target to the city, the second sends.
    ASSERT_TRUE(h->driver.tap("**/Panel_move/Button_1"));
    h->Frames(1);
    EXPECT_TRUE(NothingSent());
    // The target has moved from the tapped cell to the city, so the second press sends a march to
    // a place the player has been shown.
    EXPECT_EQ(UiSceneManager::Instance()->targetX, hostile.x);
    ASSERT_TRUE(h->driver.tap("**/Panel_move/Button_1"));
    h->Frames(1);
    EXPECT_EQ(NextOrder(), (std::vector<int32_t>{130, army, hostile.x, hostile.y, 1}));
    ExpectEverythingClosed();
}

TEST_F(MapOrderTest, TheArmyPanelFoundsACityAndTheMarchPanelCallsTheMarchOff) {
    StartWar(1, {{kViewer, 0}, {0, 1}});
    const int32_t army = ArmyBesideCapital();
    OpenMoveFor(army);
    // The target only has to be some road cell, so that there is a preview for the back button to
    // clear.
    FocusAndTap(RoadsFrom(CellOf(army), 2).back());
    ASSERT_FALSE(Map()->MoveLine().empty());
    ASSERT_TRUE(h->driver.tap("**/Button_back"));
    h->Frames(1);
    EXPECT_FALSE(Map()->IsSon());
    EXPECT_TRUE(Map()->MoveLine().empty());
    EXPECT_EQ(UiSceneManager::Instance()->mode, UiSceneManager::kNoOrder);
    // Calling the march off left the order, so the army is tapped again to bring up its command
    // panel.
    FocusAndTap(CellOf(army));
    ASSERT_TRUE(h->driver.tap("**/Panel_armyCommand/Button_2"));
    h->Frames(1);
    // Founding uses the army's own place, so the order carries its id and no target.
    EXPECT_EQ(NextOrder(), (std::vector<int32_t>{131, army}));
    EXPECT_FALSE(h->driver.isShown("**/Panel_armyCommand"));
}

TEST_F(MapOrderTest, ADispatchedArmyLeavesWithItsMakeUpAndAnOverlongOneIsRefused) {
    // The dialog table outlives the test, so the probe is registered before the button that opens
    // it is pressed and taken out again at the end.
    WarDialogs::Register(WarDialogs::CityOutArmy0, [] { return std::make_shared<DispatchProbe>(); });
    StartWar(1, {{kViewer, 0}, {0, 1}});
    const WarCity& capital = CapitalOf(kViewerPower);
    const int32_t hero = HeroesIn(capital.id).front();
    const XY road = RoadBeside(capital);
    struct Case {
        const char* what;
        std::vector<std::int32_t> makeUp;
        bool sent;
    };
    // The list states its own length correctly: no heroes, then 298 values, which makes 300
    // entries with the two counts. It is therefore refused for its size and not for being
    // malformed.
    std::vector<std::int32_t> overlong{0, 298};
    overlong.resize(300, 100);
    const Case cases[] = {
        {"a hero and two resource kinds", {1, hero, 4, 99, 50, 100, 25}, true},
        {"more than an order can carry", overlong, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FocusAndTap({capital.x, capital.y});
        ASSERT_TRUE(h->driver.tap("**/Panel_cityCommand/Button_3"));
        h->Frames(1);
        auto* probe = dynamic_cast<DispatchProbe*>(Map()->GetSon());
        ASSERT_NE(probe, nullptr);
        // The city's id leads the dialog's values. In the order it moves in front of the target,
        // and the make-up follows the target.
        std::vector<std::int32_t> chosen{capital.id};
        chosen.insert(chosen.end(), c.makeUp.begin(), c.makeUp.end());
        probe->Choose(chosen);
        h->Frames(1);
        ASSERT_TRUE(Map()->IsSon());
        EXPECT_EQ(Map()->GetSon()->GetOpenCode(), WarDialogs::ArmyMove);
        EXPECT_EQ(UiSceneManager::Instance()->mode, UiSceneManager::kCityMarch);
        // A tip can pass from waiting to shown at any frame, so the sum is compared and not either
        // count alone.
        const std::size_t tipsBefore = Map()->GetWaitingTipCount() + Map()->GetShownTipCount();
        // The first tap picks the road cell and the second confirms it, as with an army's march.
        FocusAndTap(road);
        FocusAndTap(road);
        if (c.sent) {
            // Five leading values and a make-up of seven give an order of twelve; the overlong
            // make-up would give 305.
            std::vector<std::int32_t> expected{120, capital.id, road.x, road.y, 0};
            expected.insert(expected.end(), c.makeUp.begin(), c.makeUp.end());
            EXPECT_EQ(NextOrder(), expected);
        } else {
            EXPECT_TRUE(NothingSent());
            EXPECT_EQ(Map()->GetWaitingTipCount() + Map()->GetShownTipCount(), tipsBefore + 1);
        }
        // A refused order is dropped as completely as a sent one, which also lets the next case
        // start from a clear map.
        ExpectEverythingClosed();
    }
    WarDialogs::Register(WarDialogs::CityOutArmy0, nullptr);
}

} // namespace
