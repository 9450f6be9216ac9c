/*
 * Keeps a navigation point's waves of ship records and answers bounds-checked questions about
 * them: wave sizes, copies of records and counts of enemies.
 */
#include "mission/Navpoint.h"

#include <utility>

Navpoint::Navpoint(std::vector<Wave> waves, const Vec3& position, const std::string& name)
    : position_(position), waves_(std::move(waves)), name_(name) {}

Navpoint::Navpoint(std::vector<Wave> waves, const Vec3& position, const std::string& name,
                   const AsteroidFieldInfo& asteroids)
    : position_(position), waves_(std::move(waves)), asteroidField_(true), asteroidInfo_(asteroids), name_(name) {}

// This is the only bounds check for the wave queries: an index outside 0 to count-1 gives null,
// which the callers turn into 0.
const Wave* Navpoint::wave(int index) const {
    if (index < 0 || index >= getWaveCount()) return nullptr;
    return &waves_[static_cast<size_t>(index)];
}

int Navpoint::getWaveSize(int index) const {
    const Wave* w = wave(index);
    return w ? static_cast<int>(w->size()) : 0;
}

ShipRecord Navpoint::getShipDesc(int wave, int index) const {
    // A negative wave or index turns into one far outside, which at() refuses.
    return waves_.at(static_cast<size_t>(wave)).at(static_cast<size_t>(index));
}

// A wave whose records have alignments -1, 0 and -1 counts 2.
int Navpoint::countEnemiesInWave(int index) const {
    const Wave* w = wave(index);
    if (!w) return 0;
    int enemies = 0;
    for (const ShipRecord& r : *w)
        if (r.getAlignment() == -1) ++enemies;
    return enemies;
}

// Adds up the count of every wave, so a point without waves gives 0.
int Navpoint::countEnemies() const {
    int enemies = 0;
    for (int i = 0; i < getWaveCount(); ++i) enemies += countEnemiesInWave(i);
    return enemies;
}
