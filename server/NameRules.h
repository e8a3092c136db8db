// The rules for the master names players choose, which every other player
// sees: no control, format or bidirectional-control characters (a name must
// not turn the text around it), no space but the plain one, not the
// "Player <id>" form this server shows for players without a name, and
// unique by the name's key: two names that differ only in case, in width or
// compatibility forms, in the runs of spaces, or in letters that look alike
// (Latin "a" and Cyrillic "а") have the same key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mfserver {

enum class NameProblem { kNone, kLength, kCharacters, kReserved };

// Why a master name cannot be used, kNone when it can (its uniqueness is the
// database's to check, by NameKey).
NameProblem MasterNameProblem(std::string_view name, size_t maxBytes);
// What to tell a player whose name was refused for the problem.
std::string NameRefusal(NameProblem problem, size_t maxBytes);
// The key two names are compared by: the confusable skeleton (Unicode
// security mechanisms) of the name in NFKC with case folding and single
// spaces. Empty for an empty or malformed name.
std::string NameKey(std::string_view name);

}  // namespace mfserver
