#include "tests/support/RecordingMission.h"

namespace testsupport {

RecordingMission::RecordingMission() { Mission::setInstance(this); }

// ~Mission unregisters it when it is still the running mission.
RecordingMission::~RecordingMission() = default;

Targetable* RecordingMission::getPlayer() {
    record("getPlayer");
    return player_;
}

}  // namespace testsupport
