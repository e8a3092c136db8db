// Feeds a stream of arbitrary server frames, typed 166 to 173, to
// MonarchManager::News, and after each asks what the hegemony screens ask,
// so that a record left half-built shows up under the sanitizers and a lying
// count in a cut frame as a slow input.
#include <cstddef>
#include <cstdint>

#include "monarch/MonarchManager.h"
#include "net/Sm_r.h"
#include "support/MessageStream.h"

namespace {

// What the screens read is summed (wrapping, so that lying values cannot
// overflow it) and kept, so that no read is optimised away.
struct Sink {
    uint64_t sum = 0;
    template <class... T> void Add(T... values) { ((sum += static_cast<uint64_t>(values)), ...); }
};

void AskAbout(const MonarchObject& h, Sink& sink) {
    sink.Add(h.id, h.ranking, h.level, h.integral, h.memberCount, h.masterId, h.masterName.size(), h.GetAllLevel());
    for (const auto& [id, member] : h.members) {
        const MemberStanding s = CurrentStanding(member.daily);
        sink.Add(id, s.level, s.force, s.interior, member.aIntegral, member.dIntegral, member.IsOnline(),
                 member.name.size());
    }
    for (const auto& [id, applicant] : h.applicants) sink.Add(id, CurrentStanding(applicant.daily).level);
    for (const auto& [kind, amount] : h.rewards) sink.Add(kind, amount);
    for (const HegemonyIntegralRecord& r : h.integralRecords) sink.Add(r.time, r.type, r.integral, r.name.size());
    for (const HegemonyLossRecord& r : h.lossRecords) sink.Add(r.code, r.info.size());
}

void AskEverything(const MonarchManager& m) {
    Sink sink;
    sink.Add(m.hegemonyStage, m.hegemonyClock, m.IsMember());
    AskAbout(m.ownHegemony, sink);
    for (const auto& [id, h] : m.hegemonies) AskAbout(h, sink);
    for (const auto& [ranking, h] : m.pastHegemonies) {
        sink.Add(ranking);
        AskAbout(h, sink);
    }
    for (const PastMemberRecord& r : m.pastMembers) sink.Add(r.id, r.level, r.name.size());
    volatile uint64_t keep = sink.sum;
    (void)keep;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MonarchManager& manager = *MonarchManager::Instance();
    manager.Reset();
    fuzz_support::ForEachMessage(data, size, 166, 8, [&](unsigned short type, Sm_r& reader) {
        manager.News(type, &reader);
        AskEverything(manager);
    });
    return 0;
}
