/*
 * Turns the frames of each connection into logins and requests, and passes the requests to the
 * part that serves them: wars, rooms, campaign, corps, goods or shop. Chat, the online list,
 * names, saved corps, rankings and administration are answered directly. A frame is unwrapped, its
 * route and rate are checked, and then it is dispatched; before a login, any other request is
 * ignored. The session ties these steps together, as it holds the account, room and war that the
 * handlers check. Handlers return false for a message that cannot be read, which closes the
 * connection, and true for a request that is merely refused.
 */
#include "GameServer.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "Incoming.h"
#include "NameRules.h"
#include "PlayerMessages.h"
#include "account/AccountWire.h"
#include "account/CorpsRules.h"
#include "net/PlainText.h"
#include "net/Sm_r.h"

namespace mfserver {

using namespace net;

namespace {
constexpr int32_t kChannelWorld = 0, kChannelRoom = 1, kChannelWar = 2, kChannelHegemony = 3;
constexpr int32_t kOnlineIdle = 2;   // can be invited
constexpr int32_t kOnlineBusy = 10;  // in a war: the 8 bit marks "cannot be invited"
constexpr int32_t kMaxCorpsHeroes = 64;
constexpr int32_t kAdminMoneyKind = 2;

int32_t UnixNow() { return static_cast<int32_t>(time(nullptr)); }

// A player's strength in the online list: the group cost of his corps' heroes.
int32_t Strength(const GameContent& content, const PlayerRecord& p) {
  // A hero placed in two corps counts in both.
  int32_t strength = 0;
  for (const CorpsRow& c : p.corps) strength += content.GroupCost(c.heroes);
  return strength;
}
}  // namespace

GameServer::GameServer(const ServerSettings& settings, const GameContent& content, Database& db,
                       Transport& transport, LoginTickets& tickets)
    : settings_(settings),
      content_(content),
      db_(db),
      tickets_(tickets),
      sessions_(transport),
      wars_(settings, sessions_, db, content.war.get()),
      rooms_(content, settings.campaign, sessions_, db, wars_),
      limits_(settings, sessions_),
      rankings_(db, content),
      goods_(settings, content, db, sessions_),
      shop_(settings, content, db, sessions_),
      corps_(settings, content, db, sessions_),
      campaign_(settings, content, db, sessions_, rooms_, wars_) {}

void GameServer::OnOpen(ConnId id, int64_t nowMs) { sessions_.Open(id, nowMs); }

void GameServer::OnClosed(ConnId id, int64_t nowMs) {
  Session* s = sessions_.ByConn(id);
  if (!s) return;
  // After a second login the account belongs to the newer connection. The closing of the older one
  // must then leave the war and room alone, or it would take the player out of a game he is
  // playing on the new connection.
  if (s->account && sessions_.ByAccount(s->account) == s) {
    wars_.OnDisconnect(*s, nowMs);
    rooms_.OnDisconnect(*s);
  }
  sessions_.Remove(id);
}

// The wake-up time given by NextTimerMs comes from the wars alone; the campaign's timer runs on
// the same calls.
void GameServer::OnTimer(int64_t nowMs) {
  wars_.OnTimer(nowMs);
  campaign_.OnTimer(nowMs);
}

void GameServer::DropIdle(int64_t nowMs) {
  // Only connections without an account are timed out here. With a limit of 10000 ms, one opened
  // at 5000 is closed at the first call after 15000.
  for (const auto& [id, s] : sessions_.All())
    if (!s.account && nowMs - s.openedMs > settings_.preLoginIdleMs) sessions_.Net().Close(id);
  limits_.Forget(nowMs);
}

bool GameServer::LoggedIn(ConnId id) {
  const Session* s = sessions_.ByConn(id);
  return s && s->account != 0;
}

int64_t GameServer::NextTimerMs() const { return wars_.NextTimerMs(); }

void GameServer::OnFrame(ConnId id, const uint8_t* frame, size_t length, int64_t nowMs) {
  Session* s = sessions_.ByConn(id);
  if (!s) return;
  Sm_r r(frame, length);
  // The first two bytes are the frame's length, so reading starts at the type. A wrapper goes on
  // with a four-byte route and a complete inner message that has a length and type of its own.
  r.SetReadPosition(2);
  const uint16_t type = static_cast<uint16_t>(r.ReadBuff16());
  if (r.EndIsErr()) return sessions_.Net().Close(id);
  if (type == ToServer::kLogin) return Login(*s, r, nowMs);
  if (!s->account || type != ToServer::kWrapper) return;  // nothing else counts before login
  const int32_t route = r.ReadBuff32();
  const TCP_MSG_BASE* inner = r.ReadTCP_MES_BASE();
  // The inner message needs 8 bytes: two of length, two of type and four of the user field. A
  // shorter one has no complete header and closes the connection.
  if (r.EndIsErr() || !inner || inner->GetLength() < 8) return sessions_.Net().Close(id);
  Sm_r ir(inner);
  ir.SetReadPosition(2);
  const uint16_t innerType = static_cast<uint16_t>(ir.ReadBuff16());
  ir.ReadBuff32();  // the user field: the connection tells who sends
  // A request on a route it does not travel on, or one the catalogue does not
  // know, is ignored.
  if (!IsRouteAllowed(innerType, route) || !limits_.Admit(*s, innerType, nowMs)) return;
  // Only a message that could not be read costs the connection. Refusals by the rules have been
  // answered with a notice, or ignored, and come back as true.
  if (!Dispatch(*s, route, innerType, ir, nowMs)) sessions_.Net().Close(id);
}

// The order matters: the ticket gives the account, an older session is detached, the new one is
// bound, and only then does the player's data go out. A bad ticket or an account that cannot be
// loaded gets result 1 and the connection is closed.
void GameServer::Login(Session& s, Sm_r& r, int64_t nowMs) {
  std::string ticket;
  const TextRead read = ReadWholeString(r, ticket);
  if (read == TextRead::kFailed) return sessions_.Net().Close(s.conn);
  // Checked before the ticket is redeemed, so a repeated login changes nothing and does not use up
  // its ticket.
  if (s.account) return;  // already logged in on this connection
  const int32_t account = read == TextRead::kOk ? tickets_.Redeem(ticket, nowMs) : 0;
  auto row = account ? db_.GetAccount(account) : std::nullopt;
  auto player = account ? db_.LoadPlayer(account) : std::nullopt;
  if (!row || !player) {
    Out refused(ToClient::kLoginResult);
    refused.w.WriteBuff32(1);
    sessions_.SendTo(s, refused);
    return sessions_.Net().Close(s.conn);
  }
  if (Session* old = sessions_.ByAccount(account); old && old != &s) {
    // The same account logs in again: the older connection leaves its room
    // and is closed; its war takes the new one.
    wars_.OnDisconnect(*old, nowMs);
    rooms_.OnDisconnect(*old);
  }
  // Binding comes after the older session has left its room and war, since from here on the
  // account leads to the new session.
  sessions_.BindAccount(s, account);
  s.name = DisplayName(player->name, account);
  s.administrator = row->administrator;
  s.wins = player->wins;
  s.losses = player->losses;
  s.strength = Strength(content_, *player);
  // Result 0 with the account id is sent ahead of the player data that follows.
  Out ok(ToClient::kLoginResult);
  ok.w.WriteBuff32(0);
  ok.w.WriteBuff32(account);
  sessions_.SendTo(s, ok);
  const int32_t now = UnixNow();
  corps_.ReturnEndedOffers(now);
  // Returning ended offers can change what the player owns, so the record is read again before it
  // is sent. If that read fails, the record from the start of the login is used.
  if (auto fresh = db_.LoadPlayer(account)) player = std::move(fresh);
  SendPlayerData(sessions_.Net(), s.conn, *player, db_.LoadClassTreasures(), db_.LoadSamsaraShop(now), now);
  SendChatHistory(s);
  // Back in a war he holds a place in: he catches up and plays on.
  wars_.OnLogin(s, nowMs);
}

// The corps and campaign parts claim their types first, so a type they handle never reaches the
// switch. A type known to nobody returns true and leaves the connection open.
bool GameServer::Dispatch(Session& s, int32_t route, uint16_t type, Sm_r& r, int64_t nowMs) {
  if (CorpsRequests::Handles(type)) return corps_.OnRequest(s, type, r, UnixNow());
  if (Campaign::Handles(type)) return campaign_.OnRequest(s, type, r);
  switch (type) {
    case ToServer::kChatLine:
      return Chat(s, route, r);
    case ToServer::kOnlineListRequest:
      return OnlineList(s, r);
    case ToServer::kSetMasterName:
      return SetMasterName(s, r);
    case ToServer::kSaveCorpsHeroes:
      return SaveCorps(s, r);
    case ToServer::kVipRequest:
    case ToServer::kMailListRequest: {
      auto p = db_.LoadPlayer(s.account);
      // When the player cannot be loaded, no answer is sent and the connection stays.
      if (p) sessions_.SendTo(s, type == ToServer::kVipRequest ? VipMessage(*p) : MailMessage(*p));
      return true;
    }
    case ToServer::kMailAction:
    case ToServer::kCreateClassTreasure:
    case ToServer::kBuyClassTreasure:
    case ToServer::kBuyVip:
      return goods_.OnRequest(s, type, r, UnixNow());
    case ToServer::kInvitePlayer:
      return Invite(s, r, nowMs);
    case ToServer::kRankingRequest0:
    case ToServer::kRankingRequest1:
    case ToServer::kRankingRequest2:
    case ToServer::kRankingRequest3:
    case ToServer::kRankingRequest4:
      // The ranking's kind is the distance from the first request number, so the request numbers
      // have to be consecutive. SendRanking adds the same kind to the first answer number.
      SendRanking(s, type - ToServer::kRankingRequestFirst);
      return true;
    case ToServer::kRoomListRequest:
    case ToServer::kCreateRoom:
    case ToServer::kJoinRoom:
    case ToServer::kLeaveRoom:
    case ToServer::kRoomCorps:
    case ToServer::kRoomSlotLevel:
    case ToServer::kRoomReady:
    case ToServer::kRoomSlot:
    case ToServer::kStartRoomWar:
    case ToServer::kCreateMonarchRoom:
    case ToServer::kCampaignSlot:
    case ToServer::kCampaignCorps:
    case ToServer::kStartCampaignWar:
    case ToServer::kHegemonyRoomRequest:
      return rooms_.OnRequest(s, type, r, nowMs);
    case ToServer::kWarReady:
    case ToServer::kWarOrder:
    case ToServer::kWarLeave:
    case ToServer::kWarResult:
    case ToServer::kWarDigest:
      return wars_.OnRequest(s, type, r, nowMs);
    case ToServer::kSandboxPurchase:
      return shop_.OnPurchase(s, r);
    case ToServer::kAdminWorld:
    case ToServer::kAdminHegemony0:
    case ToServer::kAdminHegemony1:
    case ToServer::kAdminHegemony2:
      return Administrative(s, type, r);
    default:
      return true;  // not served here: ignored
  }
}

bool GameServer::Chat(Session& s, int32_t route, Sm_r& r) {
  int32_t scope = 1;  // to everyone of the channel
  // Only a message on the war route starts with a scope. On the other routes the channel comes
  // first, and reading a scope there would shift every later field.
  if (route == kRouteWar) scope = r.ReadBuff32();
  const int32_t channel = r.ReadBuff32();
  std::string text = r.ReadString();
  if (r.EndIsErr()) return false;
  // A line that is too long is shortened rather than refused. The result is a view into text,
  // which must stay unchanged until the entry has copied it.
  std::string_view line = net::CutUtf8(text, settings_.maxChatBytes);
  if (line.empty() || !net::IsPlainText(line)) return true;
  std::vector<int32_t> hegemony;
  if (channel == kChannelHegemony) {
    // The hegemony hall's channel reaches the members of the sender's hegemony.
    hegemony = campaign_.HegemonyMembers(s.account);
    if (hegemony.empty()) {
      sessions_.Notice(s, false, "You belong to no hegemony: nobody hears this channel.");
      return true;
    }
  }
  const ChatLineEntry said{UnixNow(), s.account, s.name, std::string(line)};
  // The message is the four-byte channel and the line. It is encoded once and the same bytes go to
  // every receiver, the sender among them.
  Out o(ToClient::kChatLine, Fit(4 + social_wire::WireSize(said)));
  o.w.WriteBuff32(channel);
  social_wire::Write(o.w, said);
  if (channel == kChannelWorld) {
    // Only world lines are remembered for later logins. With a history of 50, the 51st line pushes
    // out the oldest; with 0, a line is sent live and not kept.
    worldChat_.push_back(said);
    while (static_cast<int>(worldChat_.size()) > settings_.chatHistory) worldChat_.pop_front();
    for (const auto& [account, conn] : sessions_.Online()) sessions_.Net().Send(conn, o.Data(), o.Size());
  } else if (channel == kChannelRoom && s.roomId) {
    for (int32_t account : rooms_.Members(s.roomId)) sessions_.SendToAccount(account, o);
  } else if (channel == kChannelHegemony) {
    for (int32_t account : hegemony) sessions_.SendToAccount(account, o);
  } else if (channel == kChannelWar && s.warId) {
    const auto members = wars_.Members(s.warId);
    // The sender's team is looked up first, because scope 0 reaches only his own team. Any other
    // scope reaches both sides: if he is in team 1, scope 0 skips the members of team 0.
    int32_t team = -1;
    for (const auto& [account, t] : members)
      if (account == s.account) team = t;
    for (const auto& [account, t] : members)
      if (scope != 0 || t == team) sessions_.SendToAccount(account, o);
  }
  return true;
}

void GameServer::SendChatHistory(const Session& s) {
  // Eight bytes for the channel and the line count, then the size of each line, so that the
  // message is given room for the whole history.
  size_t bytes = 8;
  for (const ChatLineEntry& l : worldChat_) bytes += social_wire::WireSize(l);
  Out o(ToClient::kChatHistory, Fit(bytes));
  o.w.WriteBuff32(kChannelWorld);
  o.w.WriteBuff32(static_cast<int>(worldChat_.size()));
  for (const ChatLineEntry& l : worldChat_) social_wire::Write(o.w, l);
  sessions_.SendTo(s, o);
}

bool GameServer::OnlineList(Session& s, Sm_r& r) {
  int32_t page = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  const auto& online = sessions_.Online();
  const int32_t total = static_cast<int32_t>(online.size());
  const int32_t size = std::max(1, settings_.onlinePageSize);
  // With 45 players and 20 per page the last page is 2. A request for page 7 is moved to 2, which
  // skips 40 players and shows the remaining 5; with nobody online the page is 0.
  const int32_t last = total > 0 ? (total - 1) / size : 0;
  page = std::clamp(page, 0, last);
  auto it = online.begin();
  std::advance(it, std::min<int64_t>(static_cast<int64_t>(page) * size, total));
  std::vector<OnlineEntry> shown;
  size_t bytes = 12;
  for (; it != online.end() && static_cast<int32_t>(shown.size()) < size; ++it)
    if (const Session* other = sessions_.ByConn(it->second)) {
      // No territories are held on this server.
      shown.push_back(OnlineEntry{other->account, other->name, 0, other->warId ? kOnlineBusy : kOnlineIdle,
                                  other->strength, other->wins, other->losses});
      bytes += social_wire::WireSize(shown.back());
    }
  // The head carries the total, the page really shown and the number of entries, which are the 12
  // bytes counted at the start. The number is taken from the list itself, so it matches what
  // follows even if a session was not found.
  Out o(ToClient::kOnlineList, Fit(bytes));
  social_wire::Write(o.w, OnlineListHead{total, page, static_cast<int32_t>(shown.size())});
  for (const OnlineEntry& entry : shown) social_wire::Write(o.w, entry);
  sessions_.SendTo(s, o);
  return true;
}

bool GameServer::SetMasterName(Session& s, Sm_r& r) {
  std::string name;
  const TextRead read = ReadWholeString(r, name);
  if (read == TextRead::kFailed) return false;
  // A name holding a NUL counts as having bad characters and is not examined further.
  const NameProblem problem =
      read == TextRead::kHasNul ? NameProblem::kCharacters : MasterNameProblem(name, settings_.maxMasterNameBytes);
  if (problem != NameProblem::kNone) {
    sessions_.Notice(s, false, NameRefusal(problem, settings_.maxMasterNameBytes));
    return true;
  }
  // The database gets the name together with its key and decides whether it is taken, so names
  // that merely look alike can be refused too. The session keeps its old name unless the save
  // succeeds.
  switch (db_.SetPlayerName(s.account, name, NameKey(name))) {
    case NameSaved::kSaved:
      break;
    case NameSaved::kTaken:
      sessions_.Notice(s, false, "That name is taken, or too like a name that is.");
      return true;
    case NameSaved::kFailed:
      sessions_.Notice(s, false, "The name could not be saved.");
      return true;
  }
  s.name = name;
  PlayerRecord p;
  p.name = name;
  sessions_.SendTo(s, PlayerNameMessage(p));
  return true;
}

bool GameServer::SaveCorps(Session& s, Sm_r& r) {
  const int32_t corpsId = r.ReadBuff32();
  const int32_t n = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  // The count comes from the client and is limited before the loop, so it can cause at most 64
  // reads. Zero is accepted and empties the corps.
  if (n < 0 || n > kMaxCorpsHeroes) {
    sessions_.Notice(s, false, "The corps could not be saved.");
    return true;
  }
  std::vector<int32_t> heroes;
  // The cast keeps ids unsigned: the bits 0x9C40 mean hero 40000, not -25536.
  for (int32_t i = 0; i < n; ++i) heroes.push_back(static_cast<uint16_t>(r.ReadBuff16()));
  if (r.EndIsErr()) return false;
  auto p = db_.LoadPlayer(s.account);
  if (!p) return true;
  std::set<int32_t> owned, seen;
  for (const HeroRow& h : p->heroes) owned.insert(h.heroId);
  // The corps must be the player's own, and it cannot be changed while he is in a room or a war.
  bool ok = p->FindCorps(corpsId) && !s.roomId && !s.warId;
  // Every hero must be owned and named once. For the list 5, 5 the second insert fails and the
  // whole request is refused.
  for (int32_t h : heroes) ok = ok && owned.count(h) && seen.insert(h).second;
  // The save stands last in the condition, so it is tried only after the ownership and cost checks
  // have passed.
  if (!ok || content_.GroupCost(heroes) > corps_rules::kGroupCostLimit || !db_.SaveCorpsHeroes(s.account, corpsId, heroes)) {
    sessions_.Notice(s, false, "The corps could not be saved.");
    return true;
  }
  // The record is read again so that the strength and both messages show what was really stored.
  p = db_.LoadPlayer(s.account);
  if (p) {
    s.strength = Strength(content_, *p);
    sessions_.SendTo(s, HeroesMessage(*p));
    sessions_.SendTo(s, CorpsMessage(*p));
  }
  return true;
}

bool GameServer::Invite(Session& s, Sm_r& r, int64_t nowMs) {
  const int32_t target = r.ReadBuff32();
  if (r.EndIsErr()) return false;
  Session* other = sessions_.ByAccount(target);
  // The sender must be in a room, and the other player must be online, in no room or war, and not
  // the sender himself. One notice covers all these cases.
  if (!s.roomId || !other || other == &s || other->warId || other->roomId) {
    sessions_.Notice(s, false, "That player cannot be invited now.");
    return true;
  }
  // The limit is asked after the other checks, so an invitation that was impossible anyway is not
  // put to it.
  if (!limits_.AdmitInvitationTo(*other, s, nowMs)) return true;
  // The invitation is only a text with the room's number; it reserves no slot and changes neither
  // session.
  sessions_.Notice(*other, true, s.name + " invites you to room " + std::to_string(s.roomId) + ".");
  sessions_.Notice(s, true, "Invitation sent.");
  return true;
}

void GameServer::SendRanking(const Session& s, int kind) {
  constexpr size_t kListed = 50;
  std::vector<account_wire::Ranking> entries;
  for (const RankEntry& row : rankings_.Top(kind, kListed))
    entries.push_back({.userId = row.id,
                       .name = DisplayName(row.name, row.id),
                       .value = row.value,
                       .count = row.count,
                       .date = row.date});
  Out o(static_cast<MessageNumber>(ToClient::kRankingFirst + kind), Fit(account_wire::ListSize(entries)));
  account_wire::WriteList(o.w, entries);
  sessions_.SendTo(s, o);
}

// A credit names a target player and a package, while the hegemony requests have no fields read
// here. The fields are read before the right is checked, so an incomplete credit closes the
// connection whoever sends it.
bool GameServer::Administrative(Session& s, uint16_t type, Sm_r& r) {
  int32_t target = 0, value = 0;
  if (type == ToServer::kAdminWorld) {
    target = r.ReadBuff32();
    value = r.ReadBuff32();
    if (r.EndIsErr()) return false;
  }
  // The right is read from the database on every request, so that taking it
  // away takes effect at once.
  auto row = db_.GetAccount(s.account);
  if (!row || !row->administrator) {
    sessions_.Notice(s, false, "Not allowed.");
    return true;
  }
  if (type != ToServer::kAdminWorld) {
    campaign_.Administrative(s, type);
    return true;
  }
  const auto& amounts = settings_.adminCreditAmounts;
  // Packages are numbered from 1. With amounts 100 and 500, value 2 credits 500, while 0 and 3 are
  // refused before the list is indexed.
  if (value < 1 || value > static_cast<int32_t>(amounts.size()) || !db_.GetAccount(target)) {
    sessions_.Notice(s, false, "Unknown player or package.");
    return true;
  }
  const int32_t amount = amounts[static_cast<size_t>(value - 1)];
  if (!db_.AddMoney(target, kAdminMoneyKind, amount)) {
    sessions_.Notice(s, false, "The credit could not be saved.");
    return true;
  }
  // The money is already in the database, so a player who is offline is credited as well. One who
  // is online also gets his new balance and a reward message.
  if (Session* t = sessions_.ByAccount(target)) {
    if (auto p = db_.LoadPlayer(target)) sessions_.SendTo(*t, MoneyMessage(*p));
    sessions_.SendTo(*t, RewardsMessage({MailReward{kRewardMoney, kAdminMoneyKind, amount, {}}}));
  }
  sessions_.Notice(s, true, "Credited " + std::to_string(amount) + " to player " + std::to_string(target) + ".");
  return true;
}

}  // namespace mfserver
