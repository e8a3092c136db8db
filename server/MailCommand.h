// The administrator's mail command (marchfold-server --send-mail): one mail
// to one account, written straight into the database; a running server shows
// it when the player next opens his mail box or logs in.
#pragma once

#include <string>

#include "Database.h"
#include "GameContent.h"
#include "Options.h"
#include "Settings.h"

namespace mfserver {

// Sends the mail; false with the reason when the account is unknown, the
// rewards do not read (RewardGrant::Problem) or the mail is too long.
bool SendMailCommand(Database& db, const ServerSettings& settings, const GameContent& content,
                     const MailCommand& command, int32_t now, std::string& message);

}  // namespace mfserver
