/*
 * Builds complete server frames from message records and feeds them to MonarchManager, so tests
 * take the same way in as network data. A frame starts with two bytes of length and two of type;
 * the body follows.
 */
#include "MonarchFixture.h"

#include <gtest/gtest.h>

#include "monarch/MonarchManager.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"

namespace {
constexpr int kCapacity = 65000;
} // namespace

template <class T> std::vector<uint8_t> MonarchMessage(unsigned short type, const T& body) {
    Sm_w w(kCapacity);
    w.CreateCommand(type);
    EXPECT_TRUE(monarch_wire::Write(w, body));
    const auto* data = reinterpret_cast<const uint8_t*>(w.GetBuff());
    return {data, data + w.GetLen()};
}

// The template's body is visible only here, so a test that sends another body type will not link
// until that type gets its own line.
template std::vector<uint8_t> MonarchMessage(unsigned short, const HegemonyListMessage&);
template std::vector<uint8_t> MonarchMessage(unsigned short, const OwnHegemonyMessage&);
template std::vector<uint8_t> MonarchMessage(unsigned short, const std::vector<HegemonyMember>&);
template std::vector<uint8_t> MonarchMessage(unsigned short, const std::vector<HegemonyApplicant>&);
template std::vector<uint8_t> MonarchMessage(unsigned short, const std::vector<PastHegemony>&);
template std::vector<uint8_t> MonarchMessage(unsigned short, const std::vector<PastMemberRecord>&);
template std::vector<uint8_t> MonarchMessage(unsigned short, const std::vector<HegemonyIntegralRecord>&);
template std::vector<uint8_t> MonarchMessage(unsigned short, const std::vector<HegemonyLossRecord>&);

void DeliverMonarch(const std::vector<uint8_t>& frame) {
    Sm_r reader(frame.data(), frame.size());
    // A frame too short for its length and type is dropped without calling News.
    if (!reader.SetReadPosition(2)) return;
    const auto type = static_cast<unsigned short>(reader.ReadBuff16());
    if (reader.EndIsErr()) return;
    MonarchManager::Instance()->News(type, &reader);
}

// The other fields follow from the id, so tests can work them out: id 9 gives level 900, integral
// 90, 10 members and master 9009.
HegemonySummary Hegemony(int32_t id, int32_t ranking, const std::string& master) {
    HegemonySummary h;
    h.id = id;
    h.ranking = ranking;
    h.level = 100 * id;
    h.integral = 10 * id;
    h.memberCount = id % 15 + 1;
    h.masterId = 9000 + id;
    h.masterName = master.empty() ? "master" + std::to_string(id) : master;
    return h;
}
