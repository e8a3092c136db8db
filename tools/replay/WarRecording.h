// What the client writes beside a recorded war: a small JSON file of the
// same name ("war-....stream" gives "war-....json") with, among others, the
// recording player's user id.
#pragma once

#include <cstdint>
#include <string>

// The JSON file's path for a stream's path: ".json" in place of ".stream",
// or added to a name without that suffix.
std::string RecordingJsonPath(const std::string& stream);
// The "userId" of that file; false when the file or the key is missing or
// the value is not a whole number.
bool ReadRecordingUser(const std::string& stream, int32_t& userId);
