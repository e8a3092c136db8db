// The game server's player-data messages. Each handler reads its body in the
// documented order and stores whole entries only: the first read that would
// pass the end of the frame stops the handler, and the entries read before it
// stay. A count read from the frame bounds a loop whose every pass reads at
// least one item, so no loop outlives the frame and nothing is reserved from a
// count.
#include <string>
#include <vector>

#include "account/RewardTableReader.h"
#include "account/UserManager.h"
#include "app/ExternTime.h"
#include "data/XmlManager.h"
#include "net/FieldReader.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

namespace {

// The account's own compound fields, on the shared checked reads.
class Fields : public FieldReader {
public:
    explicit Fields(Sm_r* reader) : FieldReader(*reader) {}

    // Hero ids travel as unsigned 16-bit values.
    bool HeroId(int& out) { return U16(out); }
    // n hero ids into a set.
    bool HeroSet(std::map<int, int>& out) {
        int n = 0;
        if (!Int(n)) return false;
        for (int i = 0; i < n; ++i) {
            int heroId = 0;
            if (!HeroId(heroId)) return false;
            out[heroId] = 0;
        }
        return true;
    }
    bool Rewards(RewardTable& out) { return ReadRewardTable(*this, out); }
};

// The treasure skill of a class treasure. The data table's own getter adds an
// empty record for an unknown id; ids come from the server here, so an
// unknown one gets a shared empty record instead of growing the table.
const xmlTreasureSkill* FindTreasureSkill(int id) {
    static const xmlTreasureSkill kUnknown{};
    const auto& skills = XmlManager::Instance()->TreasureSkills();
    const auto it = skills.find(id);
    return it == skills.end() ? &kUnknown : &it->second;
}

void ReadRecord(Fields& in, UserObject& user) {
    if (!in.Text(user.name)) return;
    if (!in.Int(user.accountGrade)) return;
    if (!in.Int(user.serverTime)) return;
    user.localTimeOfRecord = externGetTimeSec();
    in.Int(user.nextRefreshTime);
}

void ReadClassTreasures(Fields& in, UserManager& manager) {
    manager.classTreasures.clear();
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        ClassTreasureObject entry;
        int n = 0;
        if (!(in.Int(entry.id) && in.Int(entry.code) && in.Int(entry.skillId) &&
              in.Int(entry.creator) && in.Text(entry.name) && in.Int(entry.grade) && in.Int(n)))
            return;
        for (int k = 0; k < n; ++k) {
            int territory = 0;
            if (!in.Int(territory)) return;
            entry.territories.push_back(territory);
        }
        entry.skill = FindTreasureSkill(entry.skillId);
        manager.classTreasures[entry.id] = std::move(entry);
    }
}

void ReadSamsaraShop(Fields& in, UserManager& manager) {
    manager.samsaraShop.clear();
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        SellSamsaraObject entry;
        int skillId = 0;
        if (!(in.Int(entry.id) && in.Int(skillId) && in.Text(entry.quality) &&
              in.Int(entry.endTime) && in.Int(entry.sellerId) && in.Text(entry.sellerName) &&
              in.HeroSet(entry.heroes)))
            return;
        entry.skill = XmlManager::Instance()->GetxmlSamsaraSkill(skillId);
        manager.samsaraShop[entry.id] = std::move(entry);
    }
}

void ReadSettlement(Fields& in, UserSettlement& settlement) {
    settlement.Empty();
    int ignored = 0;
    if (!(in.Int(ignored) && in.Int(settlement.value1) && in.Rewards(settlement.totals) &&
          in.Int(settlement.value2) && in.Int(settlement.value3)))
        return;
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        int territoryId = 0;
        UserSettlement::_Treasure entry;
        if (!(in.Int(territoryId) && in.Int(entry.state) && in.Rewards(entry.rewards))) return;
        settlement.territories[territoryId] = std::move(entry);
    }
}

// count x {key; value} into a map, adding or overwriting.
void ReadPairs(Fields& in, std::map<int, int>& out) {
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        int key = 0, value = 0;
        if (!(in.Int(key) && in.Int(value))) return;
        out[key] = value;
    }
}

void ReadDaily(Fields& in, UserDaily& daily) {
    daily.Restart();
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        int tag = 0, level = 0, force = 0, interior = 0;
        if (!(in.Int(tag) && in.Int(level) && in.Int(force) && in.Int(interior))) return;
        daily.Add(level, force, interior, tag);
    }
}

void ReadCorps(Fields& in, UserObject& user) {
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        int corpsId = 0, fundsLevel = 0;
        std::map<int, int> heroIds;
        if (!(in.Int(corpsId) && in.HeroSet(heroIds) && in.Int(fundsLevel))) return;
        UserCorps* corps = user.AddCorps(corpsId);
        for (const auto& [heroId, unused] : heroIds)
            corps->heroes[heroId] = user.GetHero(heroId);
        corps->fundsLevel = fundsLevel;
    }
}

void ReadTerritories(Fields& in, UserObject& user) {
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        int id = 0, value = 0, corpsId = 0;
        if (!(in.Int(id) && in.Int(value) && in.Int(corpsId))) return;
        UserTerritory* territory = user.AddTerritory(id);
        territory->value = value;
        territory->corps = user.GetCorps(corpsId);
    }
}

void ReadHeroes(Fields& in, UserObject& user) {
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        int id = 0, state = 0, corps = 0, work = 0;
        if (!(in.Int(id) && in.Int(state) && in.Int(corps) && in.Int(work))) return;
        UserHero* hero = user.AddHero(id);
        hero->state = state;
        hero->corps = corps;
        hero->work = work;
        hero->owner = user.userId;
    }
}

void ReadTreasures(Fields& in, UserObject& user) {
    user.treasures.clear();
    for (auto& [id, hero] : user.heroes)
        hero.treasure = nullptr;
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        int id = 0, classTreasureId = 0, heroId = 0;
        if (!(in.Int(id) && in.Int(classTreasureId) && in.Int(heroId))) return;
        UserTreasure* treasure = user.AddTreasure(id);
        // A treasure named twice moves to the hero named last.
        if (UserHero* previous = user.GetHero(treasure->heroId);
            previous && previous->treasure == treasure)
            previous->treasure = nullptr;
        treasure->classTreasureId = classTreasureId;
        treasure->heroId = heroId;
        if (UserHero* hero = user.GetHero(heroId)) hero->treasure = treasure;
    }
}

void ReadSamsaras(Fields& in, UserObject& user) {
    user.samsaras.clear();
    for (auto& [id, corps] : user.corps)
        corps.samsara = nullptr;
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        int id = 0, skillId = 0, level = 0, corpsId = 0;
        std::string quality;
        std::map<int, int> heroes;
        if (!(in.Int(id) && in.Int(skillId) && in.Text(quality) && in.Int(level) &&
              in.HeroSet(heroes) && in.Int(corpsId)))
            return;
        UserSamsara* samsara = user.AddSamsara(id);
        // A samsara skill named twice stays bound only to the corps named last.
        if (UserCorps* previous = user.GetCorps(samsara->corpsId);
            previous && previous->samsara == samsara)
            previous->samsara = nullptr;
        samsara->skill = XmlManager::Instance()->GetxmlSamsaraSkill(skillId);
        samsara->quality = std::move(quality);
        samsara->level = level;
        samsara->heroes = std::move(heroes);
        samsara->corpsId = corpsId;
        if (UserCorps* corps = user.GetCorps(corpsId)) corps->samsara = samsara;
    }
}

void ReadCandidates(Fields& in, UserObject& user) {
    user.samsaraCandidates.clear();
    in.HeroSet(user.samsaraCandidates);
}

void ReadMail(Fields& in, UserObject& user) {
    user.mail.clear();
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        UserMail entry;
        if (!(in.Int(entry.id) && in.Text(entry.rewards) && in.Text(entry.title) &&
              in.Text(entry.text) && in.Text(entry.fourth) && in.Text(entry.deletionTime)))
            return;
        user.mail[entry.id] = std::move(entry);
    }
}

void ReadRankings(Fields& in, std::vector<RankingsObject>& list) {
    list.clear();
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        RankingsObject entry;
        if (!(in.Int(entry.userId) && in.Text(entry.name) && in.Int(entry.value) &&
              in.Int(entry.count) && in.Int(entry.date)))
            return;
        entry.rank = static_cast<int>(list.size()) + 1;
        list.push_back(std::move(entry));
    }
}

} // namespace

void UserManager::News(unsigned short type, Sm_r* reader) {
    namespace ToClient = net::ToClient;
    if (reader == nullptr) return;
    Fields in(reader);
    switch (type) {
    case ToClient::kPlayerReset:
        if (Get() != nullptr) Add(ownUserId); // empties the logged-in player's record
        return;
    case ToClient::kClassTreasures:
        ReadClassTreasures(in, *this);
        return;
    case ToClient::kSamsaraShop:
        ReadSamsaraShop(in, *this);
        return;
    default:
        break;
    }
    if (type >= ToClient::kRankingFirst && type <= ToClient::kRankingLast) {
        ReadRankings(in, rankings[type - ToClient::kRankingFirst]);
        return;
    }
    UserObject* user = Get();
    if (user == nullptr) return; // player data before the login result has nowhere to go
    switch (type) {
    case ToClient::kPlayerInfo:
        ReadRecord(in, *user);
        break;
    case ToClient::kSettlement:
        ReadSettlement(in, user->settlement);
        break;
    case ToClient::kMoney:
        ReadPairs(in, user->money);
        break;
    case ToClient::kPlayerName:
        in.Text(user->name);
        break;
    case ToClient::kVipExpiry:
        ReadPairs(in, user->vipExpiry);
        break;
    case ToClient::kDaily:
        ReadDaily(in, user->daily);
        break;
    case ToClient::kAccountFlag:
        in.Int(user->accountFlag);
        break;
    case ToClient::kCorps:
        ReadCorps(in, *user);
        break;
    case ToClient::kTerritories:
        ReadTerritories(in, *user);
        break;
    case ToClient::kHeroes:
        ReadHeroes(in, *user);
        break;
    case ToClient::kTreasures:
        ReadTreasures(in, *user);
        break;
    case ToClient::kSamsaraSkills:
        ReadSamsaras(in, *user);
        break;
    case ToClient::kSamsaraCandidates:
        ReadCandidates(in, *user);
        break;
    case ToClient::kMail:
        ReadMail(in, *user);
        break;
    default:
        break;
    }
}
