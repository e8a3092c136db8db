// Loaders of the soldier, building, hero, skill, VIP, payment, guide and help
// files.

#include "data/XmlLists.h"
#include "data/XmlManager.h"
#include "data/XmlRecordReader.h"

XmlLoadResult XmlManager::load_xmlSoldierData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 8, [this](XmlFields& f) {
        xmlSoldier record;
        ReadFields(f, record, &xmlSoldier::id, &xmlSoldier::animation, &xmlSoldier::text3,
                   &xmlSoldier::text4, &xmlSoldier::text5, &xmlSoldier::resource,
                   &xmlSoldier::hitAnimation, &xmlSoldier::resupplyRate);
        // A repeated id replaces the whole record; nothing of the earlier one is merged.
        m_soldier[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlBuildingData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 5, [this](XmlFields& f) {
        xmlBuilding record;
        ReadFields(f, record, &xmlBuilding::id, &xmlBuilding::name, &xmlBuilding::icon);
        // The file gives a single cost, stored under 0. Separate statements keep the fourth
        // attribute ahead of the fifth.
        record.cost[0] = f.Int();
        record.product = f.Int();
        m_building[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlHeroData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 21, [this](XmlFields& f) {
        xmlHero record;
        ReadFields(f, record, &xmlHero::id, &xmlHero::name, &xmlHero::listing, &xmlHero::value4,
                   &xmlHero::value5, &xmlHero::value6, &xmlHero::type, &xmlHero::quality,
                   &xmlHero::base0, &xmlHero::base1, &xmlHero::base2, &xmlHero::base3,
                   &xmlHero::growth0, &xmlHero::growth1, &xmlHero::growth2, &xmlHero::growth3);
        // Attributes 17 and 18 are read in separate statements, which fixes their order; as
        // arguments of one call it would not be guaranteed.
        record.soldierKinds.push_back(f.Int());
        record.soldierKinds.push_back(f.Int());
        ReadFields(f, record, &xmlHero::value19, &xmlHero::value20, &xmlHero::groupCost);
        // A repeated hero id overwrites the scalar fields and appends its soldier kinds.
        if (auto earlier = m_hero.find(record.id); earlier != m_hero.end())
            record.soldierKinds.insert(record.soldierKinds.begin(),
                                       earlier->second.soldierKinds.begin(),
                                       earlier->second.soldierKinds.end());

        // The map node keeps its address, so the derived indexes can point at it.
        const xmlHero& stored = m_hero[record.id] = std::move(record);
        // Works on a copy, so the stored record keeps its listing. A value of 1 enters only the
        // index, 2 only the pool, and 3 goes to the pool, drops to 1 and enters the index too; 0
        // or less enters neither.
        int listing = stored.listing;
        if (listing > 1) {
            // The pool and the index borrow pointers into m_hero, so whatever erases a hero must
            // also drop its entries in both.
            m_npcHeroPool.push_back(&stored);
            listing -= 2;
        }
        if (listing > 0) m_heroIndex[stored.id] = &stored;
    });
}

XmlLoadResult XmlManager::load_xmlTreasureSkillData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 12, [this](XmlFields& f) {
        xmlTreasureSkill record;
        ReadFields(f, record, &xmlTreasureSkill::id, &xmlTreasureSkill::name,
                   &xmlTreasureSkill::tips, &xmlTreasureSkill::text4, &xmlTreasureSkill::text5,
                   &xmlTreasureSkill::text6, &xmlTreasureSkill::value7, &xmlTreasureSkill::value8,
                   &xmlTreasureSkill::value9, &xmlTreasureSkill::value10,
                   &xmlTreasureSkill::value11, &xmlTreasureSkill::value12);
        // Assigning to an existing key reuses its map node, so a pointer handed out earlier stays
        // valid and sees the new contents.
        m_treasureSkill[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlSamsaraSkillData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 6, [this](XmlFields& f) {
        xmlSamsaraSkill record;
        ReadFields(f, record, &xmlSamsaraSkill::id, &xmlSamsaraSkill::name,
                   &xmlSamsaraSkill::value3, &xmlSamsaraSkill::value4, &xmlSamsaraSkill::value5,
                   &xmlSamsaraSkill::tips);
        m_samsaraSkill[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlVipData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 5, [this](XmlFields& f) {
        xmlVip record;
        ReadFields(f, record, &xmlVip::grade, &xmlVip::name, &xmlVip::value3, &xmlVip::value4);
        std::vector<int> reward = XmlIntList(f.Raw());
        // Two numbers are needed, the key and then its value: 3, 50 stores reward[3] = 50. A
        // shorter list stores nothing, and further numbers are ignored.
        if (reward.size() >= 2) record.reward[reward[0]] = reward[1];
        // Keyed by grade, so a later record for the same grade replaces the earlier one, reward
        // included.
        m_vip[record.grade] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlBuyPaymentData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 7, [this](XmlFields& f) {
        xmlBuyPayment record;
        ReadFields(f, record, &xmlBuyPayment::id, &xmlBuyPayment::name, &xmlBuyPayment::text3,
                   &xmlBuyPayment::price);
        // Raw() consumes the fifth attribute whether or not its list is long enough, so text6 and
        // text7 still come from the sixth and seventh.
        std::vector<int> contents = XmlIntList(f.Raw());
        // A list of 1, 4, 10 stores contents[1][4] = 10; fewer than three numbers store nothing,
        // and numbers past the third are ignored.
        if (contents.size() >= 3) record.contents[contents[0]][contents[1]] = contents[2];
        ReadFields(f, record, &xmlBuyPayment::text6, &xmlBuyPayment::text7);
        m_buyPayment[record.id] = std::move(record);
    });
}

XmlLoadResult XmlManager::load_xmlGuideData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 3, [this](XmlFields& f) {
        xmlGuide record;
        ReadFields(f, record, &xmlGuide::name, &xmlGuide::tips, &xmlGuide::link);
        // Kept in file order without a key, so a repeated name stays as a second entry.
        m_guide.push_back(std::move(record));
    });
}

XmlLoadResult XmlManager::load_xmlHelpData(const char* text, const char* fileName) {
    return ReadRecords(text, fileName, 4, [this](XmlFields& f) {
        xmlHelp record;
        ReadFields(f, record, &xmlHelp::type, &xmlHelp::name, &xmlHelp::icon, &xmlHelp::content);
        // Entries are grouped by type and stay in file order within it; the type is read for the
        // key before push_back moves the record.
        m_help[record.type].push_back(std::move(record));
    });
}
