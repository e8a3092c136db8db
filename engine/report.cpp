/*
 * Remembers each message in one set for the whole process, whose insert result decides whether
 * ReportOnce prints, and which WasReported searches.
 */
#include "engine/report.h"

#include <cstdio>
#include <set>

namespace engine {

namespace {
std::set<std::string>& Seen() {
    static std::set<std::string> seen;
    return seen;
}
} // namespace

void ReportOnce(const std::string& message) {
    if (Seen().insert(message).second) std::fprintf(stderr, "marchfold: %s\n", message.c_str());
}

bool WasReported(const std::string& message) { return Seen().count(message) != 0; }

} // namespace engine
