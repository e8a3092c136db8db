/*
 * Formats the room manager's hegemony deadline, less the server time, as a countdown.
 */
#include "rooms/HegemonyClock.h"

#include <algorithm>
#include <cstdint>

#include "account/UserManager.h"
#include "common_ui/UiText.h"
#include "rooms/RoomManager.h"

namespace {
constexpr int kTextTimeLeft = 52105;
} // namespace

std::string HegemonyTimeLeftText() {
    const UserObject* user = UserManager::Instance()->Get();
    int64_t left = 0;
    // Subtracting in 64 bits avoids overflow; a passed deadline gives 0.
    if (user) left = std::max<int64_t>(0, int64_t{RoomManager::Instance()->hegemonyDeadline} - user->GetServerTimeNow());
    const int seconds = static_cast<int>(std::min<int64_t>(left, INT32_MAX));
    // For 3725 seconds the arguments are 1, 2 and 5.
    return ui_text::Format(kTextTimeLeft, seconds / 3600, (seconds / 60) % 60, seconds % 60);
}
