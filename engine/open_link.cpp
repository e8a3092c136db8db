/*
 * Checks an address, then starts the opener on it without waiting for it to finish. Started
 * processes are remembered in a list shared by the calls, and each later OpenURL first collects
 * those that have ended, so the last one stays uncollected until another call.
 */
#include "engine/open_link.h"

#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace engine {

namespace {
std::string g_opener = "xdg-open";
std::vector<pid_t> g_children;

// Collects openers that have finished so they leave no zombie behind.
void Reap() {
    std::erase_if(g_children, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means still running; a collected pid or an error (-1) both drop the
        // entry.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
} // namespace

bool IsOpenableLink(const std::string& url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (rest >= url.size() || url[rest] == '/') return false; // no host
    // Unsigned, so that UTF-8 bytes from 0x80 up do not count as negative and get refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool OpenURL(const std::string& url) {
    Reap();
    if (!IsOpenableLink(url)) return false;
    std::string program = g_opener;
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    g_children.push_back(pid);
    return true;
}

void SetLinkOpener(const std::string& program) { g_opener = program; }

} // namespace engine
