// The hegemony records and the campaign's rules without screens: messages
// 166 to 173 as MonarchManager applies them (whole, cut short, lying), the
// wire records read back as written, the own hegemony forgotten when the
// player leaves it, the territory values, the treasure shares and draw, and
// names cut on a character boundary.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Frame.h"
#include "MonarchFixture.h"
#include "account/UserCorps.h"
#include "data/XmlMapRecords.h"
#include "monarch/MonarchManager.h"
#include "monarch/MonarchRules.h"
#include "net/MessageNumber.h"
#include "net/PlainText.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"

namespace C = net::ToClient;

namespace {

// MonarchManager is one object for the whole process. It is reset on both sides of each test, so
// no records leak in from an earlier test or out to a later one.
class MonarchNewsTest : public ::testing::Test {
protected:
    void SetUp() override { MonarchManager::Instance()->Reset(); }
    void TearDown() override { MonarchManager::Instance()->Reset(); }
    MonarchManager& m = *MonarchManager::Instance();
};

// Fields are worked out from the id so that a test can tell a right value from one read out of the
// wrong place: id 7 gives force 70, interior 140, aIntegral 8 and dIntegral 9.
HegemonyMember Member(int32_t id, int32_t level = 120, int32_t flags = 0) {
    return HegemonyMember{id, "member" + std::to_string(id), level, 10 * id, 20 * id, id + 1, id + 2, flags};
}

TEST_F(MonarchNewsTest, TheHegemonyListReplacesTheLastOneWithItsStageAndClock) {
    DeliverMonarch(MonarchMessage(C::kHegemonyList, HegemonyListMessage{1, 5000, {Hegemony(1, 1), Hegemony(2, 2)}}));
    // The second list shares no id with the first, so a single remaining entry proves replacement;
    // merging would leave three.
    DeliverMonarch(MonarchMessage(C::kHegemonyList, HegemonyListMessage{2, 7000, {Hegemony(9, 3, "Gerd")}}));
    EXPECT_EQ(m.hegemonyStage, 2);
    EXPECT_EQ(m.hegemonyClock, 7000);
    ASSERT_EQ(m.hegemonies.size(), 1u);
    const MonarchObject& h = m.hegemonies.at(9);
    EXPECT_EQ(h.id, 9);
    EXPECT_EQ(h.ranking, 3);
    EXPECT_EQ(h.level, 900);
    EXPECT_EQ(h.integral, 90);
    EXPECT_EQ(h.memberCount, 10);
    EXPECT_EQ(h.masterId, 9009);
    EXPECT_EQ(h.masterName, "Gerd");
    // An empty list leaves no hegemony.
    DeliverMonarch(MonarchMessage(C::kHegemonyList, HegemonyListMessage{0, 0, {}}));
    EXPECT_TRUE(m.hegemonies.empty());
}

TEST_F(MonarchNewsTest, MembersAreReplacedWholeAndALevelOfNoDailyEntryCountsAHundred) {
    DeliverMonarch(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{4, 11}));
    DeliverMonarch(MonarchMessage(C::kHegemonyMembers, std::vector<HegemonyMember>{Member(1), Member(2), Member(3),
                                                                                     Member(4), Member(5)}));
    DeliverMonarch(MonarchMessage(C::kHegemonyMembers,
                                  std::vector<HegemonyMember>{Member(7, 130, HegemonyMember::kOnline), Member(8, 90)}));
    // The reference stays good through the later messages, which change ownHegemony in place, so
    // the level sums further down see the new members.
    const MonarchObject& own = m.ownHegemony;
    ASSERT_EQ(own.members.size(), 2u);
    const MonarchUser& first = own.members.at(7);
    EXPECT_EQ(first.name, "member7");
    EXPECT_EQ(first.aIntegral, 8);
    EXPECT_EQ(first.dIntegral, 9);
    EXPECT_TRUE(first.IsOnline());
    EXPECT_FALSE(own.members.at(8).IsOnline());
    const MemberStanding standing = CurrentStanding(first.daily);
    EXPECT_EQ(standing.level, 130);
    EXPECT_EQ(standing.force, 70);
    EXPECT_EQ(standing.interior, 140);
    EXPECT_EQ(own.GetAllLevel(), 220);

    // These members are made by hand and have no daily entry, so each counts as level 100 and
    // three of them make 300.
    MonarchObject three;
    for (int id : {1, 2, 3}) three.members[id].id = id;
    EXPECT_EQ(three.GetAllLevel(), 300);

    // Lying levels: their sum stops at the ends of an int instead of overflowing.
    DeliverMonarch(MonarchMessage(C::kHegemonyMembers, std::vector<HegemonyMember>{Member(1, INT32_MAX), Member(2, 5)}));
    // INT32_MAX + 5 does not fit an int, and signed overflow is undefined in C++, so the sum has
    // to be held at the limit. The next message checks the lower end in the same way.
    EXPECT_EQ(own.GetAllLevel(), INT32_MAX);
    DeliverMonarch(MonarchMessage(C::kHegemonyMembers, std::vector<HegemonyMember>{Member(1, INT32_MIN), Member(2, -5)}));
    EXPECT_EQ(own.GetAllLevel(), INT32_MIN);
}

TEST_F(MonarchNewsTest, ApplicantsKeepTheirNameAndStanding) {
    DeliverMonarch(MonarchMessage(C::kHegemonyApplicants,
                                  std::vector<HegemonyApplicant>{{31, "Ida", 150, 5, 6}, {30, "Jon", 110, 1, 2}}));
    ASSERT_EQ(m.ownHegemony.applicants.size(), 2u);
    const UserObject& ida = m.ownHegemony.applicants.at(31);
    EXPECT_EQ(ida.userId, 31);
    EXPECT_EQ(ida.name, "Ida");
    EXPECT_EQ(CurrentStanding(ida.daily).level, 150);
    DeliverMonarch(MonarchMessage(C::kHegemonyApplicants, std::vector<HegemonyApplicant>{}));
    EXPECT_TRUE(m.ownHegemony.applicants.empty());
}

TEST_F(MonarchNewsTest, PastHegemoniesAreKeptByRankingTheLaterEntryAndRewardWinning) {
    // Hegemonies a and b share ranking 2, and a lists reward 1 twice. Both clashes are settled the
    // same way: the later one wins, so reward 1 ends at 70 and ranking 2 ends with Bob.
    PastHegemony a{1, 2, 100, "Ann", 500, 4, 400, {{1, 50}, {1, 70}, {0, 9}}};
    PastHegemony b{2, 2, 200, "Bob", 600, 5, 500, {{2, 3}}};
    PastHegemony c{3, 1, 300, "Cid", 900, 6, 600, {}};
    DeliverMonarch(MonarchMessage(C::kPastHegemonies, std::vector<PastHegemony>{a, c}));
    ASSERT_EQ(m.pastHegemonies.at(2).rewards.at(1), 70);
    EXPECT_EQ(m.pastHegemonies.at(2).rewards.at(0), 9);
    // Three entries arrive but only two rankings exist, 1 and 2, hence the size of 2.
    DeliverMonarch(MonarchMessage(C::kPastHegemonies, std::vector<PastHegemony>{a, b, c}));
    ASSERT_EQ(m.pastHegemonies.size(), 2u);
    const MonarchObject& second = m.pastHegemonies.at(2);
    EXPECT_EQ(second.id, 2);
    EXPECT_EQ(second.masterName, "Bob");
    EXPECT_EQ(second.integral, 600);
    // The later entry is taken whole: none of the earlier one's rewards stay.
    EXPECT_EQ(second.rewards, (std::map<int, int>{{2, 3}}));
    // The map is ordered by ranking, so Cid with ranking 1 comes first although he was last in the
    // message.
    EXPECT_EQ(m.pastHegemonies.begin()->second.masterName, "Cid");
}

TEST_F(MonarchNewsTest, HistoriesKeepTheMessageOrder) {
    // Ids run 5 then 3 in all three histories, while the times fall in one and rise in another.
    // Sorting by id or by time would therefore break at least one of the comparisons below.
    const std::vector<PastMemberRecord> past{{5, "Eve", 100, 1, 2, 3, 4}, {3, "Dan", 110, 5, 6, 7, 8}};
    const std::vector<HegemonyIntegralRecord> integral{{1000, 5, "Eve", 1, 40}, {900, 3, "Dan", 0, -10}};
    const std::vector<HegemonyLossRecord> losses{{1000, 5, "Eve", HegemonyLossRecord::kJoined, "joined"},
                                                 {1100, 3, "Dan", HegemonyLossRecord::kWarLost, "lost"}};
    DeliverMonarch(MonarchMessage(C::kPastMembers, past));
    DeliverMonarch(MonarchMessage(C::kIntegralRecords, integral));
    DeliverMonarch(MonarchMessage(C::kLossRecords, losses));
    EXPECT_EQ(m.pastMembers, past);
    EXPECT_EQ(m.ownHegemony.integralRecords, integral);
    EXPECT_EQ(m.ownHegemony.lossRecords, losses);
}

// 167 with id 0: the player left his hegemony (or it is no more). Nothing of
// it stays, so the screens show him as in none.
TEST_F(MonarchNewsTest, TheOwnHegemonyIsForgottenWhenThePlayerLeavesOrChangesIt) {
    DeliverMonarch(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{4, 11}));
    DeliverMonarch(MonarchMessage(C::kHegemonyMembers, std::vector<HegemonyMember>{Member(1)}));
    DeliverMonarch(MonarchMessage(C::kHegemonyApplicants, std::vector<HegemonyApplicant>{{2, "Bo", 1, 1, 1}}));
    // The id stays 4 and only the master changes, so this counts as an update and not as a change
    // of hegemony.
    DeliverMonarch(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{4, 12}));
    EXPECT_TRUE(m.IsMember());
    EXPECT_EQ(m.ownHegemony.masterId, 12);
    EXPECT_EQ(m.ownHegemony.members.size(), 1u) << "the same hegemony keeps its members";

    // The message still names master 12, but id 0 outweighs it and the stored master becomes 0 as
    // well.
    DeliverMonarch(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{0, 12}));
    EXPECT_FALSE(m.IsMember());
    EXPECT_EQ(m.ownHegemony.masterId, 0);
    EXPECT_TRUE(m.ownHegemony.members.empty());
    EXPECT_TRUE(m.ownHegemony.applicants.empty());

    // The player joins 4 again and gets a member, so that the move to hegemony 6 has something to
    // clear.
    DeliverMonarch(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{4, 11}));
    DeliverMonarch(MonarchMessage(C::kHegemonyMembers, std::vector<HegemonyMember>{Member(1)}));
    DeliverMonarch(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{6, 20}));
    EXPECT_EQ(m.ownHegemony.id, 6);
    EXPECT_TRUE(m.ownHegemony.members.empty()) << "another hegemony starts afresh";
}

// Cut anywhere, a message keeps the entries read whole before the cut and
// nothing half read.
TEST_F(MonarchNewsTest, ACutMessageKeepsTheWholeEntriesBeforeTheCut) {
    const auto whole = MonarchMessage(C::kHegemonyMembers, std::vector<HegemonyMember>{Member(1), Member(2), Member(3)});
    // Every length is tried, from no bytes at all to the whole frame, so the cut falls once at
    // each place inside a number, a name and the header.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(size));
        // The length field is rewritten, low byte first, to match the shortened frame. The header
        // then agrees with the bytes present, and the cut shows only as a body that ends early.
        // Below two bytes there is no length field to rewrite.
        if (size >= 2) {
            bytes[0] = static_cast<uint8_t>(size & 0xFF);
            bytes[1] = static_cast<uint8_t>(size >> 8);
        }
        // Without the reset, members from the previous round could stay behind and pass for
        // entries of this one.
        m.Reset();
        DeliverMonarch(bytes);
        // How many members arrived depends on the cut, but each one present must be complete: the
        // name lies early in the record and dIntegral near its end.
        for (const auto& [id, member] : m.ownHegemony.members) {
            EXPECT_EQ(member.name, "member" + std::to_string(id)) << size;
            EXPECT_EQ(member.dIntegral, id + 2) << size;
        }
        if (size == whole.size()) {
            EXPECT_EQ(m.ownHegemony.members.size(), 3u);
        }
    }
    // A cut 167 changes nothing.
    DeliverMonarch(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{4, 11}));
    // Message 167 carries an id and a master. This frame ends after the id 9, so neither is taken
    // over and the id stays 4.
    DeliverMonarch(Frame(C::kOwnHegemony).I32(9).Bytes());
    EXPECT_EQ(m.ownHegemony.id, 4);
    // A cut 166 keeps the stage and clock it did not carry.
    DeliverMonarch(MonarchMessage(C::kHegemonyList, HegemonyListMessage{2, 800, {Hegemony(1, 1)}}));
    // Only the stage is in the frame. It is applied, the clock stays at 800, and the hegemonies
    // are emptied because no entry could be read.
    DeliverMonarch(Frame(C::kHegemonyList).I32(1).Bytes());
    EXPECT_EQ(m.hegemonyStage, 1);
    EXPECT_EQ(m.hegemonyClock, 800);
    EXPECT_TRUE(m.hegemonies.empty());
}

// A list whose count says 2^31 - 1, or 2^31 read as a negative number, in a
// frame that holds one entry or none, ends at the end of the frame.
TEST_F(MonarchNewsTest, AHugeCountInACutFrameReturnsAtOnce) {
    const auto started = std::chrono::steady_clock::now();
    for (unsigned short type : {C::kPastMembers, C::kIntegralRecords, C::kLossRecords, C::kHegemonyMembers,
                                C::kHegemonyApplicants, C::kPastHegemonies}) {
        for (int32_t count : {INT32_MAX, INT32_MIN}) {
            DeliverMonarch(Frame(type).I32(count).Bytes());
            // For integral and loss records these are all the fields but the last, so the one
            // entry begun is never whole and must not be kept.
            DeliverMonarch(Frame(type).I32(count).I32(1000).I32(5).Str("Eve").I32(1).Bytes());
        }
    }
    EXPECT_TRUE(m.pastMembers.empty());
    EXPECT_TRUE(m.ownHegemony.integralRecords.empty());
    EXPECT_TRUE(m.ownHegemony.lossRecords.empty());
    EXPECT_TRUE(m.pastHegemonies.empty());
    // A loop that trusted the count would go round about two thousand million times for some of
    // these frames. The limit of one second would catch that, and the steady clock is not
    // disturbed by changes to the system time.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST_F(MonarchNewsTest, OtherMessagesAreIgnored) {
    DeliverMonarch(MonarchMessage(C::kOwnHegemony, OwnHegemonyMessage{4, 11}));
    // The body has id 0, which would wipe the own hegemony if one of these types were handled as a
    // 167. The surviving id 4 shows that the type is looked at first.
    for (unsigned short type : {C::kRoomList, C::kTerritories, C::kPurchaseResult})
        DeliverMonarch(MonarchMessage(type, OwnHegemonyMessage{0, 0}));
    EXPECT_EQ(m.ownHegemony.id, 4);
}

TEST(MonarchWireTest, EveryRecordReadsBackAsWrittenAndSizesItsBytes) {
    // The Å takes two bytes in UTF-8, so the size check below also covers a name with more bytes
    // than characters.
    const HegemonyListMessage list{1, 77, {Hegemony(3, 1, "Åsa"), Hegemony(4, 2)}};
    const std::vector<PastHegemony> past{{1, 2, 3, "Ann", 4, 5, 6, {{0, 7}, {1, 8}}}};
    const std::vector<HegemonyLossRecord> losses{{1, 2, "Bo", 403, "won Kingsmarch"}};
    // Writes a record, compares its length with WireSize, reads it back and returns the copy for
    // comparison. The 4 stands for the header that CreateCommand writes, which has to be skipped
    // before the body is read.
    const auto roundTrip = [](const auto& in) {
        // For a generic const reference, decltype gives a const reference type. Both parts are
        // stripped to get an object that Read can fill.
        std::remove_cvref_t<decltype(in)> out{};
        Sm_w w(4096);
        w.CreateCommand(1);
        EXPECT_TRUE(monarch_wire::Write(w, in));
        EXPECT_EQ(w.GetLen(), 4 + monarch_wire::WireSize(in));
        Sm_r r(w.GetBuff(), w.GetLen());
        r.SetReadPosition(4);
        EXPECT_TRUE(monarch_wire::Read(r, out));
        // Ending exactly at the frame's end shows that Read takes as many bytes as Write put in,
        // which comparing the values alone would not.
        EXPECT_EQ(r.GetPosition(), r.GetLength());
        return out;
    };
    EXPECT_EQ(roundTrip(list), list);
    EXPECT_EQ(roundTrip(past), past);
    EXPECT_EQ(roundTrip(losses), losses);
    EXPECT_EQ(roundTrip(OwnHegemonyMessage{5, 6}), (OwnHegemonyMessage{5, 6}));
    // A writer without room for every field says so.
    Sm_w small(16);
    // Of 16 bytes the header takes 4 and stage and clock take 8 more, so the two hegemonies cannot
    // fit.
    small.CreateCommand(1);
    EXPECT_FALSE(monarch_wire::Write(small, list));
}

TEST(MonarchRequestTest, EachRequestCarriesItsValues) {
    namespace S = net::ToServer;
    // Each row pairs a request from its named maker with the type and the values, in wire order,
    // that the server should receive.
    const struct {
        MonarchRequest request;
        uint16_t type;
        std::vector<int32_t> values;
    } cases[] = {
        {MonarchRequest::Settlement(), S::kSettlementRequest, {}},
        {MonarchRequest::StationCorps(3, 2), S::kStationCorps, {3, 2}},
        {MonarchRequest::TreasureHunt(3, 14), S::kTerritoryTreasureHero, {3, 14}},
        {MonarchRequest::TerritoryWork(3, 15), S::kTerritoryHero, {3, 15}},
        {MonarchRequest::CreateHegemony(), S::kCreateHegemony, {}},
        {MonarchRequest::Apply(8), S::kApplyToHegemony, {8}},
        {MonarchRequest::Accept(7002), S::kAcceptApplicant, {7002}},
        {MonarchRequest::OwnHegemony(), S::kOwnHegemonyRequest, {}},
        {MonarchRequest::PastHegemonies(), S::kPastHegemoniesRequest, {}},
        {MonarchRequest::PastMembers(), S::kPastMembersRequest, {}},
        {MonarchRequest::IntegralRecords(), S::kIntegralRecordsRequest, {}},
        {MonarchRequest::LossRecords(), S::kLossRecordsRequest, {}},
        {MonarchRequest::Administrative(S::kAdminHegemony2), S::kAdminHegemony2, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.request.type, c.type);
        EXPECT_EQ(c.request.values, c.values);
        Sm_w w(64);
        w.CreateCommand(c.type);
        ASSERT_TRUE(c.request.WriteBody(w));
        // Each value is a 32-bit number, so StationCorps(3, 2) makes 4 + 4 x 2 = 12 bytes and a
        // request without values is the bare header.
        EXPECT_EQ(w.GetLen(), 4 + 4 * c.values.size());
        Sm_r r(w.GetBuff(), w.GetLen());
        r.SetReadPosition(4);
        MonarchRequest back;
        // The type is handed in separately because the reader already stands behind the header; it
        // decides how many values are read.
        ASSERT_TRUE(MonarchRequest::Read(c.type, r, back));
        EXPECT_EQ(back, c.request);
    }
    Sm_w w(64);
    // StationCorps needs two values. With one, WriteBody refuses, so a short request is never
    // reported as written.
    EXPECT_FALSE((MonarchRequest{S::kStationCorps, {1}}).WriteBody(w));
    // -1 marks a type that is no monarch request, which keeps it apart from the 0 of a request
    // without values.
    EXPECT_EQ(MonarchRequest::ValueCount(S::kRoomListRequest), -1);
    Sm_r empty(w.GetBuff(), 0);
    MonarchRequest out;
    // The reader holds no bytes, so the two values StationCorps needs are missing and Read fails.
    EXPECT_FALSE(MonarchRequest::Read(S::kStationCorps, empty, out));
}

TEST(TextCutTest, NamesAreCutOnACharacterBoundary) {
    // The limit counts characters while std::string counts bytes: three of the four CJK characters
    // are nine of twelve bytes. A text shorter than the limit comes back whole, and a limit of 0
    // gives an empty one.
    const struct {
        std::string text;
        std::size_t characters;
        std::string cut;
    } cases[] = {
        {"Verdant Corps", 3, "Ver"},
        {"Ab", 3, "Ab"},
        {"", 3, ""},
        {"\xC3\x84rger", 3, "\xC3\x84rg"},                              // Ärger: the Ä takes two bytes
        {"\xE7\xBA\xA2\xE8\xBB\x8D\xE5\x9B\xA2\xE9\x98\x9F", 3, "\xE7\xBA\xA2\xE8\xBB\x8D\xE5\x9B\xA2"}, // four CJK characters
        {"\xF0\x9F\x9B\xA1x", 1, "\xF0\x9F\x9B\xA1"},                    // a four-byte character
        {"Verdant", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(net::FirstCharacters(c.text, c.characters), c.cut) << c.text;
}

TEST(MonarchRulesTest, TreasureSharesAndTheDraw) {
    using namespace monarch_rules;
    EXPECT_EQ(TreasureWeight(0), 400);
    EXPECT_EQ(TreasureWeight(1), 160);
    EXPECT_EQ(TreasureWeight(2), 64);
    // Each step is 0.4 of the one before with the fraction dropped: 64 x 0.4 is 25.6, which gives
    // 25. Step 4 stays at 25, and a negative step counts as 0.
    EXPECT_EQ(TreasureWeight(3), 25);
    EXPECT_EQ(TreasureWeight(4), 25);
    EXPECT_EQ(TreasureWeight(-1), 400);
    const std::vector<TreasureShare> shares{{11, 400}, {12, 64}};
    // The shares add up to 464; the other 600 are the territory's own part, which is in every
    // total. So the first share is 400 / 1064, or 37.59 percent.
    EXPECT_EQ(TotalWeight(shares), 1064);
    EXPECT_NEAR(SharePercent(shares[0], shares), 37.59, 0.01);
    EXPECT_NEAR(SharePercent(shares[1], shares), 6.01, 0.01);
    const struct {
        int64_t roll;
        int expected; // class treasure id, 0 for the territory's part
    } rolls[] = {{0, 0}, {599, 0}, {600, 11}, {999, 11}, {1000, 12}, {1063, 12}, {1064, 0}, {-5, 0}};
    for (const auto& r : rolls) {
        const TreasureShare* drawn = DrawTreasure(shares, r.roll);
        EXPECT_EQ(drawn ? drawn->classTreasureId : 0, r.expected) << r.roll;
    }
}

TEST(MonarchRulesTest, TerritoryValuesWithVipAndCorps) {
    xmlTerritory frontier;
    frontier.value7 = 2;
    frontier.list8 = {4, 1200, 40, 300, 10};
    const auto vip = [](int grade, int which) { return grade * 10 + which; }; // (3, 1) 31, (1, 0) 10, (3, 0) 30
    monarch_rules::TerritoryValues v = monarch_rules::ComputeTerritoryValues(frontier, vip, nullptr);
    // The VIP values 31 and 30 are added to the first and third entries, while the 10 works as a
    // percentage on the second: 1200 x 1.10 is 1320. Without a corps every added part is 0.
    EXPECT_EQ(v.base, (std::array<int, 5>{4 + 31, 1320, 40 + 30, 300, 10}));
    EXPECT_EQ(v.add, (std::array<int, 5>{}));

    UserCorps corps;
    corps.fundsLevel = 0; // economic 90
    // An empty function stands for no VIP bonus, so the base is the plain list and the corps shows
    // up only in add.
    v = monarch_rules::ComputeTerritoryValues(frontier, {}, &corps);
    EXPECT_EQ(v.base, (std::array<int, 5>{4, 1200, 40, 300, 10}));
    EXPECT_EQ(v.add[0], corps.GetFundsBattleLevel());
    EXPECT_EQ(v.add[1], 1080); // 90 x 0.01 x 1200
    EXPECT_EQ(v.Total(1), 2280);

    xmlTerritory shortList;
    shortList.list8 = {7, 8};
    v = monarch_rules::ComputeTerritoryValues(shortList, vip, nullptr);
    // Entries missing from the list count as 0, so a short one is not read past its end. Ten
    // percent on 8 makes 8.8, and the fraction is dropped.
    EXPECT_EQ(v.base, (std::array<int, 5>{7 + 31, 8, 0, 0, 0}));
}

} // namespace
