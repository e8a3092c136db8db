// A war's messages come from the server, or from a recorded file the player
// opens with --watch: any frames, in any order. This target feeds a stream of
// frames to a war manager on the session tests' data, as the replay tool and
// the watcher do, and prints the war's dump at the end, so that a war built
// from messages it did not expect (a start before its powers, an unknown
// pattern, a power sent twice, frames after the end) shows up under the
// sanitizers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WarStream.h"
#include "data/XmlManager.h"
#include "war/WarObject.h"
#include "war/session/WarDump.h"
#include "war/session/WarManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = [] {
        XmlManager::Instance()->SetReportSink([](const std::string&) {});
        return XmlManager::Instance()->LoadFromFolder(MARCHFOLD_FUZZ_DATA_DIR).ok;
    }();
    if (!loaded) __builtin_trap();
    // A copy of exactly the input's size, so that a read past it is caught.
    const std::vector<char> bytes(data, data + size);
    WarManager manager;
    manager.SetUserId(7);
    manager.SetRequestSender([](const Sm_w&) {});
    manager.SetRecordHandler([](const WarRecords&) {});
    ReadWarStream(bytes.data(), bytes.size(), [&](int32_t type, Sm_r& body) { manager.News(type, body); });
    manager.StepCatchUp([] { return true; });
    if (const WarObject* war = manager.Get(); war && war->Started()) {
        std::string line;
        WarRecords events;
        std::vector<WarDumpSent> sent;
        AppendWarDumpLine(*war, WarDumpInput{"frame", true, &events, &sent}, line);
    }
    return 0;
}
