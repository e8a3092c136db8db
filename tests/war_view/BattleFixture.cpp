/*
 * Drives battles through the running war and its map. MakeBattle raises a camp and ticks until the
 * battle has run a frame; the id it returns goes to OpenBattle, and View finds the open dialog
 * again through the map. Posted records travel over the event bus and need the frame that follows
 * them. SetUp and TearDown bracket this by filling and emptying the dialog registry.
 */
#include "BattleFixture.h"

#include "app/MainEvent.h"
#include "war/WarRecords.h"
#include "war_view/BattleScreens.h"
#include "war_view/UiScene_Battlefield.h"
#include "war_view/WarDialogs.h"

void BattleViewTest::SetUp() {
    WarViewTest::SetUp();
    RegisterBattleScreens();
}

void BattleViewTest::TearDown() {
    // The registry is reached without an instance and so outlasts the test; null entries keep
    // these kinds from leaking into the next one.
    for (int kind : {kBattleKind, kEndKind, kPowerInfoKind}) WarDialogs::Register(kind, nullptr);
    WarViewTest::TearDown();
}

int32_t BattleViewTest::MakeBattle(const WarCity& city, const Camp& camp, std::optional<bool> position) {
    const std::optional<XY> site = CampSite(War(), city, position);
    if (!site || !RaiseCamp(War(), *site, camp)) {
        ADD_FAILURE() << "no camp could be raised beside city " << city.id;
        return 0;
    }
    const XY cityCell{city.x, city.y};
    const XY campCell = *site;
    int32_t id = 0;
    const bool began = TicksUntil([&] {
        WarBattlefield* battlefield = War().GetBattlefield(cityCell.x, cityCell.y, campCell.x, campCell.y);
        // A battlefield can exist before it has run, so the id stays 0 until its frame count
        // leaves 0.
        if (battlefield && battlefield->frames > 0) id = battlefield->id;
        return id != 0;
    }, 10);
    EXPECT_TRUE(began) << "no battle began";
    return id;
}

bool BattleViewTest::TicksUntil(const std::function<bool()>& done, int most) {
    for (int i = 0; i < most; ++i) {
        if (done()) return true;
        Ticks(1);
    }
    // The last tick's effect still counts: with `most` at 10 the condition is tested up to 11
    // times around 10 ticks.
    return done();
}

bool BattleViewTest::HeroOnBothSides(const WarBattlefield& battlefield) {
    // Points without a hero have an id of 0 or less, so a side counts as soon as one point holds a
    // positive id.
    auto heroOn = [&](int side) {
        for (const WarBattlefield::HeroInfo& point : battlefield.groups[side].points)
            if (point.heroId > 0) return true;
        return false;
    };
    return heroOn(0) && heroOn(1);
}

CommonBasisScene* BattleViewTest::OpenOnMap(int kind, std::vector<int> args) {
    CommonBasisScene* dialog = Map()->OpenSon(kind, std::move(args));
    h->Frames(1);
    return dialog;
}

UiScene_Battlefield* BattleViewTest::OpenBattle(int32_t battlefieldId) {
    // Null when no dialog opened or when it is of another type.
    return dynamic_cast<UiScene_Battlefield*>(OpenOnMap(kBattleKind, {battlefieldId}));
}

UiScene_Battlefield* BattleViewTest::View() const {
    return Map() ? dynamic_cast<UiScene_Battlefield*>(Map()->GetSon()) : nullptr;
}

namespace {
void PostRecord(uint32_t busCode, int32_t code, const std::vector<int32_t>& fields) {
    // The size is in bytes and includes the two header words: three fields give 4 * (2 + 3) = 20.
    std::vector<int32_t> words{code, static_cast<int32_t>(4 * (2 + fields.size()))};
    words.insert(words.end(), fields.begin(), fields.end());
    MainEvent::Instance()->AddNews(busCode, reinterpret_cast<const char*>(words.data()),
                                   static_cast<unsigned>(words.size() * sizeof(int32_t)));
}
} // namespace

void BattleViewTest::PostBattleRecord(int32_t type, const std::vector<int32_t>& fields) {
    PostRecord(war::kBusBattle, type, fields);
    h->Frames(1);
}

void BattleViewTest::PostFrameEvent(int32_t code, const std::vector<int32_t>& fields) {
    PostRecord(war::kBusFrameEvent, code, fields);
    h->Frames(1);
}
