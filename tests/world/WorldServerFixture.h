// The world menu's screens against the reference server program, with
// restarts in between: this process's client plays on the test driver
// through the real screens; other players are plain connections speaking the
// protocol (mftest::TestClient). What the server stored is read back from its
// database, or written into it, while the server is stopped.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "ServerProcess.h"
#include "engine/testing/test_driver.h"

class CommonBasisScene;
namespace engine {
class Node;
} // namespace engine
class WorldScene;

class WorldServerTest : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "secret-pass";

    // The client's screens: the connect and login scenes, the world menu,
    // and what `registerMore` adds.
    void SetUp() override;
    void TearDown() override;
    virtual void RegisterMore() {}

    std::string Db() const { return folder_ + "/server.sqlite"; }
    // Starts the server with `serverArgs_`, or with the given options.
    void StartServer() { StartServer(serverArgs_); }
    void StartServer(const std::vector<std::string>& extra);
    // Stops the server; the client falls back to the connect scene.
    void StopServer();
    // Both, with the client back in the world menu as `name`.
    void Restart(const std::string& name);
    // The stored data, read (or written) with the server's own database code.
    std::unique_ptr<mfserver::Database> OpenDb() const;
    std::optional<mfserver::PlayerRecord> Stored(int32_t id) const;
    // SQL run on the server's database (the server stopped, or between its requests).
    void Sql(const std::string& sql) const;

    // Frames with the wall clock running (the server answers in real time).
    bool RunUntil(const std::function<bool()>& done, double seconds = 20);
    // Frames for a moment, so that answers on their way arrive.
    void Settle();
    CommonBasisScene* Current() const;
    WorldScene* World() const;
    // Signs in through the connect scene (the first sign-in makes the
    // account) and waits for the world menu; the player's id, or 0.
    int Login(const std::string& name);
    int Money(int kind) const;
    // A node of a screen by its name path from the screen's layout root; a
    // name followed by [i] takes item i of that list view.
    engine::Node* NodeIn(CommonBasisScene* screen, const std::string& path) const;
    // The text of a label, or the title of a button.
    std::string TextIn(CommonBasisScene* screen, const std::string& path) const;
    bool TapIn(CommonBasisScene* screen, const std::string& path);
    // Confirms the message box the dialog opened.
    bool Confirm(CommonBasisScene* dialog);
    // A visible red text holding `part` (a notice of the server).
    bool RedTextShown(const std::string& part) const;
    void Shot(const std::string& name);

    engine::TestDriver driver_;
    std::vector<std::string> serverArgs_;
    std::string folder_;
    int accountPort_ = 0, gamePort_ = 0;
    std::unique_ptr<mftest::ServerProcess> server_;
};
