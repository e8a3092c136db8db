// The account server and the game server in one process: routes the event
// loop's connections to the right one by the port they came in on, and runs
// the shared timers and the password hashing results. Connections that have
// not logged in (on the game server) or been accepted (on the account server)
// are limited per source address, both ports together; one over the limit
// gets a red notice and is closed.
#pragma once

#include <cstdint>
#include <memory>

#include "AccountServer.h"
#include "Database.h"
#include "EventLoop.h"
#include "GameContent.h"
#include "GameServer.h"
#include "LoginTickets.h"
#include "PasswordHasher.h"
#include "PreLoginConnections.h"
#include "Settings.h"

namespace mfserver {

class ServerCore : public ConnectionHandler {
 public:
  ServerCore(const ServerSettings& settings, const GameContent& content, Database& db,
             Transport& transport, int gamePort);

  void OnOpen(ConnId id, PortKind kind, const std::string& address) override;
  void OnFrame(ConnId id, const uint8_t* frame, size_t length) override;
  void OnClosed(ConnId id) override;
  void OnTimer(int64_t nowMs) override;
  int64_t NextTimerMs() const override;

  // Descriptor to watch for finished password checks (-1 when hashing inline).
  int HashNotifyFd() const { return hasher_.NotifyFd(); }
  void OnHashResults();

  LoginTickets& Tickets() { return tickets_; }
  const GameServer& Game() const { return game_; }

 private:
  int64_t Now() const;

  LoginTickets tickets_;
  PasswordHasher hasher_;
  AccountServer account_;
  GameServer game_;
  std::map<ConnId, PortKind> kinds_;
  PreLoginConnections preLogin_;
  Transport& transport_;
  int64_t nextHousekeeping_ = 0;
};

// Runs a whole server (listeners, loop, core) as one object, for main and for
// tests that start it in-process.
class Server {
 public:
  // Opens the listeners; false with a readable reason when a port is taken.
  static std::unique_ptr<Server> Start(const ServerSettings& settings, const GameContent& content,
                                       Database& db, std::string& error);
  void Run() { loop_.Run(); }
  void Stop() { loop_.Stop(); }
  int AccountPort() const { return accountPort_; }
  int GamePort() const { return gamePort_; }
  const ServerCore& Core() const { return *core_; }

 private:
  explicit Server(const ServerSettings& settings) : settings_(settings), loop_(settings_) {}
  ServerSettings settings_;
  EventLoop loop_;
  std::unique_ptr<ServerCore> core_;
  int accountPort_ = 0, gamePort_ = 0;
};

}  // namespace mfserver
