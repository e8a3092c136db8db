// The players connected to the game server, by connection and by account.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Outgoing.h"
#include "Transport.h"

namespace mfserver {

struct Session {
  ConnId conn = 0;
  int64_t openedMs = 0;
  int32_t account = 0;  // 0 until the login ticket was accepted
  std::string name;     // the name other players see
  bool administrator = false;
  int32_t roomId = 0;   // room the player is in, 0 for none
  int32_t warId = 0;    // war the player plays in, 0 for none
  int32_t strength = 0; // shown in the online list
  int32_t wins = 0, losses = 0;
};

class Sessions {
 public:
  explicit Sessions(Transport& transport) : transport_(transport) {}

  Session& Open(ConnId conn, int64_t nowMs);
  void Remove(ConnId conn);
  // Marks the session as logged in to the account; an older connection of the
  // same account is closed and forgotten.
  void BindAccount(Session& s, int32_t account);

  Session* ByConn(ConnId conn);
  Session* ByAccount(int32_t account);
  const std::map<int32_t, ConnId>& Online() const { return byAccount_; }
  const std::map<ConnId, Session>& All() const { return byConn_; }

  void SendTo(const Session& s, const Out& m) { m.SendTo(transport_, s.conn); }
  void SendToAccount(int32_t account, const Out& m);
  // A notice box for the player: green for good news, red for a refusal.
  void Notice(const Session& s, bool good, const std::string& text);
  Transport& Net() { return transport_; }

 private:
  Transport& transport_;
  std::map<ConnId, Session> byConn_;
  std::map<int32_t, ConnId> byAccount_;
};

// The name a player is shown under: the master name, or "Player <id>" before
// one was chosen (the account name is a login secret half and never shown).
std::string DisplayName(const std::string& masterName, int32_t account);

}  // namespace mfserver
