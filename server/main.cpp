// marchfold-server: the reference account server and game server.
#include <csignal>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>

#include "Database.h"
#include "GameContent.h"
#include "MailCommand.h"
#include "Options.h"
#include "ServerCore.h"

namespace {

// Non-null only from just before the handlers are installed until Run has returned, so OnSignal
// finds either a running server or nothing to stop.
mfserver::Server* g_server = nullptr;

void OnSignal(int) {
  if (g_server) g_server->Stop();
}

// A configured folder is returned unchecked, so a wrong one shows up later as a failed Load. The
// fallbacks count only when they hold xml/pattern.xml, the working directory's "res" first; an
// empty result means neither did.
std::string FindContent(const std::string& configured) {
  if (!configured.empty()) return configured;
  for (const char* dir : {"res", MARCHFOLD_SOURCE_DIR "/res"})
    if (std::filesystem::exists(std::string(dir) + "/xml/pattern.xml")) return dir;
  return "";
}

int SetAdministrator(mfserver::Database& db, const std::string& name, bool on) {
  // An unknown name and a failed update end alike, with exit code 1; the order of the || keeps
  // account->id from being read when no account was found.
  auto account = db.FindAccount(name);
  if (!account || !db.SetAdministrator(account->id, on)) {
    std::fprintf(stderr, "marchfold-server: no account named %s\n", name.c_str());
    return 1;
  }
  std::printf("%s the administrator right of %s\n", on ? "granted" : "revoked", name.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  mfserver::Options options;
  std::string message;
  // False stands for a help request as well as for bad arguments; options.help tells them apart
  // and picks the stream and the exit code, 0 or 2.
  if (!mfserver::ParseOptions(argc, argv, options, message)) {
    std::fputs(message.c_str(), options.help ? stdout : stderr);
    return options.help ? 0 : 2;
  }
  std::string error;
  auto db = mfserver::Database::Open(options.dbPath, error);
  if (!db) {
    std::fprintf(stderr, "marchfold-server: cannot open the database %s: %s\n", options.dbPath.c_str(),
                 error.c_str());
    return 3;
  }
  // The account commands need nothing but the database, so they finish before game data is loaded
  // or a port is opened.
  if (!options.grantAdmin.empty()) return SetAdministrator(*db, options.grantAdmin, true);
  if (!options.revokeAdmin.empty()) return SetAdministrator(*db, options.revokeAdmin, false);

  // Starts from the built-in minimum because a missing folder or a failed Load is only a warning
  // here.
  mfserver::GameContent content = mfserver::GameContent::Minimal();
  const std::string contentDir = FindContent(options.settings.contentDir);
  std::string problem = "no data folder found";
  if (contentDir.empty() || !mfserver::GameContent::Load(contentDir, content, problem))
    std::fprintf(stderr, "marchfold-server: game data not loaded (%s); using one built-in map pattern\n",
                 problem.c_str());
  if (options.sendMail) {
    const bool sent = mfserver::SendMailCommand(*db, options.settings, content, *options.sendMail,
                                                static_cast<int32_t>(std::time(nullptr)), message);
    std::fprintf(sent ? stdout : stderr, "%s%s\n", sent ? "" : "marchfold-server: ", message.c_str());
    return sent ? 0 : 1;
  }

  // Placed after the one-shot commands, so those work without an advertised host.
  if (options.settings.advertisedHost.empty() &&
      (options.settings.host == "0.0.0.0" || options.settings.host.empty())) {
    // Message 12 must name an address the client can reach.
    std::fprintf(stderr, "marchfold-server: listening on every address needs --advertise-host HOST\n");
    return 2;
  }
  // Every connection holds a descriptor: raise the limit as far as allowed and
  // keep the connection count below it, so that accepting never fails for
  // want of descriptors (a listener that cannot accept would spin the loop).
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    // Read back because setrlimit may have been refused; the cap below must follow the limit
    // really in force.
    getrlimit(RLIMIT_NOFILE, &files);
    const rlim_t spare = 64;
    // rlim_t is unsigned, so the limit is compared with spare before the subtraction, which would
    // wrap otherwise. With a limit of 1024 and 2000 connections configured, the cap becomes 960.
    if (files.rlim_cur > spare && files.rlim_cur - spare < static_cast<rlim_t>(options.settings.maxConnections))
      options.settings.maxConnections = static_cast<int>(files.rlim_cur - spare);
  }
  auto server = mfserver::Server::Start(options.settings, content, *db, error);
  if (!server) {
    std::fprintf(stderr, "marchfold-server: %s\n", error.c_str());
    return 4;
  }
  g_server = server.get();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  std::printf("marchfold-server: account server on %s:%d, game server on %s:%d\n",
              options.settings.host.c_str(), server->AccountPort(), options.settings.host.c_str(),
              server->GamePort());
  // Output to a pipe or file is buffered, and Run blocks: without the flush the ports would stay
  // unseen until shutdown.
  std::fflush(stdout);
  server->Run();
  // Cleared before the server is destroyed at the end of main, so a late signal does not reach a
  // dead object.
  g_server = nullptr;
  const mfserver::WarStats& stats = server->Core().Game().Stats();
  std::printf("server ticks sent %llu, on time %llu, worst tick delay %lld ms\n",
              static_cast<unsigned long long>(stats.ticks), static_cast<unsigned long long>(stats.ticksOnTime),
              static_cast<long long>(stats.worstDelayMs));
  std::printf("server wars simulated %llu, frames simulated %llu\n",
              static_cast<unsigned long long>(stats.warsSimulated),
              static_cast<unsigned long long>(stats.framesSimulated));
  return 0;
}
