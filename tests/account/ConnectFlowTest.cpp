// The connect and login scenes under the root layer, against two scripted
// servers on loopback: the account server and the game server.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <list>

#include "ClientDelivery.h"
#include "Frame.h"
#include "FramePeer.h"
#include "account/AccountScreens.h"
#include "account/ConnectScene.h"
#include "account/Connect_Member.h"
#include "account/LoginScene.h"
#include "account/UserManager.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/MainScene.h"
#include "app/ShellText.h"
#include "app/TipsDialog.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/secret_store.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "net/Sm_r.h"
#include "net/workRunSys.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"
#include "WarStreamGen.h"
#include "WarStreamWriter.h"

namespace {

constexpr engine::Color3B kRed{255, 0, 0};

// Stands in for the world scene: the flow ends when it becomes current.
class WorldStandIn : public CommonBasisScene {
public:
    void OpenInit() override {}
};

// A frame the client sent, read back.
struct Sent {
    // Stays 0 when no frame came in time or the frame was shorter than four bytes.
    unsigned short type = 0;
    std::vector<uint8_t> bytes;
    // The reader is set up on this object's own bytes, so the Sent must outlive it. It starts at
    // byte 4, behind the two leading bytes and the two of the type.
    Sm_r Reader() const {
        Sm_r r(bytes.data(), bytes.size());
        r.SetReadPosition(4);
        return r;
    }
};

// Client and servers share one thread, and nothing moves unless Frames runs: it draws a client
// frame and then polls both peers. Next, Deliver, RunUntil and the tip readers all run frames
// themselves, while a plain Send on a peer does not. A test thus alternates between acting on one
// side and running frames until the other side has reacted. The helpers build on each other: LogIn
// uses PassAccount, which uses ConnectAndPassVersion.
class ConnectFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers of an earlier test go first, and the services and the address are in place
        // before Start, because the first frame already opens a scene.
        ResetSingletons();
        MainScene::Services& services = MainScene::GetServices();
        services = MainScene::Services{};
        RegisterAccountScreens(services);
        services.scenes[EventCode::SwitchToWorldScene] = [] {
            return std::make_shared<WorldStandIn>();
        };
        UseAccountPeer();
        Start();
    }
    void UseAccountPeer() {
        NetSettings settings;
        settings.accountServerHost = "127.0.0.1";
        settings.accountServerPort = account.Port();
        // Has to happen before the connect button is tapped. Restart calls this again after
        // resetting workRunSys, which also undoes any other address a test has set.
        workRunSys::Instance()->SetSettings(settings);
    }
    void TearDown() override {
        driver.run(); // the root layer and its scenes go before the singletons are emptied
        ResetSingletons();
        MainScene::GetServices() = MainScene::Services{};
    }
    static void ResetSingletons() {
        std::list<TransmitterNews> drop;
        // Pending news are moved into a list that dies here, so the next test does not read them.
        MainEvent::Instance()->CreateReadList(drop);
        workRunSys::Instance()->Reset();
        UserManager::Instance()->Reset();
        XmlManager::Instance()->Reset();
    }
    // Runs the root layer; its first frame opens the connect scene.
    void Start() {
        driver.run(MainScene::createScene());
        Frames(1);
    }
    // The program starts again: the store is read back from its file.
    void Restart() {
        driver.run();
        // A test that changes the store by hand must flush it before Restart, or the change is
        // lost in this reread. UserManager and XmlManager are not reset here, unlike in
        // ResetSingletons.
        engine::UserDefault::Instance().setFilePath(engine::UserDefault::Instance().getFilePath());
        workRunSys::Instance()->Reset();
        UseAccountPeer();
        Start();
    }

    MainScene* Root() const {
        // The root layer is the first child of the running scene; at(0) throws if there is none.
        return dynamic_cast<MainScene*>(driver.scene()->getChildren().at(0).get());
    }
    CommonBasisScene* Current() const { return Root()->GetCurrentScene(); }
    // False also when no scene is current, since a cast of null gives null.
    template <class T> bool CurrentIs() const { return dynamic_cast<T*>(Current()) != nullptr; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The client goes first, so what it sends in this frame can be picked up by the polls
            // below in the same round. A peer's answer reaches it in the next frame at the
            // earliest.
            driver.frames(1);
            account.Poll();
            game.Poll();
        }
    }
    // A frame from `peer` reaches the client, and the frames that pass on
    // what it started run.
    void Deliver(FramePeer& peer, const std::vector<uint8_t>& frame) {
        // Suited to checks that look at the client at once; after a plain Send the test has to
        // wait with RunUntil or Next.
        DeliverToClient(peer, frame, [this] { Frames(1); });
    }
    // Frames until `done` holds; false after three seconds of frames.
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        for (int i = 0; i < 90; ++i) {
            if (done()) return true;
            Frames(1);
        }
        // Catches a condition that came true in the ninetieth frame.
        return done();
    }
    // The next frame the client sent to a peer.
    Sent Next(FramePeer& peer) {
        Sent sent;
        // On a timeout the empty Sent goes back with type 0, so the caller's comparison with the
        // expected type fails instead of reading missing bytes.
        if (!RunUntil([&] { return !peer.Received().empty(); })) return sent;
        peer.Take(sent.bytes);
        // The type is stored low byte first: bytes 2 and 3 of 1E 00 give 30.
        if (sent.bytes.size() >= 4)
            sent.type = static_cast<unsigned short>(sent.bytes[2] | (sent.bytes[3] << 8));
        return sent;
    }

    // Connect button pressed with the given account and password; the account
    // server accepts the version.
    void ConnectAndPassVersion(const std::string& name, const std::string& password) {
        // The ASSERTs in these helpers end the helper alone; the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE(CurrentIs<ConnectScene>());
        ASSERT_TRUE(driver.type("**/TextField_0", name));
        ASSERT_TRUE(driver.type("**/TextField_1", password));
        ASSERT_TRUE(driver.tap("**/Button_0"));
        const Sent version = Next(account);
        ASSERT_EQ(version.type, 10);
        EXPECT_EQ(version.Reader().ReadBuff32(), 30);
        // Question and answer share type 10, and 0 means accepted. The answer is just sent here;
        // the client reads it in the frames that the caller's next wait runs.
        account.Send(Frame(10).I32(0).Bytes());
    }
    // ... then the account check with status and ticket.
    void PassAccount(const std::string& name, const std::string& password, int status,
                     const std::string& ticket) {
        ConnectAndPassVersion(name, password);
        // These frames also bring the client the version answer, without which it does not send
        // the account check.
        const Sent check = Next(account);
        ASSERT_EQ(check.type, 11);
        Sm_r r = check.Reader();
        EXPECT_EQ(r.ReadString(), name);
        EXPECT_EQ(r.ReadString(), password);
        // Delivered with frames, so the client has handled status and ticket when this returns.
        Deliver(account, Frame(11).I32(status).Str(ticket).Bytes());
    }

    // The texts of the tips shown by the current scene, with their colours.
    std::vector<std::pair<std::string, engine::Color3B>> SceneTips() {
        // A tip raised by the last step needs frames before it hangs in the scene. Each call
        // therefore moves the client on by two frames, which matters when it serves as a wait
        // condition.
        Frames(2);
        std::vector<std::pair<std::string, engine::Color3B>> tips;
        for (const auto& child : Current()->getChildren()) {
            if (auto* tip = dynamic_cast<TipsDialog*>(child.get()))
                tips.emplace_back(tip->GetText()->getString(), tip->GetText()->getTextColor());
        }
        return tips;
    }
    // The global tips shown by the root layer, with their colours.
    std::vector<std::pair<std::string, engine::Color3B>> GlobalTips() {
        Frames(2);
        std::vector<std::pair<std::string, engine::Color3B>> tips;
        // These hang on the root layer and not on a scene, so a tip raised while scenes change can
        // still be found here.
        for (const auto& child : Root()->getChildren()) {
            if (child->getName() != "Panel_tips") continue;
            if (auto* text = engine::FindAs<engine::Text>(child.get(), "Text_tips"))
                tips.emplace_back(text->getString(), text->getTextColor());
        }
        return tips;
    }
    // The whole login with the scripted servers, as player `id`.
    void LogIn(const std::string& name, int id) {
        PassAccount(name, "secret-pass", 0, "ticket-" + name);
        // Each entry is name, host and port. The port is the one the scripted game server was
        // given, so the login goes to that peer.
        account.Send(Frame(12).I32(1).Str("only").Str("127.0.0.1").I32(game.Port()).Bytes());
        ASSERT_TRUE(RunUntil([&] { return CurrentIs<LoginScene>(); }));
        ASSERT_EQ(Next(game).type, 30);
        game.Send(Frame(30).I32(0).I32(id).Bytes());
        // Reply 30 with status 0 creates the player's own record; before that Get returns null.
        ASSERT_TRUE(RunUntil([&] { return UserManager::Instance()->Get() != nullptr; }));
        // Lets the switch to the world scene take effect, as tests check the current scene right
        // after LogIn.
        Frames(1);
    }
    static std::string Contents(const std::string& path) {
        // Binary mode keeps the bytes as stored, so a search sees exactly what is on disk.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Members are destroyed in reverse order, so the peers declared here outlive the driver and
    // the client in it.
    FramePeer account;
    FramePeer game;
    engine::TestDriver driver;
};

TEST_F(ConnectFlowTest, ConnectButtonLeadsThroughLoginToTheWorldScene) {
    // The value of a fresh start, to which the failure paths return as well.
    EXPECT_EQ(workRunSys::Instance()->loginState, 1);
    PassAccount("alice", "s3cret-word", 0, "ticket-1");
    // The first entry's port 1 is not the scripted server's, so a login frame arriving at game
    // shows that the last entry was used.
    account.Send(Frame(12)
                     .I32(2)
                     .Str("first")
                     .Str("127.0.0.1")
                     .I32(1)
                     .Str("second")
                     .Str("127.0.0.1")
                     .I32(game.Port())
                     .Bytes());

    // The client closes the account connection itself and moves on.
    ASSERT_TRUE(RunUntil([&] { return CurrentIs<LoginScene>(); }));
    EXPECT_TRUE(account.ClientClosed());
    EXPECT_EQ(workRunSys::Instance()->gameServerName, "second");
    const Sent login = Next(game);
    ASSERT_EQ(login.type, 30);
    // The ticket from the account server is the first thing in the login request; it ties the two
    // connections together.
    EXPECT_EQ(login.Reader().ReadString(), "ticket-1");

    // Reply 30 has to go first: it creates the record for id 4242, and message 107 then fills in
    // the name.
    game.Send(Frame(30).I32(0).I32(4242).Bytes());
    Deliver(game, Frame(107).Str("Alice").I32(2).I32(1700000000).I32(1700003600).Bytes());
    ASSERT_TRUE(RunUntil([&] { return CurrentIs<WorldStandIn>(); }));
    EXPECT_EQ(UserManager::Instance()->GetOwnUserId(), 4242);
    ASSERT_NE(UserManager::Instance()->Get(), nullptr);
    EXPECT_EQ(UserManager::Instance()->Get()->name, "Alice");

    engine::UserDefault& store = engine::UserDefault::Instance();
    // The defaults passed here are the opposite of the expected values, so a key that was never
    // written fails the check.
    EXPECT_TRUE(store.getBoolForKey("limitUnlock", false));
    EXPECT_FALSE(store.getBoolForKey("gm", true));
    EXPECT_EQ(store.getStringForKey("accounts"), "alice");
    // The password is read back through the protected store, while the account name is in the
    // plain one.
    EXPECT_EQ(engine::ProtectedStore::GetString("password"), "s3cret-word");
    // Nothing on disk holds the password in clear.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(driver.tempDir())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(Contents(entry.path()).find("s3cret-word"), std::string::npos) << entry.path();
    }
    // Finding the name in clear shows that the store was written and that the search works on it,
    // which gives the missing password its meaning.
    EXPECT_NE(Contents(store.getFilePath()).find("alice"), std::string::npos);
}

// The limits count bytes, not characters. Both texts fill them exactly, 6 * 4 = 24 and 16 * 4 =
// 64, so a character lost or cut in half would show in the strings of the account check.
TEST_F(ConnectFlowTest, FullFieldsOfFourByteCharactersReachTheServerWhole) {
    std::string name, password;
    for (int i = 0; i < 6; ++i) name += "\xF0\x9F\x98\x80";       // U+1F600: 24 bytes
    for (int i = 0; i < 16; ++i) password += "\xF0\x9F\x8C\x8D";  // U+1F30D: 64 bytes
    PassAccount(name, password, 0, "ticket-1");
}

TEST_F(ConnectFlowTest, FieldsArePrefilledOnTheNextStart) {
    ConnectAndPassVersion("bob", "hunter22");
    ASSERT_TRUE(
        RunUntil([&] { return !account.Received().empty(); })); // the account check went out
    // The account check was never answered, so what is prefilled was stored before the server
    // judged the account.
    Restart();
    ASSERT_TRUE(CurrentIs<ConnectScene>());
    EXPECT_EQ(driver.findAs<engine::TextField>("**/TextField_0")->getString(), "bob");
    EXPECT_EQ(driver.findAs<engine::TextField>("**/TextField_1")->getString(), "hunter22");
    // The display has one star for each of the eight characters, while getString keeps the real
    // text.
    EXPECT_EQ(driver.textOf("**/TextField_1"), "********");
}

// Refusals show a red tip with their text and leave the player on the connect scene.
TEST_F(ConnectFlowTest, RefusalsShowRedTips) {
    // A version other than 0 is refused at the first step, so that row's status is never sent.
    const struct {
        const char* name;
        int version;
        int status;
        int text;
    } cases[] = {{"version", 1, 0, 50004},
                 {"unknown account", 0, 1, 50005},
                 {"barred account", 0, 2, 50008},
                 {"name or password breaks the rules", 0, 3, 59009}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // PassAccount cannot serve this row, because it answers the version question with 0.
        if (c.version != 0) {
            ASSERT_TRUE(driver.type("**/TextField_0", "carol"));
            ASSERT_TRUE(driver.type("**/TextField_1", "secret-pw"));
            ASSERT_TRUE(driver.tap("**/Button_0"));
            ASSERT_EQ(Next(account).type, 10);
            Deliver(account, Frame(10).I32(c.version).Bytes());
        } else {
            PassAccount("carol", "secret-pw", c.status, "");
        }
        const auto tips = SceneTips();
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0].first, XmlManager::Instance()->GetText(c.text));
        // A missing text would make both sides of the comparison above equally empty; this rules
        // that out.
        EXPECT_FALSE(tips[0].first.empty());
        EXPECT_EQ(tips[0].second, kRed);
        // The server ends the connection; the player stays and may try again.
        account.Disconnect();
        Frames(3);
        EXPECT_TRUE(CurrentIs<ConnectScene>());
        // The version row gets no status, so the starting value 1 stands. The other rows keep the
        // status they were sent, even after the connection has ended.
        EXPECT_EQ(workRunSys::Instance()->loginState, c.status == 0 ? 1 : c.status);
        // Removes what the sign-in stored, or the next row would open with prefilled fields. The
        // flush is needed because Restart rereads the file.
        engine::UserDefault::Instance().deleteValueForKey("accounts");
        engine::UserDefault::Instance().deleteValueForKey("password");
        engine::UserDefault::Instance().flush();
        Restart();
    }
}

// The form is checked before anything is sent, and says what is wrong.
TEST_F(ConnectFlowTest, BadNameOrPasswordIsRefusedBeforeConnecting) {
    // Name faults give text 59007 and password faults 59008. The long rows are one byte over the
    // limits, 25 against 24 and 65 against 64. In the cut UTF-8 row, C3 opens a two-byte character
    // whose second byte is missing.
    const struct {
        const char* name;
        std::string account;
        std::string password;
        int text;
    } cases[] = {{"name too short", "ab", "secret-pw", 59007},
                 {"name too long", std::string(25, 'n'), "secret-pw", 59007},
                 {"control character", "tab\tname", "secret-pw", 59007},
                 {"cut UTF-8", "name\xC3", "secret-pw", 59007},
                 {"blank at the end", "name ", "secret-pw", 59007},
                 {"password too short", "carol", "five5", 59008},
                 {"password too long", "carol", std::string(65, 'p'), 59008}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly, because typing stops at the field's limit: 25 typed characters would
        // arrive as 24 and the form's own check would not be reached.
        driver.findAs<engine::TextField>("**/TextField_0")->setString(c.account);
        driver.findAs<engine::TextField>("**/TextField_1")->setString(c.password);
        ASSERT_TRUE(driver.tap("**/Button_0"));
        const auto tips = SceneTips();
        ASSERT_FALSE(tips.empty());
        EXPECT_EQ(tips.back().first, XmlManager::Instance()->GetText(c.text));
        EXPECT_EQ(tips.back().second, kRed);
        // Neither a frame nor a connection may reach the server, so the refusal came from the
        // client itself.
        EXPECT_TRUE(account.Received().empty());
        EXPECT_FALSE(account.Connected());
        Restart();
    }
}

// A server that cannot be reached: the frames go on while the client tries,
// the status line names the address, and a red tip says why it failed.
TEST_F(ConnectFlowTest, ConnectFailuresNameTheAddressAndTheReason) {
    FramePeer closed;
    const int closedPort = closed.Port();
    // The listener had a real port and gives it up here, so nothing listens on that number and a
    // connection attempt is refused.
    closed.CloseListener();
    // Names under .invalid are reserved and do not resolve, so the lookup fails with or without a
    // network.
    const struct {
        const char* name;
        std::string host;
        int port;
        int text;
    } cases[] = {{"refused", "127.0.0.1", closedPort, 59001},
                 {"unknown host", "no-such-host.invalid", 2000, 59003}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetSettings settings;
        settings.accountServerHost = c.host;
        settings.accountServerPort = c.port;
        workRunSys::Instance()->SetSettings(settings);
        driver.findAs<engine::TextField>("**/TextField_0")->setString("karl");
        driver.findAs<engine::TextField>("**/TextField_1")->setString("secret-pw");
        ASSERT_TRUE(driver.tap("**/Button_0"));
        const std::string address = c.host + ":" + std::to_string(c.port);
        // Read while the attempt is still open; once the tip has come, the line must be empty
        // again.
        EXPECT_EQ(driver.textOf("**/Text_status"), "Connecting to " + address + "...");
        std::vector<std::pair<std::string, engine::Color3B>> tips;
        // The condition keeps the tips it found for the checks below. Each test of it runs two
        // frames on top of the one RunUntil adds.
        ASSERT_TRUE(RunUntil([&] { return !(tips = SceneTips()).empty(); }));
        EXPECT_EQ(tips[0].first, ShellText::Format(c.text, c.host, std::to_string(c.port)));
        // The comparison above would also pass if the text left the address out; this one demands
        // host and port together.
        EXPECT_NE(tips[0].first.find(address), std::string::npos);
        EXPECT_EQ(tips[0].second, kRed);
        EXPECT_EQ(driver.textOf("**/Text_status"), "");
        EXPECT_TRUE(CurrentIs<ConnectScene>());
        Restart();
    }
}

TEST_F(ConnectFlowTest, AServerThatNeverAnswersIsGivenUpAtTheLimitWhileFramesGoOn) {
    FramePeer silent(0); // a listener that never accepts: once its queue is full it answers nothing
    std::vector<int> filling;
    // Eight connections that nobody accepts fill the listener's queue. They are non-blocking, so
    // connect returns at once, and its result does not matter because the later ones may simply
    // stay pending. The client's own attempt then gets no answer, neither success nor refusal.
    for (int i = 0; i < 8; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(silent.Port()));
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        filling.push_back(fd);
    }
    NetSettings settings;
    settings.accountServerHost = "127.0.0.1";
    settings.accountServerPort = silent.Port();
    // Well below the default of 3000, which would run into the three-second bound of the loop
    // below.
    settings.limits.connectMs = 300;
    workRunSys::Instance()->SetSettings(settings);
    driver.findAs<engine::TextField>("**/TextField_0")->setString("lena");
    driver.findAs<engine::TextField>("**/TextField_1")->setString("secret-pw");
    ASSERT_TRUE(driver.tap("**/Button_0"));
    int frames = 0;
    std::vector<std::pair<std::string, engine::Color3B>> tips;
    const auto start = std::chrono::steady_clock::now();
    // Bounded by the clock and not by a number of frames, since the limit being tested is real
    // time too.
    while ((tips = SceneTips()).empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        ++frames;
    ASSERT_FALSE(tips.empty());
    // A round is one SceneTips call with two frames, so more than 3 means at least four rounds, or
    // eight frames, passed without a tip.
    EXPECT_GT(frames, 3); // the frames went on while the client waited
    EXPECT_EQ(tips[0].first, ShellText::Format(59002, "127.0.0.1", std::to_string(silent.Port())));
    // Kept open until now, since these sockets are what holds the queue full.
    for (int fd : filling) close(fd);
}

TEST_F(ConnectFlowTest, TabMovesBetweenTheFieldsAndEnterConnects) {
    ASSERT_TRUE(driver.type("**/TextField_0", "mona"));
    driver.key(SDLK_TAB);
    // Goes to whichever field has the focus, so the text landing in the password field proves that
    // Tab moved it.
    engine::Director::Instance().textInput("secret-pw");
    EXPECT_EQ(driver.findAs<engine::TextField>("**/TextField_0")->getString(), "mona");
    EXPECT_EQ(driver.findAs<engine::TextField>("**/TextField_1")->getString(), "secret-pw");
    // Shift+Tab goes back to the name, and Tab wraps around to it too.
    driver.key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_TRUE(driver.findAs<engine::TextField>("**/TextField_0")->isAttached());
    driver.key(SDLK_TAB);
    driver.key(SDLK_TAB);
    EXPECT_TRUE(driver.findAs<engine::TextField>("**/TextField_0")->isAttached());
    // Enter in a field sends the form as the button does.
    driver.key(SDLK_RETURN);
    const Sent version = Next(account);
    ASSERT_EQ(version.type, 10);
    account.Send(Frame(10).I32(0).Bytes());
    const Sent check = Next(account);
    ASSERT_EQ(check.type, 11);
    Sm_r r = check.Reader();
    EXPECT_EQ(r.ReadString(), "mona");
    EXPECT_EQ(r.ReadString(), "secret-pw");
}

TEST_F(ConnectFlowTest, TheFieldsTakeNoMoreBytesThanTheServerAccepts) {
    // Text over the limit is cut at the end, not refused as a whole: 30 characters leave 24, and
    // 70 leave 64.
    ASSERT_TRUE(driver.type("**/TextField_0", std::string(30, 'n')));
    EXPECT_EQ(driver.findAs<engine::TextField>("**/TextField_0")->getString(), std::string(24, 'n'));
    ASSERT_TRUE(driver.type("**/TextField_1", std::string(70, 'p')));
    EXPECT_EQ(driver.findAs<engine::TextField>("**/TextField_1")->getString(), std::string(64, 'p'));
}

TEST_F(ConnectFlowTest, TheFormSaysThatTheFirstLoginCreatesTheAccount) {
    EXPECT_EQ(driver.textOf("**/Text_note"), XmlManager::Instance()->GetText(59010));
    // Guards the comparison above, which two empty texts would pass.
    EXPECT_FALSE(XmlManager::Instance()->GetText(59010).empty());
}

TEST_F(ConnectFlowTest, StatusThreeReadsTheTicketButDoesNotLogIn) {
    PassAccount("dave", "secret-pw", 3, "ticket-3");
    // The ticket is read whatever the status says, so holding a ticket does not mean being logged
    // in; the state below decides.
    ASSERT_TRUE(RunUntil([&] { return workRunSys::Instance()->loginTicket == "ticket-3"; }));
    EXPECT_EQ(workRunSys::Instance()->loginState, 3);
    account.Disconnect();
    // Leaves several frames in which a wrong change of scene would show.
    Frames(5);
    EXPECT_TRUE(CurrentIs<ConnectScene>());
}

TEST_F(ConnectFlowTest, AccountReplyCutShortIsNotAnAcceptance) {
    ConnectAndPassVersion("erin", "secret-pw");
    ASSERT_EQ(Next(account).type, 11);
    Deliver(account, Frame(11).Bytes()); // no status at all
    // A failed read must not pass for status 0, which would mean acceptance, so the state stays at
    // its starting value.
    EXPECT_EQ(workRunSys::Instance()->loginState, 1);
    account.Disconnect();
    Frames(5);
    EXPECT_TRUE(CurrentIs<ConnectScene>());
}

// A game server list that promises more entries than it holds, or is cut in
// an entry, is not used at all: no address is taken from it and the client
// does not move on.
TEST_F(ConnectFlowTest, GameServerReplyCutOrLyingTakesNoAddress) {
    PassAccount("gail", "secret-pw", 0, "ticket-5");
    // Claims two entries and holds one.
    Frame lying(12);
    lying.I32(2).Str("first").Str("127.0.0.1").I32(game.Port());
    Frame cut(12);
    cut.I32(2).Str("first").Str("127.0.0.1").I32(game.Port()).Str("second").Str("127.0.0.1").I32(game.Port());
    // The cut takes the last two bytes of the second port. In both frames the first entry is
    // complete and names the real game server, so a client that stored entries while reading would
    // fail the checks below.
    for (const std::vector<uint8_t>& frame : {lying.Bytes(), cut.Cut(cut.Size() - 2)}) {
        Deliver(account, frame);
        Frames(2);
        EXPECT_EQ(workRunSys::Instance()->gameServerName, "");
        EXPECT_EQ(workRunSys::Instance()->gameServerHost, "");
        EXPECT_EQ(workRunSys::Instance()->gameServerPort, 0);
        EXPECT_FALSE(account.ClientClosed());
    }
}

TEST_F(ConnectFlowTest, GameServerReplyWithoutEntriesKeepsFieldsAndStillCloses) {
    PassAccount("frank", "secret-pw", 0, "ticket-4");
    // A count of 0 is a well-formed list, unlike the broken ones above, so the client does move
    // on.
    account.Send(Frame(12).I32(0).Bytes());
    // The connection closes and the login scene tries the (empty) game server
    // address, fails, and returns to the connect scene.
    ASSERT_TRUE(RunUntil([&] { return account.ClientClosed(); }));
    EXPECT_EQ(workRunSys::Instance()->gameServerHost, "");
    EXPECT_EQ(workRunSys::Instance()->gameServerPort, 0);
    // The connect scene is current before the login scene opens, so waiting for it alone could end
    // too early. The flag demands that the login scene was seen first.
    bool sawLogin = false;
    ASSERT_TRUE(RunUntil([&] {
        sawLogin = sawLogin || CurrentIs<LoginScene>();
        return sawLogin && CurrentIs<ConnectScene>();
    }));
    EXPECT_EQ(workRunSys::Instance()->loginState, 1);
}

TEST_F(ConnectFlowTest, LostGameServerConnectionReturnsToTheConnectScene) {
    PassAccount("gina", "secret-pw", 0, "ticket-5");
    account.Send(Frame(12).I32(1).Str("only").Str("127.0.0.1").I32(game.Port()).Bytes());
    ASSERT_TRUE(RunUntil([&] { return CurrentIs<LoginScene>(); }));
    ASSERT_EQ(Next(game).type, 30);
    Deliver(game, Frame(30).I32(5).Bytes()); // refused: nothing changes
    EXPECT_TRUE(CurrentIs<LoginScene>());
    EXPECT_EQ(UserManager::Instance()->Get(), nullptr);
    // The refusal alone left the login scene in place; it is the lost connection that leads back.
    game.Disconnect();
    ASSERT_TRUE(RunUntil([&] { return CurrentIs<ConnectScene>(); }));
    EXPECT_EQ(workRunSys::Instance()->loginState, 1);
}

TEST_F(ConnectFlowTest, LosingTheGameServerAfterLoginForgetsThePlayerAndSaysSo) {
    LogIn("hana", 4343);
    ASSERT_TRUE(CurrentIs<WorldStandIn>());
    game.Disconnect();
    ASSERT_TRUE(RunUntil([&] { return CurrentIs<ConnectScene>(); }));
    EXPECT_EQ(UserManager::Instance()->Get(), nullptr);
    // Looked for on the root layer, because the connect scene is a new one by now.
    const auto tips = GlobalTips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].first, XmlManager::Instance()->GetText(59005));
    EXPECT_EQ(tips[0].second, kRed);
}

TEST_F(ConnectFlowTest, WithoutAWorldSceneTheLoginSceneStaysAndARedTipSaysWhy) {
    // Done after the root layer has started, so the test relies on the scene being looked up at
    // the moment of the switch. TearDown clears the services for the next test.
    MainScene::GetServices().scenes.erase(EventCode::SwitchToWorldScene);
    LogIn("ivan", 4444);
    Frames(3);
    EXPECT_TRUE(CurrentIs<LoginScene>());
    const auto tips = GlobalTips();
    ASSERT_EQ(tips.size(), 1u);
    // Checks for one word, so the rest of the message may change.
    EXPECT_NE(tips[0].first.find("world"), std::string::npos) << tips[0].first;
    EXPECT_EQ(tips[0].second, kRed);
}

// Message 30 gives the war its viewer, and the war's requests leave on the
// war route of the game server's connection.
TEST_F(ConnectFlowTest, AWarAfterLoginKnowsItsOwnPowerAndSendsItsResultOnTheWarRoute) {
    LogIn("june", 4545);
    WarStreamWriter war;
    war.Setup(7, 1, 300, 0);
    war.RandTable(GenerateRandTable(3, 500));
    WarStreamPower other, own;
    other.id = 1, other.userId = 9001, other.team = 0, other.name = "Other";
    // The user id equals the one LogIn used, and that match is what makes power 2 the player's
    // own.
    own.id = 2, own.userId = 4545, own.team = 1, own.name = "June";
    war.Powers({other, own});
    war.Start();
    game.Send(std::vector<uint8_t>(war.Bytes().begin(), war.Bytes().end()));
    // Waits for the own power as well, because the war object may exist before its powers have
    // been read.
    ASSERT_TRUE(RunUntil([&] { return WarManager::Instance()->Get() && WarManager::Instance()->Get()->ownPower; }));
    WarObject& live = *WarManager::Instance()->Get();
    EXPECT_EQ(live.ownPower->id, 2);
    // Team 0 loses its last city: the client tells the server team 1 won.
    for (const auto& [id, city] : live.Cities())
        if (city.power && city.power->team == 0) live.GetCity(id)->power = live.GetPower(2);
    // The cities were changed directly and not by a message, so the test has to start the check
    // for a winner itself.
    live.GoIsCityWinLost();
    const Sent result = Next(game);
    // Type 31 wraps another message. The body holds the route, then the inner length and type,
    // then the user id, and last the winning team.
    ASSERT_EQ(result.type, 31);
    Sm_r r = result.Reader();
    EXPECT_EQ(r.ReadBuff32(), 2); // the war route
    r.ReadBuff16();               // the inner message's length
    EXPECT_EQ(static_cast<unsigned short>(r.ReadBuff16()), 1013);
    r.ReadBuff32();               // the user header's user id
    EXPECT_EQ(r.ReadBuff32(), 1);
    // Checked after the last read, so a frame too short for these fields fails here.
    EXPECT_FALSE(r.EndIsErr());
    // ResetSingletons does not touch WarManager, so the test removes the war itself.
    WarManager::Instance()->Delete();
}

TEST_F(ConnectFlowTest, InformationPanelOpensAndCloses) {
    ASSERT_TRUE(driver.tap("**/Button_1"));
    Frames(1);
    // The panel opens as a son of the current scene; the connect scene itself stays current.
    ASSERT_TRUE(Current()->IsSon());
    EXPECT_NE(dynamic_cast<Connect_Member*>(Current()->GetSon()), nullptr);
    ASSERT_TRUE(driver.tap("**/Button_back"));
    Frames(1);
    EXPECT_FALSE(Current()->IsSon());
}

TEST_F(ConnectFlowTest, BackgroundFlagStartsTheMusic) {
    EXPECT_FALSE(engine::Audio::Instance().isBackgroundMusicPlaying());
    engine::UserDefault::Instance().setBoolForKey("background", true);
    // Restart rereads the file, so an unflushed flag would be lost and the music would stay off.
    engine::UserDefault::Instance().flush();
    Restart();
    EXPECT_TRUE(engine::Audio::Instance().isBackgroundMusicPlaying());
}

} // namespace
