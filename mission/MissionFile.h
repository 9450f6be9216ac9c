#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Sax.h"
#include "core/Vec3.h"
#include "mission/AsteroidFieldInfo.h"
#include "mission/Navpoint.h"
#include "mission/Objective.h"
#include "mission/ScriptHooks.h"
#include "mission/ShipRecord.h"

// Reads one ".mission.xml" file in its constructor: the mission's name,
// sector and eject switch, its navigation points with their waves of ship
// records, and its objectives.
//
// Elements act by name wherever they stand, and the reader carries values
// from one element to the next: the last "point" read, the last location
// (kept for every later ship and navigation point until another "location"
// ends), the last rotation (used by the next ship only), the pending script
// functions (given to the next "ship" or "navpoint" to end) and the
// declared ship count (kept from one navigation point to the next).
//
// A file that declares too few elements throws OutOfBoundsException with
// the format's texts; more than MAX_WAVES waves throw DataFileException.
// Whatever was built before a throw is freed with the reader.
//
// What one file may hold is bounded, far above any real mission, so that a
// file cannot make the reader take memory out of all proportion to its
// size: past MAX_NAVPOINTS navigation points it throws
// OutOfBoundsException("*.mission.xml (nav elements)"), past
// MAX_SHIP_RECORDS ships OutOfBoundsException("*.mission.xml (ship
// elements)"), and past MAX_FILE_WAVES waves in all DataFileException. A
// negative declared count of navigation points reads as 0.
class MissionFile : public SAX::HandlerBase {
public:
    // The most waves a navigation point may declare.
    static constexpr int MAX_WAVES = 1000;
    // The most navigation points, waves (counted as the navigation points
    // declare them) and ship records one file may hold.
    static constexpr int MAX_NAVPOINTS = 1000;
    static constexpr int MAX_FILE_WAVES = 10000;
    static constexpr int MAX_SHIP_RECORDS = 10000;

    explicit MissionFile(const std::string& fileName);
    ~MissionFile() override;
    MissionFile(const MissionFile&) = delete;
    MissionFile& operator=(const MissionFile&) = delete;

    std::string getName() const { return name_; }
    // The sector's base name, without ".sector.xml".
    std::string getSector() const { return sector_; }
    // Whether a friendly ship picks up an ejected player.
    bool canEject() const { return canEject_; }

    // Hands the navigation points read over to the caller. A mission starts
    // at point 0, so a file that gave none throws
    // OutOfBoundsException("*.mission.xml (nav elements)").
    std::vector<std::unique_ptr<Navpoint>> getNavpoints();
    // Hands the objectives over to the caller.
    std::vector<std::unique_ptr<Objective>> getObjectives();

    void startDocument() override {}
    void endDocument() override {}
    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;
    void characters(const std::string&) override {}

private:
    void startNavpoint(SAX::AttributeList& a);
    // Appends count empty waves to the navigation point being built, within
    // the file's budget.
    void addWaves(int count);
    void startShip(SAX::AttributeList& a);
    void endShip();
    void endNavpoint();

    std::string fileName_;
    std::string name_;
    std::string sector_;
    bool canEject_ = false;

    int declaredNavpoints_ = 0;
    std::vector<std::unique_ptr<Navpoint>> navpoints_;
    std::vector<Wave> waves_;
    // Waves declared and ship records stored so far in the file.
    int fileWaves_ = 0;
    int shipRecords_ = 0;
    std::string pendingName_;
    int declaredShips_ = 0;
    ShipRecord record_;

    Vec3 point_;
    Vec3 location_;
    Vec3 rotation_;
    ScriptHooks pendingHooks_;

    bool asteroids_ = false;
    int asteroidNumber_ = 0;
    float asteroidRadius_ = 0.0f;
    Vec3 asteroidCentre_;

    bool landingAssigned_ = false;
    std::vector<std::unique_ptr<Objective>> objectives_;
    bool inBriefing_ = false;
};
