// Travel between navigation points, refuelling, landing, the take-off ship
// and the eject cut scene of the running mission. These come with the
// autopilot and the landing, refuel, take-off and eject cut scenes; until
// then no travel starts, nothing is refuelled or landed on, and there is no
// next destination.
#include "mission/RunningMission.h"

bool RunningMission::canAutopilot() { return false; }

int RunningMission::countAutopilotFollowers() { return 0; }

void RunningMission::startAutopilot() {}

void RunningMission::advanceNavpoint() {}

void RunningMission::jumpToNextNavpoint() {}

std::string RunningMission::getNextNavName() { return std::string(); }

bool RunningMission::getNextNavDirection(Vec3&) { return false; }

void RunningMission::selectNextVisitableNav() {}

void RunningMission::setNavpointVisitable(int, bool) {}

void RunningMission::setAllNavpointsVisitable() {}

void RunningMission::setNavpointName(int, const std::string&) {}

void RunningMission::startRefuel(ship*) {}

void RunningMission::doLanding() {}

void RunningMission::resetCamera() {}

bool RunningMission::hasFriendlies() { return false; }

ship* RunningMission::createTakeOffShip() { return nullptr; }

void RunningMission::preloadShipTypes() {}

void RunningMission::startEjectCutScene(ship*) {}
