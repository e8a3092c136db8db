// Prices, samsara values, corps values, VIP check and the daily record.
#include "AccountFixture.h"
#include "app/ExternTime.h"
#include "data/XmlManager.h"

namespace {

class AccountFormulaTest : public AccountTest {
protected:
    void AddClassTreasure(int id, int skillId, int grade) {
        ClassTreasureObject& ct = Manager().classTreasures[id];
        ct.id = id;
        ct.skillId = skillId;
        ct.grade = grade;
    }
};

TEST_F(AccountFormulaTest, ClassTreasurePriceGrowsWithSameSkill) {
    EXPECT_EQ(Manager().GetBuyClassTreasureMoney(4), 800);
    AddClassTreasure(1, 4, 0);
    AddClassTreasure(2, 4, 1);
    AddClassTreasure(3, 5, 3); // another skill: not counted
    EXPECT_EQ(Manager().GetBuyClassTreasureMoney(4), 1050);
    // A grade no server sends: the 32-bit step wraps, (2^31)^2 * 50 adds 0.
    AddClassTreasure(4, 6, 2147483647);
    EXPECT_EQ(Manager().GetBuyClassTreasureMoney(6), 800);
}

TEST_F(AccountFormulaTest, ClassTreasureOtherMoneyByType) {
    const struct {
        int type, n, money;
    } cases[] = {{1, 5, 60}, {2, 0, 70}, {3, 20, 100}, {0, 3, 60}, {9, 0, 63}};
    for (const auto& c : cases)
        EXPECT_EQ(UserManager::GetBuyClassTreasureUMoney(c.type, c.n), c.money) << c.type;
}

TEST_F(AccountFormulaTest, ClassTreasureGradeAndFactor) {
    AddClassTreasure(1, 4, 2);
    Manager().classTreasures[1].creator = 55;
    const struct {
        int owner, grade;
        float factor;
    } cases[] = {{54, 2, 0.8f}, {55, 3, 1.0f}};
    for (const auto& c : cases) {
        int grade = -1;
        float factor = -1;
        EXPECT_NE(Manager().GetClassTreasureQuality(c.owner, 1, grade, factor), nullptr);
        EXPECT_EQ(grade, c.grade);
        EXPECT_EQ(factor, c.factor);
    }
    int grade = -1;
    float factor = -1;
    EXPECT_EQ(Manager().GetClassTreasureQuality(55, 2, grade, factor), nullptr);
    EXPECT_EQ(grade, 0);
    EXPECT_EQ(factor, 0.0f);
}

TEST_F(AccountFormulaTest, SamsaraEffectInDoublePrecision) {
    const struct { int n, effect; } cases[] = {{0, 4347}, {1, 4444}, {10, 6274}};
    for (const auto& c : cases)
        EXPECT_EQ(UserManager::GetSamsaraEffect(c.n), c.effect) << c.n;
    // Far past the curve's pole the value stays a defined integer.
    EXPECT_LE(UserManager::GetSamsaraEffect(1000000), 0);
    EXPECT_EQ(UserManager::GetSamsaraEffect(-1), 0); // NaN from a negative base
}

TEST_F(AccountFormulaTest, SamsaraQualityThresholds) {
    const struct {
        int heroes, quality;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {13, 1}, {14, 2}, {17, 2}, {18, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(UserManager::GetSamsaraQuality(c.heroes), c.quality) << c.heroes;
}

// The days left count from the server's clock now: the time of its record
// message plus what the local clock ran since.
TEST_F(AccountFormulaTest, SamsaraShopPriceByWholeDaysLeft) {
    UserObject& user = Login();
    user.serverTime = 1000000;
    const struct {
        int endTime, heroes, price;
        int sinceRecord = 0; // seconds since the record message arrived
    } cases[] = {
        {1000000 + 3600, 4, 1},       // under a day: priced as one day, 1.2 -> 1
        {1000000 - 86400 * 3, 10, 3}, // already ended: one day
        {1000000 + 86400 * 5 + 10, 10, 15},
        {1000000 + 86400 * 10, 7, 21},
        {1000000 + 86400 * 5 + 10, 10, 9, 86400 * 2}, // two days later: three left
    };
    for (const auto& c : cases) {
        user.localTimeOfRecord = externGetTimeSec() - c.sinceRecord;
        EXPECT_EQ(Manager().GetSamsaraBuyMoney(c.endTime, c.heroes), c.price) << c.endTime << " " << c.sinceRecord;
    }
}

TEST_F(AccountFormulaTest, SamsaraTipsFillsFourNumbers) {
    LoadSamsaraSkill(3, "%.2f %.2f %.2f %.2f", 100, 50);
    const xmlSamsaraSkill* skill = XmlManager::Instance()->GetxmlSamsaraSkill(3);
    // n = 0: e = 0.4347, a = 1.4347, b = 1.065205
    EXPECT_EQ(UserManager::GetSamsaraTips(skill, 0), "1.43 1.07 0.72 0.53");
    EXPECT_EQ(UserManager::GetSamsaraTips(nullptr, 0), "");
}

TEST_F(AccountFormulaTest, FundsLevels) {
    UserCorps corps;
    const struct {
        int funds, battle, economic;
    } cases[] = {
        {200, 4, 780}, // battle: x = 3000 -> 4.5 -> 4
        {0, 39, 90},   // economic: x = 3000 -> 90
        {100, 11, 225},
    };
    for (const auto& c : cases) {
        corps.fundsLevel = c.funds;
        EXPECT_EQ(corps.GetFundsBattleLevel(), c.battle) << c.funds;
        EXPECT_EQ(corps.GetFundsEconomic(), c.economic) << c.funds;
    }
    // Extreme levels from a faulty server give defined values (the sanitizer build checks).
    corps.fundsLevel = 2147483647;
    EXPECT_GE(corps.GetFundsEconomic(), 75);
    corps.fundsLevel = -2147483647 - 1;
    EXPECT_GE(corps.GetFundsBattleLevel(), 4);
}

TEST_F(AccountFormulaTest, VipCheckAgainstServerTime) {
    LoadVip(2, 15, 30);
    UserObject& user = Login();
    user.serverTime = 5000;
    user.localTimeOfRecord = externGetTimeSec();
    user.vipExpiry[2] = 6000;
    EXPECT_EQ(user.IsGetVip(2, 0), 15);
    EXPECT_EQ(user.IsGetVip(2, 1), 30);
    user.vipExpiry[2] = 4999;
    EXPECT_EQ(user.IsGetVip(2, 0), 0);
    // A grade that ran out since the record message came gives nothing.
    user.vipExpiry[2] = 6000;
    user.localTimeOfRecord = externGetTimeSec() - 2000;
    EXPECT_EQ(user.IsGetVip(2, 0), 0);
    EXPECT_EQ(user.IsGetVip(3, 0), 0); // never bought: entered with expiry 0
    EXPECT_EQ(user.vipExpiry.count(3), 1u);
}

TEST_F(AccountFormulaTest, DailyScoreAndLevel) {
    UserDaily daily;
    int total = -1, level = -1;
    EXPECT_FALSE(daily.ComputeDaily(total, level));
    EXPECT_EQ(total, 0);
    EXPECT_EQ(level, 0);

    daily.Add(0, 0, 0, 1);     // each factor at least 1: 1 * 0.0001 -> 0
    daily.Add(100, 20, 30, 2); // 60000 * 0.0001 = 6
    EXPECT_EQ(daily.entries[0].score, 0);
    EXPECT_EQ(daily.entries[1].score, 6);

    // Totals around the first threshold 500 * 1.16 = 580 and the top one.
    const struct {
        int total, level;
    } cases[] = {{579, 0}, {580, 6}, {581, 6}, {672, 6}, {673, 7}, {20437, 29}, {20438, 30}};
    for (const auto& c : cases) {
        daily.Restart();
        daily.Add(c.total, 10000, 1, 0); // score = total
        ASSERT_EQ(daily.entries[0].score, c.total);
        EXPECT_EQ(daily.ComputeDaily(total, level), c.level != 0) << c.total;
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(level, c.level) << c.total;
    }
}

TEST_F(AccountFormulaTest, DailyKeepsLastThirty) {
    UserDaily daily;
    for (int tag = 1; tag <= 31; ++tag)
        daily.Add(1, 1, 1, tag);
    ASSERT_EQ(daily.entries.size(), 30u);
    EXPECT_EQ(daily.entries.front().tag, 2);
    EXPECT_EQ(daily.entries.back().tag, 31);
}

// A corps of three heroes (one the player does not own), one with a treasure,
// and a samsara skill sharing one hero with the corps.
TEST_F(AccountFormulaTest, CorpsValues) {
    LoadHeroes({{1, 0, 0, {30, 20, 10, 40}, 60},
                {2, 3, 0, {10, 10, 10, 10}, 40},
                {3, 3, 0, {1, 1, 1, 1}, 500}});
    LoadTreasureSkill(9, 12, 5000);
    UserObject& user = Login();
    ClassTreasureObject& ct = Manager().classTreasures[50];
    ct.id = 50;
    ct.skillId = 9;
    ct.skill = XmlManager::Instance()->GetxmlTreasureSkill(9);
    ct.grade = 2;
    for (int id : {1, 2})
        user.AddHero(id)->owner = kPlayer;
    UserTreasure* treasure = user.AddTreasure(1);
    treasure->classTreasureId = 50;
    user.GetHero(1)->treasure = treasure;

    UserCorps* corps = user.AddCorps(4);
    corps->heroes = {{1, user.GetHero(1)}, {2, user.GetHero(2)}, {3, nullptr}};
    EXPECT_EQ(corps->GetHeroGroupLevel(), 100);
    EXPECT_EQ(corps->GetHeroGroupType(), (std::array<int, 4>{1, 0, 0, 1}));
    EXPECT_EQ(corps->GetHeroGroupTreasuretLevel(), 80);
    EXPECT_EQ(corps->GetHeroGroupAttribute().size(), 2u);
    EXPECT_EQ(corps->GetSamsaraNum(), 0);
    EXPECT_EQ(corps->GetSamsaraEffect(), 0);
    // (100 + 8000 * 0.0004) * 1 = 103.2
    EXPECT_EQ(corps->GetFire(), 103);

    UserSamsara* samsara = user.AddSamsara(6);
    samsara->heroes = {{1, 0}, {3, 0}, {8, 0}}; // 3 is not owned, 8 not in the corps
    corps->samsara = samsara;
    EXPECT_EQ(corps->GetSamsaraNum(), 1);
    EXPECT_EQ(corps->GetSamsaraEffect(), 4444);
    // 103.2 * (444 * 0.0002 + 1) = 112.36
    EXPECT_EQ(corps->GetFire(), 112);
    EXPECT_EQ(user.GetSamsaraCorps(4), 6);
    EXPECT_EQ(user.GetSamsaraCorps(5), 0);
    EXPECT_EQ(user.GetTreasureHero(1), 1);
    EXPECT_EQ(user.GetTreasureHero(2), 0);
}

} // namespace
