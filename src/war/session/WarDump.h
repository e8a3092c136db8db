// The canonical state dump of a war: one JSON line after the start and after
// every frame. Two builds or two machines fed the same stream print the same
// bytes, so a desync shows as the first differing line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class WarObject;
class WarRecords;

// One request the war sent: its command and body values.
struct WarDumpSent {
    int32_t command = 0;
    std::vector<int32_t> values;
};

struct WarDumpInput {
    const char* at = "frame";  // "start" or "frame"
    bool withLines = false;    // print the roads (start, or a frame that changed them)
    const WarRecords* events = nullptr;  // the records posted since the last line
    const std::vector<WarDumpSent>* sent = nullptr;
    // The state every copy of the war holds alike: the own power, which
    // differs from client to client, is printed as 0.
    bool shared = false;
};

// Appends the line (with its newline) to out.
void AppendWarDumpLine(const WarObject& war, const WarDumpInput& input, std::string& out);
