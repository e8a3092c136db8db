/*
 * Holds the process-wide account data and the price and effect formulas that depend on it.
 * UserNews.cpp fills the maps, and screens read them through the lookups here, which return null
 * for an unknown id. Get() depends on two things being in place: ownUserId, and a record added
 * under that id. The returned pointers refer to entries inside the maps, so they end with the
 * entry when a map is cleared or a record replaced.
 */
#include "account/UserManager.h"

#include <cmath>
#include <cstdint>

#include "account/AccountPrices.h"
#include "account/CorpsRules.h"
#include "account/HeroAttributeFormula.h"
#include "account/Truncate.h"
#include "app/ExternFormat.h"
#include "data/XmlManager.h"

using account_math::TruncToInt;

UserManager* UserManager::Instance() {
    static UserManager instance;
    return &instance;
}

void UserManager::Reset() {
    users.clear();
    classTreasures.clear();
    rankings.clear();
    samsaraShop.clear();
    ownUserId = 0;
}

UserObject* UserManager::Get() {
    const auto it = users.find(ownUserId);
    return it == users.end() ? nullptr : &it->second;
}

UserObject* UserManager::Add(int id) {
    // Erasing first guarantees fresh default values, and it invalidates pointers to the former
    // record; callers must fetch the record again.
    users.erase(id);
    UserObject& user = users.try_emplace(id).first->second;
    user.userId = id;
    return &user;
}

ClassTreasureObject* UserManager::GetClassTreasure(int id) {
    const auto it = classTreasures.find(id);
    return it == classTreasures.end() ? nullptr : &it->second;
}

ClassTreasureObject* UserManager::GetClassTreasureQuality(int owner, int id, int& grade,
                                                          float& factor) {
    // Both outputs are set before the lookup, so a caller gets zeros along with a null result.
    grade = 0;
    factor = 0.0f;
    ClassTreasureObject* treasure = GetClassTreasure(id);
    if (treasure == nullptr) return nullptr;
    // A treasure of grade 2 counts as 3 for its creator and as 2 for another owner, and the factor
    // follows the raised grade.
    grade = treasure->grade + (treasure->creator == owner ? 1 : 0);
    factor = ClassTreasureGradeFactor(grade);
    return treasure;
}

int UserManager::GetBuyClassTreasureMoney(int skillId) const {
    // Each existing class treasure with the same skill raises the price by a step that depends on
    // its grade. The sum is unsigned, so overflow wraps in a defined way.
    uint32_t money = kClassTreasureBasePrice;
    for (const auto& [id, treasure] : classTreasures)
        if (treasure.skillId == skillId) money += ClassTreasureCreationStep(treasure.grade);
    return static_cast<int>(money);
}

int UserManager::GetBuyClassTreasureUMoney(int type, int n) { return ClassTreasureBuyPrice(type, n); }

SellSamsaraObject* UserManager::GetSellSamsara(int id) {
    const auto it = samsaraShop.find(id);
    return it == samsaraShop.end() ? nullptr : &it->second;
}

int UserManager::GetSamsaraBuyMoney(int endTime, int heroes) {
    const UserObject* user = Get();
    // Without a logged-in player the current time passed on is 0.
    return corps_rules::SamsaraBuyPrice(endTime, user ? user->GetServerTimeNow() : 0, heroes);
}

int UserManager::GetSamsaraEffect(int n) {
    // The exponent is the single-precision 1.15 widened to double.
    const double exponent = static_cast<double>(1.15f);
    // The power shrinks the denominator, so more heroes mean a larger effect: n = 0 gives 4347 and
    // n = 10 gives 6274.
    return TruncToInt(200000.0 /
                      ((26.00256736919556 - std::pow(static_cast<double>(n), exponent)) + 20.0));
}

int UserManager::GetSamsaraQuality(int heroes) {
    if (heroes >= 18) return 3;
    if (heroes >= 14) return 2;
    if (heroes >= 10) return 1;
    return 0;
}

std::string UserManager::GetSamsaraTips(const xmlSamsaraSkill* skill, int n) {
    if (skill == nullptr) return std::string();
    // For n = 10, e is 0.6274, so a is 1.6274 and b about 1.094; a value3 of 50 is then shown as
    // about 0.814 and 0.547. The pattern receives six floating-point arguments, the last two being
    // zero.
    const float e = static_cast<float>(GetSamsaraEffect(n)) * 0.0001f;
    const float a = e + 1.0f;
    const float b = e * 0.15f + 1.0f;
    const float p3 = static_cast<float>(skill->value3);
    const float p4 = static_cast<float>(skill->value4);
    return externToSprintf(skill->tips.c_str(), a * p3 * 0.01f, b * p3 * 0.01f, a * p4 * 0.01f,
                           b * p4 * 0.01f, 0.0f, 0.0f);
}
