// Reading a whole file: every byte of a regular file, and a clear false with
// nothing stored for what cannot be read whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/ExternFile.h"

namespace fs = std::filesystem;

namespace {

class ReadWholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("marchfold-file-test-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    fs::path folder;
};

TEST_F(ReadWholeFileTest, AFileIsReadWholeAndWhatCannotBeReadLeavesTheTextAsItWas) {
    // Longer than one read, with zero bytes inside.
    std::string large(200000, 'x');
    large[70000] = '\0';
    large.back() = 'y';
    const struct {
        const char* what;
        std::string path;
        bool read;
        std::string bytes;
    } cases[] = {
        {"a file", Write("a", std::string("ab\0c", 4)), true, std::string("ab\0c", 4)},
        {"an empty file", Write("empty", ""), true, ""},
        {"a large file", Write("large", large), true, large},
        {"a missing file", (folder / "missing").string(), false, "kept"},
        {"a folder", folder.string(), false, "kept"},
    };
    for (const auto& c : cases) {
        std::string text = "kept";
        EXPECT_EQ(externReadWholeFile(c.path, text), c.read) << c.what;
        EXPECT_TRUE(text == c.bytes) << c.what << ": " << text.size() << " bytes";
    }
}

}  // namespace
