#pragma once

#include <string>
#include <vector>

#include "core/Vec3.h"
#include "mission/AsteroidFieldInfo.h"
#include "world/ScriptHooks.h"
#include "world/ship/ShipRecord.h"

class ship;

// One wave of ships: the records in the order the file lists them.
using Wave = std::vector<ShipRecord>;

// A navigation point of a mission: where it lies, its waves of ship records
// (wave 0 arrives with the player, the others one after another), an
// optional asteroid field, its script functions and its state under script
// control. It owns its waves and records; the ships left behind here
// (spawned) belong to the ship factory.
class Navpoint {
public:
    Navpoint(std::vector<Wave> waves, const Vec3& position, const std::string& name);
    // The same, made an asteroid field described by asteroids.
    Navpoint(std::vector<Wave> waves, const Vec3& position, const std::string& name,
             const AsteroidFieldInfo& asteroids);
    virtual ~Navpoint() = default;
    Navpoint(const Navpoint&) = delete;
    Navpoint& operator=(const Navpoint&) = delete;

    int getWaveCount() const { return static_cast<int>(waves_.size()); }
    // Records in that wave; 0 for a wave the point does not have.
    int getWaveSize(int wave) const;
    // A copy of a record; a wave or index outside the point throws
    // std::out_of_range.
    ShipRecord getShipDesc(int wave, int index) const;
    // Records of alignment -1 in that wave (0 for a wave it does not
    // have), and in all waves.
    int countEnemiesInWave(int wave) const;
    int countEnemies() const;

    bool isAsteroidField() const { return asteroidField_; }
    const AsteroidFieldInfo& getAsteroidInfo() const { return asteroidInfo_; }
    Vec3 getPosition() const { return position_; }

    // Empty: the point is shown by its number.
    std::string getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    const ScriptHooks& getScriptHooks() const { return hooks_; }
    void setScriptHooks(const ScriptHooks& hooks) { hooks_ = hooks; }

    // Under script control: whether the point may be the next destination.
    void setVisitable(bool visitable) { visitable_ = visitable; }
    bool isVisitable() const { return visitable_; }
    void markVisited() { visited_ = true; }
    bool isVisited() const { return visited_; }

    // Ships left behind here under script control (not owned).
    const std::vector<ship*>& getSpawned() const { return spawned_; }
    void addSpawned(ship* s) { spawned_.push_back(s); }
    void clearSpawned() { spawned_.clear(); }

private:
    const Wave* wave(int index) const;

    Vec3 position_;
    std::vector<Wave> waves_;
    bool asteroidField_ = false;
    AsteroidFieldInfo asteroidInfo_;
    ScriptHooks hooks_;
    std::string name_;
    bool visitable_ = false;
    bool visited_ = false;
    std::vector<ship*> spawned_;
};
