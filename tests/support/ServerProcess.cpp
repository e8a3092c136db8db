/*
 * Runs a server executable as a child process and gives tests what they need around it: a port to
 * pass in and a wait until it accepts connections. Usual order: pick the ports, construct, wait
 * for each port, then connect.
 */
#include "ServerProcess.h"

#include <chrono>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace mftest {

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port was left at 0, so bind lets the kernel choose a free one and getsockname reads it
    // back. Any failure gives 0.
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

bool WaitUntilListening(int port) {
    // 400 tries with 25 ms between them make the ten seconds.
    for (int i = 0; i < 400; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(port));
        const bool up = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        if (fd >= 0) close(fd);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

ServerProcess::ServerProcess(const std::string& exe, const std::string& folder, int accountPort,
                             int gamePort, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {exe,
                                     "--db",
                                     folder + "/server.sqlite",
                                     "--host",
                                     "127.0.0.1",
                                     "--account-port",
                                     std::to_string(accountPort),
                                     "--game-port",
                                     std::to_string(gamePort),
                                     "--pwhash-ops",
                                     "1",
                                     "--pwhash-mem",
                                     "8192"};
    args.insert(args.end(), extra.begin(), extra.end());
    // argv points into the strings of args, so it is built after the last insertion, which could
    // move them. execv needs the closing null.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        execv(exe.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves the test program's inherited exit handlers
        // and stream buffers alone. Started is still true then, since the fork succeeded.
        _exit(127);
    }
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    // The process is reaped and its id may be reused, so the destructor must not signal it.
    pid_ = -1;
}

ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // If the loop already reaped the child, this returns -1 rather than 0, so SIGKILL goes only to
    // a child still running.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
}

} // namespace mftest
