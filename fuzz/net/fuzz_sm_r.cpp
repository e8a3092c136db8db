// Reads an arbitrary frame with an arbitrary sequence of reader operations.
// Input: 2 bytes frame size n, n frame bytes, then the operations (one byte
// each, some followed by an argument byte). The frame lives in a buffer of
// exactly n bytes, so any read outside it is caught by AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/Sm_r.h"

namespace {

void Touch(const char* bytes, unsigned n) {
    volatile unsigned char sink = 0;
    for (unsigned i = 0; i < n; ++i)
        sink = sink ^ static_cast<unsigned char>(bytes[i]);
    (void)sink;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t frameSize = static_cast<std::size_t>(data[0] | (data[1] << 8));
    if (frameSize > size - 2) frameSize = size - 2;
    std::vector<char> frame(data + 2, data + 2 + frameSize);
    const std::uint8_t* ops = data + 2 + frameSize;
    const std::size_t opCount = size - 2 - frameSize;

    // The bounded reader trusts the length field only as far as the buffer goes;
    // the plain reader is used when the field is honest.
    Sm_r bounded(frame.data(), frame.size());
    const bool honest =
        frame.size() >= 2 && TCP_MSG_BASE::At(frame.data())->GetLength() <= frame.size();
    Sm_r plain(honest ? TCP_MSG_BASE::At(frame.data()) : nullptr);
    Sm_r& r = honest && opCount > 0 && (ops[0] & 0x80) ? plain : bounded;
    Check(r.GetLength() <= frame.size());

    bool wasError = false;
    for (std::size_t i = 0; i < opCount; ++i) {
        const std::uint8_t op = ops[i] % 11;
        const std::uint8_t arg = i + 1 < opCount ? ops[i + 1] : 0;
        const unsigned before = r.GetPosition();
        switch (op) {
        case 0:
            r.ReadBuff8();
            break;
        case 1:
            r.ReadBuff16();
            break;
        case 2:
            r.ReadBuff32();
            break;
        case 3:
            r.ReadBuff64();
            break;
        case 4: {
            unsigned short n = 0xFFFF;
            const char* bytes = r.ReadData(n);
            Check(bytes != nullptr || (n == 0 && r.EndIsErr()));
            if (bytes != nullptr) Touch(bytes, n);
            break;
        }
        case 5: {
            const std::string text = r.ReadString();
            Check(text.size() <= 0xFFFF);
            Check(std::memchr(text.data(), 0, text.size()) == nullptr);
            break;
        }
        case 6: {
            const TCP_MSG_BASE* inner = r.ReadTCP_MES_BASE();
            if (inner != nullptr) {
                Check(inner->GetLength() >= 2);
                Touch(inner->Bytes(), inner->GetLength());
                Sm_r nested(inner);
                nested.SetReadPosition(2);
                nested.ReadString();
            }
            break;
        }
        case 7: {
            const char* bytes = r.ReadBuff(static_cast<int>(static_cast<std::int8_t>(arg)));
            if (bytes != nullptr) Touch(bytes, static_cast<std::int8_t>(arg) >= 0 ? arg : 0);
            ++i;
            break;
        }
        case 8: {
            const bool moved = r.SetReadPosition(arg);
            Check(moved == (arg <= r.GetLength()));
            ++i;
            break;
        }
        case 9:
            r.SetReadPosition(2);
            break;
        default:
            r.EndIsErr();
            break;
        }
        Check(r.GetPosition() <= r.GetLength());
        // The flag never clears; a failed read leaves the position.
        Check(!wasError || r.EndIsErr());
        if (r.EndIsErr() && !wasError && op <= 6) Check(r.GetPosition() == before);
        wasError = r.EndIsErr();
    }
    return 0;
}
