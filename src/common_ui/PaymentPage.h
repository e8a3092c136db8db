#pragma once
// The address of the payment page the shop opens when the server names a
// purchase (message 174): the configured payment server, the page's path and
// a query naming the player, the application and the goods. Every value is
// percent-encoded, so an item name with spaces or any other character still
// gives an address the browser opens.
#include <cstdint>
#include <string>
#include <string_view>

namespace payment_page {

inline constexpr const char* kPath = "/pay-page/vorlo.html";

// RFC 3986: letters, digits and "-._~" stand as they are, every other byte
// becomes %XX (upper-case hexadecimal).
std::string PercentEncode(std::string_view text);

// The page for one purchase; empty when the payment server or the
// application identifier is not configured. The price is in whole units;
// the page takes hundredths, computed in 64 bits.
std::string Address(const std::string& server, const std::string& appId, int playerId, int goodsId,
                    const std::string& goodsName, int price);

} // namespace payment_page
