/*
 * Keeps two maps in step: byConn_ owns the sessions, and byAccount_ points from an account to its
 * current connection. A session starts without an account and enters the second map in
 * BindAccount.
 */
#include "Sessions.h"

namespace mfserver {

Session& Sessions::Open(ConnId conn, int64_t nowMs) {
  Session& s = byConn_[conn];
  // A session already stored under this id is reset. The returned reference holds until Remove, as
  // map elements do not move.
  s = Session{};
  s.conn = conn;
  s.openedMs = nowMs;
  return s;
}

void Sessions::Remove(ConnId conn) {
  auto it = byConn_.find(conn);
  if (it == byConn_.end()) return;
  auto acc = byAccount_.find(it->second.account);
  // After a second login the account points at the newer connection, and the older one's removal
  // must leave that entry alone.
  if (acc != byAccount_.end() && acc->second == conn) byAccount_.erase(acc);
  byConn_.erase(it);
}

void Sessions::BindAccount(Session& s, int32_t account) {
  s.account = account;
  auto [it, inserted] = byAccount_.try_emplace(account, s.conn);
  if (!inserted && it->second != s.conn) {
    // The older connection is closed; its clean-up runs when the loop reports
    // it closed, and by then the account no longer points at it.
    transport_.Close(it->second);
    it->second = s.conn;
  }
}

Session* Sessions::ByConn(ConnId conn) {
  auto it = byConn_.find(conn);
  return it == byConn_.end() ? nullptr : &it->second;
}

Session* Sessions::ByAccount(int32_t account) {
  auto it = byAccount_.find(account);
  return it == byAccount_.end() ? nullptr : ByConn(it->second);
}

void Sessions::SendToAccount(int32_t account, const Out& m) {
  if (Session* s = ByAccount(account)) SendTo(*s, m);
}

void Sessions::Notice(const Session& s, bool good, const std::string& text) { SendTo(s, NoticeMessage(good, text)); }

std::string DisplayName(const std::string& masterName, int32_t account) {
  return masterName.empty() ? "Player " + std::to_string(account) : masterName;
}

}  // namespace mfserver

