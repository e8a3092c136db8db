/*
 * Feeds the account tests through the real parsers: rows become small XML texts that XmlManager
 * loads, and encoded frames go through Sm_r into UserManager::News. Both managers are singletons,
 * so whatever a test loads or delivers stays in them until Reset. SetUp and TearDown therefore
 * empty both, and a test loads its tables after SetUp.
 */
#include "AccountFixture.h"

#include "data/XmlManager.h"
#include "net/Sm_r.h"

void Deliver(const std::vector<uint8_t>& frame) {
    Sm_r reader(frame.data(), frame.size());
    // The type sits at byte 2, and after it the reader stands at the body, where News goes on. A
    // frame too short for the type is dropped without a failure.
    if (!reader.SetReadPosition(2)) return;
    const auto type = static_cast<unsigned short>(reader.ReadBuff16());
    if (reader.EndIsErr()) return;
    UserManager::Instance()->News(type, &reader);
}

namespace {

// A data file whose records carry the given attribute values by position.
std::string Rows(const std::vector<std::vector<std::string>>& rows) {
    std::string xml = "<root>";
    for (const auto& row : rows) {
        // Values go in unescaped, so a row must hold no quotes, ampersands or angle brackets.
        xml += "<r";
        for (size_t i = 0; i < row.size(); ++i)
            xml += " a" + std::to_string(i) + "=\"" + row[i] + "\"";
        xml += "/>";
    }
    return xml + "</root>";
}

std::string N(int v) {
    return std::to_string(v);
}

} // namespace

void LoadHeroes(const std::vector<HeroRow>& rows) {
    std::vector<std::vector<std::string>> records;
    for (const HeroRow& h : rows) {
        // Position decides the meaning: type lands in a6, quality in a7, base in a8 to a11 and
        // groupCost in a20.
        records.push_back({N(h.id),       "hero" + N(h.id),
                           "1",           "0",
                           "0",           "0",
                           N(h.type),     N(h.quality),
                           N(h.base[0]),  N(h.base[1]),
                           N(h.base[2]),  N(h.base[3]),
                           "0",           "0",
                           "0",           "0",
                           "1",           "2",
                           "0",           "0",
                           N(h.groupCost)});
    }
    // A failed ASSERT leaves this helper, not the calling test.
    ASSERT_TRUE(XmlManager::Instance()->load_xmlHeroData(Rows(records).c_str()).ok);
}

void LoadTreasureSkill(int id, int kind, int amount) {
    const std::string xml = Rows(
        {{N(id), "skill" + N(id), "t3", "t2", "t1", "t0", "1", N(kind), N(amount), "0", "0", "0"}});
    ASSERT_TRUE(XmlManager::Instance()->load_xmlTreasureSkillData(xml.c_str()).ok);
}

void LoadSamsaraSkill(int id, const std::string& tips, int value3, int value4) {
    const std::string xml = Rows({{N(id), "samsara" + N(id), N(value3), N(value4), "0", tips}});
    ASSERT_TRUE(XmlManager::Instance()->load_xmlSamsaraSkillData(xml.c_str()).ok);
}

void LoadVip(int grade, int value3, int value4) {
    const std::string xml = Rows({{N(grade), "vip" + N(grade), N(value3), N(value4), "0,100"}});
    ASSERT_TRUE(XmlManager::Instance()->load_xmlVipData(xml.c_str()).ok);
}

void AccountTest::SetUp() {
    UserManager::Instance()->Reset();
    XmlManager::Instance()->Reset();
}

void AccountTest::TearDown() {
    UserManager::Instance()->Reset();
    XmlManager::Instance()->Reset();
}

UserObject& AccountTest::Login() {
    Manager().SetOwnUserId(kPlayer);
    return *Manager().Add(kPlayer);
}
