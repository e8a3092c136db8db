/*
 * Keeps the account's records in ordered maps by id and answers lookups on them. The message side
 * enters records through the adders, which reuse an existing entry, and the screens read them back
 * through getters that give null for an unknown id. Map entries keep their address while others
 * come and go, so records can point at each other until one is erased.
 */
#include "account/UserObject.h"

#include "app/ExternTime.h"
#include "data/XmlManager.h"

namespace {

template <class Map> typename Map::mapped_type* Find(Map& map, unsigned int id) {
    const auto it = map.find(static_cast<int>(id));
    return it == map.end() ? nullptr : &it->second;
}

// Creates or reuses the record under id.
template <class Map> typename Map::mapped_type* Enter(Map& map, int id) {
    // The index operator creates a default record for a new id; a known id keeps its other fields.
    auto& record = map[id];
    record.id = id;
    return &record;
}

} // namespace

UserMail* UserObject::GetMail(unsigned int id) {
    return Find(mail, id);
}
UserCorps* UserObject::GetCorps(unsigned int id) {
    return Find(corps, id);
}
UserHero* UserObject::GetHero(unsigned int id) {
    return Find(heroes, id);
}
UserTreasure* UserObject::GetTreasure(unsigned int id) {
    return Find(treasures, id);
}
UserTerritory* UserObject::GetTerritory(unsigned int id) {
    return Find(territories, id);
}
UserSamsara* UserObject::GetSamsara(unsigned int id) {
    return Find(samsaras, id);
}

int UserObject::GetTreasureHero(int treasureId) const {
    for (const auto& [heroId, hero] : heroes) {
        // Walks the heroes in id order, so the lowest hero id wins if two point at the same
        // treasure.
        if (hero.treasure != nullptr && hero.treasure->id == treasureId) return heroId;
    }
    return 0;
}

int UserObject::GetSamsaraCorps(int corpsId) const {
    const auto it = corps.find(corpsId);
    if (it == corps.end() || it->second.samsara == nullptr) return 0;
    return it->second.samsara->id;
}

UserMail* UserObject::AddMail(int id) {
    return Enter(mail, id);
}

UserCorps* UserObject::AddCorps(int id) {
    UserCorps* record = Enter(corps, id);
    record->owner = userId;
    // A corps sent again starts with no heroes, so its list can be filled afresh; the other fields
    // stay.
    record->heroes.clear();
    return record;
}

UserHero* UserObject::AddHero(int id) {
    // The key field here is heroId, not id, so Enter cannot serve for heroes.
    UserHero& record = heroes[id];
    record.heroId = id;
    record.hero = XmlManager::Instance()->GetXmlHero(id);
    return &record;
}

UserTreasure* UserObject::AddTreasure(int id) {
    return Enter(treasures, id);
}

UserTerritory* UserObject::AddTerritory(int id) {
    UserTerritory* record = Enter(territories, id);
    record->territory = XmlManager::Instance()->GetxmlTerritory(id);
    return record;
}

UserSamsara* UserObject::AddSamsara(int id) {
    return Enter(samsaras, id);
}

int UserObject::IsGetVip(int grade, int which) {
    // A grade never heard of gets an entry with expiry 0, which counts as expired; this insertion
    // is why the method is not const.
    const int expiry = vipExpiry.try_emplace(grade, 0).first->second;
    // The grade still counts in the very second it expires.
    if (expiry < GetServerTimeNow()) return 0;
    const xmlVip* vip = XmlManager::Instance()->GetxmlVip(grade);
    if (vip == nullptr) return 0;
    return which == 0 ? vip->value3 : vip->value4;
}

int UserObject::GetServerTimeNow() const {
    // Adds the local seconds passed since the record arrived: server time 1000 received at local
    // 500 gives 1030 at local 530.
    return static_cast<int>(serverTime + (externGetTimeSec() - localTimeOfRecord));
}
