/*
 * Each overridden Mission call adds its own text to the call log through record, then answers the
 * value the test set, so a test can check what the code under test asked and in what order.
 * Construction makes this object the running mission.
 */
#include "tests/support/RecordingMission.h"

#include <cstdio>

namespace testsupport {

// Registers itself at once, so code that looks up the running mission during the test reaches this
// object and its log.
RecordingMission::RecordingMission() { Mission::setInstance(this); }

// ~Mission unregisters it when it is still the running mission.
RecordingMission::~RecordingMission() = default;

Targetable* RecordingMission::getPlayer() {
    record("getPlayer");
    return player_;
}

// A test compares against shipText of the same pointer rather than a fixed text; 32 bytes are room
// enough for the text of a 64-bit address.
std::string RecordingMission::shipText(const void* s) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", s);
    return text;
}

void RecordingMission::shipDestroyed(ship* s, bool ejected) {
    record("shipDestroyed " + shipText(s) + (ejected ? " ejected" : " destroyed"));
}

void RecordingMission::shipRemoved(ship* s) { record("shipRemoved " + shipText(s)); }

void RecordingMission::setPlayerTraitor() { record("setPlayerTraitor"); }

void RecordingMission::startRefuel(ship* refueller) {
    record("startRefuel " + shipText(refueller));
}

ship* RecordingMission::getLandingShip() {
    record("getLandingShip");
    return landingShip_;
}

bool RecordingMission::isScriptControlled() {
    record("isScriptControlled");
    return scriptControlled_;
}

// point is written only when a next point is visible; otherwise the caller's value stays as it
// was.
bool RecordingMission::getNextNavDirection(Vec3& point) {
    record("getNextNavDirection");
    if (nextNavVisible_) point = nextNav_;
    return nextNavVisible_;
}

bool RecordingMission::canAutopilot() {
    record("canAutopilot");
    return canAutopilot_;
}

std::string RecordingMission::getNextNavName() {
    record("getNextNavName");
    return nextNavName_;
}

bool RecordingMission::hasFriendlies() {
    record("hasFriendlies");
    return hasFriendlies_;
}

bool RecordingMission::areEnemiesAlive() {
    record("areEnemiesAlive");
    return enemiesAlive_;
}

bool RecordingMission::canEject() {
    record("canEject");
    return canEject_;
}

bool RecordingMission::isComplete() {
    record("isComplete");
    return complete_;
}

bool RecordingMission::isFailed() {
    record("isFailed");
    return failed_;
}

}  // namespace testsupport
