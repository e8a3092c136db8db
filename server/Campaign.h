// The monarch campaign and the hegemony contest on the game server: the
// territories (CampaignDesk), the hegemonies and their contest
// (HegemonyCouncil), and the campaign rooms' wars, whose results they
// apply. It fills the room hall's campaign hooks, keeps what each campaign
// war is for in the database (a war outlives a restart), and takes each
// war's verdict from the relay, whose own copy of the war decides it.
#pragma once

#include <cstdint>
#include <vector>

#include "CampaignDesk.h"
#include "HegemonyCouncil.h"
#include "RoomHall.h"
#include "WarRelay.h"

class Sm_r;

namespace mfserver {

class Campaign {
 public:
  Campaign(const ServerSettings& settings, const GameContent& content, Database& db, Sessions& sessions,
           RoomHall& rooms, WarRelay& wars);

  // Whether the request is one of 110, 146 to 148, 163 to 165, 167 and 170 to 173.
  static bool Handles(uint16_t type);
  // One of those requests; false when its body was malformed.
  bool OnRequest(Session& s, uint16_t type, Sm_r& r);
  // Requests 175 to 177 of an administrator.
  void Administrative(Session& s, uint16_t type);
  // The contest's schedule runs here.
  void OnTimer(int64_t nowMs);
  // Who hears a line on the hegemony channel: the members of the player's
  // hegemony; nobody when he belongs to none.
  std::vector<int32_t> HegemonyMembers(int32_t player);

 private:
  void Remember(int32_t warId, const CampaignWar& war);
  void WarOver(const WarVerdict& verdict);

  Database& db_;
  CampaignDesk desk_;
  HegemonyCouncil council_;
  RoomHall& rooms_;
  int64_t nowMs_ = 0;
};

}  // namespace mfserver
