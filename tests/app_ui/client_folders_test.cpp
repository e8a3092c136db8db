// The client's folders: a profile folder it makes is private to the player,
// and one that already exists keeps the permissions its owner gave it (a
// profile in the home folder, or in /tmp, must not change who may enter it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/ClientFolders.h"

namespace fs = std::filesystem;

namespace {

class ClientFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("marchfold-folders-test-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // The permission bits, to compare with octal numbers.
    static unsigned Mode(const fs::path& p) { return static_cast<unsigned>(fs::status(p).permissions() & fs::perms::mask); }
    fs::path folder;
};

TEST_F(ClientFoldersTest, AProfileFolderItMakesIsPrivateAndAnExistingOneKeepsItsPermissions) {
    std::string error;
    const fs::path made = folder / "new" / "profile";
    ASSERT_TRUE(ClientFolders::UseProfile(made.string(), error)) << error;
    EXPECT_EQ(Mode(made), 0700u);
    const std::string replays = ClientFolders::Replays();
    ASSERT_EQ(replays, (made / "replays").string());
    EXPECT_EQ(Mode(replays), 0700u);

    const fs::path shared = folder / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, static_cast<fs::perms>(0755));
    ASSERT_TRUE(ClientFolders::UseProfile(shared.string(), error)) << error;
    EXPECT_EQ(Mode(shared), 0755u);
    EXPECT_EQ(ClientFolders::Config(), shared.string());

    EXPECT_FALSE(ClientFolders::UseProfile("", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
