/*
 * Reads the client's settings file line by line and hands each entry to the command-line parser,
 * so both sources share one set of checks. Changes gather in a copy that replaces the caller's
 * settings only after the last line has passed.
 */
#include "account/AccountServerSettings.h"

#include <fstream>

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    // Text of blanks only has no first character to keep; substr would throw on npos.
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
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
        // Only the first '=' splits the line, so a value may contain more of them.
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            error = where + "expected key = value";
            return false;
        }
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        // An entry is the command-line option of that name, checked exactly as it.
        const std::string option = "--" + key;
        if (!IsNetOption(option)) {
            error = where + "unknown setting " + key;
            return false;
        }
        // The first element fills the program name's place: "server-port = 2100" is parsed as the
        // arguments --server-port and 2100.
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
