/*
 * Writes and reads a hero id list as a count followed by 16-bit ids.
 */
#include "account/HeroSetWire.h"

#include "net/FieldReader.h"
#include "net/Sm_w.h"

namespace hero_set_wire {

bool Write(Sm_w& w, const std::vector<int32_t>& heroIds) {
    bool ok = w.WriteBuff32(static_cast<int>(heroIds.size())) != 0;
    // After one failed write, ok stays false and the remaining ids are not written.
    for (int32_t id : heroIds) ok = ok && w.WriteBuff16(static_cast<short>(static_cast<uint16_t>(id))) != 0;
    return ok;
}

bool Read(FieldReader& in, std::vector<int32_t>& heroIds) {
    int count = 0;
    if (!in.Int(count)) return false;
    // Collected apart, so a read that fails midway leaves the caller's list as it was.
    std::vector<int32_t> heroes;
    for (int i = 0; i < count; ++i) {
        int id = 0;
        if (!in.U16(id)) return false;
        heroes.push_back(id);
    }
    heroIds = std::move(heroes);
    return true;
}

} // namespace hero_set_wire
