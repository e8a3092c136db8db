/*
 * Finds the account and checks the texts first, then checks the rewards and writes the mail in one
 * transaction. The message holds the reason after a failure and the confirmation after a success.
 */
#include "MailCommand.h"

#include "MailBox.h"
#include "RewardGrant.h"

namespace mfserver {

bool SendMailCommand(Database& db, const ServerSettings& settings, const GameContent& content,
                     const MailCommand& command, int32_t now, std::string& message) {
  const auto account = db.FindAccount(command.account);
  if (!account) {
    message = "no account named " + command.account;
    return false;
  }
  const MailDraft draft{command.rewards, command.title, command.text, 0};
  message = mailbox::DraftProblem(draft);
  if (!message.empty()) return false;
  const RewardGrant rewards(settings, content);
  int32_t id = 0;
  const bool sent = db.Atomically([&](Transaction& tx) {
    message = rewards.Problem(tx, command.rewards);
    if (!message.empty()) return false;
    id = mailbox::Send(tx, account->id, draft, now);
    return id != 0;
  });
  if (!sent) {
    // A message still empty means the rewards passed, so it was the write or the transaction that
    // failed.
    if (message.empty()) message = "the mail could not be written";
    return false;
  }
  message = "mail " + std::to_string(id) + " sent to " + command.account;
  return true;
}

}  // namespace mfserver
