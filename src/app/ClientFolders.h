#pragma once
// Where the client keeps its files. By default the settings ("settings.xml"),
// the protected store's key ("secret.key") and the network settings file
// ("client.conf") live in the configuration folder (engine::ConfigDirectory:
// $XDG_CONFIG_HOME/marchfold or ~/.config/marchfold), and the recorded wars in
// "replays/" of the data folder ($XDG_DATA_HOME/marchfold or
// ~/.local/share/marchfold). A profile folder holds all of them instead, so
// that two clients on one machine keep separate accounts.
#include <string>

namespace ClientFolders {

// Moves every file of the client under `dir`, creating it (mode 0700) when it
// is missing; an existing folder keeps its permissions. False, with `error`
// set, when the folder cannot be made.
bool UseProfile(const std::string& dir, std::string& error);
// The configuration folder in force (empty when there is none).
std::string Config();
// The folder of recorded wars in force, created on first use (empty when it cannot be).
std::string Replays();

} // namespace ClientFolders
