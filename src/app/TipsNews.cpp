#include "app/TipsNews.h"

#include <cstring>

TipsNews::TipsNews(const std::string& message, engine::Color3B c) : colour(c) {
    std::size_t n = message.size();
    if (n > kTextCapacity) {
        n = kTextCapacity;
        // Back up over continuation bytes so no character is split.
        while (n > 0 && (static_cast<unsigned char>(message[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(text, message.data(), n);
    text[n] = '\0';
}
