#pragma once

// What the running-mission tests and the scenario program share: a working
// folder holding the combat demo set, mission files written from small
// parts, the host functions their scripts call, and the clean-up a mission's
// end needs.

#include <memory>
#include <string>
#include <vector>

#include "core/Vec3.h"

class RunningMission;

namespace missionplay {

// Copies the demo set (folder dataDir) into the current working directory
// and adds a "music.xml" that names no music, so every piece is silence.
void copyDemoData(const std::string& dataDir);

// Lines of a mission file. Attributes are written as given.
struct ShipLine {
    std::string type;        // ship file without ".ship.xml"
    std::string attributes;  // e.g. "pilot=\"player\" alignment=\"friend\" scriptid=\"p\""
    Vec3 at;
    std::string hooks;       // "script" element attributes; empty: none
};
std::string shipXml(const ShipLine& s);
// A navigation point with numwaves waves; extra goes before its location
// (an "asteroids" or "script" element).
std::string navpointXml(const std::string& name, int waves, const std::vector<ShipLine>& ships, Vec3 at,
                        const std::string& extra = "");
std::string missionXml(const std::string& name, const std::vector<std::string>& navpoints,
                       const std::string& objectives = "", const std::string& attributes = "");

// The script functions the tests' scripts call, added to the mission kind:
//   test_log(text)              appends "text" to log()
//   test_setScriptControl(b), test_setTotalScore(n), test_setOverallPercent(x),
//   test_setFormation(n), test_setPlayerTraitor(), test_setEnemiesAreAlive(b),
//   test_setNextNav(n), test_setFailed(), test_setAccomplished()
//   test_isRunning()            whether a real mission runs
//   test_createShip(type)       createShip of an enemy of that type
//   test_addShip(type, id, side) addShip of that record
//   test_destroy(id), test_remove(id)  the ship's destroy or remove
//   test_shipName(id)           the ship's name, or nil
void addTestFunctions();
std::vector<std::string>& log();

// The end of a mission as the mission screen does it: the mission deleted,
// the World's end clean-up, the ships and every cache freed.
void endMission(std::unique_ptr<RunningMission>& mission);

}  // namespace missionplay
