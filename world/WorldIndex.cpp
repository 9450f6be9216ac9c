/*
 * Builds the World's spatial indexes and answers each query with a list of candidate indexes in
 * list order. Each collision pass rebuilds a stack of hashed cell levels whose cell size grows
 * fourfold per level, and pairs objects through them; objects far out or with endless reach are
 * paired by a plain scan instead. Asteroids and targets sit in PointGrids whose cell size comes
 * from the median reach. The asteroid grid is rebuilt whole, while single target slots can be
 * re-placed through placeTarget once buildTargets has run. Each query sizes a box from the largest
 * gridded reach, returns every index when the box is unusable or the grid query returns false, and
 * otherwise adds the grid's loose items, sorts them and drops repeats.
 */
#include "world/WorldIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/Object3d.h"
#include "world/Targetable.h"
#include "world/World.h"

namespace {

// Centres and reaches beyond this are left to plain scans: squared
// distances between them could overflow a float.
constexpr double kFar = 1e18;
// Added to every finite positive reach, so the reach stays strictly above the scaled radius.
constexpr double kTiny = 1e-12;

// Works in double, not float, so squares of large coordinate differences keep their precision and
// stay finite.
double distanceSquared(const Vec3& a, const Vec3& b) {
    double dx = double(a.x) - double(b.x);
    double dy = double(a.y) - double(b.y);
    double dz = double(a.z) - double(b.z);
    return dx * dx + dy * dy + dz * dz;
}

// A NaN component fails every comparison, so such a centre counts as far and goes to the plain
// scans.
bool near(const Vec3& c) {
    return std::fabs(c.x) < kFar && std::fabs(c.y) < kFar && std::fabs(c.z) < kFar;
}

// Twice the median of the values, a cell size that keeps most queries to
// a few cells; at least 1e-3.
float cellFor(std::vector<double>& values) {
    if (values.empty()) return 1.0f;
    // nth_element reorders the caller's vector around the median. For example, reaches {1, 2, 10}
    // give a median of 2 and a cell of 4.
    auto mid = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), mid, values.end());
    double cell = 2.0 * *mid;
    // The negated test also catches a NaN median, which becomes 1e-3.
    if (!(cell >= 1e-3)) cell = 1e-3;
    if (cell > 1e9) cell = 1e9;
    return float(cell);
}

void boxAround(const Vec3& c, double r, double lo[3], double hi[3]) {
    lo[0] = double(c.x) - r;
    lo[1] = double(c.y) - r;
    lo[2] = double(c.z) - r;
    hi[0] = double(c.x) + r;
    hi[1] = double(c.y) + r;
    hi[2] = double(c.z) + r;
}

void sortUnique(std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

double WorldIndex::reachOf(float radius) {
    if (std::isinf(radius) && radius > 0) return std::numeric_limits<double>::infinity();
    // NaN, zero, negative and negative-infinite radii all give 0, so such an object reaches
    // nothing.
    if (!(radius > 0.0f)) return 0.0;
    return double(radius) * (1.0 + World::INDEX_MARGIN) + kTiny;
}

namespace {

constexpr int kLevels = 24;

constexpr int64_t kCellLimit = int64_t(1) << 20;  // cell coordinates in 21 bits

// The cell coordinate of a value, held within the limit (far cells merge).
int64_t cellCoord(double v, double inverse) {
    double f = std::floor(v * inverse);
    if (f < double(-kCellLimit)) f = double(-kCellLimit);
    if (f > double(kCellLimit - 1)) f = double(kCellLimit - 1);
    return int64_t(f);
}

// Each coordinate is shifted into 0 .. 2^21−1 and packed into 21-bit fields at bits 42, 21 and 0.
// Bit 63 is never set, so no key can equal CellTable::kEmpty.
uint64_t keyOf(int64_t x, int64_t y, int64_t z) {
    return (uint64_t(x + kCellLimit) << 42) | (uint64_t(y + kCellLimit) << 21) |
           uint64_t(z + kCellLimit);
}

uint64_t cellKey(const Vec3& c, double inverse) {
    return keyOf(cellCoord(c.x, inverse), cellCoord(c.y, inverse), cellCoord(c.z, inverse));
}

}  // namespace

// Items sorted by cell, and an open-addressed table from a cell to its run
// of items: built once per pass, read many times.
void WorldIndex::CellTable::build(std::vector<std::pair<uint64_t, int>>& keyed) {
    // Sorting by key groups each cell's items into one contiguous run of items, and a slot then
    // names that run by begin and end.
    std::sort(keyed.begin(), keyed.end());
    items.resize(keyed.size());
    size_t unique = 0;
    for (size_t k = 0; k < keyed.size(); ++k) {
        items[k] = keyed[k].second;
        if (k == 0 || keyed[k].first != keyed[k - 1].first) ++unique;
    }
    // The size is the smallest power of two, at least 16, that is at least twice the number of
    // distinct cells. This keeps the load at or below one half, so probing always reaches an empty
    // slot. For example, 20 cells give 64 slots and bits = 6.
    size_t size = 16;
    bits = 4;
    while (size < 2 * unique) {
        size *= 2;
        ++bits;
    }
    slots.assign(size, Slot{kEmpty, 0, 0});
    for (size_t k = 0; k < keyed.size();) {
        size_t end = k + 1;
        while (end < keyed.size() && keyed[end].first == keyed[k].first) ++end;
        size_t h = hash(keyed[k].first);
        while (slots[h].key != kEmpty) h = (h + 1) & (size - 1);
        slots[h] = Slot{keyed[k].first, int(k), int(end)};
        k = end;
    }
}

void WorldIndex::buildPairs(const std::vector<Object3d*>& ranked, std::vector<Pair>& out) {
    out.clear();
    const int n = static_cast<int>(ranked.size());
    centres_.assign(size_t(n), Vec3());
    reaches_.assign(size_t(n), 0.0);
    kinds_.assign(size_t(n), 0);
    shots_.assign(size_t(n), 0);
    levelOf_.assign(size_t(n), 0);
    scratch_.clear();
    // Buffers kept from pass to pass: a frame allocates nothing once the
    // battle has reached its size.
    std::vector<int>& gridded = gridded_;
    std::vector<int>& loose = loose_;
    gridded.clear();
    loose.clear();
    for (int i = 0; i < n; ++i) {
        Object3d* o = ranked[size_t(i)];
        // Skipped entries keep kind 0 and never appear in a pair.
        if (!o || o->isKind(0x200)) continue;
        centres_[size_t(i)] = o->getWorldCenter();
        reaches_[size_t(i)] = reachOf(o->getRadius());
        shots_[size_t(i)] = o->isKind(0x8) ? 1 : 0;
        // Gridding needs a finite, near centre and a reach below kFar; everything else, infinite
        // reaches included, goes loose.
        if (near(centres_[size_t(i)]) && reaches_[size_t(i)] < kFar) {
            kinds_[size_t(i)] = 1;
            gridded.push_back(i);
            // Only positive reaches feed the median, so objects that can touch nothing do not
            // shrink the cells.
            if (reaches_[size_t(i)] > 0.0) scratch_.push_back(reaches_[size_t(i)]);
        } else {
            kinds_[size_t(i)] = 2;
            loose.push_back(i);
        }
    }

    // Levels of cells growing four times: an object sits in the first level
    // whose cells are at least four times its reach, so that a box of the
    // largest reach of a level meets at most two cells along each axis.
    const double base = std::max(1e-3, 2.0 * double(cellFor(scratch_)));
    double cellSize[kLevels];
    double levelReach[kLevels];
    // Per-level buffers, kept across passes like the others.
    std::vector<std::pair<uint64_t, int>>* keyed = keyed_;
    for (int l = 0; l < kLevels; ++l) keyed[l].clear();
    cellSize[0] = base;
    for (int l = 1; l < kLevels; ++l) cellSize[l] = cellSize[l - 1] * 4.0;
    for (int l = 0; l < kLevels; ++l) levelReach[l] = 0.0;
    for (int i : gridded) {
        const double r = reaches_[size_t(i)];
        // For example, a median reach of 2 gives cellFor 4 and a base of 8. A reach of 3 has 4r =
        // 12 > 8, so it climbs to level 1, whose cells are 32.
        int l = 0;
        while (l < kLevels - 1 && 4.0 * r > cellSize[l]) ++l;
        levelOf_[size_t(i)] = l;
        levelReach[l] = std::max(levelReach[l], r);
        keyed[l].push_back({cellKey(centres_[size_t(i)], 1.0 / cellSize[l]), i});
    }
    // top is the highest level holding anything, so queries stop there.
    int top = 0;
    for (int l = 0; l < kLevels; ++l) {
        levels_[l].build(keyed[l]);
        if (!keyed[l].empty()) top = l;
    }

    std::vector<Pair>& found = unsorted_;
    found.clear();
    for (int i : gridded) {
        const Vec3 c = centres_[size_t(i)];
        const double ri = reaches_[size_t(i)];
        const int own = levelOf_[size_t(i)];
        // An object searches its own level and every level above it, so a pair across levels is
        // found only from the lower object's side. The box half-width levelReach[l] still covers
        // max(ri, rj), because any object j above own has 4rj > cellSize[own] ≥ 4ri.
        for (int l = own; l <= top; ++l) {
            const CellTable& table = levels_[l];
            if (table.items.empty()) continue;
            const double inverse = 1.0 / cellSize[l];
            const double reach = levelReach[l];
            int64_t lo[3], hi[3];
            const float p[3] = {c.x, c.y, c.z};
            for (int a = 0; a < 3; ++a) {
                lo[a] = cellCoord(double(p[a]) - reach, inverse);
                hi[a] = cellCoord(double(p[a]) + reach, inverse);
            }
            for (int64_t x = lo[0]; x <= hi[0]; ++x)
                for (int64_t y = lo[1]; y <= hi[1]; ++y)
                    for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                        const Slot* slot = table.find(keyOf(x, y, z));
                        if (!slot) continue;
                        for (int k = slot->begin; k < slot->end; ++k) {
                            const int j = table.items[size_t(k)];
                            // Each pair once: from the lower level, or the lower rank.
                            if (j == i || (l == own && j < i)) continue;
                            // A pair whose members both have isKind(0x8) set is never emitted.
                            if (shots_[size_t(i)] && shots_[size_t(j)]) continue;
                            const double r = std::max(ri, reaches_[size_t(j)]);
                            // The pair passes when the centres are closer than the larger of the
                            // two reaches.
                            if (distanceSquared(c, centres_[size_t(j)]) < r * r)
                                found.push_back(i < j ? Pair{i, j} : Pair{j, i});
                        }
                    }
        }
    }
    // Objects far out or of endless reach may meet anything.
    for (int i : loose) {
        // A loose object is paired with every non-excluded object without a distance test. Its
        // pairs with gridded objects come only from here, because loose objects never enter the
        // cell tables.
        for (int j = 0; j < n; ++j) {
            if (kinds_[size_t(j)] == 0 || j == i) continue;
            if (kinds_[size_t(j)] == 2 && j < i) continue;  // two loose ones: once
            if (shots_[size_t(i)] && shots_[size_t(j)]) continue;
            found.push_back(i < j ? Pair{i, j} : Pair{j, i});
        }
    }
    // In list order: counted out by the first rank, then each (short) run
    // sorted by the second.
    runStart_.assign(size_t(n) + 1, 0);
    // Counts go one slot up, so the prefix sums leave runStart_[a] at the start of a's run. The
    // scatter then advances each entry to its run's end, which the next loop reads as the
    // boundary. For example, pairs (1,3), (0,2), (1,2) give starts 0, 1, 3; the scatter yields
    // (0,2), (1,3), (1,2), and the run out[1..3) is then sorted to (1,2), (1,3).
    for (const Pair& p : found) ++runStart_[size_t(p.a) + 1];
    for (int i = 0; i < n; ++i) runStart_[size_t(i) + 1] += runStart_[size_t(i)];
    out.resize(found.size());
    for (const Pair& p : found) out[size_t(runStart_[size_t(p.a)]++)] = p;
    size_t begin = 0;
    for (int i = 0; i < n; ++i) {
        const size_t end = size_t(runStart_[size_t(i)]);
        if (end - begin > 1) std::sort(out.begin() + std::ptrdiff_t(begin), out.begin() + std::ptrdiff_t(end));
        begin = end;
    }
}

void WorldIndex::buildAsteroids(const std::vector<Object3d*>& asteroids) {
    const int n = static_cast<int>(asteroids.size());
    asteroidCentres_.assign(size_t(n), Vec3());
    asteroidReaches_.assign(size_t(n), 0.0);
    asteroidMaxReach_ = 0.0;
    asteroidMaxOffset_ = 0.0;
    scratch_.clear();
    std::vector<char> isLoose(size_t(n), 0);
    for (int k = 0; k < n; ++k) {
        Object3d* a = asteroids[size_t(k)];
        // A null asteroid keeps a default centre and reach 0 and enters the grid as loose.
        if (!a) {
            isLoose[size_t(k)] = 1;
            continue;
        }
        Vec3 c = a->getWorldCenter();
        double r = reachOf(a->getRadius());
        asteroidCentres_[size_t(k)] = c;
        asteroidReaches_[size_t(k)] = r;
        // This is the distance of the world centre from the position. Its maximum lets
        // asteroidsInRange test positions while the grid holds centres.
        double offset = std::sqrt(distanceSquared(c, a->getPosition()));
        if (near(c) && r < kFar && offset < kFar) {
            asteroidMaxReach_ = std::max(asteroidMaxReach_, r);
            asteroidMaxOffset_ = std::max(asteroidMaxOffset_, offset);
            scratch_.push_back(r);
        } else {
            isLoose[size_t(k)] = 1;
        }
    }
    // Cells wide enough that the obstacle look-out (437.5 units) meets at
    // most two of them along each axis.
    asteroidGrid_.reset(std::max(cellFor(scratch_), 1000.0f), n);
    // Every index is inserted, with null and far ones flagged loose.
    for (int k = 0; k < n; ++k) asteroidGrid_.insert(k, asteroidCentres_[size_t(k)], isLoose[size_t(k)]);
    asteroidsValid_ = true;
}

void WorldIndex::asteroidCandidates(Object3d* o, std::vector<int>& out) {
    out.clear();
    const Vec3 c = o->getWorldCenter();
    const double r = reachOf(o->getRadius());
    auto visit = [&](int k) {
        double reach = std::max(r, asteroidReaches_[size_t(k)]);
        if (distanceSquared(c, asteroidCentres_[size_t(k)]) < reach * reach) out.push_back(k);
    };
    double lo[3], hi[3];
    // A pass needs a distance below max(r, rk), which is at most max(r, asteroidMaxReach_), so a
    // box of that half-width around c holds every gridded asteroid that can pass.
    boxAround(c, std::max(r, asteroidMaxReach_), lo, hi);
    // When c is far, r is infinite or NaN, or the query returns false, every index is returned
    // untested, null ones included.
    if (!near(c) || !(r < kFar) ||
        !asteroidGrid_.query(lo, hi, std::max(64.0, 2.0 * double(asteroidCentres_.size())), visit)) {
        out.clear();
        for (int k = 0; k < static_cast<int>(asteroidCentres_.size()); ++k) out.push_back(k);
        return;
    }
    // Loose asteroids are added untested; sortUnique restores list order and removes repeats.
    out.insert(out.end(), asteroidGrid_.loose().begin(), asteroidGrid_.loose().end());
    sortUnique(out);
}

void WorldIndex::asteroidsInRange(const std::vector<Object3d*>& asteroids, Vec3 p,
                                  float rangeSquared, std::vector<int>& out) {
    out.clear();
    auto visit = [&](int k) {
        Object3d* a = asteroids[size_t(k)];
        if (a && a->getPosition().distanceSquared(p) < rangeSquared) out.push_back(k);
    };
    // Positions lie within asteroidMaxOffset_ of the gridded centres, so widening the range by
    // that offset keeps every in-range position's centre inside the box. For example, rangeSquared
    // 10000 and an offset of 5 give (100 + 5) scaled by the margin, plus 1e-3.
    double reach = (std::sqrt(double(rangeSquared)) + asteroidMaxOffset_) * (1.0 + World::INDEX_MARGIN) + 1e-3;
    double lo[3], hi[3];
    boxAround(p, reach, lo, hi);
    if (!near(p) ||
        !asteroidGrid_.query(lo, hi, std::max(64.0, 2.0 * double(asteroids.size())), visit)) {
        out.clear();
        // The fallback applies the same float range test to every asteroid.
        for (int k = 0; k < static_cast<int>(asteroids.size()); ++k) visit(k);
        return;
    }
    // Loose asteroids get the same range test as the gridded ones.
    for (int k : asteroidGrid_.loose()) visit(k);
    sortUnique(out);
}

void WorldIndex::placeTarget(int index, Targetable* t) {
    TargetSlot& s = targetSlots_[size_t(index)];
    // A null target is cleared and taken out of the grid.
    if (!t) {
        s.centre = Vec3();
        s.reach = 0.0;
        targetGrid_.remove(index);
        return;
    }
    s.centre = t->getWorldCenter();
    s.reach = reachOf(t->getRadius());
    // The negated test also makes a NaN reach loose, so every gridded reach is at most
    // targetLimit_.
    bool loose = !(s.reach <= targetLimit_) || !near(s.centre);
    // Only grows until the next buildTargets, so after moves it still bounds every gridded reach
    // from above.
    if (!loose) targetMaxReach_ = std::max(targetMaxReach_, s.reach);
    targetGrid_.move(index, s.centre, loose);
}

void WorldIndex::buildTargets(const std::vector<Targetable*>& targets) {
    const int n = static_cast<int>(targets.size());
    targetSlots_.assign(size_t(n), TargetSlot());
    targetIndexes_.clear();
    scratch_.clear();
    for (Targetable* t : targets) {
        if (t) scratch_.push_back(reachOf(t->getRadius()));
    }
    // Twice cellFor, which is four times the median reach, serves as both the cell size and the
    // loose limit. For example, a median reach of 3 gives a cell of 12, and any reach above 12
    // goes loose.
    float cell = cellFor(scratch_) * 2.0f;
    targetLimit_ = cell;
    targetMaxReach_ = 0.0;
    targetGrid_.reset(cell, n);
    for (int i = 0; i < n; ++i) {
        placeTarget(i, targets[size_t(i)]);
        // A target listed at several indexes has all of them recorded, so targetMoved re-places
        // each one.
        if (targets[size_t(i)]) targetIndexes_[targets[size_t(i)]].push_back(i);
    }
    targetsLive_ = true;
}

void WorldIndex::targetAdded(int index, Targetable* t) {
    // Growing fills the new slots with empty TargetSlots.
    if (index >= static_cast<int>(targetSlots_.size())) targetSlots_.resize(size_t(index) + 1);
    placeTarget(index, t);
    if (t) targetIndexes_[t].push_back(index);
}

void WorldIndex::targetMoved(Object3d* o) {
    auto it = targetIndexes_.find(o);
    // Objects never recorded as targets are ignored.
    if (it == targetIndexes_.end()) return;
    for (int i : it->second) placeTarget(i, static_cast<Targetable*>(o));
}

void WorldIndex::obstacleCandidates(const std::vector<Targetable*>& targets, Vec3 boxCentre,
                                    double halfDiagonal, double stretch, std::vector<int>& out) {
    out.clear();
    const int n = static_cast<int>(targets.size());
    auto visit = [&](int i) {
        const TargetSlot& s = targetSlots_[size_t(i)];
        // The per-target bound uses this target's own reach, and the test is inclusive (<=).
        double reach = (halfDiagonal + s.reach) * stretch * (1.0 + World::INDEX_MARGIN) + 1e-6;
        if (distanceSquared(boxCentre, s.centre) <= reach * reach) out.push_back(i);
    };
    // The box uses the largest gridded reach, so it holds every gridded target whose own bound can
    // pass.
    double reach = (halfDiagonal + targetMaxReach_) * stretch * (1.0 + World::INDEX_MARGIN) + 1e-6;
    double lo[3], hi[3];
    boxAround(boxCentre, reach, lo, hi);
    // A far centre, a half diagonal that is huge or NaN, a stretch of 1e6 or more (or NaN), or a
    // query returning false all yield every index.
    if (!near(boxCentre) || !(halfDiagonal < kFar) || !(stretch < 1e6) ||
        !targetGrid_.query(lo, hi, std::max(64.0, 2.0 * double(n)), visit)) {
        out.clear();
        for (int i = 0; i < n; ++i) out.push_back(i);
        return;
    }
    out.insert(out.end(), targetGrid_.loose().begin(), targetGrid_.loose().end());
    sortUnique(out);
}
