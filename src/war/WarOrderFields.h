// Reads the values of a player's or a controller's order one field at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace war {

// Reads an order's values field by field; a read past the end fails.
class OrderFields {
public:
    explicit OrderFields(const std::vector<int32_t>& data) : data_(data) {}
    bool Read(int32_t& value) {
        if (next_ >= data_.size()) return false;
        value = data_[next_++];
        return true;
    }
    // A count: negative counts count as 0.
    bool ReadCount(int32_t& value) {
        if (!Read(value)) return false;
        value = std::max(value, 0);
        return true;
    }
    bool ReadList(std::vector<int32_t>& out) {
        int32_t count = 0;
        if (!ReadCount(count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            int32_t value = 0;
            if (!Read(value)) return false;
            out.push_back(value);
        }
        return true;
    }

private:
    const std::vector<int32_t>& data_;
    size_t next_ = 0;
};

}  // namespace war
