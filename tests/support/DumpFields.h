#pragma once
// Reading the replay tool's canonical dump in tests: one JSON object a line.
#include <map>
#include <string>

namespace mftest {

// The top-level fields of a one-line JSON object, by key, each as its text.
std::map<std::string, std::string> Fields(const std::string& line);
// The last line of `text` that is not empty.
std::string LastLine(const std::string& text);

} // namespace mftest
