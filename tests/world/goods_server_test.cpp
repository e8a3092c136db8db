// The mail box, the VIP grades and the class treasures through the reference
// server program, with restarts in between: this process's client plays on
// the test driver through the real screens; other players are plain
// connections speaking the protocol. What the server stored is read back from
// its database once it has stopped.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>


#include "Database.h"
#include "ServerHarness.h"
#include "ServerProcess.h"
#include "WorldServerFixture.h"
#include "account/ConnectScene.h"
#include "account/UserManager.h"
#include "account/WorldScene.h"
#include "account/WorldScreens.h"
#include "account/World_ClassTreasure.h"
#include "account/World_Mail.h"
#include "account/World_Vip.h"
#include "app/MainScene.h"
#include "data/XmlManager.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

constexpr int kDay = 86400;
const std::vector<std::string> kRichStart = {"--start-money", "0=20000,1=500,2=300,3=2000"};

int Now() { return static_cast<int>(time(nullptr)); }

// count x {key; value} of a 112 or 114 body.
std::map<int32_t, int32_t> Pairs(const mftest::Frame& f) {
    Sm_r r = mftest::BodyOf(f);
    std::map<int32_t, int32_t> out;
    for (int32_t n = r.ReadBuff32(), i = 0; i < n && !r.EndIsErr(); ++i) {
        const int32_t key = r.ReadBuff32();
        out[key] = r.ReadBuff32();
    }
    return out;
}

class GoodsServerTest : public WorldServerTest {
protected:
    GoodsServerTest() { serverArgs_ = kRichStart; }
    // The administrator's command on the server's database.
    int SendMail(const std::string& account, const std::string& rewards, const std::string& text) {
        const pid_t pid = fork();
        if (pid == 0) {
            execl(MARCHFOLD_SERVER_PATH, MARCHFOLD_SERVER_PATH, "--db", Db().c_str(), "--send-mail", account.c_str(),
                  rewards.c_str(), text.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace

TEST_F(GoodsServerTest, AMailFromTheCommandLineIsTakenOnceAcrossRestarts) {
    StartServer();
    const int id = Login("mara");
    ASSERT_NE(id, 0);
    StopServer();
    EXPECT_EQ(SendMail("nobody", "0,1,500", "x"), 1);
    EXPECT_EQ(SendMail("mara", "0,1,500;2,1", "bad"), 1);
    ASSERT_EQ(SendMail("mara", "0,1,500;2,1,30", "For your service."), 0);

    StartServer();
    ASSERT_EQ(Login("mara"), id);
    const int before = Money(1);
    ASSERT_TRUE(driver_.tap("**/Panel_win/Button_mail"));
    auto* mail = dynamic_cast<World_Mail*>(World()->GetSon());
    ASSERT_NE(mail, nullptr);
    // The welcome mail and the administrator's.
    ASSERT_TRUE(RunUntil([&] { return driver_.itemCount("**/ListView_mail") == 2; }));
    Settle();  // the answer to the box's own request redraws it once more
    EXPECT_EQ(driver_.itemCount("**/ListView_mail[1]/ListView_money"), 2u);
    EXPECT_EQ(driver_.textOf("**/ListView_mail[1]/ListView_money[0]/Text_num"), "500");
    EXPECT_EQ(driver_.textOf("**/ListView_mail[1]/ListView_money[1]/Text_num"), "30");
    ASSERT_TRUE(driver_.tap("**/ListView_mail[1]"));
    EXPECT_EQ(static_cast<engine::Text*>(mail->GetRootNode()->findByPath("Panel_win/Panel_b/Text_text"))->getString(),
              "For your service.");
    const int taken = mail->GetSelectedMailId();
    Shot("goods_server_mail");
    ASSERT_TRUE(driver_.tap(mail->GetRootNode()->findByPath("Panel_win/Button_0")));
    ASSERT_TRUE(RunUntil([&] { return driver_.itemCount("**/ListView_mail") == 1; }));
    EXPECT_EQ(Money(1), before + 500);
    const auto& vip = UserManager::Instance()->Get()->vipExpiry;
    ASSERT_TRUE(vip.count(1));
    EXPECT_NEAR(vip.at(1), Now() + 30 * kDay, 10);

    // The same request again, as a forged or repeated one: a red notice, nothing more.
    SendUser(net::kRouteWorld, S::kMailAction, [&](Sm_w& w) { return w.WriteBuff32(taken) != 0; });
    ASSERT_TRUE(RunUntil([&] { return RedTextShown("no longer in your box"); }));
    EXPECT_EQ(Money(1), before + 500);

    StopServer();
    auto p = Stored(id);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->money.at(1), before + 500);
    ASSERT_EQ(p->mail.size(), 1u);
    EXPECT_NE(p->mail[0].id, taken);
    StartServer();
    ASSERT_EQ(Login("mara"), id);
    EXPECT_EQ(Money(1), before + 500);
    EXPECT_EQ(UserManager::Instance()->Get()->mail.size(), 1u);
}

TEST_F(GoodsServerTest, ACreatedClassTreasureReachesEveryoneAndABuyerIsChargedOnce) {
    StartServer();
    const int maker = Login("cato");
    ASSERT_NE(maker, 0);
    EXPECT_EQ(Money(3), 2000);
    mftest::TestClient watcher;
    const int32_t watcherId = watcher.Enter(accountPort_, gamePort_, "dora", "secret-pass");
    ASSERT_NE(watcherId, 0);

    ASSERT_TRUE(driver_.tap("**/Panel_win/Button_classTreasure"));
    auto* screen = dynamic_cast<World_ClassTreasure*>(World()->GetSon());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(driver_.tap(screen->GetRootNode()->findByPath("Panel_win/Button_0")));
    CommonBasisScene* create = screen->GetSon();
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(driver_.tap(create->GetRootNode()->findByPath("Panel_win/Button_ok")));
    ASSERT_TRUE(Confirm(create));
    ASSERT_TRUE(RunUntil([&] { return Money(3) == 1200 && driver_.itemCount("**/ListView_treasure") == 1; }));
    const auto& made = UserManager::Instance()->classTreasures;
    ASSERT_EQ(made.size(), 1u);
    const ClassTreasureObject treasure = made.begin()->second;
    EXPECT_EQ(treasure.creator, maker);
    EXPECT_EQ(treasure.skillId, 1);
    // The creation dialog shows the next price of the skill.
    EXPECT_EQ(driver_.textOf("**/ListView_treasureSkill[0]/Text_money"),
              std::to_string(800 + 50 * (treasure.grade + 1) * (treasure.grade + 1)));
    Shot("goods_server_class_treasure");

    // The other player online sees it and buys it: one copy, one charge.
    auto list = watcher.WaitFor(C::kClassTreasures);
    ASSERT_TRUE(list);
    EXPECT_EQ(mftest::BodyOf(*list).ReadBuff32(), 1);
    const int price = std::max(0, UserManager::GetBuyClassTreasureUMoney(treasure.grade, treasure.code));
    watcher.SendWrapped(1, *mftest::Request(S::kBuyClassTreasure, {treasure.id}));
    auto money = watcher.WaitFor(C::kMoney);
    ASSERT_TRUE(money);
    EXPECT_EQ(Pairs(*money).at(3), 2000 - price);
    auto copies = watcher.WaitFor(C::kTreasures);
    ASSERT_TRUE(copies);
    EXPECT_EQ(mftest::BodyOf(*copies).ReadBuff32(), 1);
    watcher.Close();

    // A newcomer with too little money: a red notice, and nothing changes.
    StopServer();
    StartServer({"--start-money", "3=10"});
    const int poor = Login("finn");
    ASSERT_NE(poor, 0);
    ASSERT_TRUE(driver_.tap("**/Panel_win/Button_classTreasure"));
    screen = dynamic_cast<World_ClassTreasure*>(World()->GetSon());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(driver_.itemCount("**/ListView_treasure"), 1u);
    ASSERT_TRUE(driver_.tap("**/ListView_treasure[0]/Button_buy"));
    ASSERT_TRUE(Confirm(screen));
    ASSERT_TRUE(RunUntil([&] { return RedTextShown("Not enough money"); }));
    EXPECT_EQ(Money(3), 10);
    StopServer();
    auto p = Stored(poor);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->money.at(3), 10);
    EXPECT_TRUE(p->treasures.empty());
    auto w = Stored(watcherId);
    EXPECT_EQ(w->money.at(3), 2000 - price);
    ASSERT_EQ(w->treasures.size(), 1u);
    EXPECT_EQ(Stored(maker)->money.at(3), 1200);
}

TEST_F(GoodsServerTest, ThirtyDaysOfVipGradeOneCost210AndAddThirtyDays) {
    StartServer();
    const int id = Login("vera");
    ASSERT_NE(id, 0);
    ASSERT_EQ(Money(2), 300);
    // The connect button hides purchase entry points (the VIP button among
    // them), so the dialog is opened as the button would open it.
    auto* vip = dynamic_cast<World_Vip*>(World()->OpenSon(WorldScene::_Son::Vip));
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(driver_.textOf("**/ListView_vip[0]/Text_num1"), "210");
    // A day first (10), then thirty more (210) on top of it.
    ASSERT_TRUE(driver_.tap("**/ListView_vip[0]/Button_buy0"));
    ASSERT_TRUE(Confirm(vip));
    ASSERT_TRUE(RunUntil([&] {
        return Money(2) == 290 && driver_.textColorOf("**/ListView_vip[0]/Text_endTime") == engine::Color3B{0, 255, 0};
    }));
    const int day = UserManager::Instance()->Get()->vipExpiry.at(1);
    EXPECT_NEAR(day, Now() + kDay, 10);
    ASSERT_TRUE(driver_.tap("**/ListView_vip[0]/Button_buy1"));
    ASSERT_TRUE(Confirm(vip));
    ASSERT_TRUE(RunUntil([&] { return Money(2) == 80; }));
    ASSERT_TRUE(RunUntil([&] { return UserManager::Instance()->Get()->vipExpiry.at(1) != day; }));
    const int expiry = UserManager::Instance()->Get()->vipExpiry.at(1);
    EXPECT_EQ(expiry, day + 30 * kDay);
    Shot("goods_server_vip");
    // Thirty days more would cost 210 again: refused with a red notice.
    ASSERT_TRUE(driver_.tap("**/ListView_vip[0]/Button_buy1"));
    ASSERT_TRUE(Confirm(vip));
    ASSERT_TRUE(RunUntil([&] { return RedTextShown("Not enough money"); }));
    StopServer();
    auto p = Stored(id);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->money.at(2), 80);
    EXPECT_EQ(p->vipExpiry.at(1), expiry);
}
