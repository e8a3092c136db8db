#pragma once
// The account names and passwords a first sign-in may create an account
// with: a name of 3 to 24 bytes of plain text (net/PlainText.h) without a
// blank at either end, a password of 6 to 64 bytes. The connect scene checks
// them before it sends them, and the account server applies them (its
// settings start from these limits).
#include <cstddef>
#include <string_view>

namespace account_names {

inline constexpr std::size_t kMinNameBytes = 3, kMaxNameBytes = 24;
inline constexpr std::size_t kMinPasswordBytes = 6, kMaxPasswordBytes = 64;

// minBytes to maxBytes of plain text, not empty, no blank at either end.
bool IsAcceptableName(std::string_view name, std::size_t minBytes = kMinNameBytes,
                      std::size_t maxBytes = kMaxNameBytes);
bool IsGoodPassword(std::string_view password);

} // namespace account_names
