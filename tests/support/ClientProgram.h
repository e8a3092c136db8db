// The client program run as a child process: a script, offscreen, against
// the account server on loopback.
#pragma once

#include <string>
#include <sys/types.h>

namespace mftest {

struct ClientProgramRun {
    std::string exe;
    std::string workDir;  // where it runs; empty keeps the test's own folder
    std::string configDir;
    std::string profile;
    std::string script;
    std::string log;  // its standard output and errors
};

// Starts at construction; the destructor kills it if it still runs.
class ClientProgram {
public:
    ClientProgram(const ClientProgramRun& run, int accountPort);
    ~ClientProgram();
    ClientProgram(const ClientProgram&) = delete;
    ClientProgram& operator=(const ClientProgram&) = delete;

    // The exit status once the program ended, or -1 while it runs.
    int Poll();
    std::string Output() const;

private:
    std::string log_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

// A whole file's bytes, empty when it cannot be read.
std::string Slurp(const std::string& path);

} // namespace mftest
