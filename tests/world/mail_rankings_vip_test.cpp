// The mail box, the rankings and the VIP grades on the test driver with a
// scripted server: what each asks for when it opens, what it draws from the
// stored lists, when it redraws, the requests its buttons send, and what it
// does with cut or lying messages.
#include <gtest/gtest.h>

#include <string>

#include "PlayerScreenHarness.h"
#include "account/UserManager.h"
#include "account/World_Mail.h"
#include "account/World_Rankings.h"
#include "account/World_Vip.h"
#include "app/ExternTime.h"
#include "data/XmlManager.h"
#include "engine/clock.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"

namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kPlain{139, 105, 20};
constexpr int kOwn = PlayerScreenHarness::kPlayer;
constexpr int kNow = PlayerScreenHarness::kServerTime;

std::string Text(int id) { return XmlManager::Instance()->GetText(id); }

// Mail message: count, then {id; rewards; title; text; fourth; deletion time}.
struct MailItem {
    int id;
    std::string rewards, title, text;
};
std::vector<uint8_t> MailFrame(const std::vector<MailItem>& items) {
    Frame f(C::kMail);
    f.I32(static_cast<int>(items.size()));
    for (const MailItem& m : items) f.I32(m.id).Str(m.rewards).Str(m.title).Str(m.text).Str("").Str("in 30 days");
    return f.Bytes();
}

// One class treasure of the given skill and creator, grade 0, no territory.
std::vector<uint8_t> ClassTreasureFrame(int id, int skill) {
    return Frame(C::kClassTreasures).I32(1).I32(id).I32(1).I32(skill).I32(kOwn + 1).Str("Bea").I32(0).I32(0).Bytes();
}

class MailTest : public ::testing::Test {
protected:
    void Open() {
        mail = h.OpenSon(World_Mail::create(), {}, 7);
        ASSERT_NE(mail, nullptr);
    }
    std::string Cell(int row, int cell, const std::string& widget) const {
        return "**/ListView_mail[" + std::to_string(row) + "]/ListView_money[" + std::to_string(cell) + "]/" + widget;
    }
    std::string Icon(int row, int cell) const {
        auto* icon = h.driver.findAs<engine::ImageView>(Cell(row, cell, "Image_icon"));
        return icon && icon->isVisible() ? icon->getTextureName() : "(hidden)";
    }
    PlayerScreenHarness h;
    World_Mail* mail = nullptr;
};

} // namespace

TEST_F(MailTest, OpeningAsksForTheMailAndEachRewardShowsByItsKind) {
    Open();
    EXPECT_EQ(h.NextRequestOfType(S::kMailListRequest).route, 1);
    h.Deliver(ClassTreasureFrame(7, 3));
    h.Deliver(MailFrame({{5, "0,2,500;1,7,1;2,3,30", "Spoils", "Well fought."},
                         {9, "1,8,2;;0,1;4,1,1;0,1,0050", "Odd", "Strange gifts."},
                         {12, "", "Words", "Only words."}}));
    ASSERT_EQ(h.driver.itemCount("**/ListView_mail"), 3u);
    EXPECT_EQ(h.driver.textOf("**/ListView_mail[0]/Text_title"), "Spoils");
    EXPECT_EQ(h.driver.textOf("**/ListView_mail[0]/Text_deleteTime"), "in 30 days");

    ASSERT_EQ(h.driver.itemCount("**/ListView_mail[0]/ListView_money"), 3u);
    const struct {
        int row, cell;
        std::string icon, num;
        engine::Color3B colour;
    } cells[] = {
        {0, 0, "mMoney2.png", "500", {255, 255, 255}},
        {0, 1, "treasureIcon/icon_3.jpg", "1", {255, 255, 255}},
        {0, 2, "vip.png", "30", {255, 255, 255}},
        // A class treasure the account does not know: its text in red, no icon.
        {1, 0, "(hidden)", Text(52049), kRed},
        // An item of two numbers is passed over; a kind the client does not know is an empty cell.
        {1, 1, "(hidden)", "", {255, 255, 255}},
        // The amount as the mail writes it.
        {1, 2, "mMoney1.png", "0050", {255, 255, 255}},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.cell));
        EXPECT_EQ(Icon(c.row, c.cell), c.icon);
        EXPECT_EQ(h.driver.textOf(Cell(c.row, c.cell, "Text_num")), c.num);
        EXPECT_EQ(h.driver.textColorOf(Cell(c.row, c.cell, "Text_num")), c.colour);
    }
    // Two semicolons in a row make no cell; an empty rewards text none at all.
    EXPECT_EQ(h.driver.itemCount("**/ListView_mail[1]/ListView_money"), 3u);
    EXPECT_EQ(h.driver.itemCount("**/ListView_mail[2]/ListView_money"), 0u);
    // The row template keeps no reward cell of its own.
    EXPECT_FALSE(h.driver.isShown("**/Panel_b/Panel_mail"));
    h.Screenshot("world_mail");
}

TEST_F(MailTest, EveryRedrawSelectsTheFirstMailAndOnlyAShownMailCanBeTaken) {
    h.Deliver(MailFrame({{5, "0,0,10", "First", "one"}, {9, "0,0,20", "Second", "two"}}));
    Open();
    EXPECT_EQ(mail->GetSelectedMailId(), 5);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_text"), "one");

    ASSERT_TRUE(h.driver.tap("**/ListView_mail[1]"));
    EXPECT_EQ(mail->GetSelectedMailId(), 9);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_text"), "two");
    h.RequestsWithin(0.2f);
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_0"));
    Request r = h.NextRequestOfType(S::kMailAction);
    ASSERT_EQ(r.route, 1);
    EXPECT_EQ(r.Body().ReadBuff32(), 9);

    // The answer: mail 9 is gone; the first row is chosen again.
    h.Deliver(MailFrame({{5, "0,0,10", "First", "one"}}));
    EXPECT_EQ(mail->GetSelectedMailId(), 5);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_text"), "one");

    // An empty box keeps the last id but shows no text and sends nothing.
    h.Deliver(MailFrame({}));
    EXPECT_EQ(mail->GetSelectedMailId(), 5);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_text"), "");
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_0"));
    EXPECT_TRUE(h.RequestsWithin(0.3f).empty());

    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_back"));
    h.Frames(1);
    EXPECT_FALSE(h.Host()->IsSon());
}

TEST_F(MailTest, CutAndLyingMessagesShowOnlyWholeMail) {
    Open();
    const std::vector<uint8_t> two = MailFrame({{5, "0,0,10", "First", "one"}, {9, "0,0,20", "Second", "two"}});
    Frame counted(C::kMail), lying(C::kMail), cut(C::kMail);
    counted.I32(2);  // a count and nothing after it
    lying.I32(1'000'000).I32(3).Str("0,0,1").Str("Only").Str("this").Str("").Str("x");
    cut.I32(2).I32(5).Str("0,0,10").Str("First").Str("one").Str("").Str("x").I32(9).Str("0,0,20").Str("Sec");
    const struct {
        std::vector<uint8_t> frame;
        std::size_t rows;
        std::string first;
    } cases[] = {{counted.Bytes(), 0, ""}, {lying.Bytes(), 1, "Only"}, {cut.Cut(cut.Size() - 2), 1, "First"}};
    for (const auto& c : cases) {
        h.Deliver(two);
        h.Deliver(c.frame);
        ASSERT_EQ(h.driver.itemCount("**/ListView_mail"), c.rows) << c.first;
        if (c.rows) {
            EXPECT_EQ(h.driver.textOf("**/ListView_mail[0]/Text_title"), c.first);
        }
    }
}

TEST(RankingsTest, FiveListsAreAskedForTheOwnRowIsGreenAndTheTabsSwitch) {
    PlayerScreenHarness h;
    auto* rankings = h.OpenSon(World_Rankings::create(), {}, 8);
    ASSERT_NE(rankings, nullptr);
    for (unsigned short type = S::kRankingRequest0; type <= S::kRankingRequest4; ++type) {
        Request r = h.NextRequest();
        EXPECT_EQ(r.route, 1);
        EXPECT_EQ(r.type, type);
    }
    EXPECT_TRUE(h.driver.findAs<engine::CheckBox>("**/CheckBox_select0")->isSelected());
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"), Text(52112));

    const int day = 1'700'000'000;
    h.Deliver(Frame(C::kRanking0).I32(2).I32(kOwn + 5).Str("Rich").I32(9000).I32(12).I32(day)
                  .I32(kOwn).Str("Aldo").I32(500).I32(12).I32(day).Bytes());
    // Drawn only once the last of the five lists is in.
    EXPECT_EQ(h.driver.itemCount("**/ListView_select"), 0u);
    h.Deliver(Frame(C::kRanking2).I32(1).I32(kOwn + 9).Str("Victor").I32(7).I32(9).I32(day).Bytes());
    h.Deliver(Frame(C::kRanking4).I32(0).Bytes());
    ASSERT_EQ(h.driver.itemCount("**/ListView_select"), 2u);
    const char* fields[] = {"Text_ranking", "Text_name", "Text_value", "Text_num", "Text_clockST"};
    const std::string first[] = {"1", "Rich (" + std::to_string(kOwn + 5) + ")", "9000", "12", externSTToS_Dday(day)};
    for (int i = 0; i < 5; ++i) {
        const std::string own = std::string("**/ListView_select[1]/") + fields[i];
        const std::string other = std::string("**/ListView_select[0]/") + fields[i];
        EXPECT_EQ(h.driver.textOf(other), first[i]);
        EXPECT_EQ(h.driver.textColorOf(own), kGreen) << fields[i];
        EXPECT_EQ(h.driver.textColorOf(other), kPlain) << fields[i];
    }
    EXPECT_EQ(h.driver.textOf("**/ListView_select[1]/Text_ranking"), "2");
    h.Screenshot("world_rankings");

    ASSERT_TRUE(h.driver.tap("**/CheckBox_select2"));
    EXPECT_EQ(rankings->GetSelectedKind(), 2);
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(h.driver.findAs<engine::CheckBox>("**/CheckBox_select" + std::to_string(tab))->isSelected(), tab == 2);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"), Text(52114));
    ASSERT_EQ(h.driver.itemCount("**/ListView_select"), 1u);
    EXPECT_EQ(h.driver.textOf("**/ListView_select[0]/Text_name"), "Victor (" + std::to_string(kOwn + 9) + ")");
    // A list never sent is empty.
    ASSERT_TRUE(h.driver.tap("**/CheckBox_select3"));
    EXPECT_EQ(h.driver.itemCount("**/ListView_select"), 0u);
    // A cut list keeps its whole entries.
    ASSERT_TRUE(h.driver.tap("**/CheckBox_select0"));
    Frame cut(C::kRanking0);
    cut.I32(2).I32(1).Str("Whole").I32(1).I32(1).I32(day).I32(2).Str("Cu");
    h.Deliver(cut.Cut(cut.Size() - 1));
    h.Deliver(Frame(C::kRanking4).I32(0).Bytes());
    ASSERT_EQ(h.driver.itemCount("**/ListView_select"), 1u);
    EXPECT_EQ(h.driver.textOf("**/ListView_select[0]/Text_name"), "Whole (1)");
}

TEST(VipTest, PricesExpiryAndAConfirmedPurchase) {
    PlayerScreenHarness h;
    // Grade 1 runs a day more, grade 2 ends at the server time, grade 3 was never bought.
    h.Deliver(Frame(C::kVipExpiry).I32(2).I32(1).I32(kNow + 86400).I32(2).I32(kNow).Bytes());
    auto* vip = h.OpenSon(World_Vip::create(), {}, 9);
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(h.NextRequestOfType(S::kVipRequest).route, 1);
    const auto& grades = XmlManager::Instance()->Vips();
    ASSERT_EQ(h.driver.itemCount("**/ListView_vip"), grades.size());
    ASSERT_GE(grades.size(), 3u);
    const struct {
        int row;
        std::string endTime;
        engine::Color3B colour;
    } rows[] = {{0, externSTToS_year(kNow + 86400), kGreen}, {1, Text(52106), kPlain}, {2, Text(52106), kPlain}};
    for (const auto& r : rows) {
        const std::string row = "**/ListView_vip[" + std::to_string(r.row) + "]/";
        EXPECT_EQ(h.driver.textOf(row + "Text_endTime"), r.endTime);
        EXPECT_EQ(h.driver.textColorOf(row + "Text_endTime"), r.colour);
        EXPECT_EQ(h.driver.textColorOf(row + "Text_text"), r.colour);
    }
    // Grade 1: 10 a day, int(float(10 x 30) x 0.7f) = 210 for thirty days, in its money kind.
    EXPECT_EQ(h.driver.textOf("**/ListView_vip[0]/Text_text"), grades.at(1).name);
    EXPECT_EQ(h.driver.textOf("**/ListView_vip[0]/Text_num0"), "10");
    EXPECT_EQ(h.driver.textOf("**/ListView_vip[0]/Text_num1"), "210");
    EXPECT_EQ(h.driver.findAs<engine::ImageView>("**/ListView_vip[0]/Image_icon1")->getTextureName(), "mMoney2.png");
    h.Screenshot("world_vip");

    // The expiry comes again (114): redrawn, grade 2 now active.
    h.Deliver(Frame(C::kVipExpiry).I32(1).I32(2).I32(kNow + 3600).Bytes());
    EXPECT_EQ(h.driver.textColorOf("**/ListView_vip[1]/Text_endTime"), kGreen);

    // Cancelled: nothing; confirmed: 139 with the grade and the choice.
    for (bool confirm : {false, true}) {
        h.RequestsWithin(0.2f);
        ASSERT_TRUE(h.driver.tap("**/ListView_vip[0]/Button_buy1"));
        ASSERT_TRUE(vip->IsSon());
        EXPECT_EQ(vip->GetSon()->GetOpenParams(), (std::vector<int>{2, 52107, 52108, 1, 1}));
        ASSERT_TRUE(h.driver.tap(vip->GetSon()->GetRootNode()->findByPath(confirm ? "Panel_win/Button_ok"
                                                                                  : "Panel_win/Button_cancel")));
        h.Frames(2);
        EXPECT_FALSE(vip->IsSon());
        if (!confirm) {
            EXPECT_TRUE(h.RequestsWithin(0.3f).empty());
            continue;
        }
        Request r = h.NextRequestOfType(S::kBuyVip);
        ASSERT_EQ(r.route, 1);
        Sm_r body = r.Body();
        EXPECT_EQ(body.ReadBuff32(), 1);
        EXPECT_EQ(body.ReadBuff32(), 1);
    }
    ASSERT_TRUE(h.driver.tap("**/ListView_vip[2]/Button_buy0"));
    EXPECT_EQ(vip->GetSon()->GetOpenParams(), (std::vector<int>{2, 52107, 52108, 3, 0}));
}

// A grade is active until the server's clock now reaches its end: a grade
// that ran out since the login shows as not active.
TEST(VipTest, AGradeThatRanOutSinceTheLoginIsNotActive) {
    PlayerScreenHarness h;
    h.Deliver(Frame(C::kVipExpiry).I32(1).I32(1).I32(kNow + 60).Bytes());
    engine::Clock::Advance(120);
    ASSERT_NE(h.OpenSon(World_Vip::create(), {}, 9), nullptr);
    EXPECT_EQ(h.driver.textOf("**/ListView_vip[0]/Text_endTime"), Text(52106));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_vip[0]/Text_text"), kPlain);
}
