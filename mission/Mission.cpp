/*
 * Keeps the running mission in a file-static pointer; a Mission's destructor resets it only when
 * that Mission is the one set.
 */
#include "mission/Mission.h"

namespace {
Mission* runningMission = nullptr;
}

Mission::~Mission() {
    if (runningMission == this) runningMission = nullptr;
}

Mission* Mission::getInstance() { return runningMission; }

void Mission::setInstance(Mission* mission) { runningMission = mission; }

void Mission::clearInstance() { runningMission = nullptr; }
