// The account server (port 2000): the version check (10), the account check
// (11) with its login ticket, and the game server's address (12).
//
// Registration: the first account check with a name that is not taken
// creates the account with that password (after the name and password pass
// the length and character rules) and gives it the start of a new player.
// Replies: status 0 with a ticket when accepted; 1 when the password is
// wrong; 2 when the account cannot sign in now (version not checked, the
// server is busy); 3 when the name or password of a new account breaks the
// length and character rules. A refused connection is closed after the reply.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Database.h"
#include "GameContent.h"
#include "LoginTickets.h"
#include "PasswordHasher.h"
#include "Settings.h"
#include "Transport.h"

namespace mfserver {

class AccountServer {
 public:
  AccountServer(const ServerSettings& settings, const GameContent& content, Database& db,
                Transport& transport, LoginTickets& tickets, PasswordHasher& hasher,
                int gamePort);

  void OnOpen(ConnId id, int64_t nowMs);
  void OnFrame(ConnId id, const uint8_t* frame, size_t length);
  void OnClosed(ConnId id);
  // Results of the password hashing.
  void OnHashDone(HashJob& job, int64_t nowMs);
  void DropIdle(int64_t nowMs);

 private:
  struct Conn {
    int64_t openedMs = 0;
    bool versionOk = false;
    bool checking = false;  // a password check is under way
    std::string name;       // account name being checked
  };
  void Reply(ConnId id, int32_t status);
  void Accept(ConnId id, int32_t accountId, int64_t nowMs);
  PlayerStart NewPlayerStart() const;

  const ServerSettings& settings_;
  const GameContent& content_;
  Database& db_;
  Transport& transport_;
  LoginTickets& tickets_;
  PasswordHasher& hasher_;
  int gamePort_;
  std::map<ConnId, Conn> conns_;
  int hashing_ = 0;  // jobs under way
};

}  // namespace mfserver
