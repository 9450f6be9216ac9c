/*
 * Files items by the floor of their centre divided by the cell size, with the three cell
 * coordinates packed into one 64-bit key of an unordered map. Each item's slot records its list
 * and its index in that list, so removal is a swap with the list's last entry. reset must come
 * before the inserts of a frame.
 */
#include "world/PointGrid.h"

#include <cmath>

namespace {
constexpr int64_t kLimit = int64_t(1) << 20;  // cell coordinates are held in 21 bits
}

bool PointGrid::finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void PointGrid::reset(float cell, int itemCount) {
    cell_ = cell;
    inverse_ = 1.0 / double(cell);
    // Cells stay allocated from frame to frame; a map that has grown far
    // beyond the items (objects flew on) starts afresh.
    if (cells_.size() > 4 * size_t(itemCount) + 64) {
        cells_.clear();
    } else {
        for (auto& c : cells_) c.second.clear();
    }
    slots_.assign(size_t(itemCount), Slot());
    loose_.clear();
}

void PointGrid::cellOf(const double p[3], int64_t out[3]) const {
    for (int i = 0; i < 3; ++i) {
        double f = std::floor(p[i] * inverse_);
        // Clamping keeps each coordinate within 21 bits, so the three fields of the key never
        // overlap; points beyond the limit share the edge cells.
        if (f < double(-kLimit)) f = double(-kLimit);
        if (f > double(kLimit - 1)) f = double(kLimit - 1);
        out[i] = int64_t(f);
    }
}

uint64_t PointGrid::key(int64_t x, int64_t y, int64_t z) {
    return (uint64_t(x + kLimit) << 42) | (uint64_t(y + kLimit) << 21) | uint64_t(z + kLimit);
}

void PointGrid::insert(int item, const Vec3& centre, bool loose) {
    // An item id past itemCount grows the slot table instead of failing.
    if (item >= static_cast<int>(slots_.size())) slots_.resize(size_t(item) + 1);
    Slot& s = slots_[item];
    if (loose || !finite(centre)) {
        s.state = Loose;
        s.position = static_cast<int>(loose_.size());
        loose_.push_back(item);
        return;
    }
    int64_t c[3];
    const double p[3] = {centre.x, centre.y, centre.z};
    cellOf(p, c);
    s.key = key(c[0], c[1], c[2]);
    std::vector<int>& cell = cells_[s.key];
    s.state = Gridded;
    s.position = static_cast<int>(cell.size());
    cell.push_back(item);
}

void PointGrid::remove(int item) {
    if (!contains(item)) return;
    Slot& s = slots_[item];
    std::vector<int>& list = s.state == Loose ? loose_ : cells_[s.key];
    int last = list.back();
    // The last item takes the removed one's place and its slot's position follows, so removal
    // costs O(1) but changes the list's order; removing the last item itself also works.
    list[s.position] = last;
    slots_[last].position = s.position;
    list.pop_back();
    s.state = Absent;
}
