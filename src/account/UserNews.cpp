// The game server's player-data messages. Each handler reads its body with
// the entries' wire definitions (account/AccountWire.h) and stores whole
// entries only: the first read that would pass the end of the frame stops the
// handler, and the entries read before it stay. A count read from the frame bounds a loop whose every pass reads at
// least one item, so no loop outlives the frame and nothing is reserved from a
// count.
#include <string>
#include <vector>

#include "account/AccountWire.h"
#include "account/HeroSetWire.h"
#include "account/RewardTableReader.h"
#include "account/UserManager.h"
#include "app/ExternTime.h"
#include "data/XmlManager.h"
#include "net/FieldReader.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"

namespace {

// The treasure skill of a class treasure. The data table's own getter adds an
// empty record for an unknown id; ids come from the server here, so an
// unknown one gets a shared empty record instead of growing the table.
const xmlTreasureSkill* FindTreasureSkill(int id) {
    // Static, because class treasure entries keep the returned pointer long after this call.
    static const xmlTreasureSkill kUnknown{};
    const auto& skills = XmlManager::Instance()->TreasureSkills();
    const auto it = skills.find(id);
    return it == skills.end() ? &kUnknown : &it->second;
}

// The fields are stored one by one in wire order, so a short frame leaves the remaining ones at
// their previous values.
void ReadRecord(FieldReader& in, UserObject& user) {
    if (!in.Text(user.name)) return;
    if (!in.Int(user.accountGrade)) return;
    if (!in.Int(user.serverTime)) return;
    // Taken right after serverTime was read, so the two describe the same moment; if serverTime
    // cannot be read, the old pair stays together.
    user.localTimeOfRecord = externGetTimeSec();
    in.Int(user.nextRefreshTime);
}

// HeroSet of a wire entry, as the records keep it: hero id -> 0.
std::map<int, int> AsSet(const std::vector<int32_t>& heroes) {
    // Repeated ids collapse into one key. The users of these sets look at the keys, so the value
    // carries no meaning.
    std::map<int, int> set;
    for (int32_t id : heroes) set[id] = 0;
    return set;
}

void ReadClassTreasures(FieldReader& in, UserManager& manager) {
    // The message replaces the whole table. Heroes are not affected by the removed entries, since
    // a carried treasure stores a class treasure id that is looked up again on each use.
    manager.classTreasures.clear();
    account_wire::ReadList<account_wire::ClassTreasure>(in, [&](account_wire::ClassTreasure&& e) {
        ClassTreasureObject& entry = manager.classTreasures[e.id];
        // An id sent twice lands in the same slot; the reset keeps the earlier entry's values from
        // mixing with the later one.
        entry = ClassTreasureObject{};
        entry.id = e.id;
        entry.code = e.code;
        entry.skillId = e.skillId;
        entry.creator = e.creator;
        entry.name = std::move(e.name);
        entry.grade = e.grade;
        entry.territories.assign(e.territories.begin(), e.territories.end());
        entry.skill = FindTreasureSkill(e.skillId);
    });
}

void ReadSamsaraShop(FieldReader& in, UserManager& manager) {
    // Offers missing from the new message disappear, so a pointer obtained from GetSellSamsara()
    // must not be kept across it.
    manager.samsaraShop.clear();
    account_wire::ReadList<account_wire::SamsaraOffer>(in, [&](account_wire::SamsaraOffer&& e) {
        SellSamsaraObject& entry = manager.samsaraShop[e.id];
        entry = SellSamsaraObject{};
        entry.id = e.id;
        entry.quality = std::move(e.quality);
        entry.endTime = e.endTime;
        entry.sellerId = e.sellerId;
        entry.sellerName = std::move(e.sellerName);
        entry.heroes = AsSet(e.heroes);
        entry.skill = XmlManager::Instance()->GetxmlSamsaraSkill(e.skillId);
    });
}

void ReadSettlement(FieldReader& in, UserSettlement& settlement) {
    // Emptied first, so a short frame leaves a partly filled settlement rather than a mix of old
    // and new.
    settlement.Empty();
    int ignored = 0;
    // The chain reads in wire order and stops at the first failure. The leading integer is read
    // just to move past it.
    if (!(in.Int(ignored) && in.Int(settlement.value1) && ReadRewardTable(in, settlement.totals) &&
          in.Int(settlement.value2) && in.Int(settlement.value3)))
        return;
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        int territoryId = 0;
        // Built locally and moved into the map once its state and rewards are complete, so a
        // territory cut off by the end of the frame is not stored. A repeated territory id
        // replaces the earlier entry.
        UserSettlement::_Treasure entry;
        if (!(in.Int(territoryId) && in.Int(entry.state) && ReadRewardTable(in, entry.rewards))) return;
        settlement.territories[territoryId] = std::move(entry);
    }
}

// count x {key; value} into a map, adding or overwriting.
void ReadPairs(FieldReader& in, std::map<int, int>& out) {
    int count = 0;
    if (!in.Int(count)) return;
    for (int i = 0; i < count; ++i) {
        int key = 0, value = 0;
        if (!(in.Int(key) && in.Int(value))) return;
        // The map is not cleared beforehand, unlike the lists above: keys the message does not
        // mention keep their values, which lets the server send just the changed ones.
        out[key] = value;
    }
}

void ReadDaily(FieldReader& in, UserDaily& daily) {
    // Without the restart, each message would append to the previous one. Add() recomputes the
    // score and drops the front entry beyond 30, so of 32 entries sent the first two are lost.
    daily.Restart();
    account_wire::ReadList<account_wire::Daily>(
        in, [&](const account_wire::Daily& e) { daily.Add(e.level, e.force, e.interior, e.tag); });
}

void ReadCorps(FieldReader& in, UserObject& user) {
    account_wire::ReadList<account_wire::Corps>(in, [&](const account_wire::Corps& e) {
        UserCorps* corps = user.AddCorps(e.id);
        // The hero is looked up at this moment and the result stored even when it is null. The id
        // thus stays visible in the corps, while the sums in UserCorps skip it.
        for (int32_t heroId : e.heroes) corps->heroes[heroId] = user.GetHero(static_cast<unsigned>(heroId));
        corps->fundsLevel = e.fundsLevel;
    });
}

void ReadTerritories(FieldReader& in, UserObject& user) {
    account_wire::ReadList<account_wire::Territory>(in, [&](const account_wire::Territory& e) {
        UserTerritory* territory = user.AddTerritory(e.id);
        territory->value = e.value;
        // The link is a pointer to a corps known at this point, so corps data is expected to
        // arrive before the territories that refer to it.
        territory->corps = user.GetCorps(static_cast<unsigned>(e.corpsId));
    });
}

void ReadHeroes(FieldReader& in, UserObject& user) {
    account_wire::ReadList<account_wire::Hero>(in, [&](const account_wire::Hero& e) {
        UserHero* hero = user.AddHero(e.id);
        hero->state = e.state;
        hero->corps = e.corps;
        hero->work = e.work;
        // The owner comes from the record being filled. GetClassTreasureQuality() compares it with
        // a treasure's creator to grant the extra grade, so it must be set for each hero.
        hero->owner = user.userId;
    });
}

void ReadTreasures(FieldReader& in, UserObject& user) {
    // Treasures and heroes refer to each other, so clearing the treasures requires resetting the
    // heroes' pointers too; otherwise they would point at removed entries.
    user.treasures.clear();
    for (auto& [id, hero] : user.heroes)
        hero.treasure = nullptr;
    account_wire::ReadList<account_wire::Treasure>(in, [&](const account_wire::Treasure& e) {
        UserTreasure* treasure = user.AddTreasure(e.id);
        // A treasure named twice moves to the hero named last.
        if (UserHero* previous = user.GetHero(static_cast<unsigned>(treasure->heroId));
            previous && previous->treasure == treasure)
            previous->treasure = nullptr;
        // heroId is overwritten after the check above, which needs the former value. That check
        // compares pointers so that a hero who meanwhile carries a different treasure keeps it.
        treasure->classTreasureId = e.classTreasureId;
        treasure->heroId = e.heroId;
        // A hero has room for one treasure: if two entries name the same hero, the later one ends
        // up in its pointer.
        if (UserHero* hero = user.GetHero(static_cast<unsigned>(e.heroId))) hero->treasure = treasure;
    });
}

void ReadSamsaras(FieldReader& in, UserObject& user) {
    // Same pattern as ReadTreasures(): the skills go, and the corps' pointers to them must go as
    // well before new ones are linked.
    user.samsaras.clear();
    for (auto& [id, corps] : user.corps)
        corps.samsara = nullptr;
    account_wire::ReadList<account_wire::Samsara>(in, [&](account_wire::Samsara&& e) {
        UserSamsara* samsara = user.AddSamsara(e.id);
        // A samsara skill named twice stays bound only to the corps named last.
        if (UserCorps* previous = user.GetCorps(static_cast<unsigned>(samsara->corpsId));
            previous && previous->samsara == samsara)
            previous->samsara = nullptr;
        samsara->skill = XmlManager::Instance()->GetxmlSamsaraSkill(e.skillId);
        samsara->quality = std::move(e.quality);
        samsara->level = e.level;
        samsara->heroes = AsSet(e.heroes);
        // Stored even if no such corps is found; the pointer on the corps side is set just below
        // when the lookup succeeds.
        samsara->corpsId = e.corpsId;
        if (UserCorps* corps = user.GetCorps(static_cast<unsigned>(e.corpsId))) corps->samsara = samsara;
    });
}

void ReadCandidates(FieldReader& in, UserObject& user) {
    user.samsaraCandidates.clear();
    std::vector<int32_t> heroes;
    // All or nothing: when the read fails the candidates stay empty, even if some ids had already
    // reached the local vector.
    if (hero_set_wire::Read(in, heroes)) user.samsaraCandidates = AsSet(heroes);
}

void ReadMail(FieldReader& in, UserObject& user) {
    // The mailbox is replaced as a whole, so mail the server no longer lists vanishes from the
    // client.
    user.mail.clear();
    account_wire::ReadList<account_wire::Mail>(in, [&](account_wire::Mail&& e) {
        UserMail& entry = user.mail[e.id];
        entry.id = e.id;
        entry.rewards = std::move(e.rewards);
        entry.title = std::move(e.title);
        entry.text = std::move(e.text);
        entry.fourth = std::move(e.fourth);
        entry.deletionTime = std::move(e.deletionTime);
    });
}

void ReadRankings(FieldReader& in, std::vector<RankingsObject>& list) {
    list.clear();
    account_wire::ReadList<account_wire::Ranking>(in, [&](account_wire::Ranking&& e) {
        RankingsObject entry;
        entry.userId = e.userId;
        entry.name = std::move(e.name);
        entry.value = e.value;
        entry.count = e.count;
        entry.date = e.date;
        // The rank is the position in the message: the size is taken before the entry is added, so
        // the first one gets 1.
        entry.rank = static_cast<int>(list.size()) + 1;
        list.push_back(std::move(entry));
    });
}

} // namespace

// Dispatches in two stages. Types that do not need a player record are handled first; the rest
// require one and share the lookup in the middle. The reader must already stand behind the type,
// since the handlers start with the body.
void UserManager::News(unsigned short type, Sm_r* reader) {
    namespace ToClient = net::ToClient;
    if (reader == nullptr) return;
    FieldReader in(*reader);
    switch (type) {
    case ToClient::kPlayerReset:
        // The id stays the same, so Get() finds the new empty record afterwards. Before login
        // there is nothing to reset, and no record is created.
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
        // The offset from the first ranking type becomes the map key, so the type two above the
        // first fills rankings[2]. The list is created on first use.
        ReadRankings(in, rankings[type - ToClient::kRankingFirst]);
        return;
    }
    // Fetched anew for each message, because a reset replaces the record and a stored pointer
    // would no longer be valid.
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
        // Money and VIP expiry share one wire form and are merged into the existing maps.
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
