// The harness of a screen test: the program's real root layer on the engine
// test driver, connected to a scripted server (FramePeer) on loopback.
//
//   ScreenHarness h;                       // root layer running, host scene current
//   auto* mail = h.OpenSon(World_Mail::create(), {});   // the screen as the host's son
//   h.Deliver(Frame(123).I32(1).Bytes());               // a message reaches it
//   EXPECT_EQ(h.driver.textOf("**/Text_title"), "...");
//   h.driver.tap("**/Button_0");
//   Request sent = h.NextRequest();                      // what the screen sent
//   EXPECT_EQ(sent.type, 124);
//   EXPECT_EQ(sent.Body().ReadBuff32(), 77);
//
// Events flow as in the game: server -> pump -> bus -> root layer -> data
// managers -> host scene -> its son. The host records what its son reports.
// A top-level scene is tested by registering it for its switch event
// (h.Services().scenes[3] = ...) and calling h.Switch(3).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Frame.h"
#include "FramePeer.h"
#include "app/CommonBasisScene.h"
#include "app/MainScene.h"
#include "engine/testing/test_driver.h"
#include "net/Sm_r.h"

// The scene the harness opens screens under; it records their results.
class HostScene : public CommonBasisScene {
public:
    void OpenInit() override {}
    CommonBasisScene* OpenScreen(std::shared_ptr<CommonBasisScene> screen, int kind, std::vector<int> params) {
        return OpenSonWith(kind, std::move(params), [&] { return screen; });
    }
    std::vector<std::pair<int, DialogResult>> results;

protected:
    void OnSonResult(int code, const DialogResult& result) override { results.emplace_back(code, result); }
};

// One request the client sent, read back: the route (0 for a request sent
// directly, 1 or 2 inside the wrapper), the type, and a reader on the body.
struct Request {
    int route = -1; // -1: nothing came
    unsigned short type = 0;
    std::vector<uint8_t> bytes;
    unsigned bodyAt = 0;
    Sm_r Body() const {
        Sm_r reader(bytes.data(), bytes.size());
        reader.SetReadPosition(bodyAt);
        return reader;
    }
};

class ScreenHarness {
public:
    // Runs the root layer with the host scene for switch event 1, and
    // connects the client to the scripted server. `configure` may fill the
    // services the root layer reads when it starts (the node menu).
    explicit ScreenHarness(const std::function<void(MainScene::Services&)>& configure = {});
    ~ScreenHarness();

    MainScene::Services& Services() { return MainScene::GetServices(); }
    MainScene* Root() const;
    CommonBasisScene* Current() const { return Root()->GetCurrentScene(); }
    HostScene* Host() const { return dynamic_cast<HostScene*>(Current()); }

    // Opens `screen` as the host's son with son kind `kind`.
    template <class T> T* OpenSon(std::shared_ptr<T> screen, std::vector<int> params = {}, int kind = 0) {
        return static_cast<T*>(Host()->OpenScreen(std::move(screen), kind, std::move(params)));
    }
    // Posts a switch event and runs the frame that handles it.
    void Switch(unsigned code);

    // Server frames (one, or several back to back) reach the client, and the
    // frames that read them and pass on what they started run.
    void Deliver(const std::vector<uint8_t>& bytes);
    // Frames of 1/30 s; the scripted server is polled after each.
    void Frames(int n);
    // Frames until `done` holds; false after `seconds` of frames.
    bool RunUntil(const std::function<bool()>& done, float seconds = 3);
    // The next request the client sent (route -1 when none came in time).
    Request NextRequest(float seconds = 3);

    engine::TestDriver driver;
    FramePeer server;

    // Empties the bus, the connection, the player, the war and the data, and
    // gives the root layer its default services: for tests that run the
    // root layer without the harness.
    static void ResetSingletons();
};
