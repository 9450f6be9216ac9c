#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Vec3.h"

// Items (small integers) kept by the cubic cell of their centre, for
// neighbourhood queries. Items with a non-finite centre, or that the caller
// marks loose, sit in a separate list that every query must take whole.
class PointGrid {
public:
    // Forgets every item; cells of side `cell` from now on.
    void reset(float cell, int itemCount);
    void insert(int item, const Vec3& centre, bool loose);
    void remove(int item);
    void move(int item, const Vec3& centre, bool loose) {
        remove(item);
        insert(item, centre, loose);
    }
    bool contains(int item) const {
        return item >= 0 && item < static_cast<int>(slots_.size()) && slots_[item].state != Absent;
    }

    // Calls visit(item) for every gridded item whose centre lies in a cell
    // that meets the box [lo, hi]. Answers false, visiting nothing, when the
    // box covers more than maxCells cells or is not finite (the caller then
    // scans everything).
    template <class Visit>
    bool query(const double lo[3], const double hi[3], double maxCells, Visit&& visit) const {
        int64_t a[3], b[3];
        for (int i = 0; i < 3; ++i)
            if (!(lo[i] > -1e30 && hi[i] < 1e30)) return false;
        cellOf(lo, a);
        cellOf(hi, b);
        double cells = double(b[0] - a[0] + 1) * double(b[1] - a[1] + 1) * double(b[2] - a[2] + 1);
        if (cells > maxCells) return false;
        for (int64_t x = a[0]; x <= b[0]; ++x)
            for (int64_t y = a[1]; y <= b[1]; ++y)
                for (int64_t z = a[2]; z <= b[2]; ++z) {
                    auto it = cells_.find(key(x, y, z));
                    if (it == cells_.end()) continue;
                    for (int item : it->second) visit(item);
                }
        return true;
    }

    const std::vector<int>& loose() const { return loose_; }
    float cellSize() const { return cell_; }

    static bool finite(const Vec3& v);

private:
    enum State : uint8_t { Absent, Gridded, Loose };
    struct Slot {
        uint64_t key = 0;
        int position = 0;  // in its cell's vector or in loose_
        State state = Absent;
    };

    void cellOf(const double p[3], int64_t out[3]) const;
    static uint64_t key(int64_t x, int64_t y, int64_t z);

    float cell_ = 1.0f;
    double inverse_ = 1.0;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    std::vector<Slot> slots_;
    std::vector<int> loose_;
};
