/*
 * Builds one shell command line, runs it in a forked child and follows the child through its
 * process id. Poll collects the exit status without blocking, and the destructor relies on it to
 * learn whether there is still something to kill.
 */
#include "ClientProgram.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace mftest {

// The redirection opens the log after the cd, while Output() opens the same path from the test's
// folder, so with a workDir the log path must be absolute.
ClientProgram::ClientProgram(const ClientProgramRun& run, int accountPort) : log_(run.log) {
    const std::string command = (run.workDir.empty() ? "" : "cd '" + run.workDir + "' && ") +
                                "SDL_AUDIODRIVER=dummy MARCHFOLD_CONFIG_DIR='" + run.configDir + "' exec '" + run.exe +
                                "' --offscreen --server 127.0.0.1 --server-port " + std::to_string(accountPort) +
                                " --profile '" + run.profile + "' --script '" + run.script + "' >'" + log_ + "' 2>&1";
    pid_ = fork();
    if (pid_ == 0) {
        // The command's own exec replaces the shell, so pid_ is the client itself and SIGKILL
        // reaches it.
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

ClientProgram::~ClientProgram() {
    if (pid_ > 0 && Poll() < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

int ClientProgram::Poll() {
    // A child's status can be collected only once, so later calls answer from the stored copy.
    if (exited_) return status_;
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return -1;
    exited_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return status_;
}

std::string ClientProgram::Output() const { return Slurp(log_); }

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace mftest
