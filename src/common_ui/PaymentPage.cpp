/*
 * Builds the payment page's address by joining the server, the path and the query. The two text
 * values pass through PercentEncode, which works byte by byte, while the numbers are written in
 * decimal. The server is put in front unchanged, so it must already hold everything that comes
 * before the path.
 */
#include "common_ui/PaymentPage.h"

namespace payment_page {

namespace {
// The unreserved characters, in ASCII whatever the locale.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}
} // namespace

std::string PercentEncode(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The bytes must be unsigned: a negative char would make the shift below give a negative index
    // into kHex.
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            // The high four bits come first, so a space (0x20) becomes "%20".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string Address(const std::string& server, const std::string& appId, int playerId, int goodsId,
                    const std::string& goodsName, int price) {
    if (server.empty() || appId.empty()) return std::string();
    // The price is widened before the multiplication: 30000000 times 100 is 3000000000, which no
    // longer fits in 32 signed bits.
    const std::int64_t hundredths = static_cast<std::int64_t>(price) * 100;
    return server + kPath + "?playerId=" + std::to_string(playerId) +
           "&appId=" + PercentEncode(appId) + "&goodsId=" + std::to_string(goodsId) +
           "&goodsName=" + PercentEncode(goodsName) + "&goodsPrice=" + std::to_string(hundredths) +
           "&wx=1&alipay=1&succOpenUrl=bb";
}

} // namespace payment_page
