#pragma once

#include <string>

#include "core/NameTable.h"

class ShipRecord;
class ship;

// Makes every craft of a mission. Each ship file is read once; the craft
// built from it is the template of its type and every later craft of the
// type is a copy of it. The factory owns every craft it made, templates
// included, and deletes them all in clearShips; the World only refers to
// them.
class ShipFactory {
public:
    // Craft made between two clearShips calls.
    static constexpr int CAPACITY = 300;

    static ShipFactory* instance();

    ShipFactory() = default;
    // Deletes no craft: the process is ending.
    virtual ~ShipFactory() = default;
    ShipFactory(const ShipFactory&) = delete;
    ShipFactory& operator=(const ShipFactory&) = delete;

    // A new craft of that type, already in the World. The first craft of a
    // type that was not preloaded is itself the template.
    ship* createShip(const std::string& fileName);
    // A craft set up as the mission record says: side, place, orientation,
    // pilot, radio voice, landing, mission flags and script hooks.
    ship* createShipFromRecord(const ShipRecord& record);
    // Reads the type's file unless it is cached; the template stays out of
    // the World.
    void preload(const std::string& fileName);
    // Loads now, through the same caches that would load them in flight,
    // everything the craft made or preloaded so far can need in combat: the
    // audio service, their guns' and launchers' definitions with meshes and
    // pictures (turrets' too), the missile engine glow, the explosion
    // frames, the decoy flares and the shared meshes of shock waves, eject
    // pods and jump holes. The mission set-up calls it after preloading its
    // ship types, so that no frame of play waits for a file.
    void loadCombatAssets();
    // At a mission's end, once the craft are gone: empties the caches
    // loadCombatAssets filled: the weapons factory, the shared meshes of
    // shock waves, pods and jump holes, the decoy flares, every mesh and
    // every texture.
    static void releaseCombatAssets();
    // Deletes every craft made, forgets the templates and lets the cameras
    // follow nothing.
    void clearShips();

    // Whether one more craft fits before the next clearShips; making one
    // when none fits throws OutOfBoundsException("ShipFactory").
    bool hasRoom() const { return created_ < CAPACITY; }
    int getCreatedCount() const { return created_; }
    ship* getCreated(int i) const { return createdShips_[i]; }
    // Ship files read since the process started.
    int getFilesRead() const { return filesRead_; }

private:
    ship* readTemplate(const std::string& fileName);
    void checkRoom() const;

    NameTable templates_;
    ship* createdShips_[CAPACITY] = {};
    int created_ = 0;
    int filesRead_ = 0;
};
