/*
 * Renders the shared state through the dump writer and hashes the resulting text byte by byte.
 */
#include "war/session/WarDigest.h"

#include "war/session/WarDump.h"

std::string WarSharedLine(const WarObject& war) {
    WarDumpInput input;
    input.shared = true;
    std::string line;
    AppendWarDumpLine(war, input, line);
    return line;
}

uint64_t WarLineDigest(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : line) {
        // FNV-1a mixes the byte in before multiplying; the reverse order would be FNV-1.
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}
