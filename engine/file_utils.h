// Finding and reading content files through search paths.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& Instance();

    // Relative search paths are tried under each root directory: the
    // current directory first, then the folder named by the environment
    // variable MARCHFOLD_SOURCE_DIR (a source checkout), then added roots.
    void addRootDirectory(const std::string& dir);
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return paths_; }

    // The full path of an existing regular file, or "" when none is found.
    // Absolute names are taken as they are. Names with ".." parts are refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // The whole file as bytes; nothing when it cannot be found or read.
    std::optional<std::string> getDataFromFile(const std::string& name) const;

private:
    FileUtils();
    std::vector<std::string> roots_;
    std::vector<std::string> paths_;
};

// Reads a whole file by its path (no search); nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

} // namespace engine
