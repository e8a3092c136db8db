#include "app/TransmitterNews.h"

#include <cstring>

TransmitterNews::TransmitterNews(unsigned code, const char* data, unsigned length)
    : code_(code), length_(length), heap_(length > kInlineBytes ? length : 0, '\0') {
    if (data != nullptr && length > 0) std::memcpy(MutableData(), data, length);
}

bool TransmitterNews::ReadNumber(int32_t& out) const {
    if (length_ < 4) return false;
    const char* payload = GetData();
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(payload[i]);
    out = static_cast<int32_t>(value);
    return true;
}

void ListTransmitter::AddNews(unsigned code, const char* data, unsigned length) {
    news_.emplace_back(code, data, length);
}

void ListTransmitter::AddNewsNumber(unsigned code, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF),
                           static_cast<char>((bits >> 24) & 0xFF)};
    AddNews(code, bytes, sizeof bytes);
}

void ListTransmitter::CreateReadList(std::list<TransmitterNews>& out) {
    out.splice(out.end(), news_);
}
