#include "app/ClientFolders.h"

#include "engine/secret_store.h"
#include "engine/user_default.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ClientFolders {
namespace {

std::string g_profile;

// Makes `dir` when it is missing, for the player alone (mode 0700). A folder
// that exists keeps the permissions its owner gave it: a profile may be the
// home folder or a shared one, and the protected store's key file is private
// by its own mode.
bool MakePrivateFolder(const std::string& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) return false;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    return true;
}

std::string DataFolder() {
    if (!g_profile.empty()) return g_profile;
    if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d == '/') return std::string(d) + "/marchfold";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/marchfold";
    return {};
}

} // namespace

bool UseProfile(const std::string& dir, std::string& error) {
    if (dir.empty() || !MakePrivateFolder(dir)) {
        error = "the profile folder " + dir + " cannot be made";
        return false;
    }
    g_profile = std::filesystem::absolute(dir).lexically_normal().string();
    engine::UserDefault::Instance().setFilePath(g_profile + "/settings.xml");
    engine::ProtectedStore::SetKeyFilePath(g_profile + "/secret.key");
    return true;
}

std::string Config() {
    return g_profile.empty() ? engine::ConfigDirectory() : g_profile;
}

std::string Replays() {
    const std::string data = DataFolder();
    if (data.empty()) return {};
    const std::string dir = data + "/replays";
    return MakePrivateFolder(dir) ? dir : std::string();
}

} // namespace ClientFolders
