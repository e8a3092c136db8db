/*
 * Carries coded messages with a byte payload from the code that adds them to the code that reads
 * them. A reader takes the whole queue with CreateReadList and gives the entries back through
 * Recycle, so that AddNews can fill them again.
 */
#include "app/TransmitterNews.h"

#include <cstring>

TransmitterNews::TransmitterNews(unsigned code, const char* data, unsigned length) : code_(0), length_(0) {
    Assign(code, data, length);
}

// Replaces the whole content, as a recycled entry still holds its old message; null data gives a
// payload of zero bytes.
void TransmitterNews::Assign(unsigned code, const char* data, unsigned length) {
    code_ = code;
    length_ = length;
    if (IsInline()) heap_.clear();
    else heap_.resize(length);
    if (length == 0) return;
    if (data != nullptr) std::memcpy(MutableData(), data, length);
    else std::memset(MutableData(), 0, length);
}

bool TransmitterNews::ReadNumber(int32_t& out) const {
    if (length_ < 4) return false;
    const char* payload = GetData();
    uint32_t value = 0;
    // The lowest byte comes first, as AddNewsNumber writes it: 44, 1, 0, 0 gives 1 * 256 + 44 =
    // 300 on any machine.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(payload[i]);
    out = static_cast<int32_t>(value);
    return true;
}

void ListTransmitter::AddNews(unsigned code, const char* data, unsigned length) {
    if (spare_.empty()) {
        news_.emplace_back(code, data, length);
        return;
    }
    // Moves the list node itself, without allocating a new one.
    news_.splice(news_.end(), spare_, spare_.begin());
    news_.back().Assign(code, data, length);
}

void ListTransmitter::AddNewsNumber(unsigned code, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF),
                           static_cast<char>((bits >> 24) & 0xFF)};
    AddNews(code, bytes, sizeof bytes);
}

void ListTransmitter::CreateReadList(std::list<TransmitterNews>& out) {
    // Appends in order and leaves news_ empty.
    out.splice(out.end(), news_);
}

void ListTransmitter::Recycle(std::list<TransmitterNews>& done) {
    spare_.splice(spare_.end(), done);
    while (spare_.size() > kMaxSpare) spare_.pop_back();
}
