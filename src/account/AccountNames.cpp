/*
 * Checks names and passwords by their length in bytes, not in characters, and names also by their
 * content.
 */
#include "account/AccountNames.h"

#include "net/PlainText.h"

namespace account_names {

bool IsAcceptableName(std::string_view name, std::size_t minBytes, std::size_t maxBytes) {
    // The empty test comes first because front and back need at least one byte, even when minBytes
    // is 0.
    return !name.empty() && name.size() >= minBytes && name.size() <= maxBytes && net::IsPlainText(name) &&
           name.front() != ' ' && name.back() != ' ';
}

bool IsGoodPassword(std::string_view password) {
    return password.size() >= kMinPasswordBytes && password.size() <= kMaxPasswordBytes;
}

} // namespace account_names
