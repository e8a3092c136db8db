#include "account/AccountServerSettings.h"

#include <array>
#include <fstream>

namespace {

constexpr std::array<const char*, 4> kKeys = {"server", "server-port", "resolve-timeout-ms",
                                              "connect-timeout-ms"};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsKnownKey(const std::string& key) {
    for (const char* known : kKeys) {
        if (key == known) return true;
    }
    return false;
}

} // namespace

std::string SettingsFilePath(const std::string& configFolder) {
    return configFolder.empty() ? std::string() : configFolder + "/client.conf";
}

bool ApplySettingsFile(const std::string& path, NetSettings& settings, std::string& error) {
    std::ifstream in(path);
    if (!in) return true;
    NetSettings result = settings;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path + ":" + std::to_string(number) + ": ";
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            error = where + "expected key = value";
            return false;
        }
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        if (!IsKnownKey(key)) {
            error = where + "unknown setting " + key;
            return false;
        }
        // The entry is checked exactly as the command-line option of that name.
        const std::string option = "--" + key;
        const char* argv[] = {"client.conf", option.c_str(), value.c_str()};
        std::string optionError;
        if (!ApplyNetArguments(3, argv, result, optionError)) {
            error = where + optionError;
            return false;
        }
    }
    settings = result;
    return true;
}
