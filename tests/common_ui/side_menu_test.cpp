// The side menu on the test driver: its tabs, the chat box (channels, the
// 30 lines kept, the send buttons and what they send) and the online list
// (tabs by state, own row, strength colours, paging and invitations).
#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>

#include "SocialHarness.h"
#include "app/EventCode.h"
#include "app/ExternTime.h"
#include "app/MainEvent.h"
#include "common_ui/ChatNode.h"
#include "common_ui/NodeMenu.h"
#include "common_ui/OnlineNode.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "net/MessageNumber.h"

namespace {

namespace C = net::ToClient;
namespace S = net::ToServer;
// One fixed time for each chat line, so the clock text a row should show can be worked out with
// externSTToS_year from the same number.
constexpr int kLineTime = 1'700'000'000;

engine::Node* In(CommonBasisScene* screen, const std::string& path) {
    return screen->GetRootNode()->findByPath(path);
}

// The chat box and the online list keep their rows under the same path, so this serves both
// screens.
engine::ListView* List(CommonBasisScene* screen) {
    return dynamic_cast<engine::ListView*>(In(screen, "Panel_win/ListView_news"));
}

// Gives null for a row that does not exist, so that RowString can report it instead of crashing.
engine::Text* RowText(CommonBasisScene* screen, std::size_t row, const std::string& name) {
    engine::Node* item = List(screen)->getItem(row);
    return item ? dynamic_cast<engine::Text*>(item->findByPath(name)) : nullptr;
}

std::string RowString(CommonBasisScene* screen, std::size_t row, const std::string& name) {
    engine::Text* t = RowText(screen, row, name);
    return t ? t->getString() : "<none>";
}

// The fields go in the order channel, time, sender's number, name, text. The sender's number and
// not the name decides whether a line counts as the player's own.
std::vector<uint8_t> ChatLine(int channel, int userId, const std::string& name,
                              const std::string& text) {
    return Frame(C::kChatLine).I32(channel).I32(kLineTime).I32(userId).Str(name).Str(text).Bytes();
}

// Frames sent back to back, as one stream.
void Append(std::vector<uint8_t>& stream, const std::vector<uint8_t>& frame) {
    stream.insert(stream.end(), frame.begin(), frame.end());
}

// Works on the menu, chat box and online list that the harness already holds. The check boxes and
// buttons are found by a number at the end of their names, so the helpers build the path from the
// tab, channel or button number.
class SideMenuTest : public ::testing::Test {
protected:
    // Throws away requests made before the test begins, so that the first request a test reads
    // comes from its own actions.
    void SetUp() override { h.DropRequests(); }
    bool TapMenuTab(int tab) {
        return h.driver.tap(In(h.Menu(), "CheckBox_select" + std::to_string(tab)));
    }
    bool TapChannel(int channel) {
        return h.driver.tap(In(h.Chat(), "Panel_win/CheckBox_select" + std::to_string(channel)));
    }
    engine::Button* ChatButton(int n) {
        return dynamic_cast<engine::Button*>(
            In(h.Chat(), "Panel_win/Button_send" + std::to_string(n)));
    }
    engine::TextField* Field() {
        return dynamic_cast<engine::TextField*>(In(h.Chat(), "Panel_win/TextField_news"));
    }

    SocialHarness h;
};

// Goes through the tabs in the order 1, 2, 0, 1, so the menu is seen sliding out, changing panels
// while out, sliding in and coming out again. The last step also leaves the chat box open for the
// typing check after the loop.
TEST_F(SideMenuTest, TabsSlideTheMenuShowOnePanelAndTheOnlineTabAsksForItsPage) {
    NodeMenu* menu = h.Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), MainScene::kNodeMenuZOrder);
    const struct {
        int tab;
        float x;
        bool chat, online;
    } cases[] = {{1, 0, true, false},
                 {2, 0, false, true},
                 {0, NodeMenu::kCollapsedX, false, false},
                 {1, 0, true, false}};
    // Collapsed at first, with the tabs still on the screen at its left edge.
    EXPECT_EQ(menu->getPosition(), engine::Vec2(NodeMenu::kCollapsedX, 0));
    const float tabX = h.driver.worldCentre(In(menu, "CheckBox_select1")).x;
    // The menu itself sits at kCollapsedX, but the tabs have to stay within reach at the screen's
    // left edge, or a player could not open it again.
    EXPECT_GT(tabX, 0);
    EXPECT_LT(tabX, 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(TapMenuTab(c.tab));
        h.Frames(1);
        EXPECT_EQ(menu->GetTab(), c.tab);
        EXPECT_EQ(menu->getPosition(), engine::Vec2(c.x, 0));
        EXPECT_EQ(h.Chat()->isVisible(), c.chat);
        EXPECT_EQ(h.Online()->isVisible(), c.online);
        // The tabs act as one group: after a tap the chosen box is selected and the other two are
        // not.
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(
                dynamic_cast<engine::CheckBox*>(In(menu, "CheckBox_select" + std::to_string(t)))
                    ->isSelected(),
                t == c.tab);
        // Gathers what is sent within 0.2 seconds, so silence on the other tabs is checked as
        // well. The online tab sends one request, for page 0, as no page has been received yet.
        const std::vector<Request> sent = h.RequestsWithin(0.2f);
        ASSERT_EQ(sent.size(), c.tab == NodeMenu::Online ? 1u : 0u);
        if (c.tab == NodeMenu::Online) {
            EXPECT_EQ(sent[0].route, net::kRouteWorld);
            EXPECT_EQ(sent[0].type, S::kOnlineListRequest);
            EXPECT_EQ(sent[0].Body().ReadBuff32(), 0);
        }
    }
    // Leaving the chat box while typing ends the typing: Enter sends nothing.
    ASSERT_TRUE(h.driver.type("**/Panel_win/TextField_news", "half a line"));
    ASSERT_TRUE(TapMenuTab(NodeMenu::Collapsed));
    h.driver.key(SDLK_RETURN);
    EXPECT_TRUE(h.RequestsWithin(0.2f).empty());
    EXPECT_FALSE(Field()->isAttached());
    // The online tab asks for the page the server last answered with.
    h.Deliver(Frame(C::kOnlineList).I32(400).I32(3).I32(0).Bytes());
    ASSERT_TRUE(TapMenuTab(NodeMenu::Online));
    Request r = h.NextRequestOfType(S::kOnlineListRequest);
    EXPECT_EQ(r.Body().ReadBuff32(), 3);
}

TEST_F(SideMenuTest, AChannelKeepsItsThirtyNewestLinesNewestOnTopAndOtherChannelsWaitUntilShown) {
    ASSERT_TRUE(TapMenuTab(NodeMenu::Chat));
    std::vector<uint8_t> stream;
    for (int i = 1; i <= 31; ++i) Append(stream, ChatLine(1, 12, "Bob", "line " + std::to_string(i)));
    h.Deliver(stream);
    ChatNode* chat = h.Chat();
    ASSERT_EQ(chat->GetLines(1)->size(), 30u);
    // The world channel is shown: the room lines are kept, not drawn.
    EXPECT_EQ(chat->GetChannel(), ChatNode::World);
    EXPECT_EQ(List(chat)->getItemCount(), 0u);
    ASSERT_TRUE(TapChannel(1));
    ASSERT_EQ(List(chat)->getItemCount(), 30u);
    EXPECT_EQ(RowString(chat, 0, "Text_text"), "line 31");
    EXPECT_EQ(RowString(chat, 29, "Text_text"), "line 2");
    EXPECT_EQ(RowString(chat, 0, "Text_name"), "Bob (12)");
    EXPECT_EQ(RowString(chat, 0, "Text_clockST"), externSTToS_year(kLineTime));
    // Other players' names are yellow. The player's own name, checked further down with a line
    // sent under kPlayer, is green.
    EXPECT_EQ(RowText(chat, 0, "Text_name")->getTextColor(), engine::Color3B(255, 255, 0));

    // A line of another channel is stored but not drawn; switching draws it.
    h.Deliver(ChatLine(0, SocialHarness::kPlayer, "Aldo", "hello world"));
    EXPECT_EQ(List(chat)->getItemCount(), 30u);
    EXPECT_EQ(RowString(chat, 0, "Text_text"), "line 31");
    ASSERT_TRUE(TapChannel(0));
    ASSERT_EQ(List(chat)->getItemCount(), 1u);
    EXPECT_EQ(RowString(chat, 0, "Text_text"), "hello world");
    EXPECT_EQ(RowText(chat, 0, "Text_name")->getTextColor(), engine::Color3B(0, 255, 0));
    // A line of the shown channel goes on top at once.
    h.Deliver(ChatLine(0, 13, "Cid", "second"));
    ASSERT_EQ(List(chat)->getItemCount(), 2u);
    EXPECT_EQ(RowString(chat, 0, "Text_text"), "second");

    // Each screen selects its channel with bus event 7; numbers outside the
    // four channels change nothing and their lines are not kept.
    for (int channel : {2, 9}) {
        MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, channel);
        h.Frames(1);
        EXPECT_EQ(chat->GetChannel(), 2);
    }
    h.Deliver(ChatLine(9, 13, "Cid", "nowhere"));
    EXPECT_EQ(chat->GetLines(9), nullptr);
    // A cut line shows nothing.
    h.Deliver(Frame(C::kChatLine).I32(2).I32(kLineTime).I32(13).Str("Cid").Str("cut off").Cut(20));
    EXPECT_EQ(List(chat)->getItemCount(), 0u);
}

// Lines to channels 0, 1 and 3 go by the world route and carry the channel number before the text.
// In the war channel the number of the button comes first, 0 for allies and 1 for all, then the
// channel, and the route is the war one.
TEST_F(SideMenuTest, TheSendButtonsTitlesAndRoutesFollowTheChannel) {
    ASSERT_TRUE(TapMenuTab(NodeMenu::Chat));
    h.DropRequests();
    const struct {
        int channel;
        int button;
        int route;
        std::vector<int> values; // before the text
    } cases[] = {
        {0, 0, net::kRouteWorld, {0}},  {1, 0, net::kRouteWorld, {1}},
        {3, 0, net::kRouteWorld, {3}},  {2, 0, net::kRouteWar, {0, 2}},
        {2, 1, net::kRouteWar, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " button " << c.button);
        ASSERT_TRUE(TapChannel(c.channel));
        // The second button exists for the war channel alone, and the first changes its title
        // there, so both are checked again after each change of channel.
        const bool war = c.channel == ChatNode::War;
        EXPECT_EQ(ChatButton(1)->isVisible(), war);
        EXPECT_EQ(ChatButton(0)->getTitleText(), war ? "To allies" : "Send");
        if (war) {
            EXPECT_EQ(ChatButton(1)->getTitleText(), "To all");
        }
        ASSERT_TRUE(h.driver.type("**/Panel_win/TextField_news", "hi there"));
        ASSERT_TRUE(h.driver.tap(ChatButton(c.button)));
        // Sending empties the field. Without that, the text typed in the next round would be added
        // to the old one.
        EXPECT_EQ(Field()->getString(), "");
        Request r = h.NextRequest();
        ASSERT_EQ(r.type, S::kChatLine);
        EXPECT_EQ(r.route, c.route);
        Sm_r body = r.Body();
        for (int v : c.values)
            EXPECT_EQ(body.ReadBuff32(), v);
        EXPECT_EQ(body.ReadString(), "hi there");
        EXPECT_FALSE(body.EndIsErr());
    }
    // Enter in the field sends as the first button does.
    ASSERT_TRUE(TapChannel(0));
    ASSERT_TRUE(h.driver.type("**/Panel_win/TextField_news", "by enter"));
    h.driver.key(SDLK_RETURN);
    Request r = h.NextRequest();
    ASSERT_EQ(r.type, S::kChatLine);
    Sm_r body = r.Body();
    // Skips the channel number that stands before the text on the world route.
    body.ReadBuff32();
    EXPECT_EQ(body.ReadString(), "by enter");
    // An empty text sends nothing on either button.
    ASSERT_TRUE(TapChannel(2));
    ASSERT_TRUE(h.driver.tap(ChatButton(0)));
    ASSERT_TRUE(h.driver.tap(ChatButton(1)));
    EXPECT_TRUE(h.RequestsWithin(0.3f).empty());
}

// Each typed text is 300 bytes long. The limit of 200 falls between characters for one-byte and
// two-byte text, but three-byte characters stop at 66, which is 198 bytes, because a 67th would
// need 201.
TEST_F(SideMenuTest, ALineIsCappedAtTwoHundredBytesOnACharacterBoundary) {
    ASSERT_TRUE(TapMenuTab(NodeMenu::Chat));
    h.DropRequests();
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const struct {
        std::string typed;
        std::size_t sentBytes;
    } cases[] = {
        {std::string(300, 'a'), 200},
        {repeat("\xC3\xA9", 150), 200},     // two-byte characters: 100 fit
        {repeat("\xE2\x82\xAC", 100), 198}, // three-byte characters: 66 fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentBytes);
        ASSERT_TRUE(h.driver.type("**/Panel_win/TextField_news", c.typed));
        // size() counts bytes, not characters, which is the unit of the limit. The field itself is
        // already cut while typing.
        EXPECT_EQ(Field()->getString().size(), c.sentBytes);
        ASSERT_TRUE(h.driver.tap(ChatButton(0)));
        Request r = h.NextRequest();
        ASSERT_EQ(r.type, S::kChatLine);
        Sm_r body = r.Body();
        body.ReadBuff32();
        // Cutting the typed text with substr is correct here since each sentBytes in the table
        // ends on a whole character.
        EXPECT_EQ(body.ReadString(), c.typed.substr(0, c.sentBytes));
        // Text put in the field by other means than typing is cut the same way.
        Field()->setString(c.typed);
        ASSERT_TRUE(h.driver.tap(ChatButton(0)));
        Request again = h.NextRequest();
        Sm_r body2 = again.Body();
        body2.ReadBuff32();
        EXPECT_EQ(body2.ReadString(), c.typed.substr(0, c.sentBytes));
    }
}

// The strengths sit on both sides of the colour limits: 0 is white, 1 and 14999 blue, 15000 and
// 34999 pink, 35000 orange, and -1 keeps the layout's own colour. State 2 belongs to the first
// tab, state 10 to the second and state 3 to neither.
TEST_F(SideMenuTest, TheOnlineListGroupsByStateHidesInvitationsItCannotSendAndColoursByStrength) {
    ASSERT_TRUE(TapMenuTab(NodeMenu::Online));
    h.DropRequests();
    struct Player {
        int id;
        const char* name;
        int state, strength;
    };
    const Player players[] = {
        {11, "Ann", 2, 0},
        {12, "Ben", 2, 14999},
        {13, "Cid", 2, 15000},
        {14, "Dot", 2, 34999},
        {15, "Eve", 2, 35000},
        {16, "Fay", 2, -1},
        {SocialHarness::kPlayer, "Aldo", 2, 1},
        {17, "Gus", 10, 20},
        {18, "Hal", 3, 20},
    };
    Frame list(C::kOnlineList);
    list.I32(120).I32(1).I32(static_cast<int>(std::size(players)));
    // Each entry is number, name, blocks, state, strength, wins and losses. Blocks is the number
    // modulo 5, so Ben, 12, gets 2, which is checked below.
    for (const Player& p : players)
        list.I32(p.id).Str(p.name).I32(p.id % 5).I32(p.state).I32(p.strength).I32(4).I32(5);
    h.Deliver(list.Bytes());
    OnlineNode* online = h.Online();
    // The colour a text has in the layout is read from the panel there, so the row with strength
    // -1 can be compared without writing the colour into the test.
    const engine::Color3B layoutColour =
        dynamic_cast<engine::Text*>(In(online, "Panel_win/Panel_news/Text_name"))->getTextColor();
    // Seven of the nine players are in state 2. The own row is coloured by strength like the
    // others, but has no invitation button, since a player cannot invite himself.
    const struct {
        std::size_t row;
        int id;
        bool invitation;
        engine::Color3B colour;
    } rows[] = {
        {0, 11, true, {255, 255, 255}},
        {1, 12, true, {100, 100, 255}},
        {2, 13, true, {255, 0, 203}},
        {3, 14, true, {255, 0, 203}},
        {4, 15, true, {255, 127, 0}},
        {5, 16, true, layoutColour},
        {6, SocialHarness::kPlayer, false, {100, 100, 255}},
    };
    ASSERT_EQ(List(online)->getItemCount(), std::size(rows));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        engine::Node* row = List(online)->getItem(r.row);
        EXPECT_EQ(row->getTag(), r.id);
        EXPECT_EQ(row->findByPath("Button_invitation")->isVisible(), r.invitation);
        for (const char* text : {"Text_name", "Text_blocks", "Text_fire", "Text_winNing"})
            EXPECT_EQ(RowText(online, r.row, text)->getTextColor(), r.colour) << text;
    }
    EXPECT_EQ(RowString(online, 1, "Text_name"), "Ben (12)");
    EXPECT_EQ(RowString(online, 1, "Text_blocks"), "2");
    EXPECT_EQ(RowString(online, 1, "Text_fire"), "14999");
    EXPECT_EQ(RowString(online, 1, "Text_winNing"), "4 W / 5 L");
    // The page number is shown just as the server sent it, counted from 0, so the 1 in the message
    // appears as 1.
    EXPECT_EQ(dynamic_cast<engine::Text*>(In(online, "Panel_win/Text_info"))->getString(),
              "Page 1 of 2, 120 online");

    // An invitation names the row's player.
    ASSERT_TRUE(h.driver.tap(List(online)->getItem(0)->findByPath("Button_invitation")));
    Request invite = h.NextRequest();
    EXPECT_EQ(invite.type, S::kInvitePlayer);
    EXPECT_EQ(invite.route, net::kRouteWorld);
    EXPECT_EQ(invite.Body().ReadBuff32(), 11);
    h.Screenshot("online_list");

    // The players at war are on the other tab, and cannot be invited; a
    // state of neither tab is shown on none. No request goes out for a tab.
    ASSERT_TRUE(h.driver.tap(In(online, "Panel_win/CheckBox_select1")));
    EXPECT_EQ(online->GetTab(), OnlineNode::kTabBusy);
    ASSERT_EQ(List(online)->getItemCount(), 1u);
    EXPECT_EQ(List(online)->getItem(0)->getTag(), 17);
    EXPECT_FALSE(List(online)->getItem(0)->findByPath("Button_invitation")->isVisible());
    EXPECT_TRUE(h.RequestsWithin(0.2f).empty());

    // A new page replaces every entry, even with none.
    h.Deliver(Frame(C::kOnlineList).I32(3).I32(0).I32(0).Bytes());
    EXPECT_EQ(List(online)->getItemCount(), 0u);
    EXPECT_EQ(dynamic_cast<engine::Text*>(In(online, "Panel_win/Text_info"))->getString(),
              "Page 0 of 0, 3 online");
}

// The server does not answer during these steps, so each tap counts from the page asked for last:
// 0 stays 0 because there is nothing before it, then 1, 2, back to 1, and the first page again.
TEST_F(SideMenuTest, PagingAsksForTheFirstThePreviousAndTheNextPage) {
    ASSERT_TRUE(TapMenuTab(NodeMenu::Online));
    h.DropRequests();
    OnlineNode* online = h.Online();
    const struct {
        const char* button;
        int page;
    } steps[] = {{"Button_top", 0},
                 {"Button_lower", 1},
                 {"Button_lower", 2},
                 {"Button_top", 1},
                 {"Button_first", 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.button);
        ASSERT_TRUE(h.driver.tap(In(online, std::string("Panel_win/") + s.button)));
        Request r = h.NextRequest();
        ASSERT_EQ(r.type, S::kOnlineListRequest);
        EXPECT_EQ(r.Body().ReadBuff32(), s.page);
    }
    // The page shown is the page the server answered with.
    h.Deliver(Frame(C::kOnlineList)
                  .I32(60)
                  .I32(1)
                  .I32(1)
                  .I32(21)
                  .Str("Ivy")
                  .I32(0)
                  .I32(2)
                  .I32(9)
                  .I32(0)
                  .I32(0)
                  .Bytes());
    EXPECT_EQ(online->GetPage(), 1);
    ASSERT_TRUE(h.driver.tap(In(online, "Panel_win/Button_lower")));
    EXPECT_EQ(h.NextRequest().Body().ReadBuff32(), 2);
    // A cut list keeps the entries read whole before the cut.
    h.Deliver(Frame(C::kOnlineList)
                  .I32(60)
                  .I32(0)
                  .I32(2)
                  .I32(22)
                  .Str("Jo")
                  .I32(0)
                  .I32(2)
                  .I32(9)
                  .I32(0)
                  .I32(0)
                  .I32(23)
                  .Str("Kit")
                  .I32(0)
                  .Bytes());
    ASSERT_EQ(List(online)->getItemCount(), 1u);
    EXPECT_EQ(List(online)->getItem(0)->getTag(), 22);
}

// Compares no text or colours; it fills the chat box and saves a picture. The third line is long
// on purpose, to show how the row draws text that does not fit on one line.
TEST_F(SideMenuTest, ScreenshotOfTheChatBox) {
    ASSERT_TRUE(TapMenuTab(NodeMenu::Chat));
    const char* lines[][2] = {
        {"Bob", "Anyone up for a two against two on the river map?"},
        {"Aldo", "Yes, give me a minute to fix my corps."},
        {"Cid", "I will bring the cavalry. Last time the archers on the hill cost us the "
                "whole western flank, so this time we hold the bridge first and then push."}};
    // Counts up with each line that is not the player's own, so Bob gets 12 and Cid 13, while Aldo
    // takes kPlayer and is drawn as the player.
    int id = 12;
    std::vector<uint8_t> stream;
    for (const auto& l : lines)
        Append(stream, ChatLine(1, std::string(l[0]) == "Aldo" ? SocialHarness::kPlayer : id++, l[0], l[1]));
    h.Deliver(stream);
    // The lines were sent to channel 1, and the world channel is the one on screen at first, so
    // without this tap the picture would show an empty list.
    ASSERT_TRUE(TapChannel(1));
    // Left unsent, so that the picture also shows text in the field.
    ASSERT_TRUE(h.driver.type("**/Panel_win/TextField_news", "On my way"));
    h.Frames(2);
    h.Screenshot("chat_box");
}

} // namespace
