/*
 * Forks the server with its standard output on a pipe, learns the two ports from the first line it
 * prints, and later drains the same pipe for the closing report. The measuring methods look the
 * child up in /proc by pid_, so they give zero or false before Start and after Stop, which sets
 * pid_ back to -1.
 */
#include "ServerChild.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace mfload {

ServerChild::~ServerChild() { Stop(); }

bool ServerChild::Start(const std::string& binary, const std::string& db, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {binary, "--db", db, "--account-port", "0", "--game-port", "0"};
  args.insert(args.end(), extra.begin(), extra.end());
  // These pointers lead into the strings of args, so args must not change from here to execv; the
  // null pointer ends the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return false;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(pipeFd[1], 1);
    close(pipeFd[0]);
    execv(binary.c_str(), argv.data());
    // _exit leaves without running the exit handlers or flushing the stdio buffers copied from the
    // parent. The parent then reads end of file instead of a line, and Start returns false.
    _exit(127);
  }
  // While the parent held this end open, read would never report end of file, neither below nor in
  // Stop.
  close(pipeFd[1]);
  out_ = pipeFd[0];
  std::string line;
  char c;
  while (read(out_, &c, 1) == 1 && c != '\n') line += c;
  const size_t a = line.find("account server on "), g = line.find("game server on ");
  if (a == std::string::npos || g == std::string::npos) return false;
  const std::string accountPart = line.substr(a, g - a);
  accountPort_ = std::atoi(accountPart.c_str() + accountPart.rfind(':') + 1);
  gamePort_ = std::atoi(line.c_str() + line.rfind(':') + 1);
  return accountPort_ > 0 && gamePort_ > 0;
}

long ServerChild::ResidentKiB() const {
  if (pid_ <= 0) return 0;
  std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

double ServerChild::CpuSeconds() const {
  if (pid_ <= 0) return 0;
  std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // After the name in parentheses: state is field 3, utime and stime fields 14 and 15.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) user = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) system = std::strtoull(field.c_str(), nullptr, 10);
  }
  // The fields count clock ticks: 250 ticks at 100 a second are 2.5 s.
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool ServerChild::PinTo(int cpu) const {
  if (pid_ <= 0) return false;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  bool ok = true;
  std::error_code ec;
  // Affinity belongs to a thread, and each entry here is named by a thread id. The call stands
  // before "&& ok" so that one failure does not keep the remaining threads from being tried.
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec))
    ok = sched_setaffinity(std::atoi(task.path().filename().c_str()), sizeof set, &set) == 0 && ok;
  return ok && !ec;
}

std::string ServerChild::Stop() {
  std::string report;
  if (pid_ <= 0) return report;
  kill(pid_, SIGTERM);
  // A server still busy with a backlog gets ten seconds to print its report.
  char buf[512];
  for (;;) {
    pollfd p{out_, POLLIN, 0};
    // Each poll waits anew, so the limit is ten seconds without output, not ten in all.
    if (poll(&p, 1, 10000) <= 0) {
      kill(pid_, SIGKILL);
      report += "(the server did not stop within 10 s and was killed)\n";
      break;
    }
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) break;
    report.append(buf, static_cast<size_t>(n));
  }
  int status = 0;
  // Reaps the child after either signal, so that no zombie is left.
  waitpid(pid_, &status, 0);
  close(out_);
  pid_ = -1;
  return report;
}

}  // namespace mfload
