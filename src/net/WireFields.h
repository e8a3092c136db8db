// A wire record's layout written once, as a field list over any wire, and
// walked to read the record, to write it or to count its bytes:
//
//     constexpr auto kEntryFields = [](auto& wire, auto& e) {
//         wire.Int32(e.id);
//         wire.List32(e.values, [&wire](auto& v) { wire.Int32(v); });
//     };
//     wire::ReadRecord(reader, entry, kEntryFields);
//     wire::WriteRecord(writer, entry, kEntryFields);
//     wire::RecordSize(entry, kEntryFields);
//
// A read past the end yields 0 and ends every list; ReadRecord then stores
// nothing. So does a 32-bit count below zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "net/Sm_r.h"
#include "net/Sm_w.h"

namespace wire {

class FieldsIn {
public:
    explicit FieldsIn(Sm_r& reader) : r_(reader) {}
    void Int32(int32_t& value) { value = r_.ReadBuff32(); }
    void Uint16(int32_t& value) { value = static_cast<uint16_t>(r_.ReadBuff16()); }
    void Int16(int16_t& value) { value = r_.ReadBuff16(); }
    void String(std::string& text) { text = r_.ReadString(); }
    template <typename List, typename Element>
    void List32(List& list, Element element) {
        const int32_t count = r_.ReadBuff32();
        if (count < 0) r_.MarkMalformed();
        Elements(list, count, element);
    }
    template <typename List, typename Element>
    void List16(List& list, Element element) {
        Elements(list, static_cast<uint16_t>(r_.ReadBuff16()), element);
    }

private:
    // Every element reads at least one field, so a lying count ends at the
    // end of the message.
    template <typename List, typename Element>
    void Elements(List& list, int32_t count, Element element) {
        list.clear();
        for (int32_t i = 0; i < count && !r_.EndIsErr(); ++i) element(list.emplace_back());
    }
    Sm_r& r_;
};

class FieldsOut {
public:
    explicit FieldsOut(Sm_w& writer) : w_(writer) {}
    void Int32(int32_t value) { Did(w_.WriteBuff32(value)); }
    void Uint16(int32_t value) { Did(w_.WriteBuff16(static_cast<short>(value))); }
    void Int16(int16_t value) { Did(w_.WriteBuff16(value)); }
    void String(const std::string& text) { Did(w_.WriteString(text)); }
    template <typename List, typename Element>
    void List32(const List& list, Element element) {
        Did(w_.WriteBuff32(static_cast<int32_t>(list.size())));
        for (const auto& item : list) element(item);
    }
    template <typename List, typename Element>
    void List16(const List& list, Element element) {
        Did(w_.WriteBuff16(static_cast<short>(list.size())));
        for (const auto& item : list) element(item);
    }
    // False once a field found no room left in the writer.
    bool Ok() const { return ok_; }

private:
    void Did(int written) { ok_ = ok_ && written != 0; }
    Sm_w& w_;
    bool ok_ = true;
};

// Counts the bytes a record takes on the wire.
class FieldsSize {
public:
    void Int32(int32_t) { bytes_ += 4; }
    void Uint16(int32_t) { bytes_ += 2; }
    void Int16(int16_t) { bytes_ += 2; }
    void String(const std::string& text) { bytes_ += 2 + text.size(); }
    template <typename List, typename Element>
    void List32(const List& list, Element element) {
        bytes_ += 4;
        for (const auto& item : list) element(item);
    }
    template <typename List, typename Element>
    void List16(const List& list, Element element) {
        bytes_ += 2;
        for (const auto& item : list) element(item);
    }
    std::size_t Bytes() const { return bytes_; }

private:
    std::size_t bytes_ = 0;
};

// Reads a record into a fresh one and stores it only when every field was
// there; false when the message ended inside it.
template <typename Record, typename FieldList>
bool ReadRecord(Sm_r& reader, Record& out, const FieldList& fields) {
    Record record{};
    FieldsIn in(reader);
    fields(in, record);
    if (reader.EndIsErr()) return false;
    out = std::move(record);
    return true;
}

// False when the writer had no room left for every field.
template <typename Record, typename FieldList>
bool WriteRecord(Sm_w& writer, const Record& record, const FieldList& fields) {
    FieldsOut out(writer);
    fields(out, record);
    return out.Ok();
}

template <typename Record, typename FieldList>
std::size_t RecordSize(const Record& record, const FieldList& fields) {
    FieldsSize size;
    fields(size, record);
    return size.Bytes();
}

}  // namespace wire
