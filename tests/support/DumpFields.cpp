/*
 * Splits a compact JSON line at its top-level commas by tracking string state and bracket depth,
 * without validating or unescaping anything; a second helper picks the last non-empty line of a
 * text. For {"a":[1,2],"b":"x"} the result maps a to [1,2] and b to "x", quotes included.
 */
#include "DumpFields.h"

#include <sstream>

namespace mftest {

// The top-level fields of a one-line JSON object, by key, each as its text.
std::map<std::string, std::string> Fields(const std::string& line) {
    std::map<std::string, std::string> out;
    std::size_t i = 1; // after '{'
    while (i < line.size() && line[i] == '"') {
        const std::size_t keyEnd = line.find('"', i + 1);
        const std::string key = line.substr(i + 1, keyEnd - i - 1);
        // Skips the closing quote and the colon, so the line may have no space between them.
        std::size_t j = keyEnd + 2; // after ':'
        const std::size_t start = j;
        int depth = 0;
        bool inString = false;
        for (; j < line.size(); ++j) {
            const char c = line[j];
            if (inString) {
                // Steps over the escaped character, so that \" does not end the string.
                if (c == '\\') ++j;
                else if (c == '"') inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                // A closing bracket at depth 0 is the object's own brace, which ends the last
                // value.
                if (depth == 0) break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        out[key] = line.substr(start, j - start);
        i = j + 1;
    }
    return out;
}

std::string LastLine(const std::string& text) {
    std::istringstream in(text);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

} // namespace mftest
