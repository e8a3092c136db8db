/*
 * Keeps settings as text in a map and moves them to and from one XML file. The getters and setters
 * call ensureLoaded first, which reads the file on first use; setters change the map alone, and
 * flush writes the whole map out. The path comes from ConfigDirectory unless setFilePath has given
 * one. Values with control characters pass through ToHex on the way out and FromHex on the way in.
 */
#include "engine/user_default.h"

#include "engine/file_utils.h"
#include "engine/report.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
// Creates each prefix that ends before a slash, then the whole path: "/a/b" makes "/a", then
// "/a/b". The test i > 0 skips the leading slash, whose prefix would be empty.
bool MakeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    std::string part;
    for (std::size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || (dir[i] == '/' && i > 0)) {
            part = dir.substr(0, i);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    // EEXIST also comes back for a plain file of that name, so the result must be checked to be a
    // folder.
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Values with control characters (which XML cannot hold) are kept in hex.
bool NeedsHex(const std::string& v) {
    // The bytes must be unsigned: as signed chars, those from 0x80 up would be negative and send
    // all non-ASCII text to hex.
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::string ToHex(const std::string& v) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : v) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Accepts just what ToHex writes: pairs of lower-case digits, so "0a" gives 0 * 16 + 10 = 10. On a
// bad digit, out may already hold the bytes before it.
bool FromHex(const std::string& h, std::string& out) {
    if (h.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < h.size(); i += 2) {
        auto nib = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
        int a = nib(h[i]), b = nib(h[i + 1]);
        if (a < 0 || b < 0) return false;
        out += char(a * 16 + b);
    }
    return true;
}

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the result is not empty for a
// file in the root or current folder.
std::string DirOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

// The first usable variable decides alone: if its folder cannot be made, the later ones are not
// tried.
std::string ConfigDirectory() {
    std::string dir;
    if (const char* d = std::getenv("MARCHFOLD_CONFIG_DIR"); d && *d) dir = d;
    else if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') dir = std::string(x) + "/marchfold";
    else if (const char* h = std::getenv("HOME"); h && *h) dir = std::string(h) + "/.config/marchfold";
    if (dir.empty() || !MakeDirs(dir)) return {};
    return dir;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
    // The temporary file lies beside the target because rename cannot cross file systems; the
    // process id keeps two processes from sharing it.
    std::string tmp = path + ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        p += n;
        left -= std::size_t(n);
    }
    // open's mode is cut by the umask; fchmod sets it exactly. The data must reach the disk before
    // the rename exposes it.
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failure.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

UserDefault& UserDefault::Instance() {
    static UserDefault store;
    return store;
}

const std::string& UserDefault::getFilePath() {
    // An empty path is looked up again on each call; once found, it stays until setFilePath
    // replaces it.
    if (path_.empty()) {
        std::string dir = ConfigDirectory();
        if (!dir.empty()) path_ = dir + "/settings.xml";
    }
    return path_;
}

// Changes not yet flushed are dropped; the next access loads from the new path.
void UserDefault::setFilePath(const std::string& path) {
    path_ = path;
    values_.clear();
    loaded_ = false;
}

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    // Set before reading, so a failed load is not tried again on every access.
    loaded_ = true;
    const std::string& path = getFilePath();
    if (path.empty()) {
        ReportOnce("no configuration folder: settings are not kept");
        return;
    }
    auto data = ReadWholeFile(path);
    if (!data) return; // no file yet
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = nullptr;
    if (doc.Parse(data->data(), data->size()) == tinyxml2::XML_SUCCESS) root = doc.RootElement();
    if (!root || std::string(root->Name()) != "settings") {
        ReportOnce("settings file cannot be read, starting empty: " + path);
        // Keep the unreadable file for inspection rather than overwrite it.
        std::rename(path.c_str(), (path + ".bad").c_str());
        return;
    }
    for (auto* e = root->FirstChildElement("entry"); e; e = e->NextSiblingElement("entry")) {
        const char* key = e->Attribute("key");
        const char* value = e->GetText();
        if (!key) continue;
        std::string v = value ? value : "";
        if (e->Attribute("encoding", "hex")) {
            std::string raw;
            // An entry with damaged hex is left out, so its getter returns the default.
            if (!FromHex(v, raw)) continue;
            v = raw;
        }
        values_[key] = v;
    }
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Any stored text other than "true" reads as false, even when the default is true.
    return it->second == "true";
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    ensureLoaded();
    values_[key] = value ? "true" : "false";
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    values_[key] = value;
}

bool UserDefault::hasKey(const std::string& key) {
    ensureLoaded();
    return values_.count(key) != 0;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    values_.erase(key);
}

bool UserDefault::flush() {
    // Without this load, a flush before any other access would replace the existing file with an
    // empty store.
    ensureLoaded();
    const std::string& path = getFilePath();
    if (path.empty()) return false;
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    auto* root = doc.NewElement("settings");
    doc.InsertEndChild(root);
    for (auto& [key, value] : values_) {
        auto* e = doc.NewElement("entry");
        e->SetAttribute("key", key.c_str());
        if (NeedsHex(value)) {
            e->SetAttribute("encoding", "hex");
            e->SetText(ToHex(value).c_str());
        } else {
            e->SetText(value.c_str());
        }
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the closing zero byte, which must not go into the file.
    std::string bytes(printer.CStr(), printer.CStrSize() > 0 ? std::size_t(printer.CStrSize() - 1) : 0);
    if (!MakeDirs(DirOf(path)) || !WriteFileAtomically(path, bytes, 0600)) {
        ReportOnce("settings cannot be written: " + path);
        return false;
    }
    return true;
}

} // namespace engine
