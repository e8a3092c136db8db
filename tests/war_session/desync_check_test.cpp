// The client's half of the desync check: with the check on, the digest of the
// shared state goes to the server after every 20th frame; the shared line is
// the same whoever watches the war; a frame the server reports different
// hands on the kept line of that frame, once a war.
#include <fstream>
#include <iterator>

#include "SessionFixture.h"
#include "WarReplay.h"
#include "WarStream.h"
#include "net/MessageNumber.h"
#include "war/session/WarDigest.h"

namespace {

std::vector<char> Skirmish() {
    std::ifstream in(SessionStreamDir() + "/skirmish.stream", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FeedAll(WarManager& manager, const std::vector<char>& stream) {
    ReadWarStream(stream.data(), stream.size(), [&manager](int32_t type, Sm_r& body) { manager.News(type, body); });
}

uint64_t DigestOf(const std::vector<int32_t>& request) {
    return static_cast<uint32_t>(request[2]) | (static_cast<uint64_t>(static_cast<uint32_t>(request[3])) << 32);
}

// What the server tells a client whose digest differs: frame, its own digest.
void ServerSaysDiffers(WarManager& manager, int32_t frame, bool cut = false) {
    WarStreamWriter w;
    std::string body(reinterpret_cast<const char*>(&frame), sizeof frame);
    if (!cut) body += std::string(8, '\x5a');
    w.Raw(net::ToClient::kWarDigestDiffers, body);
    ReadWarStream(w.Bytes().data(), w.Bytes().size(), [&manager](int32_t type, Sm_r& r) { manager.News(type, r); });
}

class DesyncCheckTest : public SessionTest {
protected:
    std::vector<std::pair<int32_t, std::string>> reported;
    void TurnOn() {
        manager.SetDesyncHandler([this](int32_t frame, const std::string& line) { reported.emplace_back(frame, line); });
    }
};

TEST_F(DesyncCheckTest, WithTheCheckOnEveryTwentiethFramesSharedDigestGoesToTheServer) {
    const std::vector<char> stream = Skirmish();
    FeedAll(manager, stream);
    EXPECT_TRUE(sent.empty()) << "the check is off unless asked for";

    Restart();
    TurnOn();
    FeedAll(manager, stream);
    // The digests the replay tool's shared lines give, frame by frame.
    WarReplayOptions options;
    options.userId = 9002;  // another player's view: the shared state is the same
    options.shared = true;
    options.every = 20;
    std::vector<std::string> lines;
    WarReplay replay(options, [&lines](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(replay.Run(stream.data(), stream.size()).ok);
    std::vector<std::vector<int32_t>> digests;
    for (const auto& request : sent)
        if (request[0] == net::ToServer::kWarDigest) digests.push_back(request);
    ASSERT_EQ(digests.size(), lines.size());
    ASSERT_EQ(digests.size(), static_cast<size_t>(manager.Get()->frameNum / 20));
    for (size_t i = 0; i < digests.size(); ++i) {
        ASSERT_EQ(digests[i].size(), 4u);
        EXPECT_EQ(digests[i][1], static_cast<int32_t>(20 * (i + 1)));
        EXPECT_EQ(DigestOf(digests[i]), WarLineDigest(lines[i])) << "frame " << digests[i][1];
    }
    // The own power is all that tells the two views apart in a full line.
    std::string own;
    AppendWarDumpLine(*manager.Get(), WarDumpInput{}, own);
    EXPECT_NE(own, WarSharedLine(*manager.Get()));
    EXPECT_NE(own.find("\"ownPower\":1,"), std::string::npos);
    EXPECT_NE(WarSharedLine(*manager.Get()).find("\"ownPower\":0,"), std::string::npos);
}

TEST_F(DesyncCheckTest, AFrameTheServerReportsDifferentHandsOnItsKeptLineOnceAWar) {
    TurnOn();
    const std::vector<char> stream = Skirmish();
    FeedAll(manager, stream);
    const int32_t last = manager.Get()->frameNum / 20 * 20;
    std::map<int32_t, uint64_t> sentDigests;
    for (const auto& request : sent)
        if (request[0] == net::ToServer::kWarDigest) sentDigests[request[1]] = DigestOf(request);

    ServerSaysDiffers(manager, last, true);  // cut: ignored
    ServerSaysDiffers(manager, 7);           // a frame never sent
    ServerSaysDiffers(manager, last - 20 * static_cast<int32_t>(WarDesyncCheck::kKeptLines));  // no longer kept
    EXPECT_TRUE(reported.empty());
    ServerSaysDiffers(manager, last - 20);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, last - 20);
    EXPECT_EQ(WarLineDigest(reported[0].second), sentDigests.at(last - 20));
    EXPECT_EQ(reported[0].second.back(), '\n');
    ServerSaysDiffers(manager, last);
    EXPECT_EQ(reported.size(), 1u) << "only the first difference of a war is reported";

    // A new war reports again.
    Restart();
    FeedAll(manager, stream);
    ServerSaysDiffers(manager, last);
    EXPECT_EQ(reported.size(), 2u);
}

}  // namespace
