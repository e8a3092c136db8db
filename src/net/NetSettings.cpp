#include "net/NetSettings.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

namespace {

constexpr std::string_view kNetOptions[] = {"--server", "--server-port", "--resolve-timeout-ms",
                                            "--connect-timeout-ms", "--send-timeout-ms"};

bool ParseInt(const char* text, int low, int high, int& out) {
    const char* end = text + std::strlen(text);
    int value = 0;
    const auto [at, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || at != end || value < low || value > high) return false;
    out = value;
    return true;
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
        int* number = nullptr; // null for --server, whose value is a host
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
        const char* value = argv[++i];
        if (number == nullptr) {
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
    settings = result;
    return true;
}
