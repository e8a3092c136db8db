// The money strip's shop on the test driver: the buy button, the item rows
// and their contents, the payment ways handing their links to a stand-in
// link opener, and the payment page that message 174 opens, built from the
// settings with every value percent-encoded.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SocialHarness.h"
#include "account/StoreKeys.h"
#include "common_ui/Buy_SelectDialog.h"
#include "common_ui/MoneyNode.h"
#include "common_ui/MoneyNode_Buy.h"
#include "common_ui/PaymentPage.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/open_link.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/NetSettings.h"
#include "net/workRunSys.h"

namespace {

namespace C = net::ToClient;
namespace fs = std::filesystem;

// Letters and digits alone, which percent-encoding leaves as they are, so the expected addresses
// can contain the constant directly.
constexpr const char* kAppId = "a1B2c3D4e5F6g7H8i9J0k1L2m3N4o5P6";

engine::Text* TextIn(engine::Node* row, const std::string& name) {
    return dynamic_cast<engine::Text*>(row->findByPath(name));
}

// A link opener that writes each address it is given on a line of a file.
class StandInOpener {
public:
    // Builds a small shell script that appends its first argument and a line end to the log. The
    // log path sits between single quotes in the script, so the folder's name must not contain
    // one.
    explicit StandInOpener(const std::string& folder) : log_(folder + "/opened.txt") {
        const std::string script = folder + "/opener";
        // The stream is a temporary, so the script is written out and closed at the end of this
        // statement, before it is made executable or run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_ << "'\n";
        // A newly written file normally has no execute permission, and without it the script could
        // not be started as a program.
        fs::permissions(script, fs::perms::owner_all);
        engine::SetLinkOpener(script);
    }
    // The link opener is set for the whole process, so it has to be put back, or later tests would
    // go on calling the script of this one.
    ~StandInOpener() { engine::SetLinkOpener("xdg-open"); }
    // The addresses opened so far, waiting up to a second for `count` of them.
    std::vector<std::string> Opened(std::size_t count) const {
        std::vector<std::string> lines;
        // At most 100 rounds with a pause of 10 ms, about one second. The script runs as a
        // separate process, so the log can lag behind the tap that caused it or not exist yet,
        // which reads as no lines. Each round starts from an empty vector because it reads the
        // file from the beginning.
        for (int i = 0; i < 100; ++i) {
            lines.clear();
            std::ifstream in(log_);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            // Stops at the first round with enough lines. On a timeout the lines found so far are
            // returned, so the caller's comparison fails and prints them. Asking for one more than
            // expected makes the call wait the full second for a line that should not come.
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

private:
    std::string log_;
};

// Opens a money strip, and from it the shop, as dialogs of the harness. strip_ is the strip opened
// last, and the helpers work on that one, so it must be set before StripList or StripRow is used.
class ShopTest : public ::testing::Test {
protected:
    // The stored switch is cleared because it decides whether the buy button shows, and a value
    // left behind would keep the shop shut. The money message holds three pairs of kind and
    // amount: 20000 of kind 0, 500 of kind 1 and 100 of kind 2.
    void SetUp() override {
        engine::UserDefault::Instance().setBoolForKey(StoreKeys::kLimitUnlock, false);
        h.Deliver(
            Frame(C::kMoney).I32(3).I32(0).I32(20000).I32(1).I32(500).I32(2).I32(100).Bytes());
    }
    // workRunSys is one shared instance, so what Configure sets would outlast the test; default
    // settings go back in after each one.
    void TearDown() override { workRunSys::Instance()->SetSettings(NetSettings{}); }

    MoneyNode* OpenStrip() {
        strip_ = h.OpenSon(MoneyNode::create(), {}, 3);
        return strip_;
    }
    engine::ListView* StripList() const {
        return dynamic_cast<engine::ListView*>(strip_->GetRootNode()->findByPath("ListView_money"));
    }
    // Finds the row by its tag, which is the kind of money, so a test does not depend on the order
    // of rows. Gives null when that kind has no row, and the callers here do not check for it.
    engine::Node* StripRow(int kind) const {
        for (engine::Node* row : StripList()->getItems())
            if (row->getTag() == kind) return row;
        return nullptr;
    }
    // Goes the player's way: opens a strip if there is none yet and taps the buy button of kind 2.
    // Gives null when the tap fails, as with a hidden button, or when the strip's son is not the
    // shop.
    MoneyNode_Buy* OpenShop() {
        if (!strip_) OpenStrip();
        if (!h.driver.tap(StripRow(2)->findByPath("Button_buy"))) return nullptr;
        return dynamic_cast<MoneyNode_Buy*>(strip_->GetSon());
    }
    engine::ListView* Items(MoneyNode_Buy* shop) const {
        return dynamic_cast<engine::ListView*>(
            shop->GetRootNode()->findByPath("Panel_win/Panel_b/ListView_select"));
    }
    std::string Description(MoneyNode_Buy* shop) const {
        return TextIn(shop->GetRootNode(), "Panel_win/Panel_b/Text_text")->getString();
    }
    // Changes two fields in a copy of the current settings and sets the copy back, so the other
    // settings keep their values.
    void Configure(const std::string& payServer, const std::string& appId) {
        NetSettings settings = workRunSys::Instance()->GetSettings();
        settings.payServer = payServer;
        settings.payAppId = appId;
        workRunSys::Instance()->SetSettings(settings);
    }

    SocialHarness h;
    MoneyNode* strip_ = nullptr;
};

// The strip is opened again after each change of the switch, so that what is checked was drawn
// with the new value. Kinds 0 and 1 must be without the button in both rounds.
TEST_F(ShopTest, TheBuyButtonShowsOnKindTwoOnlyWhilePurchasesAreNotHidden) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        engine::UserDefault::Instance().setBoolForKey(StoreKeys::kLimitUnlock, hidden);
        OpenStrip();
        ASSERT_EQ(StripList()->getItemCount(), 3u);
        for (int kind : {0, 1, 2})
            EXPECT_EQ(StripRow(kind)->findByPath("Button_buy")->isVisible(), kind == 2 && !hidden)
                << kind;
    }
    // OpenShop uses the strip that is already there, and the loop ended with one whose button is
    // hidden. The switch is cleared and a new strip opened first, or the tap would find no button.
    engine::UserDefault::Instance().setBoolForKey(StoreKeys::kLimitUnlock, false);
    OpenStrip();
    ASSERT_NE(OpenShop(), nullptr);
    // The strip passes on the kind whose button was tapped, here 2, as the shop's one parameter.
    EXPECT_EQ(strip_->GetSon()->GetOpenParams(), std::vector<int>{2});
}

// Row numbers start at 0 and item ids at 1, so row 4 has the tag 5. The three sampled rows differ
// in what they contain: crowns, the VIP favour and silver.
TEST_F(ShopTest, TheShopListsEveryPaymentItemWithItsPriceAndContents) {
    MoneyNode_Buy* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    engine::ListView* items = Items(shop);
    ASSERT_EQ(items->getItemCount(), 6u);
    const struct {
        std::size_t row;
        int id;
        const char* title;
        const char* price;
        const char* icon;
        const char* amount;
    } rows[] = {
        {0, 1, "Pouch of crowns", "6", "mMoney2.png", "60"},
        {4, 5, "VIP favour", "10", "vip.png", "100"},
        {5, 6, "Silver wagon", "12", "mMoney0.png", "50000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title);
        engine::Node* row = items->getItem(r.row);
        EXPECT_EQ(row->getTag(), r.id);
        EXPECT_EQ(TextIn(row, "Text_title")->getString(), r.title);
        EXPECT_EQ(TextIn(row, "Text_rmb")->getString(), r.price);
        auto* contents = dynamic_cast<engine::ListView*>(row->findByPath("ListView_money"));
        ASSERT_EQ(contents->getItemCount(), 1u);
        engine::Node* content = contents->getItem(0);
        EXPECT_TRUE(content->isVisible());
        EXPECT_EQ(
            dynamic_cast<engine::ImageView*>(content->findByPath("Image_icon"))->getTextureName(),
            r.icon);
        EXPECT_EQ(TextIn(content, "Text_num")->getString(), r.amount);
    }
    // The first item is selected at open; a touch selects another.
    const auto& data = XmlManager::Instance()->BuyPayments();
    EXPECT_EQ(shop->GetSelectedItem(), 1);
    EXPECT_EQ(Description(shop), data.at(1).text3);
    ASSERT_TRUE(h.driver.tap(items->getItem(2)));
    EXPECT_EQ(shop->GetSelectedItem(), 3);
    EXPECT_EQ(Description(shop), data.at(3).text3);
    h.Frames(2);
    h.Screenshot("shop");

    // New money redraws the strip and leaves the shop as it was.
    h.Deliver(Frame(C::kMoney).I32(1).I32(2).I32(160).Bytes());
    // The row is looked up again because the money message redraws the strip; a row pointer taken
    // before it could be out of date.
    EXPECT_EQ(TextIn(StripRow(2), "Text_num")->getString(), "160");
    EXPECT_EQ(strip_->GetSon(), shop);
    EXPECT_EQ(Items(shop)->getItemCount(), 6u);
    EXPECT_EQ(shop->GetSelectedItem(), 3);
}

// The loaded item joins the six that are there already, which puts it at row 6. Its contents read
// as kind 1, id 999 and amount 1, and since the player has no treasure 999, the text replaces the
// amount and the icon is hidden.
TEST_F(ShopTest, AClassTreasureThePlayerDoesNotHoldShowsInRed) {
    ASSERT_TRUE(XmlManager::Instance()->load_xmlBuyPaymentData(
        "<buyPayments><buyPayment id=\"7\" name=\"Lost relic\" description=\"?\" price=\"3\" "
        "contents=\"1,999,1\" "
        "link0=\"https://pay.example.test/a\" "
        "link1=\"https://pay.example.test/b\"/></buyPayments>"));
    MoneyNode_Buy* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    engine::Node* row = Items(shop)->getItem(6);
    ASSERT_NE(row, nullptr);
    engine::Node* content =
        dynamic_cast<engine::ListView*>(row->findByPath("ListView_money"))->getItem(0);
    EXPECT_FALSE(content->findByPath("Image_icon")->isVisible());
    EXPECT_EQ(TextIn(content, "Text_num")->getString(), "Unknown treasure");
    EXPECT_EQ(TextIn(content, "Text_num")->getTextColor(), engine::Color3B(255, 0, 0));
}

// Row 1 is item 2. Way 0 must hand over the item's text6 and way 1 its text7, unchanged; the third
// round, -1, cancels and must add nothing to the expected list.
TEST_F(ShopTest, ThePaymentWaysHandExactlyTheItemsLinksToTheOpener) {
    StandInOpener opener(h.driver.tempDir());
    MoneyNode_Buy* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(h.driver.tap(Items(shop)->getItem(1)));
    const xmlBuyPayment& item = XmlManager::Instance()->BuyPayments().at(2);
    std::vector<std::string> expected;
    for (int way : {0, 1, -1}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(h.driver.tap(shop->GetRootNode()->findByPath("Panel_win/Button_buy")));
        auto* ways = dynamic_cast<Buy_SelectDialog*>(shop->GetSon());
        ASSERT_NE(ways, nullptr);
        EXPECT_EQ(ways->GetOpenParams(), std::vector<int>{2});
        auto* list = dynamic_cast<engine::ListView*>(
            ways->GetRootNode()->findByPath("Panel_win/Panel_b/ListView_select"));
        ASSERT_EQ(list->getItemCount(), 2u);
        EXPECT_EQ(TextIn(list->getItem(0), "Text_table")->getString(), "Mobile wallet");
        EXPECT_EQ(TextIn(list->getItem(1), "Text_table")->getString(), "Bank card");
        // The first way is selected each time the dialog opens, so the choice made in the round
        // before is not carried over.
        EXPECT_EQ(ways->GetWay(), 0);
        if (way < 0) {
            ASSERT_TRUE(h.driver.tap(ways->GetRootNode()->findByPath("Panel_win/Button_cancel")));
        } else {
            ASSERT_TRUE(h.driver.tap(list->getItem(static_cast<std::size_t>(way))));
            EXPECT_EQ(ways->GetWay(), way);
            ASSERT_TRUE(h.driver.tap(ways->GetRootNode()->findByPath("Panel_win/Button_ok")));
            expected.push_back(way == 0 ? item.text6 : item.text7);
            // Each opener runs on its own; wait for it before the next.
            EXPECT_EQ(opener.Opened(expected.size()), expected);
        }
        // The choice of ways closes after OK as well as after cancel, while the shop stays open
        // for the next round.
        EXPECT_FALSE(shop->IsSon());
    }
    EXPECT_EQ(opener.Opened(expected.size()), expected);
    // There are two ways, 0 and 1, so way 2 has no link, and neither has an item that does not
    // exist. Both give an empty string.
    EXPECT_EQ(Buy_SelectDialog::WayLink(2, 2), "");
    EXPECT_EQ(Buy_SelectDialog::WayLink(99, 0), "");
}

// The item's name holds characters that would break a query string, and its price is the largest
// 32-bit number. The page wants the price times 100, and 2147483647 becomes 214748364700, so the
// product needs more than 32 bits.
TEST_F(ShopTest, MessageOneSeventyFourOpensThePaymentPageBuiltFromTheSettings) {
    ASSERT_TRUE(XmlManager::Instance()->load_xmlBuyPaymentData(
        "<buyPayments><buyPayment id=\"8\" name=\"Kings &amp; Queens = 100%\" description=\"x\" "
        "price=\"2147483647\" "
        "contents=\"0,2,1\" link0=\"https://pay.example.test/a\" "
        "link1=\"https://pay.example.test/b\"/></buyPayments>"));
    StandInOpener opener(h.driver.tempDir());
    OpenStrip();
    // Without the shop open, 174 opens nothing; nor without the settings.
    h.Deliver(Frame(C::kPurchaseResult).I32(5).I32(3).Bytes());
    ASSERT_NE(OpenShop(), nullptr);
    h.Deliver(Frame(C::kPurchaseResult).I32(5).I32(3).Bytes());
    // The two messages before this one must open nothing: the first came with no shop open, the
    // second with the shop open but no pay server or application id set.
    Configure("https://pay.example.test", kAppId);
    const std::string base =
        std::string("https://pay.example.test/pay-page/vorlo.html?playerId=5&appId=") + kAppId;
    h.Deliver(Frame(C::kPurchaseResult).I32(5).I32(3).Bytes());
    ASSERT_EQ(opener.Opened(1).size(), 1u); // each opener runs on its own: one at a time
    h.Deliver(Frame(C::kPurchaseResult).I32(5).I32(99).Bytes()); // no such item
    h.Deliver(Frame(C::kPurchaseResult).I32(5).I32(8).Cut(8));   // cut short
    // The message carries the player's number first and the item's second. The 7001 must appear as
    // playerId in the address, so the number comes from the message.
    h.Deliver(Frame(C::kPurchaseResult).I32(7001).I32(8).Bytes());
    const std::vector<std::string> expected = {
        base +
            "&goodsId=3&goodsName=Chest%20of%20crowns&goodsPrice=6800&wx=1&alipay=1&succOpenUrl=bb",
        "https://pay.example.test/pay-page/vorlo.html?playerId=7001&appId=" + std::string(kAppId) +
            "&goodsId=8&goodsName=Kings%20%26%20Queens%20%3D%20100%25&goodsPrice=214748364700&wx=1&"
            "alipay=1&"
            "succOpenUrl=bb",
    };
    // Waits for a third address beyond the two expected, which gives the messages that must be
    // ignored a full second to show up wrongly.
    EXPECT_EQ(opener.Opened(expected.size() + 1), expected);
}

// The encoding goes byte by byte: letters, digits and the signs - . _ ~ stay, and other bytes
// become a percent sign with two upper-case hex digits. The accented letter is two bytes in UTF-8,
// C3 A9, and so becomes %C3%A9.
TEST(PaymentPage, EncodesEveryValueAndNeedsBothSettings) {
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"Pouch of crowns", "Pouch%20of%20crowns"},
        {"a-b.c_d~e", "a-b.c_d~e"},
        {"x&y=z?#/+", "x%26y%3Dz%3F%23%2F%2B"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(payment_page::PercentEncode(c.text), c.encoded) << c.text;
    // With either setting empty there is no address at all, not a half-built one.
    EXPECT_EQ(payment_page::Address("", kAppId, 1, 1, "a", 1), "");
    EXPECT_EQ(payment_page::Address("https://pay.example.test", "", 1, 1, "a", 1), "");
    EXPECT_EQ(payment_page::Address("http://127.0.0.1:8080", "app", 5, 3, "a b", 6),
              "http://127.0.0.1:8080/pay-page/"
              "vorlo.html?playerId=5&appId=app&goodsId=3&goodsName=a%20b&goodsPrice=600"
              "&wx=1&alipay=1&succOpenUrl=bb");
    // The lower end of the range: INT_MIN times 100 is -214748364800, which a 32-bit product could
    // not hold, and a negative player number is written as it stands.
    EXPECT_EQ(payment_page::Address("https://p.test", "app", -1, 3, "a", INT_MIN),
              "https://p.test/pay-page/"
              "vorlo.html?playerId=-1&appId=app&goodsId=3&goodsName=a&goodsPrice=-214748364800"
              "&wx=1&alipay=1&succOpenUrl=bb");
}

// A server is taken as http or https with a host and at most a closing slash; a missing scheme, a
// missing host, a path or another scheme is refused. An application id may not be empty or contain
// a space.
TEST(PaymentSettings, ThePayServerAndTheApplicationIdAreCheckedWhereTheyAreSet) {
    const struct {
        const char* flag;
        const char* value;
        bool ok;
    } cases[] = {
        {"--pay-server", "https://pay.example.test", true},
        {"--pay-server", "http://127.0.0.1:8080/", true},
        {"--pay-server", "pay.example.test", false},
        {"--pay-server", "https://", false},
        {"--pay-server", "https://pay.example.test/pay", false},
        {"--pay-server", "javascript://x", false},
        {"--pay-app-id", kAppId, true},
        {"--pay-app-id", "has space", false},
        {"--pay-app-id", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.value);
        NetSettings settings;
        std::string error;
        const char* argv[] = {"marchfold", c.flag, c.value};
        EXPECT_EQ(ApplyNetArguments(3, argv, settings, error), c.ok) << error;
        if (c.ok && std::string(c.flag) == "--pay-server") {
            // The closing slash of the second case has to be gone after parsing, since the page
            // address is made by adding /pay-page/ directly to the server, and a kept slash would
            // double it.
            EXPECT_EQ(settings.payServer.back() == '/', false);
        }
    }
}

} // namespace
