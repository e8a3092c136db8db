// The samsara and daily messages: the shop's offers (109), the daily record
// (115) and the samsara candidates (122).
#pragma once

#include <cstdint>
#include <vector>

#include "DailyRecord.h"
#include "Database.h"
#include "Outgoing.h"

namespace mfserver {

Out SamsaraShopMessage(const std::vector<SamsaraOfferRow>& offers);  // 109
Out DailyMessage(const std::vector<DailyEntry>& entries);            // 115
Out SamsaraCandidatesMessage(const std::vector<int32_t>& heroes);    // 122

}  // namespace mfserver
