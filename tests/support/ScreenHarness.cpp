/*
 * Runs the client's root layer on the engine test driver against a scripted loopback server, and
 * reads back what the client sends. Once the scene is up, time moves through Frames, which polls
 * the server after each driver frame; waiting, switching and delivering are built on it. The
 * singletons outlive a harness, so they are emptied before the root layer is created and again
 * after it is gone.
 */
#include "ScreenHarness.h"

#include <gtest/gtest.h>

#include <list>

#include "ClientDelivery.h"
#include "account/UserManager.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "net/MessageNumber.h"
#include "net/workRunSys.h"
#include "war/session/WarManager.h"

void ScreenHarness::ResetSingletons() {
    std::list<TransmitterNews> drop;
    MainEvent::Instance()->CreateReadList(drop);
    workRunSys::Instance()->Reset();
    UserManager::Instance()->Reset();
    WarManager::Instance()->Delete();
    XmlManager::Instance()->Reset();
    MainScene::GetServices() = MainScene::Services{};
}

ScreenHarness::ScreenHarness(const std::function<void(MainScene::Services&)>& configure) {
    ResetSingletons();
    // The services are filled before createScene because the root layer reads them as it starts.
    // configure runs second, so it can replace the host scene.
    Services().scenes[EventCode::SwitchToConnectScene] = [] { return std::make_shared<HostScene>(); };
    if (configure) configure(Services());
    driver.run(MainScene::createScene());
    Frames(1);
    workRunSys::Instance()->Start("127.0.0.1", server.Port());
    RunUntil([&] { return server.Connected(); });
    EXPECT_TRUE(server.Connected()) << "the client did not reach the scripted server";
    Frames(1); // the connected event passes
}

ScreenHarness::~ScreenHarness() {
    driver.run(); // the screens go before the singletons are emptied
    ResetSingletons();
}

MainScene* ScreenHarness::Root() const {
    return dynamic_cast<MainScene*>(driver.scene()->getChildren().at(0).get());
}

void ScreenHarness::Switch(unsigned code) {
    MainEvent::Instance()->AddNews(code);
    Frames(1);
}

void ScreenHarness::Deliver(const std::vector<uint8_t>& bytes) {
    DeliverToClient(server, bytes, [this] { Frames(1); });
}

void ScreenHarness::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        driver.frames(1);
        server.Poll();
    }
}

bool ScreenHarness::RunUntil(const std::function<bool()>& done, float seconds) {
    // Counts frames, not wall time: 3 seconds are 90 frames. The check after the loop lets the
    // last frame still satisfy the condition.
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

Request ScreenHarness::NextRequest(float seconds) {
    Request r;
    if (!RunUntil([&] { return !server.Received().empty(); }, seconds)) return r;
    server.Take(r.bytes);
    Sm_r outer(r.bytes.data(), r.bytes.size());
    outer.SetReadPosition(2);
    const auto command = static_cast<unsigned short>(outer.ReadBuff16());
    if (command != net::ToServer::kWrapper) {
        r.route = 0;
        r.type = command;
        r.bodyAt = 4;
        return r;
    }
    // Command 31: route, then a whole user-header message (length, type, user id, body).
    r.route = outer.ReadBuff32();
    outer.ReadBuff16();
    r.type = static_cast<unsigned short>(outer.ReadBuff16());
    // The wrapped body starts at byte 16: 4 for length and command, 4 for the route, 8 for the
    // inner length, type and user id.
    r.bodyAt = 4 + 4 + 8;
    return r;
}
