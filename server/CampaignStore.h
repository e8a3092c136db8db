// The tables of the monarch campaign and the hegemony contest, and the few
// look-ups its desks share, inside a transaction (Database::Atomically):
//
//   territory_won      when a player won each territory he holds
//   territory_work     the heroes at work on a territory, until its settlement
//   settlement*        each player's last settlement: its period, totals and
//                      per-territory state and rewards, so that a period is
//                      paid once whatever happens to the connection or the server
//   hegemony*          hegemonies, members, applicants, integral records and log
//   past_*             the hegemonies and members of finished seasons
//   contest            the contest's schedule (its epoch) and what was done of it
//   campaign_war       what each campaign war under way is for (it outlives a
//                      restart with the war)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace mfserver::campaign_store {

// The statements that create the tables that are missing; the database runs
// them when it opens, before it prepares the statements that read them.
const std::vector<const char*>& TableStatements();

// The name players see for the player: his master name, or "Player <id>".
std::string PlayerName(Transaction& tx, int32_t player);
// The hegemony the player belongs to, or 0.
int32_t HegemonyOf(Transaction& tx, int32_t player);
// A value of the contest table, or nothing.
std::optional<int64_t> ContestValue(Transaction& tx, const std::string& key);
bool SetContestValue(Transaction& tx, const std::string& key, int64_t value);
// Forgets what the campaign war was for (its result is written in the same
// transaction, so that a crash cannot lose the one and keep the other).
bool ForgetWar(Transaction& tx, int32_t war);

}  // namespace mfserver::campaign_store
