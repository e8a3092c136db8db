// Formatting and splitting of outside text: formats and lists come from the
// data files and the server. The input is read as zero-separated pieces:
// a format (or the text to split), then the arguments (or the delimiters).
// Beyond the sanitizers' own checks, the results must keep their promises.

#include "app/ExternFormat.h"
#include "app/ExternSplit.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Tokens joined again equal the text with every delimiter removed, and none
// is empty or holds a delimiter.
void CheckTokens(const std::string& text, const std::string& delimiters,
                 const std::vector<std::string>& tokens) {
    std::string joined;
    for (const std::string& token : tokens) {
        Check(!token.empty());
        Check(token.find_first_of(delimiters) == std::string::npos);
        joined += token;
    }
    std::string stripped;
    for (char c : text) {
        if (delimiters.find(c) == std::string::npos) stripped.push_back(c);
    }
    Check(joined == stripped);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    size_t start = 0;
    while (pieces.size() < 5) {
        const size_t zero = input.find('\0', start);
        pieces.push_back(input.substr(start, zero == std::string::npos ? zero : zero - start));
        if (zero == std::string::npos) break;
        start = zero + 1;
    }
    pieces.resize(5);
    const std::string& format = pieces[0];

    int numbers[6] = {};
    float reals[6] = {};
    std::memcpy(numbers, input.data(), std::min(sizeof numbers, input.size()));
    std::memcpy(reals, input.data(), std::min(sizeof reals, input.size()));

    const std::string fromInts = externToSprintf(format.c_str(), numbers[0], numbers[1], numbers[2],
                                                 numbers[3], numbers[4], numbers[5]);
    const std::string fromReals =
        externToSprintf(format.c_str(), reals[0], reals[1], reals[2], reals[3], reals[4], reals[5]);
    const std::string fromTexts = externToSprintf(format.c_str(), pieces[1].c_str(),
                                                  pieces[2].c_str(), pieces[3].c_str(), nullptr);
    for (const std::string* result : {&fromInts, &fromReals, &fromTexts}) {
        Check(result->size() <= 511);
        Check(result->find('\0') == std::string::npos);
    }
    // A format without conversions comes back as it stands (cut at 511).
    if (format.find('%') == std::string::npos) Check(fromInts == format.substr(0, 511));

    const std::string& rowDelimiters = pieces[1];
    const std::string& itemDelimiters = pieces[2];
    std::vector<std::string> items;
    externStringToSplit1(format.c_str(), items, rowDelimiters.c_str());
    CheckTokens(format, rowDelimiters, items);

    std::vector<std::vector<std::string>> rows;
    externStringToSplit2(format.c_str(), rows, rowDelimiters.c_str(), itemDelimiters.c_str());
    Check(rows.size() == items.size());
    for (size_t i = 0; i < rows.size(); ++i)
        CheckTokens(items[i], itemDelimiters, rows[i]);
    return 0;
}
