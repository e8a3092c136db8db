/*
 * Writes, takes and checks mail, where an expiry of 0 means the mail stays until taken. Send and
 * Take run in the caller's transaction and report failure by their return value. DraftProblem
 * needs no transaction and is asked beforehand, because Send does not measure the texts.
 */
#include "MailBox.h"

#include <ctime>

#include "Statement.h"
#include "net/PlainText.h"

namespace mfserver::mailbox {

namespace {

std::string DeletionText(int32_t expires) {
  if (expires == 0) return "Kept until taken";
  const time_t t = expires;
  tm utc{};
  gmtime_r(&t, &utc);
  // A 32-bit time ends in 2038, so the text has at most 28 characters and fits.
  char text[48];
  strftime(text, sizeof text, "Deleted %Y-%m-%d %H:%M UTC", &utc);
  return text;
}

}  // namespace

int32_t Send(Transaction& tx, int32_t player, const MailDraft& mail, int32_t now) {
  // Adding in 64 bits lets a time past the 32-bit range be seen and refused: 2147483000 plus 1000
  // seconds gives 2147484000, above INT32_MAX.
  const int64_t expires = mail.keepSeconds > 0 ? static_cast<int64_t>(now) + mail.keepSeconds : 0;
  if (expires > INT32_MAX) return 0;
  // Expired mail of the player goes first, so that no box grows without end.
  if (!tx.Sql("DELETE FROM mail WHERE player = ? AND expires <> 0 AND expires <= ?").Bind(player).Bind(now).Run())
    return 0;
  const bool ran = tx.Sql("INSERT INTO mail(player, rewards, title, text, extra, delete_time, expires) "
                          "VALUES(?, ?, ?, ?, '', ?, ?)")
                       .Bind(player)
                       .Bind(mail.rewards)
                       .Bind(mail.title)
                       .Bind(mail.text)
                       .Bind(DeletionText(static_cast<int32_t>(expires)))
                       .Bind(expires)
                       .Run();
  // The row may already be written when the id does not fit, so a caller has to fail its
  // transaction on 0.
  const int64_t id = ran ? tx.LastInsertId() : 0;
  return id > 0 && id <= INT32_MAX ? static_cast<int32_t>(id) : 0;
}

std::optional<std::string> Take(Transaction& tx, int32_t player, int32_t mailId, int32_t now) {
  // Mail that expires at this very second is already gone, the same boundary as the deletion in
  // Send.
  Statement& find = tx.Sql("SELECT rewards FROM mail WHERE id = ? AND player = ? AND (expires = 0 OR expires > ?)")
                        .Bind(mailId)
                        .Bind(player)
                        .Bind(now);
  std::optional<std::string> rewards;
  if (find.Step() == SQLITE_ROW) rewards = find.Text(0);
  find.Start();
  // A mail with an empty rewards text is still found; only a missing row ends here.
  if (!rewards) return std::nullopt;
  if (!tx.Sql("DELETE FROM mail WHERE id = ? AND player = ?").Bind(mailId).Bind(player).Run() || tx.Changes() != 1)
    return std::nullopt;
  return rewards;
}

std::string DraftProblem(const MailDraft& mail) {
  if (mail.title.size() > kMaxTitleBytes) return "the title is longer than " + std::to_string(kMaxTitleBytes) + " bytes";
  if (mail.text.size() > kMaxTextBytes) return "the text is longer than " + std::to_string(kMaxTextBytes) + " bytes";
  if (mail.rewards.size() > kMaxRewardsBytes)
    return "the rewards are longer than " + std::to_string(kMaxRewardsBytes) + " bytes";
  if (!net::IsPlainText(mail.title) || !net::IsPlainText(mail.text) || !net::IsPlainText(mail.rewards))
    return "a mail holds plain UTF-8 text without control characters";
  return "";
}

}  // namespace mfserver::mailbox
