// The screen test harness on a small screen of its own: a message from the
// scripted server reaches the screen through the root layer, a tap sends a
// request that the server reads back, and the screen's result reaches the
// host that opened it.
#include <gtest/gtest.h>

#include "ScreenHarness.h"
#include "app/DialogResult.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "net/MessageNumber.h"
#include "net/Sm_w.h"
#include "net/workRunSys.h"

namespace {

// Shows the title of message 123 and asks for mail 77 when Back is tapped.
class EchoScreen : public CommonBasisScene {
public:
    static std::shared_ptr<EchoScreen> create() {
        auto screen = std::make_shared<EchoScreen>();
        screen->LoadRoot("Connect_Member.csb");
        engine::Panel* win = screen->Seek<engine::Panel>("Panel_win");
        screen->text_ = screen->Seek<engine::Text>("Panel_b/Text_tips", win);
        screen->Seek<engine::Button>("Button_back", win)->addClickEventListener([s = screen.get()](engine::Widget*) {
            s->OnButton_back();
        });
        return screen;
    }
    void OpenInit() override {}

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override {
        if (type != net::ToClient::kMail) return;
        std::string title = reader.ReadString();
        if (!reader.EndIsErr()) text_->setString(title);
    }

private:
    void OnButton_back() {
        Sm_w request(64);
        request.CreateUser(net::ToServer::kMailAction, 0);
        request.WriteBuff32(77);
        workRunSys::Instance()->Send_1(request.GetBuff());
        ReportToOpener(DialogResult::Confirm({77}));
        Close();
    }
    engine::Text* text_ = nullptr;
};

TEST(ScreenHarnessTest, MessagesReachASonRequestsReachTheServerAndResultsReachTheHost) {
    ScreenHarness h;
    EchoScreen* screen = h.OpenSon(EchoScreen::create(), {}, 4);
    ASSERT_NE(screen, nullptr);
    h.server.Send(Frame(net::ToClient::kMail).Str("Hello").Bytes());
    ASSERT_TRUE(h.RunUntil([&] { return h.driver.textOf("**/Panel_b/Text_tips") == "Hello"; }));
    ASSERT_TRUE(h.driver.tap("**/Button_back"));
    const Request sent = h.NextRequest();
    EXPECT_EQ(sent.route, 1);
    EXPECT_EQ(sent.type, net::ToServer::kMailAction);
    Sm_r body = sent.Body();
    EXPECT_EQ(body.ReadBuff32(), 77);
    EXPECT_FALSE(body.EndIsErr());
    ASSERT_EQ(h.Host()->results.size(), 1u);
    EXPECT_EQ(h.Host()->results[0].first, 4);
    EXPECT_TRUE(h.Host()->results[0].second.confirmed);
    EXPECT_FALSE(h.Host()->IsSon());
}

} // namespace
