// The players' mail, inside a transaction (Database::Atomically). Mail is
// written by the server itself (the welcome mail, war rewards) and by the
// administrator's command; a player only takes his own, once: the mail is
// deleted in the transaction that grants its rewards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Database.h"

namespace mfserver::mailbox {

// The largest title, text and rewards text a mail may carry, in bytes: the
// whole mail box of a player goes out in one message.
inline constexpr size_t kMaxTitleBytes = 64, kMaxTextBytes = 1000, kMaxRewardsBytes = 200;

// Writes the mail to the player. Its deletion time, shown as written, says
// when it goes ("Kept until taken" without an expiry). Returns the mail id,
// or 0 when it could not be written (an unknown player).
int32_t Send(Transaction& tx, int32_t player, const MailDraft& mail, int32_t now);
// Removes the player's mail and returns its rewards text; nothing, with
// nothing changed, when the mail is not his, is gone or has expired.
std::optional<std::string> Take(Transaction& tx, int32_t player, int32_t mailId, int32_t now);
// Why a mail cannot be sent as it stands (too long, not plain text), or empty.
std::string DraftProblem(const MailDraft& mail);

}  // namespace mfserver::mailbox
