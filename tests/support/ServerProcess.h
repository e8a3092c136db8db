// The reference server program run as a child process for one test.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace mftest {

// A loopback port that was free a moment ago.
int FreeLoopbackPort();
// Whether something takes connections on the loopback port within about ten
// seconds: a client tries once, as a player would, so tests wait for the
// server first.
bool WaitUntilListening(int port);

// Starts `exe` on loopback with its database under `folder`, the two ports,
// a cheap password hash (tests log in often) and any further arguments.
// The destructor stops it: SIGTERM, then SIGKILL after two seconds.
class ServerProcess {
public:
    ServerProcess(const std::string& exe, const std::string& folder, int accountPort, int gamePort,
                  const std::vector<std::string>& extra = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Kills it at once (SIGKILL), as a crash would, and waits for it.
    void Kill();

private:
    pid_t pid_ = -1;
};

} // namespace mftest
