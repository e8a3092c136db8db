// The corps and samsara screens through the reference server program, with a
// restart between the steps: a saved hero group, a treasure on a hero, a sale,
// a step of the funds, a samsara skill created from the server's candidates
// and carried into a room slot and a war, an offer bought by another player,
// and the creations the server refuses.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "ServerHarness.h"
#include "WorldServerFixture.h"
#include "account/CorpsRules.h"
#include "account/CorpsScreens.h"
#include "account/Corps_Funds.h"
#include "account/Corps_HeroDialog.h"
#include "account/Corps_HeroGroupDialog.h"
#include "account/Corps_SamsaraDialog.h"
#include "account/Corps_ToSamsaraDialog.h"
#include "account/Corps_TreasureDialog.h"
#include "account/HeroDialog_TreasureDialog.h"
#include "account/Samsara_Create.h"
#include "account/UserManager.h"
#include "account/WorldScene.h"
#include "account/World_Corps.h"
#include "account/World_Samsara.h"
#include "common_ui/HeroDialog.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"
#include "rooms/RoomManager.h"
#include "rooms/RoomScreens.h"
#include "rooms/Room_Lobby.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"

namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

std::string N(int64_t v) { return std::to_string(v); }

// Sends a request to the server directly, past the screens, with each value as a 32-bit number in
// the order given. The tests need it for requests that no button would send, such as a second sale
// of the same treasure. Writing stops with false at the first value that cannot be written.
void Send(unsigned short type, std::initializer_list<int32_t> values = {}) {
    SendUser(net::kRouteWorld, type, [&](Sm_w& w) {
        for (int32_t v : values)
            if (!w.WriteBuff32(v)) return false;
        return true;
    });
}

class CorpsServerTest : public WorldServerTest {
protected:
    // The tests go from the world menu into corps dialogs and rooms, so both sets of screens are
    // registered before they are opened.
    void RegisterMore() override {
        RegisterRoomScreens(MainScene::GetServices());
        RegisterCorpsScreens(MainScene::GetServices());
    }
    // Asks the manager again on each call, so it gives the current object after a restart too. The
    // pointer is not checked: a player has to be logged in.
    UserObject& User() const { return *UserManager::Instance()->Get(); }
    // Opens a son of the world menu by its button, closing the one open.
    template <class T> T* OpenFromWorld(const std::string& button) {
        if (!World()) return nullptr;
        if (CommonBasisScene* open = World()->GetSon()) {
            open->Close();
            // The closed screen gets a frame to go away before the next button is tapped, so that
            // the son returned at the end is the new one. The result is null if the button cannot
            // be tapped or if it opens a screen of a type other than T.
            driver_.frames(1);
        }
        if (!TapIn(World(), "Panel_win/" + button)) return nullptr;
        return dynamic_cast<T*>(World()->GetSon());
    }
    template <class T> T* SonOf(CommonBasisScene* screen) const { return screen ? dynamic_cast<T*>(screen->GetSon()) : nullptr; }
    // Gives null both when the path leads nowhere and when the node found is not a list.
    engine::ListView* List(CommonBasisScene* screen, const std::string& path) const {
        return dynamic_cast<engine::ListView*>(NodeIn(screen, path));
    }
    // A corps that does not exist gives -1, so it cannot be mistaken for an empty one, which gives
    // 0.
    int CorpsHeroes(int corps) const {
        const UserCorps* c = User().GetCorps(static_cast<unsigned>(corps));
        return c ? static_cast<int>(c->heroes.size()) : -1;
    }
    // A treasure for the player: a class treasure of skill 1 created, then a
    // copy of it bought.
    int BuyTreasure() {
        // The count is taken first and the wait is for more than that, so treasures already held
        // do not end it early. The new treasure is taken as the one with the highest id, and 0 is
        // returned when a step does not complete in time.
        const size_t treasures = User().treasures.size();
        Send(S::kCreateClassTreasure, {1});
        if (!RunUntil([&] { return !UserManager::Instance()->classTreasures.empty(); })) return 0;
        Send(S::kBuyClassTreasure, {UserManager::Instance()->classTreasures.begin()->first});
        if (!RunUntil([&] { return User().treasures.size() > treasures; })) return 0;
        return User().treasures.rbegin()->first;
    }
    // A samsara skill of the player made from the server's candidates,
    // drawing again until their cost is within the limit.
    bool CreateSkill(int skillId) {
        const size_t skills = User().samsaras.size();
        for (int attempt = 0; attempt < 40; ++attempt) {
            User().samsaraCandidates.clear();
            Send(S::kRefreshSamsaraCreation);
            if (!RunUntil([&] { return !User().samsaraCandidates.empty(); })) return false;
            std::vector<int32_t> ids;
            for (const auto& [id, unused] : User().samsaraCandidates) ids.push_back(id);
            int cost = 0;
            for (int id : ids)
                if (const xmlHero* h = XmlManager::Instance()->GetXmlHero(id)) cost += h->groupCost;
            if (cost > corps_rules::kGroupCostLimit) continue;
            Send(S::kCreateSamsara, {skillId});
            return RunUntil([&] { return User().samsaras.size() > skills; });
        }
        return false;
    }
};

// A free candidate draw of the other player's, then his skill from it.
bool OtherCreatesSkill(mftest::TestClient& c, int skillId) {
    // The cost of a draw is up to the server, so a draw above the limit is dropped and another
    // requested, at most 40 times. A missing answer gives false at once.
    for (int attempt = 0; attempt < 40; ++attempt) {
        c.SendWrapped(1, *mftest::Request(S::kRefreshSamsaraCreation));
        auto drawn = c.WaitFor(C::kSamsaraCandidates, 5000);
        if (!drawn) return false;
        Sm_r r = mftest::BodyOf(*drawn);
        int cost = 0;
        // The message starts with the number of candidates, followed by their 16-bit ids. The
        // count is read when the loop starts, ahead of the first id, and ids without a hero record
        // add nothing to the cost.
        for (int32_t n = r.ReadBuff32(), i = 0; i < n; ++i)
            if (const xmlHero* h = XmlManager::Instance()->GetXmlHero(static_cast<uint16_t>(r.ReadBuff16()))) cost += h->groupCost;
        if (cost > corps_rules::kGroupCostLimit) continue;
        c.SendWrapped(1, *mftest::Request(S::kCreateSamsara, {skillId}));
        // The answer to a successful creation is a new list of skills, so its arrival within five
        // seconds counts as success.
        return c.WaitFor(C::kSamsaraSkills, 5000).has_value();
    }
    return false;
}

} // namespace

// Each of the four parts changes something through the screens, waits for the server's answer and
// then restarts. What is checked after a restart has come back from the server's stored data and
// not from the memory of the screens.
TEST_F(CorpsServerTest, AGroupATreasureASaleAndTheFundsSurviveRestarts) {
    StartServer();
    const int id = Login("aldo");
    ASSERT_NE(id, 0);
    // A new account: corps 1 to 6, twelve heroes at work in corps 1.
    ASSERT_EQ(User().corps.size(), 6u);
    ASSERT_EQ(CorpsHeroes(1), 12);
    for (const auto& [heroId, hero] : User().heroes) EXPECT_NE(hero.work, 0) << heroId;

    // 1. Two heroes saved into corps 2 through the group editor.
    auto* corps = OpenFromWorld<World_Corps>("Button_corps");
    ASSERT_NE(corps, nullptr);
    ASSERT_EQ(List(corps, "Panel_win/Panel_b/ListView_corps")->getItemCount(), 6u);
    // Rows count from 0 and corps from 1, so row 1 is corps 2.
    ASSERT_TRUE(TapIn(corps, "Panel_win/Panel_b/ListView_corps[1]/Button_heroGroup"));
    auto* group = SonOf<Corps_HeroGroupDialog>(corps);
    ASSERT_NE(group, nullptr);
    auto* reserve = List(group, "Panel_win/Panel_b/ListView_heroR");
    ASSERT_GE(reserve->getItemCount(), 2u);
    // All twelve heroes of the account are in corps 1, so the reserve of corps 2 offers heroes who
    // still belong there. Their ids are read from the rows before the taps, for use after the
    // restart.
    const int first = reserve->getItem(0)->getTag(), second = reserve->getItem(1)->getTag();
    ASSERT_TRUE(driver_.tap(reserve->getItem(0)));
    ASSERT_TRUE(driver_.tap(reserve->getItem(1)));
    ASSERT_TRUE(TapIn(group, "Panel_win/Panel_b/Button_save"));
    ASSERT_TRUE(RunUntil([&] { return CorpsHeroes(2) == 2; }));
    // Saving moves the two heroes and does not copy them: 12 - 2 = 10 are left in corps 1.
    EXPECT_EQ(CorpsHeroes(1), 10);
    Restart("aldo");
    EXPECT_EQ(CorpsHeroes(2), 2);
    EXPECT_EQ(User().GetCorps(2)->heroes.count(first) + User().GetCorps(2)->heroes.count(second), 2u);
    EXPECT_EQ(User().GetHero(static_cast<unsigned>(first))->corps, 2);

    // 2. A treasure put on a hero through the hero dialog and its picker.
    const int treasure = BuyTreasure();
    ASSERT_NE(treasure, 0);
    corps = OpenFromWorld<World_Corps>("Button_corps");
    ASSERT_TRUE(TapIn(corps, "Panel_win/Button_hero"));
    auto* heroes = SonOf<Corps_HeroDialog>(corps);
    ASSERT_NE(heroes, nullptr);
    auto* heroList = List(heroes, "Panel_win/Panel_b/ListView_hero");
    ASSERT_GE(heroList->getItemCount(), 1u);
    const int wearer = heroList->getItem(0)->getTag();
    ASSERT_TRUE(TapIn(heroes, "Panel_win/Panel_b/ListView_hero[0]/Button_go"));
    auto* picker = SonOf<HeroDialog_TreasureDialog>(heroes);
    ASSERT_NE(picker, nullptr);
    // The list is waited for because the picker need not have its row as soon as it opens. The
    // treasure just bought is the only one, so there is exactly one row.
    ASSERT_TRUE(RunUntil([&] { return List(picker, "Panel_win/Panel_b/ListView_treasure")->getItemCount() == 1; }));
    ASSERT_TRUE(TapIn(picker, "Panel_win/Panel_b/ListView_treasure[0]/Button_go"));
    const std::string skillName = UserManager::Instance()->classTreasures.begin()->second.skill->name;
    // Waits for the text of the row itself, so the server has accepted the treasure and the dialog
    // that was already open has been redrawn.
    ASSERT_TRUE(RunUntil([&] { return TextIn(heroes, "Panel_win/Panel_b/ListView_hero[0]/Text_treasureSkill") == skillName; }));
    Restart("aldo");
    ASSERT_NE(User().GetHero(static_cast<unsigned>(wearer))->treasure, nullptr);
    // The screens are opened again from the menu after the restart, and the pointers from before
    // it are replaced and not used any more.
    corps = OpenFromWorld<World_Corps>("Button_corps");
    ASSERT_TRUE(TapIn(corps, "Panel_win/Button_hero"));
    heroes = SonOf<Corps_HeroDialog>(corps);
    ASSERT_NE(heroes, nullptr);
    EXPECT_EQ(TextIn(heroes, "Panel_win/Panel_b/ListView_hero[0]/Text_treasureSkill"), skillName);
    EXPECT_EQ(TextIn(heroes, "Panel_win/Panel_b/ListView_hero[0]/Button_go"), XmlManager::Instance()->GetText(52065));
    Shot("corps_server_hero_dialog");

    // 3. The treasure sold through the store: credited once.
    int grade = 0;
    float factor = 0;
    // The player's id is passed because a class of one's own counts a grade higher, and this class
    // was created by the same player. The grade goes into the price; the factor is filled in as
    // well but not needed here.
    UserManager::Instance()->GetClassTreasureQuality(id, User().treasures.at(treasure).classTreasureId, grade, factor);
    const int price = corps_rules::TreasureSellPrice(grade);
    const int before = Money(0);
    corps = OpenFromWorld<World_Corps>("Button_corps");
    ASSERT_TRUE(TapIn(corps, "Panel_win/Button_treasure"));
    auto* store = SonOf<Corps_TreasureDialog>(corps);
    ASSERT_NE(store, nullptr);
    // The treasure is still on the hero, so it is listed on the tab for carried ones.
    ASSERT_TRUE(TapIn(store, "Panel_win/Panel_b/CheckBox_select1"));  // it is carried
    ASSERT_EQ(List(store, "Panel_win/Panel_b/ListView_treasure")->getItemCount(), 1u);
    EXPECT_EQ(TextIn(store, "Panel_win/Panel_b/ListView_treasure[0]/Text_sellMoney"), N(price));
    ASSERT_TRUE(TapIn(store, "Panel_win/Panel_b/ListView_treasure[0]/Button_sell"));
    ASSERT_TRUE(Confirm(store));
    ASSERT_TRUE(RunUntil([&] { return Money(0) == before + price; }));
    // Sent directly, since the treasure has already been sold. The server has to answer with a
    // refusal, and the money must show the price added one time.
    Send(S::kSellCorpsTreasure, {treasure});  // again, as a repeated request
    ASSERT_TRUE(RunUntil([&] { return RedTextShown("not in your store"); }));
    EXPECT_EQ(Money(0), before + price);
    Restart("aldo");
    EXPECT_EQ(Money(0), before + price);
    EXPECT_TRUE(User().treasures.empty());
    // The sale of a carried treasure also takes it from its hero, and that is stored as well.
    EXPECT_EQ(User().GetHero(static_cast<unsigned>(wearer))->treasure, nullptr);

    // 4. A step of corps 1's funds: 300 charged once.
    const int purse = Money(0);
    corps = OpenFromWorld<World_Corps>("Button_corps");
    ASSERT_TRUE(TapIn(corps, "Panel_win/Panel_b/ListView_corps[0]/Button_funds"));
    auto* funds = SonOf<Corps_Funds>(corps);
    ASSERT_NE(funds, nullptr);
    ASSERT_TRUE(TapIn(funds, "Panel_win/Panel_b/Button_funds0"));
    auto* pick = SonOf<HeroDialog>(funds);
    ASSERT_NE(pick, nullptr);
    ASSERT_GT(List(pick, "Panel_win/Panel_b/ListView_select")->getItemCount(), 0u);
    // No row is tapped here, so the hero already selected when the picker opens is the one sent.
    ASSERT_TRUE(TapIn(pick, "Panel_win/Button_ok"));
    ASSERT_TRUE(RunUntil([&] { return Money(0) == purse - 300; }));
    // The money and the funds are waited for one after the other, because they need not change in
    // the same frame.
    ASSERT_TRUE(RunUntil([&] { return User().GetCorps(1)->fundsLevel > 0; }));
    const int level = User().GetCorps(1)->fundsLevel;
    EXPECT_EQ(TextIn(funds, "Panel_win/Panel_b/Text_funds"), ui_text::Format(10000, level));
    // The money was right a moment ago. It is checked again after things have settled and once
    // more after a restart, since a second charge would bring it below purse - 300.
    Settle();
    EXPECT_EQ(Money(0), purse - 300);
    Restart("aldo");
    EXPECT_EQ(Money(0), purse - 300);
    EXPECT_EQ(User().GetCorps(1)->fundsLevel, level);
}

// Follows one skill all the way: drawn, created, bound to corps 1, shown in a room slot and
// carried into a war. Its effect is worked out once from the heroes in the corps, and each later
// stage has to show that same value.
TEST_F(CorpsServerTest, ASkillMadeOfTheServersCandidatesGoesIntoARoomSlotAndTheWar) {
    StartServer();
    const int id = Login("bruna");
    ASSERT_NE(id, 0);
    // 5. New candidates: the creation dialog opens by itself on notice 307.
    auto* samsara = OpenFromWorld<World_Samsara>("Button_samsara");
    ASSERT_NE(samsara, nullptr);
    ASSERT_TRUE(TapIn(samsara, "Panel_win/Button_create"));
    ASSERT_TRUE(Confirm(samsara));
    ASSERT_TRUE(RunUntil([&] { return SonOf<Samsara_Create>(samsara) != nullptr; }));
    auto* create = SonOf<Samsara_Create>(samsara);
    const size_t drawn = User().samsaraCandidates.size();
    ASSERT_GE(drawn, 8u);
    ASSERT_LE(drawn, 27u);
    // Redrawn until the candidates' cost is within the limit, then created.
    for (int attempt = 0; attempt < 40; ++attempt) {
        int cost = 0;
        for (const auto& [hero, unused] : User().samsaraCandidates)
            if (const xmlHero* h = XmlManager::Instance()->GetXmlHero(hero)) cost += h->groupCost;
        if (cost <= corps_rules::kGroupCostLimit) break;
        // A copy, because the player's candidates are replaced by the new draw, and the wait ends
        // when they differ from the old ones.
        const auto old = User().samsaraCandidates;
        ASSERT_TRUE(TapIn(create, "Panel_win/Panel_b/Button_update"));
        ASSERT_TRUE(RunUntil([&] { return User().samsaraCandidates != old; }));
    }
    Shot("corps_server_samsara_create");
    // Copied before the creation, which empties the candidates. The skill made must have exactly
    // these heroes.
    const std::map<int, int> heroes = User().samsaraCandidates;
    ASSERT_TRUE(TapIn(create, "Panel_win/Panel_b/Button_ok"));
    ASSERT_TRUE(RunUntil([&] { return User().samsaras.size() == 1 && User().samsaraCandidates.empty(); }));
    const UserSamsara& made = User().samsaras.begin()->second;
    // No skill was chosen in the dialog, so this is the one it starts with, skill 1.
    EXPECT_EQ(made.skill, XmlManager::Instance()->GetxmlSamsaraSkill(1));
    EXPECT_EQ(made.heroes, heroes);
    // The id is copied out because the reference to the skill belongs to the player's data from
    // before the restart.
    const int samsaraId = made.id;

    // Bound to corps 1 through the binding dialog.
    auto* corps = OpenFromWorld<World_Corps>("Button_corps");
    ASSERT_TRUE(TapIn(corps, "Panel_win/Panel_b/ListView_corps[0]/Button_toSamsara"));
    auto* bind = SonOf<Corps_ToSamsaraDialog>(corps);
    ASSERT_NE(bind, nullptr);
    ASSERT_TRUE(TapIn(bind, "Panel_win/Panel_b/ListView_samsara[0]/Button_go"));
    ASSERT_TRUE(RunUntil([&] { return User().GetSamsaraCorps(1) == samsaraId; }));
    int inCorps = 0;
    // The effect depends on how many of the skill's heroes are in corps 1 and not on how many the
    // skill has. With none of them there it is GetSamsaraEffect(0).
    for (const auto& [hero, unused] : heroes) inCorps += User().GetCorps(1)->heroes.count(hero) ? 1 : 0;
    const int effect = UserManager::GetSamsaraEffect(inCorps);
    EXPECT_EQ(User().GetCorps(1)->GetSamsaraEffect(), effect);
    Restart("bruna");
    ASSERT_EQ(User().GetSamsaraCorps(1), samsaraId);

    // The slot of corps 1 in another player's room shows the skill and its effect.
    mftest::TestClient host;
    ASSERT_NE(host.Enter(accountPort_, gamePort_, "hosta", kPassword), 0);
    host.SendWrapped(1, *mftest::Request(S::kCreateRoom, {1}));
    const int32_t room = mftest::EnteredRoom(host);
    ASSERT_NE(room, 0);
    ASSERT_TRUE(TapIn(World(), "Panel_win/Button_room"));
    Send(S::kJoinRoom, {room});
    // The room and the player's slot may arrive later than the request returns, so both are
    // checked for null on each try.
    ASSERT_TRUE(RunUntil([&] {
        const RoomObject* r = RoomManager::Instance()->Get();
        const RoomPower* p = r ? r->GetPowerU(id) : nullptr;
        return p && p->samsaraSkillId == 1;
    }));
    const RoomPower slot = *RoomManager::Instance()->Get()->GetPowerU(id);
    EXPECT_EQ(slot.samsaraEffect, effect);
    // The lobby is two levels down: the room screen is the son of the world, and the lobby is the
    // son of the room screen.
    CommonBasisScene* lobby = World()->GetSon() ? World()->GetSon()->GetSon() : nullptr;
    ASSERT_NE(lobby, nullptr);
    Settle();
    Shot("corps_server_room_slot");
    // Some slot row of the lobby shows the skill's name and its effect / 100.
    const std::string name = XmlManager::Instance()->GetxmlSamsaraSkill(1)->name;
    // The screen shows whole units: an effect of 250 would be shown as 2. The slot and the war
    // keep the undivided number.
    const std::string shownEffect = ui_text::Format(10000, effect / 100);
    bool shown = false;
    // Searches all nodes of the lobby, because it is not known in which row the player's slot is
    // shown. Name and effect must be found below the same visible node, so texts from two
    // different rows do not count. It is a std::function because the lambda calls itself.
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        auto* skill = dynamic_cast<engine::Text*>(n->findByPath("Text_samsaraName"));
        auto* level = dynamic_cast<engine::Text*>(n->findByPath("Text_samsaraEffect"));
        if (n->isVisible() && skill && level && skill->getString() == name && level->getString() == shownEffect)
            shown = true;
        for (const engine::NodePtr& child : n->getChildren()) walk(child.get());
    };
    walk(lobby->GetRootNode());
    EXPECT_TRUE(shown) << "no slot row shows " << name;

    // The war's powers (1002) carry the skill with its level.
    Send(S::kRoomReady);
    ASSERT_TRUE(mftest::StartRoomWar(host));
    // There may be no war object at first, and its own power may still be missing when there is
    // one, so the wait covers both.
    ASSERT_TRUE(RunUntil([] {
        const WarObject* war = WarManager::Instance()->Get();
        return war && war->ownPower;
    }));
    const WarPower& own = *WarManager::Instance()->Get()->ownPower;
    EXPECT_EQ(own.samsara, XmlManager::Instance()->GetxmlSamsaraSkill(1));
    EXPECT_EQ(own.samsaraLevel, effect);
}

TEST_F(CorpsServerTest, AnOfferOfOnePlayerIsBoughtByAnotherOnceAndIsGoneForEveryone) {
    StartServer();
    const int id = Login("carla");
    ASSERT_NE(id, 0);
    mftest::TestClient seller;
    const int32_t sellerId = seller.Enter(accountPort_, gamePort_, "selim", kPassword);
    ASSERT_NE(sellerId, 0);
    ASSERT_TRUE(OtherCreatesSkill(seller, 2));
    // The number sent is the id of the seller's skill and not its kind, which is 2.
    seller.SendWrapped(1, *mftest::Request(S::kSellSamsara, {1}));

    // 6. The offer reaches the shop of the player, who buys it.
    auto* samsara = OpenFromWorld<World_Samsara>("Button_samsara");
    ASSERT_NE(samsara, nullptr);
    ASSERT_TRUE(RunUntil([&] { return List(samsara, "Panel_win/Panel_b/ListView_sellSamsara")->getItemCount() == 1; }));
    const SellSamsaraObject& offer = UserManager::Instance()->samsaraShop.begin()->second;
    // The id, the end time and the number of heroes are copied from the offer, because its entry
    // leaves the shop with the purchase and the reference must not be used after that.
    const int offerId = offer.id;
    EXPECT_EQ(offer.sellerId, sellerId);
    const int heroCount = static_cast<int>(offer.heroes.size());
    const int shown = UserManager::Instance()->GetSamsaraBuyMoney(offer.endTime, heroCount);
    EXPECT_EQ(TextIn(samsara, "Panel_win/Panel_b/ListView_sellSamsara[0]/Text_buMoney"), N(shown));
    Shot("corps_server_samsara_shop");
    const int before = Money(0);
    const int offerEnd = offer.endTime;
    // The price depends on the time left, and the clock may move on between the tap and the
    // server's calculation. The price is therefore compared with the one for the moment before the
    // tap and the one for now.
    const int asked = static_cast<int>(time(nullptr));
    ASSERT_TRUE(TapIn(samsara, "Panel_win/Panel_b/ListView_sellSamsara[0]/Button_buy"));
    ASSERT_TRUE(Confirm(samsara));
    // The skill and the charge are waited for separately, so the test does not depend on which of
    // them arrives first.
    ASSERT_TRUE(RunUntil([&] { return User().samsaras.size() == 1; }));
    ASSERT_TRUE(RunUntil([&] { return Money(0) < before; }));
    // The server prices it by its own clock when the request arrives.
    const int price = before - Money(0);
    EXPECT_TRUE(price == corps_rules::SamsaraBuyPrice(offerEnd, asked, heroCount) ||
                price == corps_rules::SamsaraBuyPrice(offerEnd, time(nullptr), heroCount))
        << price;
    EXPECT_EQ(List(samsara, "Panel_win/Panel_b/ListView_sellSamsara")->getItemCount(), 0u);
    // The seller is paid, and his shop is empty too.
    bool paid = false, emptied = false;
    // Reads the seller's messages until both signs have been seen or none arrives for three
    // seconds. `emptied` follows the latest shop message: a list with one offer sets it to false,
    // and a later list with none sets it to true.
    while (auto f = seller.Read(3000)) {
        if (mftest::TypeOf(*f) == C::kSamsaraShop) emptied = mftest::BodyOf(*f).ReadBuff32() == 0;
        if (mftest::TypeOf(*f) == C::kMoney) paid = true;
        if (paid && emptied) break;
    }
    EXPECT_TRUE(paid);
    EXPECT_TRUE(emptied);
    // A second buy finds the offer gone.
    Send(S::kBuySamsaraOffer, {offerId});
    ASSERT_TRUE(RunUntil([&] { return RedTextShown("offer is gone"); }));
    EXPECT_EQ(Money(0), before - price);
    seller.Close();
    StopServer();
    // The server is stopped before the stored data are read. They must agree with the screens: the
    // buyer has the skill and paid the price one time, the seller no longer has the skill, and the
    // shop is empty.
    auto buyer = Stored(id);
    auto other = Stored(sellerId);
    ASSERT_TRUE(buyer && other);
    EXPECT_EQ(buyer->money.at(0), before - price);
    ASSERT_EQ(buyer->samsara.size(), 1u);
    EXPECT_EQ(buyer->samsara[0].skillId, 2);
    EXPECT_TRUE(other->samsara.empty());
    EXPECT_TRUE(OpenDb()->LoadSamsaraShop(0).empty());
    StartServer();
    ASSERT_EQ(Login("carla"), id);
    EXPECT_TRUE(UserManager::Instance()->samsaraShop.empty());
    EXPECT_EQ(User().samsaras.size(), 1u);
}

// Both limits are tested one past their end. The data are written into the database between two
// runs of the server, and the login that follows loads them like any other stored data.
TEST_F(CorpsServerTest, TheServerRefusesASkillOfMoreThanTwentySevenHeroesOrASeventeenthSkill) {
    StartServer();
    const int id = Login("dario");
    ASSERT_NE(id, 0);
    StopServer();
    // 7. Twenty-eight candidates, written while the server is stopped.
    std::string sql;
    const auto& index = XmlManager::Instance()->HeroIndex();
    int written = 0;
    // Takes the first 28 heroes of the index, one more than a skill may have. The assertion after
    // the loop makes sure that the index had that many.
    for (auto it = index.begin(); it != index.end() && written < 28; ++it, ++written)
        sql += "INSERT INTO samsara_candidate(player, hero) VALUES(" + N(id) + ", " + N(it->first) + ");";
    ASSERT_EQ(written, 28);
    Sql(sql);
    StartServer();
    ASSERT_EQ(Login("dario"), id);
    ASSERT_EQ(User().samsaraCandidates.size(), 28u);
    auto* samsara = OpenFromWorld<World_Samsara>("Button_samsara");
    ASSERT_TRUE(TapIn(samsara, "Panel_win/Button_create"));  // candidates known: the dialog at once
    auto* create = SonOf<Samsara_Create>(samsara);
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(TapIn(create, "Panel_win/Panel_b/Button_ok"));
    // The message has to name the number of heroes, so a refusal for another reason, such as their
    // cost, would not pass.
    ASSERT_TRUE(RunUntil([&] { return RedTextShown("at most 27 heroes"); }));
    EXPECT_TRUE(User().samsaras.empty());

    // Sixteen skills held: the next is refused.
    StopServer();
    // The 28 candidates are replaced by a single one, so the number of heroes cannot be the reason
    // for the next refusal.
    sql = "DELETE FROM samsara_candidate; INSERT INTO samsara_candidate(player, hero) VALUES(" + N(id) + ", " +
          N(index.begin()->first) + ");";
    // Skills 1 to 16, all unbound with corps 0, fill the places up to the limit.
    for (int s = 1; s <= corps_rules::kMaxSamsaraSkills; ++s)
        sql += "INSERT INTO samsara(id, player, skill, quality, level, corps) VALUES(" + N(s) + ", " + N(id) +
               ", 1, '255,255,255', 4347, 0);";
    Sql(sql);
    StartServer();
    ASSERT_EQ(Login("dario"), id);
    ASSERT_EQ(User().samsaras.size(), 16u);
    Send(S::kCreateSamsara, {1});
    ASSERT_TRUE(RunUntil([&] { return RedTextShown("16 samsara skills already"); }));
    // The counts are checked after things have settled, so a skill added in spite of the message
    // would still be noticed. The refused creation also leaves the candidate in place.
    Settle();
    EXPECT_EQ(User().samsaras.size(), 16u);
    EXPECT_EQ(User().samsaraCandidates.size(), 1u);
}
