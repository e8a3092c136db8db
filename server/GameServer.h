// The game server: login with a ticket (30), then the player's data, and the
// requests that arrive inside the command-31 wrapper: chat (103) per channel
// with the world channel's history (102), the online list (104) page by page,
// invitations (105), the master name (113), corps heroes (117), VIP and mail
// lists (114, 123), the account goods (124, 125, 130, 139: AccountRequests),
// corps, treasures and samsara skills (126 to 129, 131 to 138, 145:
// CorpsRequests),
// the five rankings (140 to 144),
// the rooms (149 to 162), the war relay (1005, 1010, 1011, 1013, 1014), the
// monarch campaign and the hegemonies (110, 146 to 148, 163 to 173: Campaign),
// the administrative requests (3000, 175 to 177), which only accounts with the
// administrator right may use, and the sandbox purchases (178, SandboxShop).
// Unknown requests are ignored; a body shorter than its request closes the
// connection. Chat, invitations and the requests
// that cost database work are limited per player (RequestLimits); the
// rankings come from the RankingCache.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "AccountRequests.h"
#include "Campaign.h"
#include "CorpsRequests.h"
#include "Database.h"
#include "GameContent.h"
#include "LoginTickets.h"
#include "RankingCache.h"
#include "RequestLimits.h"
#include "RoomHall.h"
#include "SandboxShop.h"
#include "Sessions.h"
#include "Settings.h"
#include "WarRelay.h"
#include "net/SocialWire.h"

class Sm_r;

namespace mfserver {

class GameServer {
 public:
  GameServer(const ServerSettings& settings, const GameContent& content, Database& db,
             Transport& transport, LoginTickets& tickets);

  void OnOpen(ConnId id, int64_t nowMs);
  void OnFrame(ConnId id, const uint8_t* frame, size_t length, int64_t nowMs);
  void OnClosed(ConnId id, int64_t nowMs);
  // Takes up the wars the database holds (after a restart).
  void RestoreWars(int64_t nowMs) { wars_.Restore(nowMs); }
  void OnTimer(int64_t nowMs);
  int64_t NextTimerMs() const;
  // Closes the connections that have not logged in in time, and forgets
  // the limit records that no longer count.
  void DropIdle(int64_t nowMs);
  bool LoggedIn(ConnId id);

  const WarStats& Stats() const { return wars_.Stats(); }

 private:
  void Login(Session& s, Sm_r& r, int64_t nowMs);
  // One unwrapped request; false when its body was malformed.
  bool Dispatch(Session& s, int32_t route, uint16_t type, Sm_r& r, int64_t nowMs);
  bool Chat(Session& s, int32_t route, Sm_r& r);
  bool OnlineList(Session& s, Sm_r& r);
  bool SetMasterName(Session& s, Sm_r& r);
  bool SaveCorps(Session& s, Sm_r& r);
  bool Administrative(Session& s, uint16_t type, Sm_r& r);
  bool Invite(Session& s, Sm_r& r, int64_t nowMs);
  // Ranking lists 0 to 4 (see RankingCache), 50 players each.
  void SendRanking(const Session& s, int kind);
  void SendChatHistory(const Session& s);

  const ServerSettings& settings_;
  const GameContent& content_;
  Database& db_;
  LoginTickets& tickets_;
  Sessions sessions_;
  WarRelay wars_;
  RoomHall rooms_;
  RequestLimits limits_;
  RankingCache rankings_;
  AccountRequests goods_;
  SandboxShop shop_;
  CorpsRequests corps_;
  Campaign campaign_;
  std::deque<ChatLineEntry> worldChat_;
};

}  // namespace mfserver
