#pragma once
// The checks the connect scene makes on the account name and password before
// it sends them, the same rules the account server applies to a new account:
// a name of 3 to 24 bytes of printable UTF-8 without a blank at either end,
// a password of 6 to 64 bytes.
#include <string_view>

namespace LoginForm {

inline constexpr std::size_t kMinNameBytes = 3, kMaxNameBytes = 24;
inline constexpr std::size_t kMinPasswordBytes = 6, kMaxPasswordBytes = 64;

// True when every byte sequence is a whole UTF-8 character and none is a control character.
bool IsPrintableUtf8(std::string_view text);
bool IsGoodName(std::string_view name);
bool IsGoodPassword(std::string_view password);

} // namespace LoginForm
