/*
 * Turns a content name into the path of an existing regular file by trying the search paths under
 * each root, and reads whole files as bytes. One shared instance holds both lists, and found paths
 * are not remembered, so a change to either list shows in the next lookup. getDataFromFile
 * resolves the name first and hands the path to ReadWholeFile, which does no searching.
 */
#include "engine/file_utils.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace engine {

namespace {
bool IsRegularFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

// Compares whole parts between slashes, so "a/../b" is refused while "a..b/c" passes.
bool HasParentPart(const std::string& name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}
} // namespace

FileUtils& FileUtils::Instance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    // Join returns its second argument when the first is empty, so this root means the current
    // directory, and being first it wins over later roots.
    roots_.push_back("");
    if (const char* src = std::getenv("MARCHFOLD_SOURCE_DIR"); src && *src) roots_.push_back(src);
}

void FileUtils::addRootDirectory(const std::string& dir) {
    for (auto& r : roots_)
        if (r == dir) return;
    roots_.push_back(dir);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    for (auto& p : paths_)
        if (p == path) return;
    if (front) paths_.insert(paths_.begin(), path);
    else paths_.push_back(path);
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) { paths_ = std::move(paths); }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || HasParentPart(name)) return {};
    if (name.front() == '/') return IsRegularFile(name) ? name : std::string{};
    for (auto& p : paths_) {
        // An absolute search path is tried once as it stands; the roots apply to relative ones.
        if (!p.empty() && p.front() == '/') {
            if (auto full = Join(p, name); IsRegularFile(full)) return full;
            continue;
        }
        for (auto& r : roots_)
            if (auto full = Join(Join(r, p), name); IsRegularFile(full)) return full;
    }
    // With no match in the search paths, the bare name is tried under each root.
    for (auto& r : roots_)
        if (auto full = Join(r, name); IsRegularFile(full)) return full;
    return {};
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file sets the fail bit on out, which is not tested, so the result is an empty
    // string and not nullopt.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

std::optional<std::string> FileUtils::getDataFromFile(const std::string& name) const {
    auto full = fullPathForFilename(name);
    if (full.empty()) return std::nullopt;
    return ReadWholeFile(full);
}

} // namespace engine
