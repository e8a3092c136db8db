// The account server's address from the settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "account/AccountServerSettings.h"

namespace {

// One settings text and what must stand in fresh NetSettings after reading it.
struct SettingsCase {
    const char* name;
    const char* file;
    bool ok;
    const char* host;
    int port;
    int connectMs;
    const char* errorPart;
};

const SettingsCase kCases[] = {
    {"empty file keeps the defaults", "", true, "127.0.0.1", 2000, 3000, ""},
    {"host and port", "server = play.marchfold.test\nserver-port=2100\n", true,
     "play.marchfold.test", 2100, 3000, ""},
    {"comments and blank lines", "# where to sign in\n\n   \nserver =  10.0.0.8  \n", true,
     "10.0.0.8", 2000, 3000, ""},
    {"timeouts", "connect-timeout-ms = 1500\n", true, "127.0.0.1", 2000, 1500, ""},
    {"unknown key", "server = a\nport = 3\n", false, "127.0.0.1", 2000, 3000,
     ":2: unknown setting port"},
    {"line without equals", "server\n", false, "127.0.0.1", 2000, 3000, ":1: expected key = value"},
    {"bad port", "server-port = 70000\n", false, "127.0.0.1", 2000, 3000,
     ":1: bad value for --server-port"},
    {"empty host", "server =\n", false, "127.0.0.1", 2000, 3000, ":1: empty value for --server"},
};

TEST(AccountServerSettingsTest, FileEntries) {
    const std::string path = testing::TempDir() + "account_client.conf";
    for (const SettingsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read. Opening also truncates, which removes the previous row's text.
        std::ofstream(path) << c.file;
        // Fresh for each row, so no value carries over.
        NetSettings settings;
        std::string error;
        EXPECT_EQ(ApplySettingsFile(path, settings, error), c.ok);
        EXPECT_EQ(settings.accountServerHost, c.host);
        EXPECT_EQ(settings.accountServerPort, c.port);
        EXPECT_EQ(settings.limits.connectMs, c.connectMs);
        // Matching a part leaves the text before the line number unchecked.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    std::remove(path.c_str());
}

TEST(AccountServerSettingsTest, MissingFileChangesNothing) {
    NetSettings settings;
    settings.accountServerHost = "kept";
    std::string error;
    // A missing file counts as success, since settings are optional.
    EXPECT_TRUE(ApplySettingsFile(testing::TempDir() + "no_such_client.conf", settings, error));
    EXPECT_TRUE(ApplySettingsFile(SettingsFilePath(""), settings, error));
    EXPECT_EQ(settings.accountServerHost, "kept");
    EXPECT_EQ(SettingsFilePath("/home/p/.config/marchfold"),
              "/home/p/.config/marchfold/client.conf");
}

} // namespace
