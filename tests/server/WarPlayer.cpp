/*
 * Plays one client's part in a war without a game loop. Each received frame goes through Take,
 * which records it, hands it to the war manager and steps any catch-up. The manager's own requests
 * are not sent to the server; the constructor's handler only notes the first winner it reports.
 * Orders do go out, through the TestClient the test passes in.
 */
#include "WarPlayer.h"

#include <cstring>

#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "war/WarOrders.h"
#include "war/session/WarMessageBodies.h"

namespace mftest {

std::vector<int32_t> EverythingAtTheEnemy(WarObject& war) {
  if (!war.ownPower) return {};
  const WarCity* own = nullptr;
  const WarCity* enemy = nullptr;
  for (const auto& [id, city] : war.Cities()) {
    // Cities founded during the war and those without a power are passed over. The null checks
    // below keep the first match of each side.
    if (city.founded != 0 || !city.power) continue;
    if (!own && city.power == war.ownPower) own = &city;
    if (!enemy && city.power->team != war.ownPower->team && city.power->team != WarObject::kNeutralTeam)
      enemy = &city;
  }
  if (!own || !enemy) return {};
  war::ArmyMakeUp makeUp;
  for (const auto& [hero, unused] : own->heroes) makeUp.heroes.push_back(hero);
  // Each kind is entered as 100 whatever its amount, which stands for the whole stock.
  for (const auto& [kind, amount] : own->resources) makeUp.resources.emplace_back(kind, 100);
  return war::CityOutArmyOrder(own->id, enemy->x, enemy->y, 1, makeUp);
}

WarPlayer::WarPlayer(int32_t userId) {
  manager_.SetUserId(userId);
  manager_.SetRecordHandler([](const WarRecords&) {});
  // The handler captures `this`, so the player must stay at its address while the manager lives.
  // Later reports are ignored once a winner is held.
  manager_.SetRequestSender([this](const Sm_w& request) {
    // The user header is 8 bytes; the body of 1013 is the winning team.
    if (request.GetBuff()->GetType() != net::ToServer::kWarResult || reportedWinner_ >= 0) return;
    std::memcpy(&reportedWinner_, request.GetBuff()->Bytes() + 8, sizeof reportedWinner_);
    reportedInFrame_ = Frames();
  });
}

void WarPlayer::Take(const Frame& f) {
  const uint16_t type = TypeOf(f);
  if (!net::IsWarMessage(type) && !net::IsWarSessionMessage(type)) return;
  // Cleared before the append below, so the recording begins with the new set-up. Session messages
  // reach the manager but are not recorded.
  if (type == net::ToClient::kWarSetup) recording_.clear();
  if (net::IsWarMessage(type)) recording_.insert(recording_.end(), f.begin(), f.end());
  if (type == net::ToClient::kWarResult) result_ = f;
  Sm_r body = BodyOf(f);
  manager_.News(type, body);
  if (manager_.IsCatchingUp()) manager_.StepCatchUp([] { return true; });
}

// True means the order was sent, not that the server accepted it. Before a set-up there is no war
// and nothing is sent.
bool WarPlayer::SendEverythingAtTheEnemy(TestClient& c) {
  const std::vector<int32_t> order = War() ? EverythingAtTheEnemy(*War()) : std::vector<int32_t>{};
  if (order.empty()) return false;
  auto request = Request(net::ToServer::kWarOrder);
  if (!WriteWarOrderRequest(*request, order)) return false;
  c.SendWrapped(2, *request);
  return true;
}

// Decodes the stored result anew on each call. A new set-up does not clear it, so the previous
// war's states remain until the next result.
std::vector<std::pair<int32_t, int32_t>> WarPlayer::States() const {
  std::vector<std::pair<int32_t, int32_t>> states;
  if (result_.empty()) return states;
  Sm_r r = BodyOf(result_);
  ReadWarResult(r, states);
  return states;
}

}  // namespace mftest
