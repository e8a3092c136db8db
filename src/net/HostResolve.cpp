#include "net/HostResolve.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Shared between the caller and the lookup thread; whoever leaves last frees it.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool found = false;
    in_addr address{};
};

void RunLookup(const std::string& host, const std::shared_ptr<Lookup>& lookup) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    const bool found =
        getaddrinfo(host.c_str(), nullptr, &hints, &result) == 0 && result != nullptr;
    in_addr address{};
    if (found) address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
    if (result != nullptr) freeaddrinfo(result);
    std::lock_guard<std::mutex> lock(lookup->mutex);
    lookup->finished = true;
    lookup->found = found;
    lookup->address = address;
    lookup->done.notify_all();
}

} // namespace

bool ResolveIPv4(const std::string& host, int timeoutMs, in_addr& out) {
    if (host.empty()) return false;
    if (inet_pton(AF_INET, host.c_str(), &out) == 1) return true;

    auto lookup = std::make_shared<Lookup>();
    try {
        std::thread(RunLookup, host, lookup).detach();
    } catch (const std::system_error&) {
        return false; // no thread could be started: treat as not resolved
    }
    std::unique_lock<std::mutex> lock(lookup->mutex);
    const auto limit = std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    if (!lookup->done.wait_for(lock, limit, [&] { return lookup->finished; })) return false;
    if (lookup->found) out = lookup->address;
    return lookup->found;
}
