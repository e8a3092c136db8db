/*
 * Builds the small war that the war tests run on and the helpers that fill it. SetUp loads the
 * tables before anything that reads them, then Restart makes the war; a test adds cities and
 * heroes, drives the war and compares the records it posted.
 */
#include "WarFixture.h"

std::vector<std::vector<int32_t>> RecordsOf(const WarRecordList& all, uint32_t busCode, int32_t code) {
    std::vector<std::vector<int32_t>> found;
    for (const auto& record : all) {
        // Example: {bus, 411, 2, 5, 6} yields {5, 6}. Records without the three leading words are
        // skipped.
        if (record.size() >= 3 && static_cast<uint32_t>(record[0]) == busCode && record[1] == code)
            found.emplace_back(record.begin() + 3, record.end());
    }
    return found;
}

void WarTest::SetUp() {
    LoadWarFixtureData();
    presets.Init(*XmlManager::Instance());
    info.pattern = XmlManager::Instance()->GetxmlPattern(1);
    Restart();
}

void WarTest::Restart() {
    war = std::make_unique<WarObject>(WarContext{&tables, &presets, &records});
    // Cleared once the old war is gone, so the next case does not see its records. References into
    // the old war are invalid from here on.
    records.clear();
    war->patternInfo = &info;
    war->randTable = {0};
    auto addPower = [this](int32_t id, int32_t team, int32_t kind) {
        WarPower& power = war->AddPower(id);
        power.team = team;
        power.kind = kind;
        return &power;
    };
    p1 = addPower(1, 0, 0);
    p2 = addPower(2, 1, 0);
    p3 = addPower(3, 0, 0);
    neutral = addPower(10, 2, 2);
    war->ownPower = p1;
    war->disaster = XmlManager::Instance()->GetxmlDisaster(0);
}

void WarTest::TearDown() {
    // The war goes first, since it holds pointers to XmlManager's records.
    war.reset();
    XmlManager::Instance()->Reset();
}

WarCity& WarTest::MakeCity(int32_t x, int32_t y, int32_t kind, int32_t powerId, const WarAmounts& resources) {
    int32_t id = war->AddCity(x, y, kind, war->GetPower(powerId));
    WarCity& city = *war->GetCity(id);
    city.grade = city.kind ? city.kind->baseGrade : 0;
    city.buildings[0] = 0;
    city.recruitKinds[100] = 0;
    city.resources = resources;
    return city;
}

WarCity& WarTest::MakeFounded(int32_t x, int32_t y, int32_t powerId, const WarAmounts& resources) {
    int32_t id = war->AddCityS(war->GetPower(powerId), x, y, {}, resources, XY{-1, -1});
    return *war->GetCity(id);
}

WarHero& WarTest::MakeHero(int32_t xmlId, int32_t powerId, int32_t cityId, std::vector<int16_t> attributes) {
    // An empty list means the record's base values: hero 101 gets 60, 40, 50, 50. Zero attributes
    // must be passed as four zeros.
    if (attributes.empty()) {
        const xmlHero* record = XmlManager::Instance()->GetXmlHero(xmlId);
        attributes = {static_cast<int16_t>(record->base0), static_cast<int16_t>(record->base1),
                      static_cast<int16_t>(record->base2), static_cast<int16_t>(record->base3)};
    }
    return *war->AddHero(xmlId, attributes, war->GetPower(powerId), cityId);
}

// The first entry is not the first draw: with {0, 69} the war draws 69 first.
void WarTest::SetRand(std::vector<int32_t> values) {
    war->randTable = std::move(values);
    war->randIndex = 0;
}

// Heroes standing on battlefield points are not counted, and a hero listed nowhere has no entry.
std::map<int32_t, int> WarTest::HeroListings() const {
    std::map<int32_t, int> listings;
    for (const auto& [id, city] : war->Cities())
        for (const auto& [heroId, unused] : city.heroes) listings[heroId] += 1;
    for (const auto& [id, army] : war->Armies())
        for (const auto& [heroId, unused] : army.heroes) listings[heroId] += 1;
    return listings;
}

WarPowerNpc& WarTest::MakeNpc(WarPower& power) {
    power.kind = 1;
    return war->AddPowerNpc(power);
}
