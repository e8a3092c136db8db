#pragma once
// The first characters of a UTF-8 text, cut on a character boundary: a name
// in another script than Latin keeps whole characters.
#include <cstddef>
#include <string>

std::string FirstCharacters(const std::string& text, std::size_t characters);
