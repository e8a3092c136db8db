#pragma once
// One global tip: a short coloured text that rises over every screen. The
// text is kept in a fixed record of 255 bytes plus a terminator; a longer
// text is cut at the last whole UTF-8 character that fits.

#include "engine/types.h"

#include <string>

struct TipsNews {
    static constexpr std::size_t kTextCapacity = 255;

    char text[kTextCapacity + 1] = {};
    engine::Color3B colour;

    TipsNews() = default;
    TipsNews(const std::string& message, engine::Color3B c);
};
