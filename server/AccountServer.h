// The account server (port 2000): the version check (10), the account check
// (11) with its login ticket, and the game server's address (12).
//
// Registration: the first account check with a name that is not taken
// creates the account with that password (after the name and password pass
// the length and character rules) and gives it the start of a new player.
// Replies: status 0 with a ticket when accepted; 1 when the password is
// wrong; 2 when the account cannot sign in now (version not checked, or one
// of the limits below); 3 when the name or password breaks the length and
// character rules of a new account, or holds a zero byte. A refused
// connection is closed after the reply.
//
// Fairness: the checks wait in the hashing pool's queue per source address
// (at most checksPerAddress at once from one address), and the LoginGuard
// makes addresses that failed too often wait; both refusals come with a red
// notice that says when to try again.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Database.h"
#include "GameContent.h"
#include "LoginGuard.h"
#include "LoginTickets.h"
#include "PasswordHasher.h"
#include "Settings.h"
#include "Transport.h"

class Sm_r;

namespace mfserver {

class AccountServer {
 public:
  AccountServer(const ServerSettings& settings, const GameContent& content, Database& db,
                Transport& transport, LoginTickets& tickets, PasswordHasher& hasher,
                int gamePort);

  void OnOpen(ConnId id, const std::string& address, int64_t nowMs);
  void OnFrame(ConnId id, const uint8_t* frame, size_t length, int64_t nowMs);
  void OnClosed(ConnId id);
  // Results of the password hashing.
  void OnHashDone(HashJob& job, int64_t nowMs);
  void DropIdle(int64_t nowMs);
  // Whether the connection's account check was accepted (it has done its part).
  bool Accepted(ConnId id) const;

 private:
  struct Conn {
    int64_t openedMs = 0;
    std::string address;
    bool versionOk = false;
    bool checking = false;  // a password check is under way
    std::string name;       // account name being checked
    int32_t accountId = 0;  // its account, 0 for a new one
    bool gone = false;      // closed while its check was under way
    bool accepted = false;  // a ticket was issued
  };
  void Reply(ConnId id, int32_t status);
  // Status 2 with a red notice that tells why.
  void RefuseFor(ConnId id, const std::string& why);
  void CheckAccount(ConnId id, Conn& c, Sm_r& r, int64_t nowMs);
  int Checking(const std::string& address) const;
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
  LoginGuard guard_;
  std::map<std::string, int> checking_;  // checks under way by address
};

}  // namespace mfserver
