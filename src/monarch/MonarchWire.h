#pragma once
// The monarch and hegemony messages 166 to 173 on the wire, defined once for
// the client and the reference server. Each record lists its fields once, in
// wire order (Fields), and the readers, writers and sizes walk that list.
//
// Readers keep whole entries only: the first read that would pass the end of
// the frame stops the message, and the entries read before it stay in the
// result. A count read from the frame bounds a loop whose every pass reads at
// least one field, and nothing is reserved from it, so a lying count ends at
// the end of the frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Sm_r;
class Sm_w;

// One hegemony of the current list (166).
struct HegemonySummary {
    int32_t id = 0;
    int32_t ranking = 0;
    int32_t level = 0;
    int32_t integral = 0;
    int32_t memberCount = 0;
    int32_t masterId = 0;
    std::string masterName;

    template <class F, class R> static bool Fields(F& f, R& r) {
        return f(r.id) && f(r.ranking) && f(r.level) && f(r.integral) && f(r.memberCount) && f(r.masterId) &&
               f(r.masterName);
    }
    bool operator==(const HegemonySummary&) const = default;
};

// A member of the player's own hegemony (168). Bit value 2 of flags: online.
struct HegemonyMember {
    static constexpr int32_t kOnline = 2;

    int32_t userId = 0;
    std::string name;
    int32_t level = 0;
    int32_t force = 0;
    int32_t interior = 0;
    int32_t aIntegral = 0;
    int32_t dIntegral = 0;
    int32_t flags = 0;

    template <class F, class R> static bool Fields(F& f, R& r) {
        return f(r.userId) && f(r.name) && f(r.level) && f(r.force) && f(r.interior) && f(r.aIntegral) &&
               f(r.dIntegral) && f(r.flags);
    }
    bool operator==(const HegemonyMember&) const = default;
};

// A player asking to join the own hegemony (169).
struct HegemonyApplicant {
    int32_t userId = 0;
    std::string name;
    int32_t level = 0;
    int32_t force = 0;
    int32_t interior = 0;

    template <class F, class R> static bool Fields(F& f, R& r) {
        return f(r.userId) && f(r.name) && f(r.level) && f(r.force) && f(r.interior);
    }
    bool operator==(const HegemonyApplicant&) const = default;
};

// A reward of a past hegemony: money of a kind.
struct MoneyAmount {
    int32_t kind = 0;
    int32_t amount = 0;

    template <class F, class R> static bool Fields(F& f, R& r) { return f(r.kind) && f(r.amount); }
    bool operator==(const MoneyAmount&) const = default;
};

// A hegemony of a finished contest (170).
struct PastHegemony {
    int32_t id = 0;
    int32_t ranking = 0;
    int32_t masterId = 0;
    std::string masterName;
    int32_t integral = 0;
    int32_t memberCount = 0;
    int32_t level = 0;
    std::vector<MoneyAmount> rewards;

    template <class F, class R> static bool Fields(F& f, R& r) {
        return f(r.id) && f(r.ranking) && f(r.masterId) && f(r.masterName) && f(r.integral) && f(r.memberCount) &&
               f(r.level) && f(r.rewards);
    }
    bool operator==(const PastHegemony&) const = default;
};

// A former player of the hegemony (171).
struct PastMemberRecord {
    int32_t id = 0;
    std::string name;
    int32_t level = 0;
    int32_t force = 0;
    int32_t interior = 0;
    int32_t aIntegral = 0;
    int32_t dIntegral = 0;

    template <class F, class R> static bool Fields(F& f, R& r) {
        return f(r.id) && f(r.name) && f(r.level) && f(r.force) && f(r.interior) && f(r.aIntegral) &&
               f(r.dIntegral);
    }
    bool operator==(const PastMemberRecord&) const = default;
};

// A change of the own hegemony's integral (172): type not 0 for a war won.
struct HegemonyIntegralRecord {
    int32_t time = 0; // server seconds
    int32_t id = 0;   // the player it concerns
    std::string name;
    int32_t type = 0;
    int32_t integral = 0;

    template <class F, class R> static bool Fields(F& f, R& r) {
        return f(r.time) && f(r.id) && f(r.name) && f(r.type) && f(r.integral);
    }
    bool operator==(const HegemonyIntegralRecord&) const = default;
};

// An event of the own hegemony's log (173), told apart by its code.
struct HegemonyLossRecord {
    static constexpr int32_t kJoined = 401;
    static constexpr int32_t kLeft = 402;
    static constexpr int32_t kWarWon = 403;
    static constexpr int32_t kWarLost = 404;

    int32_t time = 0; // server seconds
    int32_t id = 0;   // the player it concerns
    std::string name;
    int32_t code = 0;
    std::string info;

    template <class F, class R> static bool Fields(F& f, R& r) {
        return f(r.time) && f(r.id) && f(r.name) && f(r.code) && f(r.info);
    }
    bool operator==(const HegemonyLossRecord&) const = default;
};

// Message 166: the contest's stage and clock, then the hegemony list.
struct HegemonyListMessage {
    int32_t stage = 0;
    int32_t clock = 0; // server seconds: the end of the stage
    std::vector<HegemonySummary> hegemonies;

    template <class F, class R> static bool Fields(F& f, R& r) {
        return f(r.stage) && f(r.clock) && f(r.hegemonies);
    }
    bool operator==(const HegemonyListMessage&) const = default;
};

// Message 167: the player's own hegemony; id 0 when he belongs to none.
struct OwnHegemonyMessage {
    int32_t id = 0;
    int32_t masterId = 0;

    template <class F, class R> static bool Fields(F& f, R& r) { return f(r.id) && f(r.masterId); }
    bool operator==(const OwnHegemonyMessage&) const = default;
};

namespace monarch_wire {

// False when the frame ended before the record was whole; what was read
// before stays (whole list entries only).
bool Read(Sm_r& reader, HegemonyListMessage& out);
bool Read(Sm_r& reader, OwnHegemonyMessage& out);
// The lists of messages 168 to 173: a count, then the entries.
bool Read(Sm_r& reader, std::vector<HegemonyMember>& out);
bool Read(Sm_r& reader, std::vector<HegemonyApplicant>& out);
bool Read(Sm_r& reader, std::vector<PastHegemony>& out);
bool Read(Sm_r& reader, std::vector<PastMemberRecord>& out);
bool Read(Sm_r& reader, std::vector<HegemonyIntegralRecord>& out);
bool Read(Sm_r& reader, std::vector<HegemonyLossRecord>& out);

// False when the writer had no room left for every field.
bool Write(Sm_w& writer, const HegemonyListMessage& in);
bool Write(Sm_w& writer, const OwnHegemonyMessage& in);
bool Write(Sm_w& writer, const std::vector<HegemonyMember>& in);
bool Write(Sm_w& writer, const std::vector<HegemonyApplicant>& in);
bool Write(Sm_w& writer, const std::vector<PastHegemony>& in);
bool Write(Sm_w& writer, const std::vector<PastMemberRecord>& in);
bool Write(Sm_w& writer, const std::vector<HegemonyIntegralRecord>& in);
bool Write(Sm_w& writer, const std::vector<HegemonyLossRecord>& in);

// Bytes the body takes on the wire.
std::size_t WireSize(const HegemonyListMessage& in);
std::size_t WireSize(const OwnHegemonyMessage& in);
std::size_t WireSize(const std::vector<HegemonyMember>& in);
std::size_t WireSize(const std::vector<HegemonyApplicant>& in);
std::size_t WireSize(const std::vector<PastHegemony>& in);
std::size_t WireSize(const std::vector<PastMemberRecord>& in);
std::size_t WireSize(const std::vector<HegemonyIntegralRecord>& in);
std::size_t WireSize(const std::vector<HegemonyLossRecord>& in);

} // namespace monarch_wire

// The body of a monarch or hegemony request: its message type and its
// 32-bit values.
struct MonarchRequest {
    uint16_t type = 0;
    std::vector<int32_t> values;

    bool operator==(const MonarchRequest&) const = default;

    // Number of values a request of this type carries; -1 when the type is
    // not a monarch or hegemony request.
    static int ValueCount(uint16_t type);
    // Whether the type is one of the administrative requests 175 to 177.
    static bool IsAdministrative(uint16_t type);
    // Reads the body of a request of this type; false when the type is none
    // of these requests or the body is too short.
    static bool Read(uint16_t type, Sm_r& reader, MonarchRequest& out);
    // The body after the user header; false when the values do not match
    // the type or do not fit.
    bool WriteBody(Sm_w& writer) const;

    static MonarchRequest Settlement();                                      // 110
    static MonarchRequest StationCorps(int32_t territoryId, int32_t corpsId); // 146
    static MonarchRequest TreasureHunt(int32_t territoryId, int32_t heroId);  // 147
    static MonarchRequest TerritoryWork(int32_t territoryId, int32_t heroId); // 148
    static MonarchRequest CreateHegemony();                                  // 163
    static MonarchRequest Apply(int32_t hegemonyId);                         // 164
    static MonarchRequest Accept(int32_t userId);                            // 165
    static MonarchRequest OwnHegemony();                                     // 167
    static MonarchRequest PastHegemonies();                                  // 170
    static MonarchRequest PastMembers();                                     // 171
    static MonarchRequest IntegralRecords();                                 // 172
    static MonarchRequest LossRecords();                                     // 173
    // The administrative requests 175, 176 and 177 (no values).
    static MonarchRequest Administrative(uint16_t type);
};
