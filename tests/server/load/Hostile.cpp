/*
 * Drives one attack at a time against a server on the loopback address and counts what comes back.
 * Run picks the loop for the attack: message floods go through Queue into the world or member
 * link, while the password and idle attacks open sockets of their own with ConnectFrom. Drain is
 * the shared pump that writes queued bytes, reads replies into the counts and notices a lost link,
 * so the attack loops must keep calling it. Queues, readers and the name serial live on from one
 * Run to the next; the counts start afresh.
 */
#include "Hostile.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <thread>

#include "LoadDatabase.h"
#include "net/MessageNumber.h"

namespace mfload {

namespace C = net::ToClient;
namespace S = net::ToServer;
using mftest::Request;
using mftest::Wrapped;

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<AttackInfo>& Attacks() {
  static const std::vector<AttackInfo> kAll = {
      {Attack::kQuiet, "quiet", "no attack"},
      {Attack::kChat, "chat", "2,000 world lines in one write, then 150 a second"},
      {Attack::kRankings, "rankings", "500 ranking requests in one write every 2 s"},
      {Attack::kNames, "names", "250 master names and 250 corps saves in one write every 2 s"},
      {Attack::kOrders, "orders", "1,000 orders of 256 values a second into a war with a slow peer"},
      {Attack::kPasswords, "passwords", "80 connections checking wrong passwords without pause"},
      {Attack::kIdle, "idle", "idle connections held open from one address"},
      {Attack::kNonReaders, "non-readers", "players who never read, and the chat flood"},
  };
  return kAll;
}

namespace {

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& frame) { out.insert(out.end(), frame.begin(), frame.end()); }

std::vector<uint8_t> ChatLines(int count, int& serial) {
  std::vector<uint8_t> out;
  for (int i = 0; i < count; ++i) {
    auto line = Request(S::kChatLine, {0});
    // Lines near the longest the server passes on (200 bytes).
    line->WriteString("flood line " + std::to_string(serial++) + " " + std::string(180, 'x'));
    Append(out, Wrapped(1, *line));
  }
  return out;
}

// An order holds the count 256 and then the values 0 to 255. War orders are wrapped with 2, while
// the lobby and world requests take 1.
std::vector<uint8_t> Orders(int count) {
  std::vector<uint8_t> out;
  for (int i = 0; i < count; ++i) {
    Sm_w w(1100);
    w.CreateUser(S::kWarOrder, 0);
    w.WriteBuff32(256);
    for (int v = 0; v < 256; ++v) w.WriteBuff32(v);
    Append(out, Wrapped(2, w));
  }
  return out;
}

// Needs a socket in blocking mode, or a full send buffer would end the loop with the rest unsent.
// An error also ends it without a report; the caller learns of a dead connection when it reads.
void SendAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// A socket from `source` to the loopback port; blocking connect with a
// deadline, then non-blocking. -1 when it failed.
int ConnectFrom(const std::string& source, int port, bool block) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &local.sin_addr);
  // On Linux this timeout bounds a blocking connect as well as each later send, so a silent server
  // holds the caller for about a second.
  timeval deadline{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &deadline, sizeof deadline);
  // Without block the connect below returns at once, with EINPROGRESS while the handshake runs.
  // That counts as success, so the socket handed back may not be connected yet.
  if (!block) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // bind comes first because it fixes the source address the server sees. The port left at 0 makes
  // the system choose one.
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                  (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 || errno == EINPROGRESS);
  if (!ok) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether the server closed its side (unread bytes may still wait before the end).
bool ClosedByPeer(int fd) {
  tcp_info info{};
  socklen_t size = sizeof info;
  if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return true;
  // SYN_SENT counts as open, since a non-blocking connect may still be under way. A close by the
  // server moves the state from ESTABLISHED to CLOSE_WAIT.
  return info.tcpi_state != TCP_ESTABLISHED && info.tcpi_state != TCP_SYN_SENT;
}

}  // namespace

// The clients stay the caller's and must outlive this object. Drain skips a link whose client is
// null.
Hostile::Hostile(HostileSetup setup) : setup_(std::move(setup)) {
  world_.client = setup_.world;
  member_.client = setup_.member;
}

// Written bytes are dropped only once all are out, so sent stays a valid offset and nothing
// waiting has to move.
void Hostile::Queue(Link& link, const std::vector<uint8_t>& bytes) {
  if (link.sent == link.out.size()) {
    link.out.clear();
    link.sent = 0;
  }
  link.out.insert(link.out.end(), bytes.begin(), bytes.end());
}

void Hostile::Drain(HostileCounts& counts) {
  struct Side {
    Link* link;
    bool* dropped;
  } sides[] = {{&world_, &counts.droppedWorld}, {&member_, &counts.droppedMember}};
  for (Side& side : sides) {
    Link& link = *side.link;
    if (!link.client || *side.dropped) continue;
    while (link.sent < link.out.size()) {
      const ssize_t n = send(link.client->Fd(), link.out.data() + link.sent, link.out.size() - link.sent,
                             MSG_NOSIGNAL | MSG_DONTWAIT);
      // A full socket buffer and a broken connection both end here with the rest still queued; the
      // reading below tells them apart.
      if (n <= 0) break;
      link.sent += static_cast<size_t>(n);
    }
    // At most 64 fills of up to 65,536 bytes, 4 MiB a link, so a talkative server cannot keep the
    // calling loop from its deadline.
    for (int round = 0; round < 64; ++round) {
      pollfd p{link.client->Fd(), POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) break;
      if (!link.reader.Fill(link.client->Fd())) {
        *side.dropped = true;
        break;
      }
      const uint8_t* f;
      size_t n;
      while (link.reader.Next(f, n)) {
        const uint16_t type = static_cast<uint16_t>(f[2] | (f[3] << 8));
        if (type == C::kNoticeRed)
          ++counts.refusals;
        else
          ++counts.answers;
        // The total follows four header bytes, lowest byte first: 2C 01 00 00 reads as 300. In a
        // shorter frame bytes 4 to 7 would lie outside it.
        if (type == C::kOnlineList && n >= 8) link.onlineTotal = f[4] | (f[5] << 8) | (f[6] << 16) | (f[7] << 24);
      }
    }
  }
}

HostileCounts Hostile::Run(Attack attack, int64_t untilUs) {
  HostileCounts counts;
  switch (attack) {
    case Attack::kQuiet:
      while (NowUs() < untilUs) {
        Drain(counts);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      break;
    case Attack::kPasswords:
      Passwords(untilUs, counts);
      break;
    case Attack::kIdle:
      Idle(untilUs, counts);
      break;
    case Attack::kNonReaders:
      NonReaders(untilUs, counts);
      break;
    default:
      Flood(attack, untilUs, counts);
  }
  // Takes in answers that arrived since the loop's last pass; later ones fall to the next Run.
  Drain(counts);
  return counts;
}

void Hostile::Flood(Attack attack, int64_t untilUs, HostileCounts& counts) {
  int serial = 0;
  int64_t nextBurst = NowUs();
  bool first = true;
  while (NowUs() < untilUs) {
    const int64_t now = NowUs();
    // More than 1 MiB unwritten on either link holds back new bursts, which keeps the queues from
    // growing without end.
    if (world_.Busy() || member_.Busy()) {
      // The server takes less than the flood: it waits.
    } else if (attack == Attack::kChat) {
      const int lines = first ? 2000 : 3;  // 3 lines every 20 ms: 150 a second
      Queue(world_, ChatLines(lines, serial));
      counts.sent += static_cast<uint64_t>(lines);
      nextBurst = now + 20'000;
    } else if (attack == Attack::kOrders) {
      Queue(member_, Orders(10));  // 10 every 10 ms: 1,000 a second
      counts.sent += 10;
      nextBurst = now + 10'000;
    } else if (now >= nextBurst && attack == Attack::kRankings) {
      std::vector<uint8_t> burst;
      // i % 4 turns through four consecutive message numbers, so a burst holds 125 of each.
      for (int i = 0; i < 500; ++i) Append(burst, Wrapped(1, *Request(static_cast<uint16_t>(S::kRankingRequest0 + i % 4))));
      Queue(world_, burst);
      counts.sent += 500;
      // Counted from now, not from the last due time, so delayed bursts do not pile up: one due at
      // 2.0 s but queued at 2.6 s is followed at 4.6 s.
      nextBurst = now + 2'000'000;
    } else if (now >= nextBurst && attack == Attack::kNames) {
      std::vector<uint8_t> burst;
      for (int i = 0; i < 250; ++i) {
        auto name = Request(S::kSetMasterName);
        // names_ belongs to the object, so names do not repeat in later bursts or runs.
        name->WriteString("Hostile " + std::to_string(names_++));
        Append(burst, Wrapped(1, *name));
        auto corps = Request(S::kSaveCorpsHeroes, {1, static_cast<int32_t>(setup_.heroes.size())});
        // The request has announced heroes.size() ids, so exactly that many must follow.
        for (int32_t h : setup_.heroes) corps->WriteBuff16(static_cast<short>(h));
        Append(burst, Wrapped(1, *corps));
      }
      Queue(world_, burst);
      counts.sent += 500;
      nextBurst = now + 2'000'000;
    }
    first = false;
    Drain(counts);
    const int64_t wait = std::min<int64_t>(nextBurst - NowUs(), untilUs - NowUs());
    // The cap of 5 ms keeps replies being read even when the next burst is two seconds away.
    if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(std::min<int64_t>(wait, 5'000)));
  }
}

// Keeps a fixed number of attempts going: a connection that is answered or closed is replaced in
// the same pass. setup_.victims must not be empty, as its size is a divisor.
void Hostile::Passwords(int64_t untilUs, HostileCounts& counts) {
  struct Knock {
    int fd = -1;
    StreamReader reader;
  };
  std::vector<Knock> knocks(static_cast<size_t>(setup_.passwordConnections));
  size_t victim = 0;
  auto open = [&](Knock& k) {
    // A fresh Knock discards half-read frames of the old connection. The old descriptor must be
    // closed before this, as its number is lost here.
    k = Knock{};
    k.fd = ConnectFrom(setup_.source, setup_.accountPort, true);
    if (k.fd < 0) return;
    ++counts.opened;
    Sm_w version(64);
    version.CreateCommand(S::kVersionCheck);
    version.WriteBuff32(30);
    Sm_w check(256);
    check.CreateCommand(S::kAccountCheck);
    check.WriteString(setup_.victims[victim++ % setup_.victims.size()]);
    check.WriteString("not-the-password");
    std::vector<uint8_t> bytes;
    for (const Sm_w* w : {&version, &check}) {
      const auto* p = reinterpret_cast<const uint8_t*>(w->GetBuff());
      bytes.insert(bytes.end(), p, p + w->GetLen());
    }
    SendAll(k.fd, bytes);
    ++counts.sent;
    fcntl(k.fd, F_SETFL, fcntl(k.fd, F_GETFL) | O_NONBLOCK);
  };
  for (Knock& k : knocks) open(k);
  std::vector<pollfd> fds(knocks.size());
  while (NowUs() < untilUs) {
    // A connection that failed to open has fd -1, which poll ignores; the pass below tries it
    // again.
    for (size_t i = 0; i < knocks.size(); ++i) fds[i] = pollfd{knocks[i].fd, POLLIN, 0};
    poll(fds.data(), fds.size(), 10);
    for (size_t i = 0; i < knocks.size(); ++i) {
      Knock& k = knocks[i];
      bool done = k.fd < 0;
      if (!done && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
        done = !k.reader.Fill(k.fd);
        const uint8_t* f;
        size_t n;
        while (k.reader.Next(f, n)) {
          if (static_cast<uint16_t>(f[2] | (f[3] << 8)) != C::kAccountResult || n < 8) continue;
          const int32_t status = f[4] | (f[5] << 8) | (f[6] << 16) | (f[7] << 24);
          // loginReplies has three places, so other statuses go uncounted, but they too end the
          // attempt.
          if (status >= 0 && status <= 2) ++counts.loginReplies[status];
          done = true;
        }
      }
      if (done) {
        if (k.fd >= 0) close(k.fd);
        open(k);
      }
    }
    Drain(counts);
  }
  for (Knock& k : knocks)
    if (k.fd >= 0) close(k.fd);
}

// Odd turns go to the game port, even ones to the account port. A failed attempt uses up its turn,
// so fewer may stand than were asked for.
void Hostile::Idle(int64_t untilUs, HostileCounts& counts) {
  std::vector<int> fds;
  for (int i = 0; i < setup_.idleConnections && NowUs() < untilUs; ++i) {
    const int fd = ConnectFrom(setup_.source, i % 2 ? setup_.gamePort : setup_.accountPort, false);
    if (fd < 0) continue;
    fds.push_back(fd);
    ++counts.opened;
  }
  while (NowUs() < untilUs) {
    Drain(counts);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (int fd : fds) {
    // Must be asked before close, which ends the connection from this side.
    counts.kept += ClosedByPeer(fd) ? 0 : 1;
    close(fd);
  }
}

int32_t Hostile::OnlineNow(HostileCounts& counts) {
  // Cleared first so that an older list is not taken for the answer. The wait gives up after 300
  // rounds of 10 ms, about three seconds.
  world_.onlineTotal = -1;
  Queue(world_, Wrapped(1, *Request(S::kOnlineListRequest, {0})));
  for (int i = 0; i < 300 && world_.onlineTotal < 0; ++i) {
    Drain(counts);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return world_.onlineTotal;
}

void Hostile::NonReaders(int64_t untilUs, HostileCounts& counts) {
  const int32_t before = OnlineNow(counts);
  // Holds the clients until the function returns, and so past the second count.
  std::vector<std::unique_ptr<mftest::TestClient>> quiet;
  for (const std::string& name : setup_.nonReaders) {
    if (NowUs() >= untilUs) break;
    auto c = std::make_unique<mftest::TestClient>();
    c->LimitReceiveBuffer(4096);
    c->ComeFrom(setup_.nonReaderSource);
    if (c->Enter(setup_.accountPort, setup_.gamePort, name, kPassword)) {
      quiet.push_back(std::move(c));
      ++counts.opened;
    }
  }
  Flood(Attack::kChat, untilUs, counts);
  // The ones the server did not drop are still online (a dropped one's end of
  // the connection may not reach it while its window is full).
  const int32_t after = OnlineNow(counts);
  // With 10 online before and 25 after, 15 were kept. A missing answer is -1 and gives 0, as does
  // a total that fell.
  counts.kept = before >= 0 && after >= before ? static_cast<uint64_t>(after - before) : 0;
}

}  // namespace mfload
