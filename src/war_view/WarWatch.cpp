/*
 * Plays a recorded message stream in place of the connection. LoadBytes keeps the bytes and
 * indexes every message by offset, length and whether it is a frame tick; Install then makes Pump
 * the network pump. Pump turns elapsed time into war frames due and posts their messages as net
 * events, while a jump goes through FastForward, which feeds the war manager directly. Both move
 * next_ and played_ together, so either can go on where the other stopped. Load before pumping,
 * and keep the WarWatch alive as long as the services, whose callbacks hold a pointer to it.
 */
#include "war_view/WarWatch.h"

#include <cstdio>

#include "WarRecording.h"
#include "WarStream.h"
#include "app/EventCode.h"
#include "app/ExternFile.h"
#include "app/MainEvent.h"
#include "engine/director.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"
#include "war/session/WarManager.h"
#include "war/session/WarMessages.h"
#include "war_view/GameScene.h"
#include "war_view/WarWatchPanel.h"

namespace {

// The longest time one pump makes up for: after a stall the war goes on
// instead of rushing through what it missed.
constexpr double kMostSecondsAPump = 0.25;

// Registered by Install under the connect scene's event: a recording has nothing to connect to, so
// this scene stays empty until the war scene replaces it.
class WaitingScene : public CommonBasisScene {
public:
    void OpenInit() override {}
};

} // namespace

bool WarWatch::Open(const std::string& path, bool showAll, std::optional<std::uint32_t> scenerySeed,
                    MainScene::Services& services, std::string& error) {
    if (!Load(path, error)) return false;
    if (!Cut().empty())
        std::fprintf(stderr, "marchfold: %s: %s; it plays up to there\n", path.c_str(), Cut().c_str());
    std::int32_t viewer = 0;
    const bool known = ReadRecordingUser(path, viewer);
    if (!known && !showAll)
        std::fprintf(stderr, "marchfold: %s names no recording player; the whole map is shown\n",
                     RecordingJsonPath(path).c_str());
    // Must come before Install, which passes the viewer on to the war manager.
    SetViewer(viewer);
    Install(services, known && !showAll, scenerySeed);
    return true;
}

bool WarWatch::Load(const std::string& path, std::string& error) {
    std::string bytes;
    if (!externReadWholeFile(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    return LoadBytes(std::vector<char>(bytes.begin(), bytes.end()), error);
}

bool WarWatch::LoadBytes(std::vector<char> bytes, std::string& error) {
    bytes_ = std::move(bytes);
    frames_.clear();
    ticks_ = 0;
    bool setUp = false;
    const WarStreamResult walk = VisitWarStream(bytes_.data(), bytes_.size(), [&](const TCP_MSG_BASE& frame) {
        // Offsets count from the start of bytes_, so the index holds only as long as bytes_ is
        // left unchanged.
        Frame entry{static_cast<std::size_t>(frame.Bytes() - bytes_.data()), frame.GetLength(), IsFrameTick(frame)};
        frames_.push_back(entry);
        ticks_ += entry.tick;
        // Only the first set-up is read for the frame length. One that cannot be read, or that
        // gives no positive length, leaves framePeriod_ as it was; Pump divides by it, so it must
        // never become 0.
        if (frame.GetType() == net::ToClient::kWarSetup && !setUp) {
            Sm_r body(&frame);
            body.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
            WarSetup setup;
            if (ReadWarSetup(body, setup) && setup.framePeriod > 0) framePeriod_ = setup.framePeriod;
            setUp = true;
        }
    });
    if (!setUp) {
        error = "no war set-up in the recording";
        return false;
    }
    // A recording cut short (the client was stopped) plays to its last whole frame.
    cut_ = walk.ok ? std::string() : walk.error + " at byte " + std::to_string(walk.offset);
    return true;
}

void WarWatch::Install(MainScene::Services& services, bool fog, std::optional<std::uint32_t> scenerySeed) {
    WarManager::Instance()->SetUserId(viewer_);
    services.pumpNetwork = [this] { Pump(); };
    // Only the war reads the recorded messages: nothing is recorded again.
    services.managers = {[](unsigned short type, Sm_r& reader) {
        if (net::IsWarMessage(type)) WarManager::Instance()->News(type, reader);
    }};
    services.scenes[EventCode::SwitchToConnectScene] = [] { return std::make_shared<WaitingScene>(); };
    WarViewOptions options;
    options.fog = fog;
    options.commands = false;
    options.scenerySeed = scenerySeed;
    services.scenes[EventCode::SwitchToGameScene] = [this, options]() -> std::shared_ptr<CommonBasisScene> {
        auto scene = GameScene::create(options);
        if (scene) scene->addChild(WarWatchPanel::create(*this), WarWatchPanel::kZOrder);
        return scene;
    };
}

void WarWatch::SetSpeed(int speed) {
    for (int allowed : kSpeeds)
        if (speed == allowed) speed_ = speed;
}

// The jump is only noted here and done by the next Pump. Negative minutes become 0 because -1
// stands for no jump pending.
void WarWatch::JumpToMinute(int minute) { pendingJump_ = minute < 0 ? 0 : minute; }

int WarWatch::Seconds(int frames) const {
    // Rounds down to whole seconds: 11 frames of 300 ms are 3300 ms, so 3. The product is taken as
    // long long because a long recording's milliseconds can pass the range of an int.
    return static_cast<int>(static_cast<long long>(frames) * framePeriod_ / 1000);
}

void WarWatch::Pump() {
    // Frame time, not the wall clock: the same recording plays the same in a
    // window and offscreen.
    const double now = engine::Director::Instance().getTotalTime();
    // The first pump has no earlier time to measure from, so it counts as 0 seconds.
    double elapsed = lastPump_ < 0 ? 0 : now - lastPump_;
    lastPump_ = now;
    if (elapsed > kMostSecondsAPump) elapsed = kMostSecondsAPump;
    if (elapsed < 0) elapsed = 0;
    // Handled before the pause test, so a jump also works while paused. Minute 2 at 300 ms a frame
    // is 120000 / 300 = 400 frames. The budget is cleared so that time owed before the jump is not
    // played on top of it.
    if (pendingJump_ >= 0) {
        const long long frames = static_cast<long long>(pendingJump_) * 60000 / framePeriod_;
        pendingJump_ = -1;
        FastForward(static_cast<int>(frames));
        budget_ = 0;
        return;
    }
    // The set-up comes at once, before the first frame is due.
    while (next_ < frames_.size() && played_ == 0 && !frames_[next_].tick) Release(frames_[next_++]);
    if (paused_) return;
    // The fraction of a frame carries over between pumps. At speed 4 with 300 ms frames, 0.05 s
    // adds 0.67: the first such pump releases nothing, the second reaches 1.33, releases one frame
    // and keeps 0.33.
    budget_ += elapsed * 1000.0 * speed_ / framePeriod_;
    while (budget_ >= 1 && !Finished()) {
        ReleaseFrame();
        budget_ -= 1;
    }
    if (Finished()) budget_ = 0;
}

void WarWatch::ReleaseFrame() {
    // Messages after the last tick go out too: the loop then runs to the end of the list without
    // counting a frame, and Finished stops the loop in Pump.
    while (next_ < frames_.size()) {
        const Frame& frame = frames_[next_++];
        Release(frame);
        if (frame.tick) {
            ++played_;
            return;
        }
    }
}

void WarWatch::Release(const Frame& frame) {
    MainEvent::Instance()->AddNews(EventCode::NetMessage, bytes_.data() + frame.offset,
                                   static_cast<unsigned>(frame.length));
}

void WarWatch::FastForward(int ticks) {
    WarManager* manager = WarManager::Instance();
    // The replay starts again from the first message, set-up included, so the present war has to
    // go first.
    manager->Delete();
    manager->SetRecordHandler([](const WarRecords&) {});
    next_ = 0;
    played_ = 0;
    while (next_ < frames_.size()) {
        const Frame& frame = frames_[next_];
        // Stops in front of the next tick and not right after the last one wanted, so the messages
        // between the two are fed as well. With 0 ticks this still feeds all that precedes the
        // first tick.
        if (frame.tick && played_ >= ticks) break;
        Sm_r body(TCP_MSG_BASE::At(bytes_.data() + frame.offset));
        body.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
        manager->News(TCP_MSG_BASE::At(bytes_.data() + frame.offset)->GetType(), body);
        played_ += frame.tick;
        ++next_;
    }
    // The war started again on the way (its start opens the war scene anew,
    // on the war as it stands now); its records go to the views again.
    manager->SetRecordHandler(nullptr);
}
