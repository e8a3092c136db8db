// A war through the reference server program: this client, with the
// program's own screens (signed in through the connect and login scenes,
// the world scene stood in for unless a test registers its own screens), and
// another player on a plain connection.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServerHarness.h"
#include "ServerProcess.h"
#include "app/MainScene.h"
#include "engine/testing/test_driver.h"
#include "rooms/RoomWire.h"
#include "war/WarTypes.h"

class BackgroundScene;

class ServerWarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server program with frames `frameMs` apart and runs this
    // client's root layer with its screens, at the connect scene.
    void StartServerAndClient(int frameMs);
    // The screens the client runs with: the account and war screens, the
    // city dialogs and a stand-in for the world scene.
    virtual void RegisterScreens(MainScene::Services& services);
    // Whether the client shows the world scene (it does once signed in).
    virtual bool InWorld() const;
    // This client signs in through its own screens.
    void SignIn(const std::string& name);
    // The other player signs in on its plain connection; its id.
    int32_t SignInOther(const std::string& name);
    // This client sends a room request on the world route.
    void SendRoom(const RoomRequest& request);
    // Reads the other player's room details until one holds a slot for
    // which `wanted` is true (false when none came within the wait).
    bool OtherSeesSlot(const std::function<bool(const RoomPower&)>& wanted);
    // Until one shows `userId` in the room, or ready in it: only then does
    // the master's slot change find him there, or a start find him ready.
    bool OtherSeesJoined(int32_t userId);
    bool OtherSeesReady(int32_t userId);

    MainScene* Root() const;
    // The war map, once the war scene is open.
    BackgroundScene* Map() const;
    // Client frames in real time, until `done` or `seconds` have passed; the
    // other player's messages are drained when `drainOther` is set.
    bool Until(const std::function<bool()>& done, double seconds, bool drainOther = true);
    // Centres the map on a cell and taps it, as the player does.
    void FocusAndTap(const XY& cell);
    void Screenshot(const std::string& name);

    engine::TestDriver driver;
    mftest::TestClient other;
    std::unique_ptr<mftest::ServerProcess> server;
    int accountPort = 0;
    int gamePort = 0;
};
