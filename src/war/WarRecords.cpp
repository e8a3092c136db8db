#include "war/WarRecords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "app/MainEvent.h"

namespace war {

namespace {

// The words go out as their bytes in memory order (the bus copies them).
void Post(uint32_t busCode, const int32_t* words, size_t count) {
    const char* bytes = count == 0 ? nullptr : reinterpret_cast<const char*>(words);
    MainEvent::Instance()->AddNews(busCode, bytes, static_cast<unsigned>(count * sizeof(int32_t)));
}

}  // namespace

void PostRecord(uint32_t busCode, int32_t code, std::initializer_list<int32_t> fields) {
    // A record is a few words: built on the stack, on the heap only when long.
    constexpr size_t kStackWords = 16;
    const size_t count = fields.size() + 2;
    std::array<int32_t, kStackWords> stackWords;
    std::vector<int32_t> heapWords(count > kStackWords ? count : 0);
    int32_t* words = count > kStackWords ? heapWords.data() : stackWords.data();
    words[0] = code;
    words[1] = static_cast<int32_t>(count * sizeof(int32_t));
    std::copy(fields.begin(), fields.end(), words + 2);
    Post(busCode, words, count);
}

void PostWorldCity(int32_t powerId, int32_t subKind, const std::string& cityName) {
    constexpr size_t kNameBytes = 256;
    std::vector<int32_t> words = {3, 280, powerId, subKind, 0, 0};
    words.resize(words.size() + kNameBytes / sizeof(int32_t), 0);
    size_t length = cityName.size() < kNameBytes - 1 ? cityName.size() : kNameBytes - 1;
    std::memcpy(reinterpret_cast<char*>(words.data() + 6), cityName.data(), length);
    Post(kBusWorldInfo, words.data(), words.size());
}

void PostWorldPowerLeft(int32_t powerId) {
    const int32_t words[] = {5, 12, powerId};
    Post(kBusWorldInfo, words, 3);
}

}  // namespace war
