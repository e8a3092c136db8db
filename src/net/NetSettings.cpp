/*
 * Turns program arguments into checked network settings. ApplyNetArguments walks the arguments
 * once, picks out the flags IsNetOption recognises and hands each value to the check for its kind:
 * ParseInt, IsPayServer, IsAppId or a plain test for empty text. Values collect in a copy of the
 * caller's settings, which replaces the original only after the whole walk succeeds, so one bad
 * value late in the line also discards the good ones before it.
 */
#include "net/NetSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <iterator>

namespace {

constexpr std::string_view kNetOptions[] = {"--server",          "--server-port", "--resolve-timeout-ms",
                                            "--connect-timeout-ms", "--send-timeout-ms", "--pay-server",
                                            "--pay-app-id"};
constexpr std::size_t kMaxAppIdBytes = 64;

bool ParseInt(const char* text, int low, int high, int& out) {
    const char* end = text + std::strlen(text);
    int value = 0;
    const auto [at, ec] = std::from_chars(text, end, value);
    // from_chars stops at the first character that is no digit, so "80x" leaves `at` short of
    // `end` and is refused. Empty text, a leading space or a plus sign gives an error code. `out`
    // keeps its old value on every failure.
    if (ec != std::errc() || at != end || value < low || value > high) return false;
    out = value;
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "http://" or "https://", then a host with an optional port and nothing
// else: the page's path and query are added to it.
bool IsPayServer(std::string_view url) {
    std::string_view rest;
    if (StartsWith(url, "https://")) rest = url.substr(8);
    else if (StartsWith(url, "http://")) rest = url.substr(7);
    else return false;
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (rest.empty()) return false;
    return std::all_of(rest.begin(), rest.end(), [](char c) {
        // The cast matters because isalnum is undefined for negative char values. Colon and
        // brackets admit ports and IPv6 hosts such as "[::1]:8080".
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

bool IsAppId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxAppIdBytes &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

bool IsNetOption(std::string_view arg) {
    return std::find(std::begin(kNetOptions), std::end(kNetOptions), arg) != std::end(kNetOptions);
}

bool ApplyNetArguments(int argc, const char* const* argv, NetSettings& settings,
                       std::string& error) {
    NetSettings result = settings;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (!IsNetOption(flag)) continue;
        int* number = nullptr; // null for the options whose value is a text
        int low = 1, high = 60000;
        if (flag == "--server-port") {
            number = &result.accountServerPort;
            high = 65535;
        } else if (flag == "--resolve-timeout-ms") {
            number = &result.limits.resolveMs;
        } else if (flag == "--connect-timeout-ms") {
            number = &result.limits.connectMs;
        } else if (flag == "--send-timeout-ms") {
            number = &result.limits.sendMs;
        }
        // A flag where the value should be means the value was left out.
        if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
            error = "missing value after " + flag;
            return false;
        }
        // Advancing i here keeps the loop from examining the value as a flag. A value with a
        // single dash, such as "-5", gets this far and fails the range test in ParseInt.
        const char* value = argv[++i];
        if (flag == "--pay-server") {
            if (!IsPayServer(value)) {
                error = "bad value for --pay-server: " + std::string(value) +
                        " (http:// or https:// and a host, nothing after it)";
                return false;
            }
            result.payServer = value;
            // Drops the slash IsPayServer tolerated, so that a path added later does not begin
            // with two.
            if (result.payServer.back() == '/') result.payServer.pop_back();
        } else if (flag == "--pay-app-id") {
            if (!IsAppId(value)) {
                error = "bad value for --pay-app-id: " + std::string(value) + " (1 to 64 letters and digits)";
                return false;
            }
            result.payAppId = value;
        } else if (number == nullptr) {
            // Only --server arrives here: the pay options have their own branches and the numeric
            // ones set `number`. A new text option needs its own branch above, or it would
            // overwrite the host.
            if (*value == '\0') {
                error = "empty value for --server";
                return false;
            }
            result.accountServerHost = value;
        } else if (!ParseInt(value, low, high, *number)) {
            error = "bad value for " + flag + ": " + value;
            return false;
        }
    }
    // When a flag is repeated, the last value stands.
    settings = result;
    return true;
}
