// Feeds a stream of arbitrary server frames, typed 149 to 157, to
// RoomManager::News, and after each asks the questions the room screens ask,
// so that a record left half-built or a dangling pattern shows up under the
// sanitizers.
#include <cstddef>
#include <cstdint>

#include "data/XmlManager.h"
#include "net/Sm_r.h"
#include "rooms/RoomManager.h"
#include "support/MessageStream.h"

namespace {

// Two patterns are loaded once per process, then each input resets the manager and sends its
// frames through News. The rooms are read after every frame, and state carries over between the
// frames of one input, so a later frame can act on what an earlier one left.
void LoadFixtureData() {
    XmlManager::Instance()->load_xmlPatternlData(
        "<r><p a1='1' a2='duel' a3='t' a4='1' a5='1' a6='20' a7='40' a8='0' a9='0' a10='1' "
        "a11='1' a12='1' a13='0' a14='0' a15='0' a16='0' a17='1'/>"
        "<p a1='3' a2='pairs' a3='t' a4='2' a5='2' a6='30' a7='60' a8='1' a9='1' a10='1' "
        "a11='1' a12='1' a13='0' a14='0' a15='0' a16='0' a17='1'/></r>");
}

void AskEverything(RoomManager& manager) {
    long long sink = manager.hegemonyDeadline + manager.IsInRoom();
    for (auto& [id, room] : manager.rooms) {
        // The pattern is tested first because the range check dereferences it. With sideTotal 2,
        // freeSlots 0 adds 2, while freeSlots 5 or -1 adds nothing.
        const bool countKnown = room.pattern && room.freeSlots >= 0 && room.freeSlots <= room.pattern->sideTotal;
        sink += countKnown ? room.pattern->sideTotal - room.freeSlots : 0;
        sink += room.values.empty() ? 0 : room.values.front();
        sink += room.masterName.size();
        // Widening team before the multiplication keeps the product out of 32 bits: 100000 times
        // 100000 is 10000000000.
        for (const auto& [team, count] : room.GetUnionNum()) sink += int64_t{team} * count;
    }
    if (RoomObject* room = manager.Get()) {
        for (auto& [powerId, power] : room->powers) {
            sink += room->IsUserIdMaster(power.userId);
            sink += room->GetPowerU(power.userId) ? 1 : 0;
            sink += power.samsaraEffect / 100 + power.name.size() + power.qualityColour.size();
        }
        sink += room->FilledSlots(0) + room->FilledSlots(1);
        sink += room->GetPower(room->masterPowerId) ? 1 : 0;
    }
    volatile long long keep = sink;
    (void)keep;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression runs the loader and yields true; being a static initialiser, it runs
    // for the first input only.
    static const bool loaded = (LoadFixtureData(), true);
    (void)loaded;
    RoomManager& manager = *RoomManager::Instance();
    manager.Reset();

    fuzz_support::ForEachMessage(data, size, 149, 9, [&](unsigned short type, Sm_r& reader) {
        manager.News(type, &reader);
        AskEverything(manager);
    });
    return 0;
}
