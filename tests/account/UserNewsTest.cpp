// The player-data messages: what each stores, what a message cut short keeps,
// and that counts from the frame never drive reads past its end.
#include "AccountFixture.h"
#include <functional>

#include "data/XmlManager.h"

namespace {

// Feeds binary frames to the player-data handlers and checks what ends up in the player's record
// or in the manager. A frame is built field by field in wire order, so the order of the I32, U16
// and Str calls is the message layout. Heroes, corps, treasures and samsaras refer to each other
// by id on the wire and by pointer once stored, so the tests send heroes and corps before what
// binds to them. Player messages need Login first; class treasures, the samsara shop and rankings
// live in the manager.
class UserNewsTest : public AccountTest {
protected:
    void SetUp() override {
        // The base set-up goes first, then the data tables are filled, since the handlers resolve
        // hero and skill ids against them when a message arrives.
        AccountTest::SetUp();
        LoadHeroes({{1, 0, 0, {30, 20, 10, 40}, 60}, {2, 1, 0, {10, 10, 10, 10}, 40}});
        LoadTreasureSkill(9, 12, 5000);
        LoadSamsaraSkill(4, "x", 1, 2);
    }
    // Call Login first, because Get() is null until then. The record is fetched anew on each call,
    // so a test sees the current one even after message 106 has emptied it.
    UserObject& User() { return *Manager().Get(); }
    // Heroes 1 and 2 in corps 5, hero 3 unknown to the player.
    void SendHeroesAndCorps() {
        // A hero entry is id, state, corps, work. A corps entry is id, hero count, that many
        // 16-bit hero ids, then the funds level.
        Deliver(Frame(119).I32(2).I32(1).I32(1).I32(5).I32(0).I32(2).I32(0).I32(5).I32(1));
        Deliver(Frame(117).I32(1).I32(5).I32(3).U16(1).U16(2).U16(3).I32(120));
    }
};

TEST_F(UserNewsTest, PlayerDataBeforeLoginIsIgnored) {
    Deliver(Frame(113).Str("nobody"));
    Deliver(Frame(106));
    // Neither message may create a record: only a login does, and message 106 in particular must
    // not leave an empty player behind.
    EXPECT_EQ(Manager().Get(), nullptr);
    EXPECT_TRUE(Manager().users.empty());
}

TEST_F(UserNewsTest, RecordNameAndTimes) {
    Login();
    Deliver(Frame(107).Str("Marshal").I32(3).I32(1700000000).I32(1700003600));
    EXPECT_EQ(User().name, "Marshal");
    EXPECT_EQ(User().accountGrade, 3);
    EXPECT_EQ(User().serverTime, 1700000000);
    EXPECT_EQ(User().nextRefreshTime, 1700003600);
    EXPECT_GT(User().localTimeOfRecord, 0);
    // The local time noted on arrival lets the server time run on between messages, so the test
    // can ask only for a value no earlier than the one sent.
    EXPECT_GE(User().GetServerTimeNow(), 1700000000);
    Deliver(Frame(113).Str("General"));
    EXPECT_EQ(User().name, "General");
    Deliver(Frame(116).I32(9));
    EXPECT_EQ(User().accountFlag, 9);
}

TEST_F(UserNewsTest, RecordCutShortKeepsFieldsRead) {
    UserObject& user = Login();
    // Values that the message does not carry, so the checks can tell a field that was overwritten
    // from one that was left alone.
    user.accountGrade = 77;
    user.serverTime = 66;
    const Frame full = Frame(107).Str("Marshal").I32(3).I32(1700000000).I32(1700003600);
    Deliver(full.Cut(full.Size() - 8)); // name and grade only
    EXPECT_EQ(User().name, "Marshal");
    EXPECT_EQ(User().accountGrade, 3);
    EXPECT_EQ(User().serverTime, 66);
    // The local time is stamped only together with a server time that was read. Stamping it alone
    // would pair the old server time 66 with a new local moment.
    EXPECT_EQ(User().localTimeOfRecord, 0);
}

TEST_F(UserNewsTest, EmptyingMessageReplacesRecord) {
    Login();
    Deliver(Frame(113).Str("Marshal"));
    Deliver(Frame(106));
    ASSERT_NE(Manager().Get(), nullptr);
    // The login identity survives the emptying; the name does not. Losing the id here would leave
    // the player logged in without an own record.
    EXPECT_EQ(User().userId, kPlayer);
    EXPECT_EQ(User().name, "");
}

TEST_F(UserNewsTest, MoneyAndVipEntriesOverwriteOnlyTheirKinds) {
    Login();
    Deliver(Frame(112).I32(2).I32(0).I32(100).I32(1).I32(7));
    // Carries kind 1 alone, so kind 0 must keep its 100. The message is an update of the map and
    // not a new list, unlike mail or treasures.
    Deliver(Frame(112).I32(1).I32(1).I32(9));
    EXPECT_EQ(User().money, (std::map<int, int>{{0, 100}, {1, 9}}));
    Deliver(Frame(114).I32(2).I32(1).I32(500).I32(3).I32(900));
    Deliver(Frame(114).I32(1).I32(3).I32(950));
    EXPECT_EQ(User().vipExpiry, (std::map<int, int>{{1, 500}, {3, 950}}));
}

TEST_F(UserNewsTest, HeroesCorpsAndTerritories) {
    Login();
    SendHeroesAndCorps();
    ASSERT_NE(User().GetHero(1), nullptr);
    EXPECT_EQ(User().GetHero(1)->hero, XmlManager::Instance()->GetXmlHero(1));
    EXPECT_EQ(User().GetHero(1)->owner, kPlayer);
    EXPECT_EQ(User().GetHero(1)->state, 1);
    EXPECT_EQ(User().GetHero(1)->corps, 5);
    EXPECT_EQ(User().GetHero(2)->work, 1);

    UserCorps* corps = User().GetCorps(5);
    ASSERT_NE(corps, nullptr);
    EXPECT_EQ(corps->owner, kPlayer);
    EXPECT_EQ(corps->fundsLevel, 120);
    ASSERT_EQ(corps->heroes.size(), 3u);
    EXPECT_EQ(corps->heroes[1], User().GetHero(1));
    EXPECT_EQ(corps->heroes[3], nullptr); // not the player's hero: skipped by the corps values
    // Heroes 1 and 2 were loaded with 60 and 40, which makes 100. The null entry for hero 3 has to
    // be passed over in this sum.
    EXPECT_EQ(corps->GetHeroGroupLevel(), 100);

    // A corps sent again holds only its new heroes.
    Deliver(Frame(117).I32(1).I32(5).I32(1).U16(2).I32(121));
    // Read through the pointer taken before the second message: the corps is updated in place, so
    // pointers held by territories stay valid.
    EXPECT_EQ(corps->heroes.size(), 1u);
    EXPECT_EQ(corps->fundsLevel, 121);

    // A territory entry is id, value, corps id. Corps 99 does not exist, so territory 31 is stored
    // with a null corps and is not dropped.
    Deliver(Frame(118).I32(2).I32(30).I32(4).I32(5).I32(31).I32(0).I32(99));
    EXPECT_EQ(User().GetTerritory(30)->corps, corps);
    EXPECT_EQ(User().GetTerritory(30)->value, 4);
    EXPECT_EQ(User().GetTerritory(31)->corps, nullptr);
}

TEST_F(UserNewsTest, HeroIdsAreUnsigned16Bit) {
    Login();
    // Both ids lie above 32767. Read as signed 16-bit numbers they would become -1 and -25536 and
    // match no hero.
    Deliver(Frame(122).I32(2).U16(65535).U16(40000));
    EXPECT_EQ(User().samsaraCandidates, (std::map<int, int>{{40000, 0}, {65535, 0}}));
    Deliver(Frame(122).I32(1).U16(3));
    EXPECT_EQ(User().samsaraCandidates, (std::map<int, int>{{3, 0}}));
}

TEST_F(UserNewsTest, TreasuresReplaceHeroTreasures) {
    Login();
    SendHeroesAndCorps();
    // A treasure entry is id, class treasure id, hero id. The message is the complete list, so
    // treasures from an earlier one do not carry over.
    Deliver(Frame(120).I32(2).I32(10).I32(50).I32(1).I32(11).I32(50).I32(77));
    ASSERT_NE(User().GetTreasure(10), nullptr);
    EXPECT_EQ(User().GetHero(1)->treasure, User().GetTreasure(10));
    EXPECT_EQ(User().GetTreasure(11)->heroId, 77); // stored, no such hero
    EXPECT_EQ(User().GetTreasureHero(10), 1);

    // The same treasure named twice ends with the hero named last.
    Deliver(Frame(120).I32(2).I32(10).I32(50).I32(1).I32(10).I32(50).I32(2));
    // Hero 1 was linked by the first entry and must be unlinked when the second moves treasure 10
    // to hero 2, or two heroes would carry the same treasure.
    EXPECT_EQ(User().GetHero(1)->treasure, nullptr);
    EXPECT_EQ(User().GetHero(2)->treasure, User().GetTreasure(10));

    Deliver(Frame(120).I32(0));
    EXPECT_TRUE(User().treasures.empty());
    // The heroes point into the treasure map, so clearing the map without resetting these pointers
    // would leave them dangling.
    for (const auto& [id, hero] : User().heroes)
        EXPECT_EQ(hero.treasure, nullptr) << id;
}

TEST_F(UserNewsTest, SamsaraSkillsBindToCorps) {
    Login();
    SendHeroesAndCorps();
    // A samsara entry is id, skill id, quality text, level, hero count, 16-bit hero ids, corps id.
    // The second entry has no heroes and corps 0, so it binds to nothing.
    Deliver(Frame(121)
                .I32(2)
                .I32(6)
                .I32(4)
                .Str("255,0,203")
                .I32(2)
                .I32(2)
                .U16(1)
                .U16(9)
                .I32(5)
                .I32(7)
                .I32(4)
                .Str("")
                .I32(1)
                .I32(0)
                .I32(0));
    UserSamsara* samsara = User().GetSamsara(6);
    ASSERT_NE(samsara, nullptr);
    EXPECT_EQ(samsara->skill, XmlManager::Instance()->GetxmlSamsaraSkill(4));
    EXPECT_EQ(samsara->quality, "255,0,203");
    EXPECT_EQ(samsara->level, 2);
    // Hero 9 is not among the player's heroes but stays in the list, since the samsara keeps ids
    // here and not hero pointers.
    EXPECT_EQ(samsara->heroes, (std::map<int, int>{{1, 0}, {9, 0}}));
    EXPECT_EQ(User().GetCorps(5)->samsara, samsara);
    EXPECT_EQ(User().GetCorps(5)->GetSamsaraNum(), 1);
    // Takes a corps id and returns the id of the samsara bound to it: 5 goes in, 6 comes out.
    EXPECT_EQ(User().GetSamsaraCorps(5), 6);

    Deliver(Frame(121).I32(0));
    EXPECT_TRUE(User().samsaras.empty());
    // As with treasures, the corps must let go of its samsara before or when the list is emptied.
    EXPECT_EQ(User().GetCorps(5)->samsara, nullptr);
}

TEST_F(UserNewsTest, ClassTreasuresAndPrices) {
    // No login here: this list belongs to the manager. An entry ends with a territory count and
    // that many ids, 30 and 31 for the sword and none for the shield.
    Deliver(Frame(108)
                .I32(2)
                .I32(50)
                .I32(1234)
                .I32(9)
                .I32(kPlayer)
                .Str("Sword")
                .I32(0)
                .I32(2)
                .I32(30)
                .I32(31)
                .I32(51)
                .I32(99)
                .I32(9)
                .I32(8)
                .Str("Shield")
                .I32(1)
                .I32(0));
    ASSERT_EQ(Manager().classTreasures.size(), 2u);
    const ClassTreasureObject* sword = Manager().GetClassTreasure(50);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->code, 1234);
    EXPECT_EQ(sword->name, "Sword");
    EXPECT_EQ(sword->skill, XmlManager::Instance()->GetxmlTreasureSkill(9));
    EXPECT_TRUE(sword->IsTerritory(31));
    EXPECT_FALSE(sword->IsTerritory(32));
    EXPECT_EQ(Manager().GetBuyClassTreasureMoney(9), 1050);

    // Unknown skill ids do not grow the data table.
    const size_t skills = XmlManager::Instance()->TreasureSkills().size();
    Deliver(Frame(108).I32(1).I32(52).I32(0).I32(12345).I32(0).Str("").I32(0).I32(0));
    EXPECT_EQ(XmlManager::Instance()->TreasureSkills().size(), skills);
    ASSERT_NE(Manager().GetClassTreasure(52), nullptr);
    // The lookup answers an unknown id with an object, not null, and does so without inserting
    // one. Otherwise ids taken from frames could grow the table without limit.
    EXPECT_NE(Manager().GetClassTreasure(52)->skill, nullptr);
    EXPECT_EQ(Manager().GetClassTreasure(50), nullptr); // cleared by the new list
}

TEST_F(UserNewsTest, SamsaraShop) {
    Deliver(Frame(109)
                .I32(1)
                .I32(3)
                .I32(4)
                .Str("100,100,255")
                .I32(86400)
                .I32(42)
                .Str("Seller")
                .I32(2)
                .U16(1)
                .U16(2));
    const SellSamsaraObject* offer = Manager().GetSellSamsara(3);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->skill, XmlManager::Instance()->GetxmlSamsaraSkill(4));
    EXPECT_EQ(offer->endTime, 86400);
    EXPECT_EQ(offer->sellerId, 42);
    EXPECT_EQ(offer->sellerName, "Seller");
    EXPECT_EQ(offer->heroes.size(), 2u);
    // A count of 0 is a valid, complete list: it removes the earlier offer.
    Deliver(Frame(109).I32(0));
    EXPECT_EQ(Manager().GetSellSamsara(3), nullptr);
}

TEST_F(UserNewsTest, SettlementTotalsAndTerritories) {
    Login();
    // After two leading values come the totals, counted and sent as group, key, amount; then
    // value2 and value3; then the territories, each with a state and its own counted rewards. So
    // 0, 0, 500 is read back as totals[0][0] = 500.
    Deliver(Frame(110)
                .I32(0)
                .I32(11)
                .I32(2)
                .I32(0)
                .I32(0)
                .I32(500)
                .I32(1)
                .I32(50)
                .I32(1)
                .I32(12)
                .I32(13)
                .I32(1)
                .I32(30)
                .I32(1)
                .I32(1)
                .I32(2)
                .I32(3)
                .I32(1));
    const UserSettlement& s = User().settlement;
    EXPECT_EQ(s.value1, 11);
    EXPECT_EQ(s.totals.at(0).at(0), 500);
    EXPECT_EQ(s.totals.at(1).at(50), 1);
    EXPECT_EQ(s.value2, 12);
    EXPECT_EQ(s.value3, 13);
    ASSERT_EQ(s.territories.count(30), 1u);
    EXPECT_EQ(s.territories.at(30).state, 1);
    EXPECT_EQ(s.territories.at(30).rewards.at(2).at(3), 1);
    // A new settlement replaces the old one completely; merging would leave the earlier totals and
    // territory 30 in place.
    Deliver(Frame(110).I32(0).I32(1).I32(0).I32(0).I32(0).I32(0));
    EXPECT_TRUE(User().settlement.totals.empty());
    EXPECT_TRUE(User().settlement.territories.empty());
}

TEST_F(UserNewsTest, DailyAndMailAndRankings) {
    Login();
    Deliver(Frame(115).I32(2).I32(1).I32(100).I32(20).I32(30).I32(2).I32(1).I32(1).I32(1));
    ASSERT_EQ(User().daily.entries.size(), 2u);
    EXPECT_EQ(User().daily.entries[0].tag, 1);
    // The entry carries 100, 20 and 30 after its tag but no 6, so the score is calculated from the
    // values and not read from the frame.
    EXPECT_EQ(User().daily.entries[0].score, 6);

    Deliver(Frame(123)
                .I32(1)
                .I32(8)
                .Str("0,1,500;2,3,1")
                .Str("Title")
                .Str("Text")
                .Str("x")
                .Str("2026-1-1"));
    ASSERT_NE(User().GetMail(8), nullptr);
    // The reward text is kept exactly as sent; splitting it up is left to whoever reads the mail.
    EXPECT_EQ(User().GetMail(8)->rewards, "0,1,500;2,3,1");
    EXPECT_EQ(User().GetMail(8)->deletionTime, "2026-1-1");
    Deliver(Frame(123).I32(0));
    EXPECT_EQ(User().GetMail(8), nullptr);

    // The list index is the message type minus 140, so types 140 to 144 fill lists 0 to 4. Sending
    // the type as the value shows that list 4 got the message of type 144.
    for (unsigned short type = 140; type <= 144; ++type) {
        Deliver(Frame(type)
                    .I32(2)
                    .I32(1)
                    .Str("a")
                    .I32(type)
                    .I32(3)
                    .I32(0)
                    .I32(2)
                    .Str("b")
                    .I32(5)
                    .I32(6)
                    .I32(7));
    }
    ASSERT_EQ(Manager().rankings.size(), 5u);
    const auto& list = Manager().rankings[4];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].rank, 1);
    EXPECT_EQ(list[0].value, 144);
    EXPECT_EQ(list[1].rank, 2);
    EXPECT_EQ(list[1].name, "b");
    EXPECT_EQ(list[1].date, 7);
}

// Every list message cut short in the middle of its second entry keeps the first one.
TEST_F(UserNewsTest, ListCutShortKeepsWholeEntries) {
    Login();
    SendHeroesAndCorps();
    struct Case {
        const char* name;
        Frame frame;
        // A function and not a number, because the size has to be taken after the frame has been
        // delivered. The cases share one player, and each looks at its own collection.
        std::function<size_t()> stored;
    };
    const Case cases[] = {
        {"money", Frame(112).I32(2).I32(0).I32(1).I32(1).I32(2),
         [&] { return User().money.size(); }},
        {"heroes", Frame(119).I32(2).I32(20).I32(0).I32(0).I32(0).I32(21).I32(0).I32(0).I32(0),
         [&] { return User().heroes.count(20) + User().heroes.count(21); }},
        {"mail",
         Frame(123)
             .I32(2)
             .I32(1)
             .Str("")
             .Str("")
             .Str("")
             .Str("")
             .Str("")
             .I32(2)
             .Str("r")
             .Str("t")
             .Str("x")
             .Str("y")
             .Str("z"),
         [&] { return User().mail.size(); }},
        {"rankings",
         Frame(140).I32(2).I32(1).Str("a").I32(0).I32(0).I32(0).I32(2).Str("b").I32(0).I32(0).I32(
             0),
         [&] { return Manager().rankings[0].size(); }},
        {"corps", Frame(117).I32(2).I32(6).I32(1).U16(1).I32(0).I32(7).I32(2).U16(1).U16(2).I32(0),
         [&] { return User().corps.size() - 1; }}, // corps 5 was there before
        {"samsara",
         Frame(121)
             .I32(2)
             .I32(1)
             .I32(4)
             .Str("")
             .I32(0)
             .I32(0)
             .I32(0)
             .I32(2)
             .I32(4)
             .Str("")
             .I32(0)
             .I32(1)
             .U16(1)
             .I32(0),
         [&] { return User().samsaras.size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two bytes less break the last field of the second entry, while the fields before it are
        // still readable. An entry must be stored only once it is complete, so one remains.
        Deliver(c.frame.Cut(c.frame.Size() - 2));
        EXPECT_EQ(c.stored(), 1u);
    }
}

// A count far larger than the frame: the reads stop at the frame's end and
// nothing is sized from the count. The reader's failure value 0 for a count
// that cannot be read means no entry at all.
TEST_F(UserNewsTest, CountsBeyondTheFrameStopAtItsEnd) {
    Login();
    // The count is the largest 32-bit signed number, yet one pair follows. The loop has to end at
    // the first failed read, keeping the pair 4, 40.
    Deliver(Frame(112).I32(0x7FFFFFFF).I32(4).I32(40));
    EXPECT_EQ(User().money, (std::map<int, int>{{4, 40}}));
    // The candidates are one set: a set cut short is none at all, not a
    // part that the server would not create from.
    Deliver(Frame(122).I32(2).U16(5).U16(6));
    // A complete set is stored first, so that the next check proves the broken message removed it
    // and did not merely add nothing.
    ASSERT_EQ(User().samsaraCandidates.size(), 2u);
    Deliver(Frame(122).I32(0x7FFFFFFF).U16(5));
    EXPECT_TRUE(User().samsaraCandidates.empty());
    // Here the inner count is the false one: the two hero ids are readable, but the corps entry
    // never reaches its funds level.
    Deliver(Frame(117).I32(1).I32(5).I32(0x7FFFFFFF).U16(1).U16(2));
    EXPECT_EQ(User().GetCorps(5), nullptr); // the entry never completed
    // A negative count must behave like 0. Converted to unsigned it would turn into a huge number
    // of entries.
    Deliver(Frame(123).I32(-5));
    EXPECT_TRUE(User().mail.empty());
    Deliver(Frame(112)); // no count at all
    EXPECT_EQ(User().money.size(), 1u);
    User().accountFlag = 9;
    Deliver(Frame(116)); // value missing: the flag keeps its value
    EXPECT_EQ(User().accountFlag, 9);
}

TEST_F(UserNewsTest, OtherTypesAreIgnored) {
    Login();
    Deliver(Frame(111).I32(1).I32(2));
    Deliver(Frame(1008).I32(1));
    // One past the ranking range of 140 to 144, with a body that would be a valid ranking entry,
    // so only the type can be the reason that it is ignored.
    Deliver(Frame(145).I32(1).I32(1).Str("a").I32(0).I32(0).I32(0));
    EXPECT_TRUE(Manager().rankings.empty());
    EXPECT_TRUE(User().money.empty());
}

} // namespace
