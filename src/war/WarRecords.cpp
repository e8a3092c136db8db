/*
 * Appends records to one flat word buffer, each led by its bus code and carrying the byte size by
 * which ForEach steps to the next.
 */
#include "war/WarRecords.h"

#include <cstring>

void WarRecords::Post(uint32_t busCode, int32_t code, std::initializer_list<int32_t> fields) {
    // Counts the code and the size word but not the bus code, so one field gives 12 bytes.
    const size_t count = fields.size() + 2;
    words_.push_back(static_cast<int32_t>(busCode));
    words_.push_back(code);
    words_.push_back(static_cast<int32_t>(count * sizeof(int32_t)));
    words_.insert(words_.end(), fields.begin(), fields.end());
    ++count_;
}

void WarRecords::PostWorldCity(int32_t powerId, int32_t subKind, const std::string& cityName) {
    constexpr size_t kNameBytes = 256;
    constexpr size_t kNameWords = kNameBytes / sizeof(int32_t);
    // Post ends with the size and four fields, which puts the size fifth from the end; it becomes
    // 280 bytes.
    Post(war::kBusWorldInfo, 3, {powerId, subKind, 0, 0});
    // The size counts the name field, which follows the four fields.
    words_[words_.size() - 5] = static_cast<int32_t>((6 + kNameWords) * sizeof(int32_t));
    const size_t name = words_.size();
    words_.resize(name + kNameWords, 0);
    const size_t length = cityName.size() < kNameBytes - 1 ? cityName.size() : kNameBytes - 1;
    std::memcpy(reinterpret_cast<char*>(words_.data() + name), cityName.data(), length);
}

void WarRecords::PostWorldPowerLeft(int32_t powerId) { Post(war::kBusWorldInfo, 5, {powerId}); }
