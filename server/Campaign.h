// The monarch campaign and the hegemony contest on the game server: the
// territories (CampaignDesk), the hegemonies and their contest
// (HegemonyCouncil), and the campaign rooms' wars, whose results they
// apply. It fills the room hall's campaign hooks and hears every war's end
// from the relay; a war's result is what the relay decided.
#pragma once

#include <cstdint>
#include <map>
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
  void WarOver(int32_t warId, int32_t winningTeam);

  CampaignDesk desk_;
  HegemonyCouncil council_;
  RoomHall& rooms_;
  std::map<int32_t, CampaignWar> wars_;  // the campaign wars under way, by war id
  int64_t nowMs_ = 0;
};

}  // namespace mfserver
