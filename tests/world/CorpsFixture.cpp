/*
 * Turns plain test data into server messages and hands them to the harness `h`, so that a screen
 * meets it as it would meet real traffic. Each Give method writes one frame: a count, then that
 * many rows in a fixed order of fields and widths, which must match what the client reads. Hero
 * records take another way, as XML loaded into the shared XmlManager. The remaining methods look
 * at the screen or read back a request.
 */
#include "CorpsFixture.h"

#include <iterator>

#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"

namespace corps_test {

namespace C = net::ToClient;

void CorpsScreenTest::TearDown() { h.Frames(2); }

void CorpsScreenTest::AddHeroRecords(const std::vector<HeroRecord>& records) {
    std::string xml = "<heroes>";
    // {900, 2, 1, 5} becomes a0="900", a1="Hero 900", a6="2" (type), a7="1" (quality) and a20="5"
    // (cost). A value put in or left out shifts all the attributes after it.
    for (const HeroRecord& r : records) {
        // The 21 attributes, read by position.
        const std::string v[] = {std::to_string(r.id), "Hero " + std::to_string(r.id), "1", "0", "0", "0",
                                 std::to_string(r.type), std::to_string(r.quality), "50", "40", "30", "20",
                                 "1", "1", "1", "1", "201", "200", "0", "0", std::to_string(r.groupCost)};
        xml += "<hero";
        for (size_t i = 0; i < std::size(v); ++i) xml += " a" + std::to_string(i) + "=\"" + v[i] + "\"";
        xml += "/>";
    }
    xml += "</heroes>";
    // A fatal assertion leaves only this helper; the calling test runs on unless it checks
    // HasFatalFailure().
    ASSERT_TRUE(XmlManager::Instance()->load_xmlHeroData(xml.c_str()).ok);
}

std::vector<HeroRecord> CorpsScreenTest::Records(int first, int n, int type, int cost, int quality) {
    std::vector<HeroRecord> out;
    // The struct takes quality before cost, the parameters cost before quality. Records(900, 3, 2,
    // 5) gives ids 900 to 902 of type 2, quality 0 and cost 5.
    for (int i = 0; i < n; ++i) out.push_back({first + i, type, quality, cost});
    return out;
}

void CorpsScreenTest::GiveHeroes(const std::vector<Hero>& heroes) {
    Frame f(C::kHeroes);
    f.I32(static_cast<int>(heroes.size()));
    for (const Hero& hero : heroes) f.I32(hero.id).I32(hero.state).I32(hero.corps).I32(hero.work);
    h.Deliver(f.Bytes());
}

void CorpsScreenTest::GiveCorps(const std::map<int, std::vector<int>>& corps, int fundsLevel) {
    Frame f(C::kCorps);
    f.I32(static_cast<int>(corps.size()));
    // The map sends the corps in ascending order of id, whatever order the test wrote them in.
    for (const auto& [id, heroes] : corps) {
        f.I32(id).I32(static_cast<int>(heroes.size()));
        // Hero ids are 16 bits wide in this list but 32 bits in GiveHeroes, so an id above 65535
        // would be cut here.
        for (int hero : heroes) f.U16(static_cast<unsigned short>(hero));
        f.I32(fundsLevel);
    }
    h.Deliver(f.Bytes());
}

void CorpsScreenTest::GiveClassTreasures(const std::vector<std::vector<int>>& rows) {
    Frame f(C::kClassTreasures);
    f.I32(static_cast<int>(rows.size()));
    // A row needs five values, as the indexing is unchecked. The closing 0 is the number of
    // territories, so none follow.
    for (const auto& r : rows) f.I32(r[0]).I32(r[1]).I32(r[2]).I32(r[3]).Str("Relic " + std::to_string(r[0])).I32(r[4]).I32(0);
    h.Deliver(f.Bytes());
}

void CorpsScreenTest::GiveTreasures(const std::vector<std::vector<int>>& rows) {
    Frame f(C::kTreasures);
    f.I32(static_cast<int>(rows.size()));
    for (const auto& r : rows) f.I32(r[0]).I32(r[1]).I32(r[2]);
    h.Deliver(f.Bytes());
}

void CorpsScreenTest::GiveSamsara(const std::vector<Samsara>& skills) {
    Frame f(C::kSamsaraSkills);
    f.I32(static_cast<int>(skills.size()));
    for (const Samsara& s : skills) {
        // The hero count must stand right before the ids, and the corps comes after the last of
        // them.
        f.I32(s.id).I32(s.skill).Str(s.quality).I32(0).I32(static_cast<int>(s.heroes.size()));
        for (int hero : s.heroes) f.U16(static_cast<unsigned short>(hero));
        f.I32(s.corps);
    }
    h.Deliver(f.Bytes());
}

void CorpsScreenTest::GiveCandidates(const std::vector<int>& heroes) {
    Frame f(C::kSamsaraCandidates);
    f.I32(static_cast<int>(heroes.size()));
    for (int hero : heroes) f.U16(static_cast<unsigned short>(hero));
    h.Deliver(f.Bytes());
}

void CorpsScreenTest::GiveShop(const std::vector<Offer>& offers) {
    Frame f(C::kSamsaraShop);
    f.I32(static_cast<int>(offers.size()));
    for (const Offer& o : offers) {
        f.I32(o.id).I32(o.skill).Str(o.quality).I32(o.endTime).I32(o.seller).Str(o.sellerName);
        f.I32(static_cast<int>(o.heroes.size()));
        for (int hero : o.heroes) f.U16(static_cast<unsigned short>(hero));
    }
    h.Deliver(f.Bytes());
}

void CorpsScreenTest::GiveDaily(const std::vector<std::vector<int>>& entries) {
    Frame f(C::kDaily);
    f.I32(static_cast<int>(entries.size()));
    int tag = 0;
    // Tags count up from 1 in the order of the entries: {5, 10, 20} as the first entry is sent as
    // 1, 5, 10, 20.
    for (const auto& e : entries) f.I32(++tag).I32(e[0]).I32(e[1]).I32(e[2]);
    h.Deliver(f.Bytes());
}

void CorpsScreenTest::GiveMoney(int kind, int amount) { h.Deliver(Frame(C::kMoney).I32(1).I32(kind).I32(amount).Bytes()); }

std::string CorpsScreenTest::BackgroundOf(const std::string& path) const {
    auto* panel = h.driver.findAs<engine::Panel>(path);
    // A missing panel gives a text that no picture name equals, so a comparison fails readably
    // instead of crashing.
    return panel ? panel->getBackGroundImage() : "(missing)";
}

void CorpsScreenTest::ScrollToEnd(const std::string& listPath) {
    engine::Node* list = h.driver.find(listPath);
    ASSERT_NE(list, nullptr) << listPath;
    h.driver.wheel(h.driver.worldCentre(list), -1000);
    h.Frames(1);
}

std::vector<int> CorpsScreenTest::RowTags(const std::string& listPath) const {
    std::vector<int> tags;
    // A list that is not found gives an empty result, just like a list without rows.
    if (auto* list = h.driver.findAs<engine::ListView>(listPath))
        for (engine::Node* row : list->getItems()) tags.push_back(row->getTag());
    return tags;
}

void CorpsScreenTest::Shot(const std::string& name) {
    h.Frames(2);
    h.Screenshot(name);
}

std::vector<int> CorpsScreenTest::Ints(const Request& r, int count) {
    // One reader serves all the reads, so each value is taken after the one before it.
    Sm_r body = r.Body();
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(body.ReadBuff32());
    return out;
}

} // namespace corps_test
