/*
 * Works out a corps's strength from a loaded player record and the game's content, without
 * touching the database. MeasureHero and MeasureCorps share HeroAttribute, which feeds a hero's
 * base values and the treasure he carries into the common formula. MeasureCorps sums over the
 * heroes that count and then uses that same set of heroes to rate the bound samsara skill.
 */
#include "CorpsStrength.h"

#include <algorithm>
#include <set>

#include "account/HeroAttributeFormula.h"
#include "account/UserManager.h"

namespace mfserver {

namespace {

// The treasure the hero carries: of several naming him, the last by id wins,
// as on the owner's client.
const TreasureRow* CarriedBy(const PlayerRecord& owner, int32_t heroId) {
  const TreasureRow* carried = nullptr;
  for (const TreasureRow& t : owner.treasures)
    if (t.heroId == heroId && (!carried || t.id > carried->id)) carried = &t;
  return carried;
}

std::vector<short> HeroAttribute(const GameContent& content, const PlayerRecord& owner,
                                 const std::map<int32_t, ClassTreasureRow>& classTreasures,
                                 const HeroInfo& hero) {
  HeroBaseValues values;
  values.type = hero.type;
  values.quality = hero.quality;
  std::copy(hero.base.begin(), hero.base.end(), values.base);
  const TreasureRow* treasure = CarriedBy(owner, hero.id);
  // No treasure and a treasure of unknown class both end at end(), and the hero is then computed
  // as carrying nothing.
  auto classTreasure = treasure ? classTreasures.find(treasure->classTreasureId) : classTreasures.end();
  if (classTreasure == classTreasures.end()) return ComputeHeroAttribute(values, nullptr);
  const ClassTreasureRow& row = classTreasure->second;
  const TreasureSkillInfo skill = content.GetTreasureSkill(row.skillId);
  CarriedTreasure carried;
  carried.kind = skill.kind;
  carried.amount = skill.amount;
  // A treasure counts one grade higher for the player who created it: grade 3 is rated as 4 for
  // him and as 3 for another owner.
  carried.factor = ClassTreasureGradeFactor(row.grade + (row.creator == owner.id ? 1 : 0));
  return ComputeHeroAttribute(values, &carried);
}

}  // namespace

std::vector<short> MeasureHero(const GameContent& content, const PlayerRecord& owner,
                               const std::map<int32_t, ClassTreasureRow>& classTreasures, int32_t heroId) {
  const HeroInfo* hero = content.GetHero(heroId);
  return hero ? HeroAttribute(content, owner, classTreasures, *hero) : std::vector<short>{};
}

CorpsStrength MeasureCorps(const GameContent& content, const PlayerRecord& owner,
                           const std::map<int32_t, ClassTreasureRow>& classTreasures, int32_t corpsId) {
  CorpsStrength out;
  const CorpsRow* corps = owner.FindCorps(corpsId);
  if (!corps) return out;
  std::set<int32_t> held, members;
  for (const HeroRow& h : owner.heroes) held.insert(h.heroId);
  for (int32_t id : corps->heroes) {
    const HeroInfo* hero = content.GetHero(id);
    // The insert comes last, so `members` takes in only heroes that are known and held, and an id
    // listed twice adds its cost once.
    if (!hero || !held.count(id) || !members.insert(id).second) continue;
    const std::vector<short> attribute = HeroAttribute(content, owner, classTreasures, *hero);
    out.groupLevel += hero->groupCost;
    out.treasureLevel += attribute[kAttributeGradeFactor];
    out.heroes.emplace_back(id, std::vector<int16_t>(attribute.begin(), attribute.begin() + 4));
  }
  // The samsara skill bound to the corps (the last by id, as the client keeps
  // it) and the number of its heroes that are heroes of the corps.
  const SamsaraRow* samsara = nullptr;
  for (const SamsaraRow& r : owner.samsara)
    if (r.corpsId == corpsId && (!samsara || r.id > samsara->id)) samsara = &r;
  if (samsara) {
    // With members 1, 2, 3 and skill heroes 2, 3, 9, n is 2. Without a bound skill the samsara
    // fields keep their zero and empty defaults.
    const int n = static_cast<int>(std::count_if(samsara->heroes.begin(), samsara->heroes.end(),
                                                 [&](int32_t h) { return members.count(h) != 0; }));
    out.samsaraSkillId = samsara->skillId;
    out.samsaraEffect = UserManager::GetSamsaraEffect(n);
    out.samsaraQuality = samsara->quality;
  }
  return out;
}

}  // namespace mfserver
