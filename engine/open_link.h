// Opens a web address in the system browser. Only http and https addresses
// are opened (anything else could start a program or open a local file);
// the opener is started directly with posix_spawn, never through a shell.
#pragma once

#include <string>

namespace engine {

// Whether an address may be opened: "http://" or "https://" (any letter
// case), a host, and no spaces or control characters.
bool IsOpenableLink(const std::string& url);
// Starts the opener ("xdg-open" unless set otherwise) with the address as
// its only argument. False when refused or when the opener cannot start.
bool OpenURL(const std::string& url);
// The program started for links; tests use a stand-in.
void SetLinkOpener(const std::string& program);

} // namespace engine
