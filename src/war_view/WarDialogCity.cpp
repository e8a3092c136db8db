/*
 * Finds the running war and the powers and cities in it. The lookups yield null as soon as one
 * link is missing, so callers need to test only the final pointer.
 */
#include "war_view/WarDialogCity.h"

#include <vector>

#include "war/session/WarManager.h"
#include "war/WarObject.h"

WarObject* RunningWar() { return WarManager::Instance()->Get(); }

WarPower* OwnPower() {
    WarObject* war = RunningWar();
    return war ? war->ownPower : nullptr;
}

WarCity* FindOwnCity(int32_t cityId) {
    WarObject* war = RunningWar();
    WarCity* city = war ? war->GetCity(cityId) : nullptr;
    // Without the ownPower test, a null city->power would match a null ownPower.
    return city && war->ownPower && city->power == war->ownPower ? city : nullptr;
}

WarCity* FindFriendlyCity(int32_t cityId) {
    WarObject* war = RunningWar();
    WarCity* city = war ? war->GetCity(cityId) : nullptr;
    return city && war->IsPowerFF(city->power, war->ownPower) ? city : nullptr;
}

int32_t WarCityDialog::CityId() const {
    const std::vector<int>& params = GetOpenParams();
    return params.empty() ? 0 : params[0];
}
