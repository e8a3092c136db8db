#include "BattleFixture.h"

#include <filesystem>

#include "WarStreamGen.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "net/MessageNumber.h"
#include "war/WarRecords.h"
#include "war/session/WarManager.h"
#include "war_view/UiScene_Battlefield.h"

void BattleViewTest::SetUp() { h = std::make_unique<ScreenHarness>(); }

void BattleViewTest::TearDown() {
    h.reset();
    WarManager::Instance()->Delete();
    WarManager::Instance()->SetUserId(0);
}

void BattleViewTest::SendStream() {
    const std::vector<char>& bytes = stream.Bytes();
    if (sent_ == bytes.size()) return;
    h->server.Send(std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(sent_), bytes.end()));
    sent_ = bytes.size();
}

void BattleViewTest::StartWar(int32_t patternId, const std::vector<BattlePower>& sides, int32_t warKind) {
    // The war scene is not under test: a plain host stands in for it.
    h->Services().scenes[EventCode::SwitchToGameScene] = [] { return std::make_shared<HostScene>(); };
    WarManager::Instance()->SetUserId(kViewer);
    stream.Setup(11, patternId, kFramePeriod, warKind);
    stream.RandTable(GenerateRandTable(5, 2000));
    std::vector<WarStreamPower> powers;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        WarStreamPower power;
        power.id = static_cast<int32_t>(i + 1);
        power.kind = sides[i].userId ? 0 : 1;
        power.userId = sides[i].userId;
        power.powerType = sides[i].powerType >= 0 ? sides[i].powerType : sides[i].userId ? 2 : 3;
        power.groupLevel = 3 + static_cast<int32_t>(i);
        power.treasureLevel = 20 + static_cast<int32_t>(i);
        power.samsaraId = sides[i].samsaraId;
        power.samsaraLevel = sides[i].samsaraLevel;
        power.samsaraQuality = sides[i].samsaraQuality;
        power.team = sides[i].team;
        power.levelId = 10;
        power.name = (sides[i].userId ? "Player" : "Computer") + std::to_string(i + 1);
        if (sides[i].userId)
            for (int32_t hero : sides[i].heroes) power.heroes.push_back({hero, {40, 35, 30, 25}});
        powers.push_back(power);
    }
    stream.Powers(powers);
    stream.Start();
    SendStream();
    ASSERT_TRUE(h->RunUntil([] { return WarManager::Instance()->Get() && WarManager::Instance()->Get()->Started(); }))
        << "the war did not start";
    h->Frames(2); // the host of the war scene comes
}

void BattleViewTest::Ticks(int frames) {
    const int32_t target = War().frameNum + frames;
    for (int i = 0; i < frames; ++i) stream.Tick();
    SendStream();
    ASSERT_TRUE(h->RunUntil([&] { return WarManager::Instance()->Get() && War().frameNum >= target; }));
    h->Frames(1); // the frame's records reach the screens
}

void BattleViewTest::Relay(int32_t powerId, const std::vector<int32_t>& values) {
    stream.Order(powerId, values);
    SendStream();
}

WarObject& BattleViewTest::War() { return *WarManager::Instance()->Get(); }

WarCity& BattleViewTest::CapitalOf(int32_t powerId) {
    if (WarCity* city = FirstCityOf(War(), powerId)) return *city;
    ADD_FAILURE() << "power " << powerId << " has no city";
    return *War().GetCity(War().Cities().begin()->first);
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
    return done();
}

bool BattleViewTest::HeroOnBothSides(const WarBattlefield& battlefield) {
    auto heroOn = [&](int side) {
        for (const WarBattlefield::HeroInfo& point : battlefield.groups[side].points)
            if (point.heroId > 0) return true;
        return false;
    };
    return heroOn(0) && heroOn(1);
}

WarBattlefield& BattleViewTest::Battle(int32_t id) { return *War().GetBattlefield(id); }

UiScene_Battlefield* BattleViewTest::OpenBattle(int32_t battlefieldId) {
    return h->OpenSon(UiScene_Battlefield::create(), {battlefieldId}, kBattleKind);
}

UiScene_Battlefield* BattleViewTest::View() const {
    return h->Host() ? dynamic_cast<UiScene_Battlefield*>(h->Host()->GetSon()) : nullptr;
}

namespace {
void PostRecord(uint32_t busCode, int32_t code, const std::vector<int32_t>& fields) {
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

std::vector<int32_t> BattleViewTest::NextOrder(float seconds) {
    Request r = h->NextRequest(seconds);
    if (r.route < 0) return {};
    EXPECT_EQ(r.route, 2);
    EXPECT_EQ(r.type, net::ToServer::kWarOrder);
    Sm_r body = r.Body();
    const int32_t count = body.ReadBuff32();
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count && !body.EndIsErr(); ++i) values.push_back(body.ReadBuff32());
    EXPECT_FALSE(body.EndIsErr());
    return values;
}

bool BattleViewTest::NothingSent(float seconds) {
    Request r = h->NextRequest(seconds);
    EXPECT_EQ(r.route, -1) << "request " << r.type << " was sent";
    return r.route == -1;
}

void BattleViewTest::Screenshot(const std::string& name) {
    const std::string folder = std::string(MARCHFOLD_TEST_OUTPUT_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(h->driver.screenshot(folder + "/" + name + ".png"));
}
