// Faults in content (a missing picture, layout or widget) are reported once
// each on standard error, so a broken file does not flood the output.
#pragma once

#include <string>

namespace engine {

// Prints the message on standard error the first time it is given.
void ReportOnce(const std::string& message);
// Whether the message was reported (tests check that a fault was seen).
bool WasReported(const std::string& message);

} // namespace engine
