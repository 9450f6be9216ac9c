// Travel between navigation points, refuelling, landing, the take-off ship
// and the eject cut scene of the running mission.
#include <cstdio>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/cutscenes/AutoPilotCutScene.h"
#include "cockpit/cutscenes/EjectCutscene.h"
#include "cockpit/cutscenes/LandingCutScene.h"
#include "cockpit/cutscenes/RefuelCutScene.h"
#include "core/Timer.h"
#include "mission/MusicManager.h"
#include "mission/RunningMission.h"
#include "world/ship/ShipFactory.h"

namespace {

// The cockpit's marker points this far toward the destination: beyond any
// object of a navigation point.
constexpr float NAV_DIRECTION_LENGTH = 10.0f * 100000.0f;

}  // namespace

// A traitor can never autopilot. Under script control the script must have enabled it and chosen a
// destination. Otherwise every enemy counted here must be destroyed and a later point must exist;
// with 4 points that allows jumps only from points 0 to 2.
bool RunningMission::canAutopilot() {
    if (traitor_) return false;
    if (scriptControl_) return autopilotEnabled_ && nextScriptNav_ != -1;
    return enemiesDestroyedHere_ == enemiesHere_ && currentNav_ < getNavpointCount() - 1;
}

// Counts friendly ships (IFF 1) other than the player that follow to the next point by index; the
// script's chosen destination is not consulted here.
int RunningMission::countAutopilotFollowers() {
    int count = 0;
    for (ship* s : ships_)
        if (s->getIff() == 1 && s != player_ && s->followsAutopilotTo(currentNav_ + 1)) ++count;
    return count;
}

void RunningMission::startAutopilot() {
    // The fly-by shows the player's group; without a player there is none.
    if (!player_ || !canAutopilot()) return;
    auto* scene = new AutoPilotCutScene();
    std::vector<ship*> followers;
    // Friendly ships bound for the next point are collected for the formation and the scene; every
    // other friendly ship has its AI switched off.
    for (ship* s : ships_) {
        if (s->getIff() != 1 || s == player_) continue;
        if (s->followsAutopilotTo(currentNav_ + 1))
            followers.push_back(s);
        else
            s->setAIEnabled(false);  // it stays behind
    }
    arrangeFormation(followers);
    scene->setPlayerShip(player_);
    scene->setWingmen(followers.data(), static_cast<int>(followers.size()));
    scene->start();
}

// The camera is reset before the jump, and the music is told only after the new point has been
// entered, so its choice sees the state of the new point.
void RunningMission::jumpToNextNavpoint() {
    resetCamera();
    advanceNavpoint();
    enterNavpoint();
    MusicManager::getInstance()->onNavArrival();
}

// Without script control both indexes move forward by one. Under script control the indexes move
// only when a destination was chosen; with -1 the player stays where he is.
void RunningMission::advanceNavpoint() {
    if (!scriptControl_) {
        ++currentNav_;
        ++previousNav_;
        return;
    }
    // Who does not follow waits here and is back when the player returns.
    if (Navpoint* here = getNavpoint(currentNav_)) {
        for (ship* s : ships_)
            if (s != player_ && !s->followsAutopilotTo(nextScriptNav_)) here->addSpawned(s);
    }
    if (nextScriptNav_ != -1) {
        previousNav_ = currentNav_;
        currentNav_ = nextScriptNav_;
    }
}

// Under script control this names the destination, or gives empty when there is none. At the last
// point it names the current one. An unnamed next point shows its one-based number: from current
// point 1 it reads "Nav 3".
std::string RunningMission::getNextNavName() {
    if (scriptControl_) {
        const Navpoint* destination = getNavpoint(nextScriptNav_);
        return destination ? destination->getName() : std::string();
    }
    if (currentNav_ >= getNavpointCount() - 1) {
        const Navpoint* here = getNavpoint(currentNav_);
        return here ? here->getName() : std::string();
    }
    const Navpoint* next = getNavpoint(currentNav_ + 1);
    if (!next) return std::string();
    if (!next->getName().empty()) return next->getName();
    char text[32];
    std::snprintf(text, sizeof text, "Nav %d", currentNav_ + 2);
    return text;
}

// Points from the current navigation point toward the target at a fixed length. It returns false
// when either point is missing, for example when the script destination is -1 or the player is at
// the last point.
bool RunningMission::getNextNavDirection(Vec3& point) {
    const Navpoint* here = getNavpoint(currentNav_);
    const int targetIndex = scriptControl_ ? nextScriptNav_ : currentNav_ + 1;
    const Navpoint* target = getNavpoint(targetIndex);
    if (!here || !target) return false;
    point = (target->getPosition() - here->getPosition()).normalized() * NAV_DIRECTION_LENGTH;
    return true;
}

// Searches forward from the destination, or from the current point when none is chosen, then wraps
// from 0; the start itself is never chosen. With 5 points, start 3 and only point 1 visitable, it
// checks 4, then 0 and 1, and picks 1. Finding nothing leaves -1.
void RunningMission::selectNextVisitableNav() {
    if (!scriptControl_) return;
    const int count = getNavpointCount();
    const int start = nextScriptNav_ != -1 ? nextScriptNav_ : currentNav_;
    for (int i = start + 1; i < count; ++i) {
        if (getNavpoint(i)->isVisitable()) {
            nextScriptNav_ = i;
            return;
        }
    }
    for (int i = 0; i < start && i < count; ++i) {
        if (getNavpoint(i)->isVisitable()) {
            nextScriptNav_ = i;
            return;
        }
    }
    nextScriptNav_ = -1;
}

void RunningMission::setNavpointVisitable(int index, bool visitable) {
    if (Navpoint* nav = getNavpoint(index)) nav->setVisitable(visitable);
}

void RunningMission::setAllNavpointsVisitable() {
    // The current point is marked unvisitable; every other point is marked visitable.
    for (int i = 0; i < getNavpointCount(); ++i) getNavpoint(i)->setVisitable(i != currentNav_);
}

void RunningMission::setNavpointName(int index, const std::string& name) {
    if (Navpoint* nav = getNavpoint(index)) nav->setName(name);
}

void RunningMission::startRefuel(ship* refueller) {
    // A tanker brushed during another scene (the fly-by above all) would
    // replace that scene before its end, and the jump would never come.
    if (CutScene::getCurrent()) return;
    // Refuelling needs a player and a tanker, happens at most once per point, and only when
    // autopilot is allowed. The player's fuel is restored as the scene starts.
    if (!player_ || !refueller || refuelledHere_ || !canAutopilot()) return;
    auto* scene = new RefuelCutScene(refueller, player_);
    scene->start();
    refuelledHere_ = true;
    player_->refuel();
}

// The end time and the player's damage are recorded before the scene starts. The player is shown
// and the landing ship is hidden.
void RunningMission::doLanding() {
    if (!player_) return;
    endTime_ = Timer::now();
    Camera::setCurrent(ChaseCamera::getInstance());
    auto* scene = new LandingCutScene();
    damageAtEnd_ = player_->getDamage();
    player_->setVisible(true);
    if (landingShip_) landingShip_->setVisible(false);
    scene->setShip(player_);
    scene->start();
}

void RunningMission::resetCamera() { Camera::setCurrent(CockpitCamera::getInstance()); }

bool RunningMission::hasFriendlies() {
    for (ship* s : ships_)
        if (s->getIff() == 1 && s != player_) return true;
    return false;
}

// Builds the player's ship from the first wave-0 record of point 0 whose pilot is "player". The
// ship file is swapped for playerShipFile_ when that is set. Returns null when no such record
// exists.
ship* RunningMission::createTakeOffShip() {
    const Navpoint* first = getNavpoint(0);
    if (!first) return nullptr;
    for (int i = 0; i < first->getWaveSize(0); ++i) {
        ShipRecord record = first->getShipDesc(0, i);
        if (record.getPilot() != "player") continue;
        if (!playerShipFile_.empty()) record.setShipFile(playerShipFile_);
        return ShipFactory::instance()->createShipFromRecord(record);
    }
    return nullptr;
}

// Asks the factory to preload the ship file of every record in every wave of every point, once per
// record.
void RunningMission::preloadShipTypes() {
    for (int n = 0; n < getNavpointCount(); ++n) {
        const Navpoint* nav = getNavpoint(n);
        for (int w = 0; w < nav->getWaveCount(); ++w)
            for (int i = 0; i < nav->getWaveSize(w); ++i)
                ShipFactory::instance()->preload(nav->getShipDesc(w, i).getShipFile());
    }
}

// The ejecting ship is ignored; the scene starts without it.
void RunningMission::startEjectCutScene(ship*) {
    auto* scene = new EjectCutscene();
    scene->start();
}
