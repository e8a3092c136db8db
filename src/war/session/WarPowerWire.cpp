#include "war/session/WarPowerWire.h"

#include "net/Sm_r.h"
#include "net/Sm_w.h"

namespace {

// The fields in wire order. A list is its count, then its elements: 32-bit
// for the hero entries, 16-bit (unsigned) for the attributes of one entry.
template <typename Wire, typename Record>
void Fields(Wire& wire, Record& r) {
    wire.Int32(r.id);
    wire.Int32(r.kind);
    wire.Int32(r.userId);
    wire.Int32(r.powerType);
    wire.String(r.name);
    wire.Int32(r.stored6);
    wire.Int32(r.team);
    wire.Int32(r.groupLevel);
    wire.Int32(r.treasureLevel);
    wire.Int32(r.stored10);
    wire.Int32(r.levelId);
    wire.Int32(r.samsaraId);
    wire.Int32(r.samsaraLevel);
    wire.String(r.samsaraQuality);
    wire.List32(r.heroes, [&wire](auto& entry) {
        wire.Uint16(entry.first);
        wire.List16(entry.second, [&wire](auto& attribute) { wire.Int16(attribute); });
    });
}

// Reads the fields; a read past the end yields 0 and stops every list.
class Reader {
public:
    explicit Reader(Sm_r& reader) : r_(reader) {}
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
    template <typename List, typename Element>
    void Elements(List& list, int32_t count, Element element) {
        for (int32_t i = 0; i < count && !r_.EndIsErr(); ++i) element(list.emplace_back());
    }
    Sm_r& r_;
};

class Writer {
public:
    explicit Writer(Sm_w& writer) : w_(writer) {}
    void Int32(int32_t value) { w_.WriteBuff32(value); }
    void Uint16(int32_t value) { w_.WriteBuff16(static_cast<short>(value)); }
    void Int16(int16_t value) { w_.WriteBuff16(value); }
    void String(const std::string& text) { w_.WriteString(text); }
    template <typename List, typename Element>
    void List32(const List& list, Element element) {
        w_.WriteBuff32(static_cast<int32_t>(list.size()));
        for (const auto& item : list) element(item);
    }
    template <typename List, typename Element>
    void List16(const List& list, Element element) {
        w_.WriteBuff16(static_cast<short>(list.size()));
        for (const auto& item : list) element(item);
    }

private:
    Sm_w& w_;
};

}  // namespace

bool ReadWarPowerRecord(Sm_r& reader, WarPowerRecord& record) {
    Reader wire(reader);
    Fields(wire, record);
    return !reader.EndIsErr();
}

void WriteWarPowerRecord(Sm_w& writer, const WarPowerRecord& record) {
    Writer wire(writer);
    Fields(wire, record);
}
