// The persistent key-value store of the player's choices: one XML file
// under the user's configuration folder, written atomically (a temporary
// file, then a rename) so that a crash never leaves it half written. A file
// that cannot be read is reported once, kept aside as "<file>.bad", and the
// store starts empty.
#pragma once

#include <map>
#include <string>

namespace engine {

// The folder for this installation's files: $MARCHFOLD_CONFIG_DIR, else
// $XDG_CONFIG_HOME/marchfold, else ~/.config/marchfold. Created (mode 0700)
// when missing. Empty when none can be made.
std::string ConfigDirectory();

// Writes bytes to a file atomically with the given mode; false on any failure
// (the old file, if any, is then untouched).
bool WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode);

class UserDefault {
public:
    static UserDefault& Instance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Writes the store to its file; false when it could not be written.
    bool flush();

    // The file in use; tests point it elsewhere (the store reloads from it).
    const std::string& getFilePath();
    void setFilePath(const std::string& path);

private:
    UserDefault() = default;
    void ensureLoaded();

    std::map<std::string, std::string> values_;
    std::string path_;
    bool loaded_ = false;
};

} // namespace engine
