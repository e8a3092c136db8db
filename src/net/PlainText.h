#pragma once
// The texts players send one another (names, chat lines, mail): valid UTF-8
// without control characters, cut only between characters. The client checks
// and cuts what it sends by these rules, and the reference server what it
// accepts, so that a text one side takes the other takes too.
#include <cstddef>
#include <string_view>

namespace net {

// True when every byte sequence is a whole UTF-8 character (no overlong form,
// surrogate or value past U+10FFFF) and none is a C0 or C1 control character
// or DEL.
bool IsPlainText(std::string_view text);
// At most `maxBytes` bytes of `text`, cut before a character that would not
// fit whole.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);
// The first `characters` characters of `text` (all of it when it holds
// fewer), so that a name shortened for a label keeps whole characters.
std::string_view FirstCharacters(std::string_view text, std::size_t characters);

} // namespace net
