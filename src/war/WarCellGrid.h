// A value per grid cell, stored densely over the box of cells used so far so
// that a lookup is a bounds check and an index instead of a tree walk. The
// box grows to take any cell, negative or past the map, so callers need not
// know the map size first; the cells of one war all lie on or next to its map,
// so the box stays the size of the map. Walks go in ascending x, then y.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename T>
class WarCellGrid {
public:
    // The value of a cell, or null when it has none.
    const T* Find(int32_t x, int32_t y) const {
        const size_t slot = Slot(x, y);
        return slot != kNone && present_[slot] ? &values_[slot] : nullptr;
    }
    T* Find(int32_t x, int32_t y) { return const_cast<T*>(std::as_const(*this).Find(x, y)); }
    bool Contains(int32_t x, int32_t y) const { return Find(x, y) != nullptr; }

    // The value of a cell, created (value-initialised) when it has none.
    T& At(int32_t x, int32_t y) {
        size_t slot = Slot(x, y);
        if (slot == kNone) {
            Grow(x, y);
            slot = Slot(x, y);
        }
        if (!present_[slot]) {
            present_[slot] = 1;
            values_[slot] = T{};
            ++count_;
        }
        return values_[slot];
    }

    // Removes a cell's value; returns whether it had one.
    bool Erase(int32_t x, int32_t y) {
        const size_t slot = Slot(x, y);
        if (slot == kNone || !present_[slot]) return false;
        present_[slot] = 0;
        values_[slot] = T{};
        --count_;
        return true;
    }

    void clear() {
        std::fill(present_.begin(), present_.end(), 0);
        std::fill(values_.begin(), values_.end(), T{});
        count_ = 0;
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Calls visit(x, y, value) for every cell with a value, in ascending x, then y.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (int32_t column = 0; column < width_; ++column)
            for (int32_t row = 0; row < height_; ++row) {
                const size_t slot = static_cast<size_t>(column) * static_cast<size_t>(height_) + row;
                if (present_[slot]) visit(x0_ + column, y0_ + row, values_[slot]);
            }
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t Slot(int32_t x, int32_t y) const {
        const int64_t column = static_cast<int64_t>(x) - x0_;
        const int64_t row = static_cast<int64_t>(y) - y0_;
        if (column < 0 || column >= width_ || row < 0 || row >= height_) return kNone;
        return static_cast<size_t>(column) * static_cast<size_t>(height_) + static_cast<size_t>(row);
    }

    // Widens the box to take (x, y), with room for as many cells again on the
    // side it grows, so that filling a map cell by cell copies little.
    void Grow(int32_t x, int32_t y) {
        int64_t firstX = x, lastX = x, firstY = y, lastY = y;
        if (width_ > 0) {
            firstX = std::min<int64_t>(firstX, x0_);
            lastX = std::max<int64_t>(lastX, static_cast<int64_t>(x0_) + width_ - 1);
            firstY = std::min<int64_t>(firstY, y0_);
            lastY = std::max<int64_t>(lastY, static_cast<int64_t>(y0_) + height_ - 1);
            if (x < x0_) firstX -= width_;
            if (x >= x0_ + width_) lastX += width_;
            if (y < y0_) firstY -= height_;
            if (y >= y0_ + height_) lastY += height_;
        } else {
            // The first cell: room for a small map around the origin.
            firstX = std::min<int64_t>(x, 0);
            firstY = std::min<int64_t>(y, 0);
            lastX = std::max<int64_t>(x, 15);
            lastY = std::max<int64_t>(y, 31);
        }
        WarCellGrid grown;
        grown.x0_ = static_cast<int32_t>(firstX);
        grown.y0_ = static_cast<int32_t>(firstY);
        grown.width_ = static_cast<int32_t>(lastX - firstX + 1);
        grown.height_ = static_cast<int32_t>(lastY - firstY + 1);
        const size_t cells = static_cast<size_t>(grown.width_) * static_cast<size_t>(grown.height_);
        grown.values_.resize(cells);
        grown.present_.assign(cells, 0);
        ForEach([&grown](int32_t cx, int32_t cy, const T& value) { grown.At(cx, cy) = value; });
        *this = std::move(grown);
    }

    int32_t x0_ = 0;
    int32_t y0_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    size_t count_ = 0;
    std::vector<T> values_;
    std::vector<uint8_t> present_;
};
