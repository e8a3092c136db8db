#pragma once

#include <netinet/in.h>

#include <memory>
#include <string>

// Looks a host (a dotted IPv4 address or a name) up to its first IPv4
// address without holding the caller: a dotted address is converted at once,
// a name is looked up on a helper thread and Poll tells when the answer is
// there. A lookup given up (the object destroyed) finishes on its own and its
// answer is dropped.
class HostLookup {
public:
    enum class State { Pending, Found, NotFound };

    // Starts the lookup; an empty host is NotFound at once.
    explicit HostLookup(const std::string& host);
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // The state now; `out` is set when Found.
    State Poll(in_addr& out);

    struct Shared;

private:
    State state_ = State::Pending;
    in_addr address_{};
    std::shared_ptr<Shared> shared_;
};
