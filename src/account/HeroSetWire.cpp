#include "account/HeroSetWire.h"

#include "net/Sm_w.h"

namespace hero_set_wire {

bool Write(Sm_w& w, const std::vector<int32_t>& heroIds) {
    bool ok = w.WriteBuff32(static_cast<int>(heroIds.size())) != 0;
    for (int32_t id : heroIds) ok = ok && w.WriteBuff16(static_cast<short>(static_cast<uint16_t>(id))) != 0;
    return ok;
}

} // namespace hero_set_wire
