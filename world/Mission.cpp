/*
 * Keeps the running mission in one file-level pointer and sets the light manager's mission flag on
 * every change of it.
 */
#include "world/Mission.h"

#include "graphics/LightManager.h"

namespace {
Mission* runningMission = nullptr;

void setRunning(Mission* mission) {
    runningMission = mission;
    // The scene lights shine only while a mission runs.
    LightManager::setMissionRunning(mission != nullptr);
}
}  // namespace

// Only the running mission clears the pointer, so destroying another leaves it alone.
Mission::~Mission() {
    if (runningMission == this) setRunning(nullptr);
}

Mission* Mission::getInstance() { return runningMission; }

void Mission::setInstance(Mission* mission) { setRunning(mission); }

void Mission::clearInstance() { setRunning(nullptr); }
