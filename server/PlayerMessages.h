// The player's data messages, built from the stored record. SendPlayerData
// sends the whole set after login in an order the client can apply: the
// record is reset first, heroes and corps come before the treasures and
// samsara skills that point at them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Database.h"
#include "Outgoing.h"
#include "account/MailRewards.h"

namespace mfserver {

Out PlayerInfoMessage(const PlayerRecord& p, int32_t serverTime, int32_t nextRefresh);  // 107
Out MoneyMessage(const PlayerRecord& p);       // 112
Out PlayerNameMessage(const PlayerRecord& p);  // 113
Out VipMessage(const PlayerRecord& p);         // 114
Out HeroesMessage(const PlayerRecord& p);      // 119
Out CorpsMessage(const PlayerRecord& p);       // 117
Out TerritoriesMessage(const PlayerRecord& p); // 118
Out TreasuresMessage(const PlayerRecord& p);   // 120
Out SamsaraMessage(const PlayerRecord& p);     // 121
Out MailMessage(const PlayerRecord& p);        // 123
Out ClassTreasuresMessage(const std::map<int32_t, ClassTreasureRow>& rows);  // 108
Out RewardsMessage(const std::vector<MailReward>& items);                   // 111

void SendPlayerData(Transport& t, ConnId id, const PlayerRecord& p,
                    const std::map<int32_t, ClassTreasureRow>& classTreasures,
                    const std::vector<SamsaraOfferRow>& samsaraShop, int32_t serverTime);

}  // namespace mfserver
