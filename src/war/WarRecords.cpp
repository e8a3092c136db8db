#include "war/WarRecords.h"

#include <cstring>
#include <vector>

#include "app/MainEvent.h"

namespace war {

namespace {

// The words go out as their bytes in memory order (the bus copies them).
void Post(uint32_t busCode, const std::vector<int32_t>& words) {
    const char* bytes = words.empty() ? nullptr : reinterpret_cast<const char*>(words.data());
    MainEvent::Instance()->AddNews(busCode, bytes, static_cast<unsigned>(words.size() * sizeof(int32_t)));
}

}  // namespace

void PostRecord(uint32_t busCode, int32_t code, std::initializer_list<int32_t> fields) {
    std::vector<int32_t> words;
    words.reserve(fields.size() + 2);
    words.push_back(code);
    words.push_back(static_cast<int32_t>((fields.size() + 2) * sizeof(int32_t)));
    words.insert(words.end(), fields.begin(), fields.end());
    Post(busCode, words);
}

void PostWorldCity(int32_t powerId, int32_t subKind, const std::string& cityName) {
    constexpr size_t kNameBytes = 256;
    std::vector<int32_t> words = {3, 280, powerId, subKind, 0, 0};
    words.resize(words.size() + kNameBytes / sizeof(int32_t), 0);
    size_t length = cityName.size() < kNameBytes - 1 ? cityName.size() : kNameBytes - 1;
    std::memcpy(reinterpret_cast<char*>(words.data() + 6), cityName.data(), length);
    Post(kBusWorldInfo, words);
}

void PostWorldPowerLeft(int32_t powerId) { Post(kBusWorldInfo, {5, 12, powerId}); }

}  // namespace war
