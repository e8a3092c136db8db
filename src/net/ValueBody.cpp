/*
 * Moves lists of 32-bit values through a reader or writer, one value at a time.
 */
#include "net/ValueBody.h"

#include "net/Sm_r.h"
#include "net/Sm_w.h"

namespace value_body {

bool Read(Sm_r& reader, int count, std::vector<int32_t>& out) {
    out.clear();
    for (int i = 0; i < count; ++i) out.push_back(reader.ReadBuff32());
    return !reader.EndIsErr();
}

bool Write(Sm_w& writer, const std::vector<int32_t>& values) {
    bool ok = true;
    // The write stands before `&& ok`, so every value is still attempted after a failure.
    for (int32_t v : values) ok = writer.WriteBuff32(v) != 0 && ok;
    return ok;
}

} // namespace value_body
