// A war the player comes back to: the server announces the war's stream so
// far (1015) and sends it; the war scene opens on "Catching up…" with a bar
// that fills frame after frame while the client replays the stream, then
// shows the map of the war as it stands and tells the server it is ready.
#include <algorithm>
#include <list>

#include "WarStream.h"
#include "WarStreamGen.h"
#include "WarViewFixture.h"
#include "app/MainEvent.h"
#include "app/TransmitterNews.h"
#include "engine/controls.h"
#include "net/MessageNumber.h"
#include "war/session/WarManager.h"
#include "war/session/WarMessages.h"
#include "war_view/WarViewScreens.h"

namespace {

// On the largest map with four computers beside the player, enough frames
// that replaying them takes several main-loop frames.
constexpr int32_t kLargestPattern = 7;
constexpr int32_t kFramesSoFar = 12000;

class CatchUpTest : public WarViewTest {};

TEST_F(CatchUpTest, TheWarSceneShowsTheCatchUpFillingThenTheWarAsItStands) {
    RegisterWarViewScreens(h->Services());
    WarManager::Instance()->SetUserId(kViewer);
    WarScenario scenario;
    scenario.patternId = kLargestPattern;
    scenario.framePeriod = kFramePeriod;
    scenario.userId = kViewer;
    scenario.randTable = GenerateRandTable(5, 2000);
    WarStreamPower viewer;
    viewer.id = 1;
    viewer.userId = kViewer;
    viewer.levelId = 30;
    viewer.heroes = {{1, {40, 35, 30, 25}}, {2, {40, 35, 30, 25}}};
    scenario.powers = {viewer};
    for (int32_t id = 2; id <= 5; ++id) {
        WarStreamPower computer;
        computer.id = id;
        computer.kind = 1;
        computer.powerType = 3;
        computer.team = id % 2;
        computer.levelId = 30 + 10 * id;
        scenario.powers.push_back(computer);
    }
    scenario.frames = kFramesSoFar;
    scenario.extras = false;
    const std::vector<char> stream = GenerateWarStream(scenario);
    // The generator's own war asked for the war scene on the bus: not this client's.
    std::list<TransmitterNews> drop;
    MainEvent::Instance()->CreateReadList(drop);
    int32_t ticks = 0;
    VisitWarStream(stream.data(), stream.size(), [&ticks](const TCP_MSG_BASE& f) { ticks += IsFrameTick(f); });
    ASSERT_EQ(ticks, kFramesSoFar);

    WarStreamWriter announce;
    announce.Raw(net::ToClient::kWarCatchUp, std::string(reinterpret_cast<const char*>(&ticks), sizeof ticks));
    std::vector<uint8_t> bytes(announce.Bytes().begin(), announce.Bytes().end());
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    h->server.Send(bytes);

    // The war scene opens on the catch-up; the bar fills as frames go by.
    ASSERT_TRUE(h->RunUntil([&] { return Scene() != nullptr; }));
    EXPECT_EQ(Map(), nullptr) << "the map is shown before the war is caught up on";
    EXPECT_EQ(h->driver.textOf("**/Text_catchUp"), "Catching up…");
    std::vector<float> filled;
    while (WarManager::Instance()->IsCatchingUp() && filled.size() < 1000) {
        if (auto* bar = h->driver.findAs<engine::LoadingBar>("**/LoadingBar_catchUp"))
            filled.push_back(bar->getPercent());
        if (filled.size() == 2) Screenshot("catch_up");
        h->Frames(1);
    }
    ASSERT_FALSE(WarManager::Instance()->IsCatchingUp());
    ASSERT_GE(filled.size(), 2u) << "the catch-up took a single frame: nothing to see";
    EXPECT_TRUE(std::is_sorted(filled.begin(), filled.end()));
    EXPECT_LT(filled.front(), filled.back());

    // Caught up: the map of the war as it stands, and the client is ready.
    ASSERT_TRUE(h->RunUntil([&] { return Map() != nullptr; }));
    EXPECT_EQ(War().frameNum, kFramesSoFar);
    EXPECT_FALSE(h->driver.isShown("**/Text_catchUp"));
    Request ready = h->NextRequest();
    EXPECT_EQ(ready.type, net::ToServer::kWarReady);
    // The next tick is played live.
    WarStreamWriter live;
    live.Tick();
    h->server.Send(std::vector<uint8_t>(live.Bytes().begin(), live.Bytes().end()));
    ASSERT_TRUE(h->RunUntil([&] { return War().frameNum == kFramesSoFar + 1; }));
}

}  // namespace
