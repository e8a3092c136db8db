/*
 * Turns the hegemony messages and the monarch requests into frame bytes and back. Three small
 * visitors read, write or measure a field, and a record's Fields hands them its fields in wire
 * order, so the three operations cannot disagree about that order. Fields chains its calls with
 * &&, so the first visitor call that returns false ends the walk. Requests are simpler: a type and
 * a list of numbers, whose length ValueCount fixes for both reading and writing.
 */
#include "monarch/MonarchWire.h"

#include <utility>

#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "net/ValueBody.h"

namespace {

// Walks a record's fields reading them; a field is stored only when its read
// succeeded, and a list keeps the entries read whole.
class ReadFields {
public:
    explicit ReadFields(Sm_r& reader) : reader_(reader) {}

    bool operator()(int32_t& out) {
        const int32_t value = reader_.ReadBuff32();
        if (reader_.EndIsErr()) return false;
        out = value;
        return true;
    }
    bool operator()(std::string& out) {
        std::string value = reader_.ReadString();
        if (reader_.EndIsErr()) return false;
        out = std::move(value);
        return true;
    }
    // Empties the list first, so a message object used again keeps no old entries. A count of zero
    // or less gives an empty list and still returns true, because the loop does not run.
    template <class T> bool operator()(std::vector<T>& out) {
        out.clear();
        int32_t count = 0;
        if (!(*this)(count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            T entry;
            // The entry is a local until it is complete, so one cut off midway is dropped. With a
            // count of 3 and bytes for two and a half entries, the list ends with two and the
            // result is false. A past hegemony whose rewards are cut off is dropped as a whole in
            // the same way.
            if (!T::Fields(*this, entry)) return false;
            out.push_back(std::move(entry));
        }
        return true;
    }

private:
    Sm_r& reader_;
};

class WriteFields {
public:
    explicit WriteFields(Sm_w& writer) : writer_(writer) {}

    bool operator()(const int32_t& value) { return writer_.WriteBuff32(value) != 0; }
    bool operator()(const std::string& value) { return writer_.WriteString(value) != 0; }
    template <class T> bool operator()(const std::vector<T>& list) {
        // The count goes first because the reader needs it to know how many entries to expect. On
        // failure the fields before the failing one have already been handed to the writer.
        if (!(*this)(static_cast<int32_t>(list.size()))) return false;
        for (const T& entry : list)
            if (!T::Fields(*this, entry)) return false;
        return true;
    }

private:
    Sm_w& writer_;
};

// Adds up the bytes without writing anything. It returns true for every field, so the && chain in
// Fields runs to its end and nothing is left out of the sum.
class SizeFields {
public:
    bool operator()(const int32_t&) {
        bytes += 4;
        return true;
    }
    bool operator()(const std::string& value) {
        // Two bytes on top of the characters, so "abc" counts as 5. This has to match what
        // WriteString puts into the frame, or WireSize gives a wrong length.
        bytes += 2 + value.size();
        return true;
    }
    template <class T> bool operator()(const std::vector<T>& list) {
        // Four bytes for the count, then the entries: two MoneyAmount rewards take 4 + 2 * 8 = 20
        // bytes.
        bytes += 4;
        for (const T& entry : list) T::Fields(*this, entry);
        return true;
    }

    std::size_t bytes = 0;
};

// A whole message: a record, or a list of records.
template <class T> struct Message {
    template <class F, class R> static bool Walk(F& f, R& r) { return T::Fields(f, r); }
};
// A vector has no Fields of its own, so a message that is a bare list goes straight to the
// visitor's list overload, which handles the count and then the entries.
template <class T> struct Message<std::vector<T>> {
    template <class F, class R> static bool Walk(F& f, R& r) { return f(r); }
};

template <class T> bool ReadMessage(Sm_r& reader, T& out) {
    ReadFields f(reader);
    return Message<T>::Walk(f, out);
}
template <class T> bool WriteMessage(Sm_w& writer, const T& in) {
    WriteFields f(writer);
    return Message<T>::Walk(f, in);
}
template <class T> std::size_t MessageSize(const T& in) {
    SizeFields f;
    Message<T>::Walk(f, in);
    return f.bytes;
}

} // namespace

namespace monarch_wire {

// Defines the three overloads the header declares for one message type, so a new message needs a
// line below as well as its declarations. A type name containing a comma would be split into two
// macro arguments.
#define MF_MONARCH_WIRE(T)                                                                                             \
    bool Read(Sm_r& reader, T& out) { return ReadMessage(reader, out); }                                               \
    bool Write(Sm_w& writer, const T& in) { return WriteMessage(writer, in); }                                         \
    std::size_t WireSize(const T& in) { return MessageSize(in); }

MF_MONARCH_WIRE(HegemonyListMessage)
MF_MONARCH_WIRE(OwnHegemonyMessage)
MF_MONARCH_WIRE(std::vector<HegemonyMember>)
MF_MONARCH_WIRE(std::vector<HegemonyApplicant>)
MF_MONARCH_WIRE(std::vector<PastHegemony>)
MF_MONARCH_WIRE(std::vector<PastMemberRecord>)
MF_MONARCH_WIRE(std::vector<HegemonyIntegralRecord>)
MF_MONARCH_WIRE(std::vector<HegemonyLossRecord>)

#undef MF_MONARCH_WIRE

} // namespace monarch_wire

// The one table of request lengths, which Read and WriteBody both consult. A new request type must
// be added here, or both refuse it. 0 is a valid length; only -1 means an unknown type.
int MonarchRequest::ValueCount(uint16_t type) {
    namespace S = net::ToServer;
    switch (type) {
    case S::kSettlementRequest:
    case S::kCreateHegemony:
    case S::kOwnHegemonyRequest:
    case S::kPastHegemoniesRequest:
    case S::kPastMembersRequest:
    case S::kIntegralRecordsRequest:
    case S::kLossRecordsRequest:
    case S::kAdminHegemony0:
    case S::kAdminHegemony1:
    case S::kAdminHegemony2:
        return 0;
    case S::kApplyToHegemony:
    case S::kAcceptApplicant:
        return 1;
    case S::kStationCorps:
    case S::kTerritoryTreasureHero:
    case S::kTerritoryHero:
        return 2;
    default:
        return -1;
    }
}

bool MonarchRequest::IsAdministrative(uint16_t type) {
    namespace S = net::ToServer;
    return type == S::kAdminHegemony0 || type == S::kAdminHegemony1 || type == S::kAdminHegemony2;
}

bool MonarchRequest::Read(uint16_t type, Sm_r& reader, MonarchRequest& out) {
    const int n = ValueCount(type);
    if (n < 0) return false;
    // Set before the values are read, so after a body that is too short out already has the new
    // type. An unknown type leaves out untouched.
    out.type = type;
    return value_body::Read(reader, n, out.values);
}

bool MonarchRequest::WriteBody(Sm_w& writer) const {
    // An unknown type is refused here too, since its count of -1 equals no list size. A
    // StationCorps request must hold exactly two values, or nothing is written.
    return ValueCount(type) == static_cast<int>(values.size()) && value_body::Write(writer, values);
}

namespace {
MonarchRequest Make(net::MessageNumber type, std::vector<int32_t> values = {}) {
    return MonarchRequest{static_cast<uint16_t>(type), std::move(values)};
}
} // namespace

MonarchRequest MonarchRequest::Settlement() { return Make(net::ToServer::kSettlementRequest); }
// The values travel in the order of the braces: the territory first, then the corps or hero.
MonarchRequest MonarchRequest::StationCorps(int32_t territoryId, int32_t corpsId) {
    return Make(net::ToServer::kStationCorps, {territoryId, corpsId});
}
MonarchRequest MonarchRequest::TreasureHunt(int32_t territoryId, int32_t heroId) {
    return Make(net::ToServer::kTerritoryTreasureHero, {territoryId, heroId});
}
MonarchRequest MonarchRequest::TerritoryWork(int32_t territoryId, int32_t heroId) {
    return Make(net::ToServer::kTerritoryHero, {territoryId, heroId});
}
MonarchRequest MonarchRequest::CreateHegemony() { return Make(net::ToServer::kCreateHegemony); }
MonarchRequest MonarchRequest::Apply(int32_t hegemonyId) { return Make(net::ToServer::kApplyToHegemony, {hegemonyId}); }
MonarchRequest MonarchRequest::Accept(int32_t userId) { return Make(net::ToServer::kAcceptApplicant, {userId}); }
MonarchRequest MonarchRequest::OwnHegemony() { return Make(net::ToServer::kOwnHegemonyRequest); }
MonarchRequest MonarchRequest::PastHegemonies() { return Make(net::ToServer::kPastHegemoniesRequest); }
MonarchRequest MonarchRequest::PastMembers() { return Make(net::ToServer::kPastMembersRequest); }
MonarchRequest MonarchRequest::IntegralRecords() { return Make(net::ToServer::kIntegralRecordsRequest); }
MonarchRequest MonarchRequest::LossRecords() { return Make(net::ToServer::kLossRecordsRequest); }
// The type is taken as given; IsAdministrative tells whether it is one of the three.
MonarchRequest MonarchRequest::Administrative(uint16_t type) { return MonarchRequest{type, {}}; }
