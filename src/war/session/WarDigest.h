// The digest of a war's shared state, by which the clients of a war and the
// server's own copy of it find out that they differ. The shared line is the
// canonical dump line of the state after a frame as every copy holds it:
// "at":"frame", the own power printed as 0, "lines" null, no events and no
// requests. The digest is the 64-bit FNV-1a hash (offset basis
// 14695981039346656037, prime 1099511628211) of that line's bytes, its
// newline left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class WarObject;

// The shared line, newline included (as a dump file holds it).
std::string WarSharedLine(const WarObject& war);
uint64_t WarLineDigest(std::string_view line);
inline uint64_t WarStateDigest(const WarObject& war) { return WarLineDigest(WarSharedLine(war)); }
