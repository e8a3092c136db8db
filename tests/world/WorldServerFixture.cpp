/*
 * Plays the client in this process against a server in a process of its own, joined by loopback
 * ports and a database file in a temporary folder. A test goes from SetUp through StartServer to
 * Login, then works the screens by name path. Both sides run in real time, so waits go through
 * RunUntil, which draws frames while it polls. Client state lives in singletons that outlast a
 * test, hence the reset at both ends. The folder and ports stay the same for the whole test, which
 * lets a restarted server find its earlier data.
 */
#include "WorldServerFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <thread>

#include "ServerHarness.h"
#include "account/AccountScreens.h"
#include "account/ConnectScene.h"
#include "account/UserManager.h"
#include "account/WorldScene.h"
#include "account/WorldScreens.h"
#include "app/MainEvent.h"
#include "app/MainScene.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/NetSettings.h"
#include "net/workRunSys.h"

namespace {

void ResetClient() {
    // News still waiting is taken into a local list and dropped with it, so that it does not reach
    // the next test's screens.
    std::list<TransmitterNews> drop;
    MainEvent::Instance()->CreateReadList(drop);
    workRunSys::Instance()->Reset();
    UserManager::Instance()->Reset();
    XmlManager::Instance()->Reset();
    // This also wipes the registered screens, so registration has to come after the reset, as in
    // SetUp.
    MainScene::GetServices() = MainScene::Services{};
}

} // namespace

void WorldServerTest::SetUp() {
    folder_ = driver_.tempDir();
    accountPort_ = mftest::FreeLoopbackPort();
    gamePort_ = mftest::FreeLoopbackPort();
    ResetClient();
    MainScene::Services& services = MainScene::GetServices();
    RegisterAccountScreens(services);
    RegisterWorldScreens(services);
    // A derived fixture adds its screens here, before the main scene is created.
    RegisterMore();
    NetSettings settings;
    // The client is told only the account port; the game port goes to the server process alone.
    settings.accountServerPort = accountPort_;
    workRunSys::Instance()->SetSettings(settings);
    driver_.run(MainScene::createScene());
}

void WorldServerTest::TearDown() {
    driver_.run();
    ResetClient();
    WorldScene::Sons().Clear();
    server_.reset();
}

void WorldServerTest::StartServer(const std::vector<std::string>& extra) {
    // The new process is made before the old pointer is released. A running server must therefore
    // be stopped first, or two would share the same ports and folder.
    server_ = std::make_unique<mftest::ServerProcess>(MARCHFOLD_SERVER_PATH, folder_, accountPort_, gamePort_, extra);
    ASSERT_TRUE(server_->Started());
    ASSERT_TRUE(mftest::WaitUntilListening(accountPort_));
}

void WorldServerTest::StopServer() {
    server_.reset();
    // The client notices the lost connection only while frames run, so this polls for up to 20
    // seconds.
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<ConnectScene*>(Current()) != nullptr; }, 20));
}

void WorldServerTest::Restart(const std::string& name) {
    // The id is taken while the player is still signed in. Getting the same id after the restart
    // shows that the account was read back from the database and not made anew.
    const int id = UserManager::Instance()->GetOwnUserId();
    StopServer();
    // Uses `serverArgs_`; options once passed straight to StartServer are not remembered.
    StartServer();
    ASSERT_EQ(Login(name), id);
}

std::unique_ptr<mfserver::Database> WorldServerTest::OpenDb() const {
    std::string error;
    auto db = mfserver::Database::Open(Db(), error);
    // A failed open is recorded without ending the test and returns null, so callers must check
    // the pointer.
    EXPECT_TRUE(db) << error;
    return db;
}

std::optional<mfserver::PlayerRecord> WorldServerTest::Stored(int32_t id) const {
    auto db = OpenDb();
    return db ? db->LoadPlayer(id) : std::nullopt;
}

void WorldServerTest::Sql(const std::string& sql) const { mftest::ExecSql(Db(), sql); }

bool WorldServerTest::RunUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        driver_.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    // One last look after the deadline counts a condition that the final frame fulfilled, and
    // gives a wait of 0 seconds one check.
    return done();
}

void WorldServerTest::Settle() {
    // Thirty rounds of 5 ms make at least 150 ms. Use RunUntil where there is a condition to wait
    // for.
    for (int i = 0; i < 30; ++i) {
        driver_.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

CommonBasisScene* WorldServerTest::Current() const {
    // The main scene is expected as the first child of the driver's scene; at() throws if there is
    // no child.
    auto* root = dynamic_cast<MainScene*>(driver_.scene()->getChildren().at(0).get());
    return root ? root->GetCurrentScene() : nullptr;
}

WorldScene* WorldServerTest::World() const { return dynamic_cast<WorldScene*>(Current()); }

int WorldServerTest::Login(const std::string& name) {
    if (!RunUntil([&] { return dynamic_cast<ConnectScene*>(Current()) != nullptr; })) return 0;
    auto* account = driver_.findAs<engine::TextField>("**/TextField_0");
    auto* password = driver_.findAs<engine::TextField>("**/TextField_1");
    if (!account || !password) return 0;
    account->setString(name);
    password->setString(kPassword);
    if (!driver_.tap("**/Button_0")) return 0;
    // Both are awaited, because the world scene alone does not prove that the player's data has
    // arrived.
    if (!RunUntil([&] { return World() != nullptr && UserManager::Instance()->Get() != nullptr; })) return 0;
    driver_.frames(3);
    return UserManager::Instance()->GetOwnUserId();
}

int WorldServerTest::Money(int kind) const {
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return -1;
    const auto it = user->money.find(kind);
    // A kind without an entry counts as 0, while -1 means that no player is loaded.
    return it == user->money.end() ? 0 : it->second;
}

engine::Node* WorldServerTest::NodeIn(CommonBasisScene* screen, const std::string& path) const {
    engine::Node* node = screen ? screen->GetRootNode() : nullptr;
    std::size_t start = 0;
    // Takes one name per round. "Panel/List[2]/Text" looks up Panel, then List and its item 2,
    // then Text inside that item. After the last name `end` is the path's length, so `start`
    // passes it and the loop stops. A failed step leaves `node` null, which ends the loop too.
    while (node && start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        std::string name = path.substr(start, end - start);
        const std::size_t bracket = name.find('[');
        const int item = bracket == std::string::npos ? -1 : std::atoi(name.c_str() + bracket + 1);
        if (bracket != std::string::npos) name.resize(bracket);
        node = node->findByPath(name);
        if (node && item >= 0) {
            // An index on a node that is not a list view makes the whole lookup fail.
            auto* list = dynamic_cast<engine::ListView*>(node);
            node = list ? list->getItem(static_cast<std::size_t>(item)) : nullptr;
        }
        start = end + 1;
    }
    return node;
}

std::string WorldServerTest::TextIn(CommonBasisScene* screen, const std::string& path) const {
    engine::Node* node = NodeIn(screen, path);
    if (auto* text = dynamic_cast<engine::Text*>(node)) return text->getString();
    if (auto* button = dynamic_cast<engine::Button*>(node)) return button->getTitleText();
    return "(missing)";
}

bool WorldServerTest::TapIn(CommonBasisScene* screen, const std::string& path) {
    engine::Node* node = NodeIn(screen, path);
    return node && driver_.tap(node);
}

bool WorldServerTest::Confirm(CommonBasisScene* dialog) {
    // The message box is the dialog's son, so IsSon is asked before GetSon is used.
    return dialog && dialog->IsSon() && TapIn(dialog->GetSon(), "Panel_win/Button_ok");
}

bool WorldServerTest::RedTextShown(const std::string& part) const {
    // The walk is a std::function so that it can call itself, and it stops at the first match.
    std::function<bool(engine::Node*)> walk = [&](engine::Node* n) {
        // A hidden node rules out its whole subtree, even children that are themselves marked
        // visible.
        if (!n->isVisible()) return false;
        if (auto* t = dynamic_cast<engine::Text*>(n);
            t && t->getTextColor() == engine::Color3B{255, 0, 0} && t->getString().find(part) != std::string::npos)
            return true;
        for (const engine::NodePtr& child : n->getChildren())
            if (walk(child.get())) return true;
        return false;
    };
    return walk(driver_.scene());
}

void WorldServerTest::Shot(const std::string& name) {
    std::filesystem::create_directories("screenshots");
    // A frame is drawn first so that the picture shows the latest changes.
    driver_.frames(1);
    driver_.screenshot((std::filesystem::current_path() / "screenshots" / (name + ".png")).string());
}
