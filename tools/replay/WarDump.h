// The canonical state dump of a war: one JSON line after the start and after
// every frame. Two builds or two machines fed the same stream print the same
// bytes, so a desync shows as the first differing line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class WarObject;

// One record the war posted: its bus code and its words, from its code on.
struct WarDumpEvent {
    uint32_t busCode = 0;
    std::vector<int32_t> words;
};

// One request the war sent: its command and body values.
struct WarDumpSent {
    int32_t command = 0;
    std::vector<int32_t> values;
};

struct WarDumpInput {
    const char* at = "frame";  // "start" or "frame"
    bool withLines = false;    // print the roads (start, or a frame that changed them)
    const std::vector<WarDumpEvent>* events = nullptr;
    const std::vector<WarDumpSent>* sent = nullptr;
};

// Appends the line (with its newline) to out.
void AppendWarDumpLine(const WarObject& war, const WarDumpInput& input, std::string& out);
