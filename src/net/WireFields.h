// The two sides of a wire record's field list. A record's layout is written
// once, as a template over the wire, and walked with a FieldsIn to read it or
// a FieldsOut to write it:
//
//     template <typename Wire, typename Record> void Fields(Wire& wire, Record& r) {
//         wire.Int32(r.id);
//         wire.List32(r.values, [&wire](auto& v) { wire.Int32(v); });
//     }
//
// A read past the end yields 0 and ends every list; the caller tests
// EndIsErr() once the record is read and keeps nothing when it is set.
#pragma once

#include <cstdint>
#include <string>

#include "net/Sm_r.h"
#include "net/Sm_w.h"

namespace war_wire {

class FieldsIn {
public:
    explicit FieldsIn(Sm_r& reader) : r_(reader) {}
    void Int32(int32_t& value) { value = r_.ReadBuff32(); }
    void Uint16(int32_t& value) { value = static_cast<uint16_t>(r_.ReadBuff16()); }
    void Int16(int16_t& value) { value = r_.ReadBuff16(); }
    void String(std::string& text) { text = r_.ReadString(); }
    template <typename List, typename Element>
    void List32(List& list, Element element) {
        Elements(list, r_.ReadBuff32(), element);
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

}  // namespace war_wire
