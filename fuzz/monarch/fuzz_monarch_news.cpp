// Feeds a stream of arbitrary server frames, typed 166 to 173, to
// MonarchManager::News, and after each asks what the hegemony screens ask,
// so that a record left half-built shows up under the sanitizers and a lying
// count in a cut frame as a slow input.
#include <cstddef>
#include <cstdint>

#include "monarch/MonarchManager.h"
#include "net/Sm_r.h"

namespace {

long long AskAbout(const MonarchObject& h) {
    long long sink = h.id + h.ranking + h.level + h.integral + h.memberCount + h.masterId;
    sink += h.masterName.size() + h.GetAllLevel();
    for (const auto& [id, member] : h.members) {
        const MemberStanding s = CurrentStanding(member.daily);
        sink += id + s.level + s.force + s.interior + member.aIntegral + member.dIntegral + member.IsOnline();
        sink += member.name.size();
    }
    for (const auto& [id, applicant] : h.applicants) sink += id + CurrentStanding(applicant.daily).level;
    for (const auto& [kind, amount] : h.rewards) sink += kind + amount;
    for (const HegemonyIntegralRecord& r : h.integralRecords) sink += r.time + r.type + r.integral + r.name.size();
    for (const HegemonyLossRecord& r : h.lossRecords) sink += r.code + r.info.size();
    return sink;
}

void AskEverything(const MonarchManager& m) {
    long long sink = m.hegemonyStage + m.hegemonyClock + m.IsMember() + AskAbout(m.ownHegemony);
    for (const auto& [id, h] : m.hegemonies) sink += AskAbout(h);
    for (const auto& [ranking, h] : m.pastHegemonies) sink += ranking + AskAbout(h);
    for (const PastMemberRecord& r : m.pastMembers) sink += r.id + r.level + r.name.size();
    volatile long long keep = sink;
    (void)keep;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MonarchManager& manager = *MonarchManager::Instance();
    manager.Reset();
    // The input is a stream of frames, each sized by its own length field (cut
    // at the end of the input); the low bits of the type byte pick one of the
    // hegemony messages.
    size_t offset = 0;
    while (offset + 3 <= size) {
        size_t length = data[offset] | (data[offset + 1] << 8);
        if (length < 3) length = 3;
        if (length > size - offset) length = size - offset;
        const unsigned short type = static_cast<unsigned short>(166 + data[offset + 2] % 8);
        Sm_r reader(data + offset, length);
        if (reader.SetReadPosition(3)) manager.News(type, &reader);
        AskEverything(manager);
        offset += length;
    }
    return 0;
}
