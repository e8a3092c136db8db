/*
 * Finds the JSON file beside a recorded stream and takes the user id out of it by plain text
 * search, without a JSON parser.
 */
#include "WarRecording.h"

#include "app/ExternFile.h"

#include <charconv>

std::string RecordingJsonPath(const std::string& stream) {
    const std::string suffix = ".stream";
    // The strict > leaves a name that is nothing but ".stream" whole, so it becomes
    // ".stream.json".
    const bool named = stream.size() > suffix.size() && stream.compare(stream.size() - suffix.size(), suffix.size(),
                                                                       suffix) == 0;
    return (named ? stream.substr(0, stream.size() - suffix.size()) : stream) + ".json";
}

bool ReadRecordingUser(const std::string& stream, int32_t& userId) {
    std::string json;
    if (!externReadWholeFile(RecordingJsonPath(stream), json)) return false;
    const std::string key = "\"userId\":";
    const size_t at = json.find(key);
    if (at == std::string::npos) return false;
    const char* first = json.data() + at + key.size();
    const char* last = json.data() + json.size();
    while (first < last && *first == ' ') ++first;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end == first) return false;
    // Written only on success, so the caller's value survives each failure above.
    userId = value;
    return true;
}
