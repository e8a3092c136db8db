// Taps on the war map: what a tap on a city or an army selects.
#include "WarViewFixture.h"

#include "engine/controls.h"
#include "engine/text.h"
#include "war_view/SideColours.h"
#include "war_view/WarDialogs.h"

namespace {

// A dialog that only shows what it was opened with.
class ProbeDialog : public CommonBasisScene {
public:
    void OpenInit() override {}
};

TEST_F(WarViewTest, ATapSelectsACityOrArmyWithItsSideColourAndPanel) {
    // The second number of each pair is the side: the viewer and 6002 share side 0, which makes
    // power 2 the ally and power 3 an enemy.
    StartWar(3, {{kViewer, 0}, {6002, 0}, {6003, 1}, {6004, 1}});
    const int32_t own = kViewerPower, ally = 2, enemy = 3;
    for (int32_t power : {own, ally, enemy}) {
        const WarCity& capital = CapitalOf(power);
        SendArmy(power, capital, RoadBeside(capital));
    }
    // The armies need time to leave their capitals; an army still on its city's cell could not be
    // told from the city by a tap.
    Ticks(30);
    auto armyOf = [&](int32_t power) {
        const std::vector<int32_t> ids = ArmiesOf(War().GetPower(power));
        EXPECT_EQ(ids.size(), 1u) << "power " << power;
        return ids.empty() ? 0 : ids.front();
    };
    struct Case {
        const char* what;
        int32_t unit;
        bool army;
        engine::Color3B colour;
        bool cityCommand;
        bool armyCommand;
    };
    // The last two columns differ by kind of unit: an allied city opens the city panel as an own
    // one does, but an allied army opens no army panel.
    const Case cases[] = {
        {"own city", CapitalOf(own).id, false, sides::kOwn, true, false},
        {"allied city", CapitalOf(ally).id, false, sides::kAlly, true, false},
        {"enemy city", CapitalOf(enemy).id, false, sides::kEnemy, false, false},
        {"own army", armyOf(own), true, sides::kOwn, false, true},
        {"allied army", armyOf(ally), true, sides::kAlly, false, false},
        {"enemy army", armyOf(enemy), true, sides::kEnemy, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WarUnitBasis* unit = War().GetUnitBasis(c.unit);
        ASSERT_NE(unit, nullptr);
        XY cell{unit->x, unit->y};
        // A marching army is tapped where its figure stands, so its cell is worked out from its
        // point on the map.
        if (const WarArmy* army = War().GetArmy(c.unit)) cell = WarObject::GetGeXY(army->px, army->py);
        auto [mx, my] = WarObject::GetXYB(cell.x, cell.y);
        Map()->FocusingView(mx, my);
        // The previous case's selection is cleared first, so that the panels and cursors checked
        // below come from this tap alone.
        Map()->CloseAllCommand();
        TapCell(cell.x, cell.y);
        engine::Node* cursor = c.army ? Map()->GetArmyLayout(c.unit)->cursor.get()
                                      : Map()->GetCityLayout(c.unit)->cursor.get();
        EXPECT_TRUE(cursor->isVisible());
        EXPECT_EQ(cursor->getColor(), c.colour);
        EXPECT_EQ(h->driver.isShown("**/Panel_cityCommand"), c.cityCommand);
        EXPECT_EQ(h->driver.isShown("**/Panel_armyCommand"), c.armyCommand);
        // Only the selected unit's cursor shows.
        int shown = 0;
        // Visibility counts as 0 or 1, so the sum over all cities and armies is the number of
        // cursors showing.
        for (const auto& [id, city] : War().Cities()) shown += Map()->GetCityLayout(id)->cursor->isVisible();
        for (const auto& [id, army] : War().Armies()) shown += Map()->GetArmyLayout(id)->cursor->isVisible();
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(WarViewTest, AFoundedCityAtWarOffersItsBattleButNoInteriorOrStandingOrders) {
    WarDialogs::Register(WarDialogs::Battlefield, [] { return std::make_shared<ProbeDialog>(); });
    StartWar(1, {{kViewer, 0}, {0, 1}});
    const WarCity& capital = CapitalOf(kViewerPower);
    // The nearest city of the neutral power, by road.
    const WarCity* target = nullptr;
    std::size_t best = 0;
    for (const auto& [id, city] : War().Cities()) {
        if (!city.power || city.power->kind != 2) continue;
        XYList path;
        War().SelectLine(path, capital.x, capital.y, city.x, city.y);
        // An empty path means no road leads there, so such a city is passed over instead of
        // counting as the nearest.
        if (!path.empty() && (!target || path.size() < best)) target = &city, best = path.size();
    }
    ASSERT_NE(target, nullptr);
    SendArmy(kViewerPower, capital, {target->x, target->y}, 0, true);
    // The army stops before the hostile city and founds a camp there, which
    // opens a battle with it.
    ASSERT_TRUE(h->RunUntil([&] {
        // The march and the founding take a varying number of frames, so the war runs ten ticks at
        // a time until a battle is listed.
        Ticks(10);
        return !War().BattlefieldIndex().empty();
    }, 20));
    const WarCity* camp = nullptr;
    for (const auto& [id, city] : War().Cities())
        if (city.founded == 1) camp = &city;
    ASSERT_NE(camp, nullptr);
    // The index maps to battle ids, and its first entry will do because the wait ended as soon as
    // there was one.
    const int32_t battle = War().BattlefieldIndex().begin()->second;
    BattleMarker* marker = Map()->GetBattlefieldLayout(battle);
    ASSERT_NE(marker, nullptr);
    // The marker shows each side's city: its soldiers (the bar a share of
    // 100 000), its heroes and its power.
    const WarBattlefield* fight = War().GetBattlefield(battle);
    for (int side = 0; side < 2; ++side) {
        const WarCity* city = War().GetCity(fight->groups[side].unitId);
        ASSERT_NE(city, nullptr);
        // The marker is compared only when the battle's frame count is a multiple of five, so that
        // its texts and the war's numbers agree. At frame 13 this runs 2 more ticks.
        if (fight->frames % 5 != 0) Ticks(5 - fight->frames % 5);
        // Those ticks can end the fight and remove a city, so the city is looked up again before
        // its numbers are read.
        if (!War().GetCity(fight->groups[side].unitId)) break;
        const int soldiers = city->GetSoldierNum();
        EXPECT_EQ(marker->soldiers[side]->getString(), std::to_string(soldiers));
        EXPECT_EQ(marker->heroes[side]->getString(), std::to_string(city->GetHeroNum()));
        // The division drops the remainder: 45 300 soldiers give 45 percent, and from 100 000 on
        // the bar stays at 100.
        EXPECT_FLOAT_EQ(marker->bars[side]->getPercent(), std::min(100, soldiers / 1000));
        EXPECT_EQ(marker->names[side]->getString(), fight->groups[side].power->GetPowerFalgName());
    }
    // The direction from the camp to its enemy is 1, 2, 4 or 8, and 0 would mean that the two are
    // not neighbours.
    const int direction = War().GetPosition(camp->x, camp->y, target->x, target->y);
    ASSERT_NE(direction, 0);

    auto [mx, my] = WarObject::GetXYB(camp->x, camp->y);
    Map()->FocusingView(mx, my);
    TapCell(camp->x, camp->y);
    EXPECT_TRUE(h->driver.isShown("**/Panel_cityCommand"));
    // A camp's panel lacks two of the buttons, while Button_3, which opens the dispatch dialog,
    // stays.
    EXPECT_FALSE(h->driver.isShown("**/Panel_cityCommand/Button_0"));
    EXPECT_FALSE(h->driver.isShown("**/Panel_cityCommand/Button_5"));
    EXPECT_TRUE(h->driver.isShown("**/Panel_cityCommand/Button_3"));
    const std::string battleButton = "**/Panel_cityCommand/Button_p_" + std::to_string(direction);
    // One battle button exists for each direction, and only the one pointing at the enemy city may
    // show.
    for (int d : {1, 2, 4, 8})
        EXPECT_EQ(h->driver.isShown("**/Panel_cityCommand/Button_p_" + std::to_string(d)), d == direction);
    // The button carries the battle's id as its tag, and the dialog it opens must receive that
    // same id as its only parameter.
    EXPECT_EQ(h->driver.find(battleButton)->getTag(), battle);
    Screenshot("war_battle");
    ASSERT_TRUE(h->driver.tap(battleButton));
    h->Frames(1);
    ASSERT_TRUE(Map()->IsSon());
    EXPECT_EQ(Map()->GetSon()->GetOpenCode(), WarDialogs::Battlefield);
    EXPECT_EQ(Map()->GetSon()->GetOpenParams(), std::vector<int>{battle});
    // The table of dialogs is shared by all tests, so the probe is taken out again.
    WarDialogs::Register(WarDialogs::Battlefield, nullptr);
}

} // namespace
