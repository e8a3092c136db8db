/*
 * These tests put values into the process-wide UserDefault store, directly or through
 * ProtectedStore, and check both what comes back and what lies on disk in the driver's temporary
 * directory. ProtectedStore keeps its protected text as an ordinary UserDefault entry under the
 * same key, which lets a test read or damage that text there. Anything that looks at the settings
 * file has to call flush first. Setting the file path again, even to the same path, loads the file
 * anew.
 */
#include "engine/report.h"
#include "engine/secret_store.h"
#include "engine/testing/test_driver.h"
#include "engine/user_default.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace engine;

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 0xFFFF lies outside the nine permission bits, so a file that does not exist can never compare
// equal to an expected mode.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0xFFFF;
}
} // namespace

TEST(UserDefaultStore, ValuesSurviveAReloadAndNoTemporaryFileRemains) {
    TestDriver driver;
    auto& store = UserDefault::Instance();
    std::string path = driver.tempDir() + "/settings.xml";
    EXPECT_FALSE(store.getBoolForKey("background", false));
    EXPECT_EQ(store.getStringForKey("accounts", "none"), "none");
    store.setBoolForKey("background", true);
    store.setStringForKey("accounts", "alice <&> \"bob\"");
    // The explicit length 4 covers a control character and a line break. XML 1.0 has no way to
    // hold the character 1, even as a reference, so the store has to encode it itself.
    store.setStringForKey("odd", std::string("a\x01\nb", 4));
    ASSERT_TRUE(store.flush());
    store.setFilePath(path); // reload from the file
    EXPECT_TRUE(store.getBoolForKey("background"));
    EXPECT_EQ(store.getStringForKey("accounts"), "alice <&> \"bob\"");
    EXPECT_EQ(store.getStringForKey("odd"), std::string("a\x01\nb", 4));
    EXPECT_EQ(ModeOf(path), 0600u);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(driver.tempDir())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(UserDefaultStore, UnreadableFileIsReportedKeptAsideAndTreatedAsEmpty) {
    TestDriver driver;
    std::string path = driver.tempDir() + "/settings.xml";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // setFilePath reads it.
    std::ofstream(path) << "<settings><entry key='a'>1</entry"; // cut short by a crash elsewhere
    auto& store = UserDefault::Instance();
    store.setFilePath(path);
    EXPECT_EQ(store.getStringForKey("a", "empty"), "empty");
    EXPECT_TRUE(WasReported("settings file cannot be read, starting empty: " + path));
    EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
    store.setStringForKey("a", "2");
    EXPECT_TRUE(store.flush());
    store.setFilePath(path);
    EXPECT_EQ(store.getStringForKey("a"), "2");
}

TEST(ProtectedStoreTest, RoundTripWithoutClearTextAndAPrivateKeyFile) {
    TestDriver driver;
    ASSERT_TRUE(ProtectedStore::SetString("password", "hunter2-secret"));
    ASSERT_TRUE(UserDefault::Instance().flush());
    EXPECT_EQ(ProtectedStore::GetString("password"), "hunter2-secret");
    std::string file = Slurp(driver.tempDir() + "/settings.xml");
    EXPECT_EQ(file.find("hunter2"), std::string::npos);
    EXPECT_EQ(ModeOf(driver.tempDir() + "/secret.key"), 0600u);
    // Each write uses a fresh nonce.
    std::string first = UserDefault::Instance().getStringForKey("password");
    ProtectedStore::SetString("password", "hunter2-secret");
    EXPECT_NE(UserDefault::Instance().getStringForKey("password"), first);
    EXPECT_EQ(ProtectedStore::GetString("missing"), "");
}

TEST(ProtectedStoreTest, TamperedValuesAndForeignKeysGiveNothing) {
    TestDriver driver;
    ASSERT_TRUE(ProtectedStore::SetString("password", "pw"));
    std::string stored = UserDefault::Instance().getStringForKey("password");
    // The first bad value is the right password in clear text: it must give nothing too, so there
    // is no fall-back to unprotected entries.
    for (std::string bad : {std::string("pw"), std::string("sb1:"), std::string("sb1:!!!!"),
                            stored.substr(0, stored.size() - 4)}) {
        UserDefault::Instance().setStringForKey("password", bad);
        EXPECT_EQ(ProtectedStore::GetString("password"), "") << bad;
    }
    std::string flipped = stored;
    // An 'A' becomes 'B' and anything else becomes 'A', so the character is sure to change while
    // the length stays the same.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    UserDefault::Instance().setStringForKey("password", flipped);
    EXPECT_EQ(ProtectedStore::GetString("password"), "");
    // A key file others can read is refused rather than used.
    UserDefault::Instance().setStringForKey("password", stored);
    // The intact value was put back first, so the empty result below can only come from the key
    // file's mode.
    chmod((driver.tempDir() + "/secret.key").c_str(), 0644);
    EXPECT_EQ(ProtectedStore::GetString("password"), "");
    EXPECT_FALSE(ProtectedStore::SetString("password", "pw"));
}
