/*
 * Checks which addresses may be handed to the desktop's link opener and how they reach it, using a
 * small shell script as the opener.
 */
#include "engine/open_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace engine;

// The scheme is matched without regard to case, a host must follow it, and a space or newline
// anywhere rejects the address.
TEST(OpenLink, OnlyWebAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"http://example.org/pay?id=1", true},
        {"HTTPS://example.org", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-h", false},
        {"", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n--help", false},
        {"ftp://example.org", false},
    };
    for (auto& c : cases) EXPECT_EQ(IsOpenableLink(c.url), c.ok) << c.url;
}

TEST(OpenLink, StartsTheOpenerWithTheAddressAsItsOnlyArgument) {
    char dir[] = "/tmp/marchfold-link-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string script = std::string(dir) + "/opener";
    std::string out = std::string(dir) + "/args";
    // Each argument is written in brackets on its own line, so a split or shell-expanded address
    // would show in the first line.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > " << out << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    SetLinkOpener(script);
    EXPECT_FALSE(OpenURL("file:///etc/passwd"));
    ASSERT_TRUE(OpenURL("https://example.org/x?a=1&b=$(id)"));
    std::string got;
    // The opener runs on its own, so its output is polled for up to about two seconds.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::getline(in, got);
    }
    EXPECT_EQ(got, "[https://example.org/x?a=1&b=$(id)]");
    SetLinkOpener("/nonexistent/opener");
    EXPECT_FALSE(OpenURL("https://example.org"));
    // The opener setting outlasts this test, so it is put back.
    SetLinkOpener("xdg-open");
    std::filesystem::remove_all(dir);
}
