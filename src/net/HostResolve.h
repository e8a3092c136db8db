#pragma once

#include <netinet/in.h>

#include <string>

// Resolves a host (a dotted IPv4 address or a name) to its first IPv4
// address. A dotted address is converted at once. A name is looked up on a
// helper thread so that a name server that never answers cannot hold the
// caller longer than `timeoutMs`; a lookup still running then is abandoned
// (it finishes on its own and its answer is dropped).
bool ResolveIPv4(const std::string& host, int timeoutMs, in_addr& out);
