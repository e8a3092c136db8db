// The server binary run as a child process by the load test: started on
// free ports with a database and extra arguments, its resident memory read
// from /proc, stopped with SIGTERM and its closing report kept.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace mfload {

class ServerChild {
 public:
  ServerChild() = default;
  ~ServerChild();
  ServerChild(const ServerChild&) = delete;
  ServerChild& operator=(const ServerChild&) = delete;

  // Starts the binary on free loopback ports; false when it did not print
  // its ports.
  bool Start(const std::string& binary, const std::string& db, const std::vector<std::string>& extra);
  int AccountPort() const { return accountPort_; }
  int GamePort() const { return gamePort_; }
  // Resident memory now, in KiB (0 when it cannot be read).
  long ResidentKiB() const;
  // Processor time the server has used so far, in seconds (0 when it cannot be read).
  double CpuSeconds() const;
  // Puts every thread of the server on one processor; false when it cannot.
  bool PinTo(int cpu) const;
  // Stops the server and returns what it printed after its first line.
  std::string Stop();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int accountPort_ = 0, gamePort_ = 0;
};

}  // namespace mfload
