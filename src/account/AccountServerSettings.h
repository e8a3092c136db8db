#pragma once
// The account server's address as a settings entry. The settings file holds
// lines "key = value"; blank lines and lines starting with '#' are skipped.
// Its keys are those of the client's network options without the dashes in
// front: server (a host name or dotted address, by default the loopback
// address), server-port (by default 2000), resolve-timeout-ms and
// connect-timeout-ms. The command line, applied afterwards, wins.
#include <string>

#include "net/NetSettings.h"

// The settings file of this installation: "client.conf" in `configFolder`
// (empty when there is no configuration folder).
std::string SettingsFilePath(const std::string& configFolder);

// Applies the entries of the file at `path` to `settings`. A missing file
// changes nothing. False, with `error` naming the file and line and
// `settings` unchanged, for an unknown key, a line without '=' or a bad value.
bool ApplySettingsFile(const std::string& path, NetSettings& settings, std::string& error);
