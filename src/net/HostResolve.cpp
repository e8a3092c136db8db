/*
 * Resolves a host to an IPv4 address, in the constructor when no lookup is needed and otherwise on
 * a detached thread that runs getaddrinfo. The thread and the HostLookup object share one block
 * through a shared_ptr. Poll takes the answer from it under the block's mutex once the thread has
 * set finished.
 */
#include "net/HostResolve.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <mutex>
#include <system_error>
#include <thread>

// Shared between the caller and the lookup thread; whoever leaves last frees it.
struct HostLookup::Shared {
    std::mutex mutex;
    bool finished = false;
    bool found = false;
    in_addr address{};
};

namespace {

void RunLookup(const std::string& host, const std::shared_ptr<HostLookup::Shared>& shared) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    const bool found = getaddrinfo(host.c_str(), nullptr, &hints, &result) == 0 && result != nullptr;
    in_addr address{};
    if (found) address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
    if (result != nullptr) freeaddrinfo(result);
    // Locked only after the slow lookup is over, so Poll waits for these assignments at most.
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->finished = true;
    shared->found = found;
    shared->address = address;
}

} // namespace

HostLookup::HostLookup(const std::string& host) {
    if (host.empty()) {
        state_ = State::NotFound;
        return;
    }
    if (inet_pton(AF_INET, host.c_str(), &address_) == 1) {
        state_ = State::Found;
        return;
    }
    shared_ = std::make_shared<Shared>();
    try {
        // The thread gets its own copies of host and shared_, so it can outlive this object.
        std::thread(RunLookup, host, shared_).detach();
    } catch (const std::system_error&) {
        state_ = State::NotFound; // no thread could be started: treat as not resolved
    }
}

HostLookup::~HostLookup() = default;

HostLookup::State HostLookup::Poll(in_addr& out) {
    // A settled state is kept and skips the lock; shared_ is null for an empty or dotted host, but
    // those are never Pending.
    if (state_ == State::Pending) {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->finished) {
            state_ = shared_->found ? State::Found : State::NotFound;
            address_ = shared_->address;
        }
    }
    if (state_ == State::Found) out = address_;
    return state_;
}
