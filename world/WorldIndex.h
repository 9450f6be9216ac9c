#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Vec3.h"
#include "world/PointGrid.h"

class Object3d;
class Targetable;

// The World's spatial indexes. Each answers with a superset of the items a
// World test can accept, sorted in list order, so that the World runs its
// own tests over far fewer items and in the order of a full scan.
class WorldIndex {
public:
    struct Pair {
        int a;
        int b;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };

    // How far past its radius an object may reach: the radius with a margin
    // for rounding and the table square root; infinite for a radius that
    // is infinite; zero for one that can never overlap.
    static double reachOf(float radius);

    // Collision pass: every pair of ranks (a < b) whose spheres may pass the
    // sphere test, leaving out pairs of shots and effects, from the objects
    // as they stand now (null entries allowed).
    void buildPairs(const std::vector<Object3d*>& ranked, std::vector<Pair>& out);

    // Asteroids, by their index in the World's list.
    void buildAsteroids(const std::vector<Object3d*>& asteroids);
    void invalidateAsteroids() { asteroidsValid_ = false; }
    bool asteroidsValid() const { return asteroidsValid_; }
    // Asteroids whose sphere test with o may pass.
    void asteroidCandidates(Object3d* o, std::vector<int>& out);
    // Asteroids whose position lies within the squared range of p, by the
    // same float arithmetic as a full scan.
    void asteroidsInRange(const std::vector<Object3d*>& asteroids, Vec3 p, float rangeSquared,
                          std::vector<int>& out);

    // Targets, by their index in the World's list. Live only while the
    // World keeps it up to date (its object loop); otherwise rebuilt.
    void buildTargets(const std::vector<Targetable*>& targets);
    void targetAdded(int index, Targetable* t);
    void targetMoved(Object3d* o);
    bool targetsLive() const { return targetsLive_; }
    void setTargetsLive(bool on) { targetsLive_ = on; }
    // Targets whose sphere may meet the look-ahead box of that centre and
    // half diagonal, its axes stretching distances by at most `stretch`;
    // every target when the box is too large.
    void obstacleCandidates(const std::vector<Targetable*>& targets, Vec3 boxCentre,
                            double halfDiagonal, double stretch, std::vector<int>& out);

private:
    struct Slot {
        uint64_t key;
        int begin;
        int end;
    };
    struct CellTable {
        static constexpr uint64_t kEmpty = ~uint64_t(0);
        std::vector<int> items;
        std::vector<Slot> slots;
        int bits = 4;
        size_t hash(uint64_t key) const {
            return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        }
        void build(std::vector<std::pair<uint64_t, int>>& keyed);
        const Slot* find(uint64_t key) const {
            size_t h = hash(key);
            const size_t mask = slots.size() - 1;
            while (slots[h].key != kEmpty) {
                if (slots[h].key == key) return &slots[h];
                h = (h + 1) & mask;
            }
            return nullptr;
        }
    };
    struct TargetSlot {
        Vec3 centre;
        double reach = 0.0;
    };
    void placeTarget(int index, Targetable* t);

    // Collision pass scratch.
    CellTable levels_[24];
    std::vector<int> levelOf_;
    std::vector<Vec3> centres_;
    std::vector<double> reaches_;
    std::vector<char> kinds_;  // 0 excluded, 1 gridded, 2 loose
    std::vector<char> shots_;
    std::vector<double> scratch_;
    std::vector<int> gridded_, loose_;
    std::vector<std::pair<uint64_t, int>> keyed_[24];
    std::vector<Pair> unsorted_;
    std::vector<int> runStart_;

    PointGrid asteroidGrid_;
    std::vector<Vec3> asteroidCentres_;
    std::vector<double> asteroidReaches_;
    double asteroidMaxReach_ = 0.0;
    double asteroidMaxOffset_ = 0.0;  // of world centre from position
    bool asteroidsValid_ = false;

    PointGrid targetGrid_;
    std::vector<TargetSlot> targetSlots_;
    std::unordered_map<Object3d*, std::vector<int>> targetIndexes_;
    double targetLimit_ = 0.0;  // radii above it are loose
    double targetMaxReach_ = 0.0;
    bool targetsLive_ = false;
};
