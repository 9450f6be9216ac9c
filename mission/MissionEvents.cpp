// What happens to the ships of the running mission, its end conditions and
// the script's hooks and switches.
#include <algorithm>
#include <iostream>

#include "audio/SoundFactory.h"
#include "cockpit/Cameras.h"
#include "core/Timer.h"
#include "mission/CommQueue.h"
#include "mission/MusicManager.h"
#include "mission/RunningMission.h"
#include "mission/script/Script.h"
#include "world/ship/ShipFactory.h"

namespace {

// Who announces the end of the mission on the radio.
const char* const COMPUTER = "Computer";

}  // namespace

void RunningMission::shipDestroyed(ship* s, bool ejected) {
    // nav may be null; every use below checks it first.
    Navpoint* nav = getNavpoint(currentNav_);
    // Only IFF -1 counts as an enemy kill; every other value is counted as a non-enemy loss.
    if (s->getIff() == -1) {
        ++enemiesDestroyedHere_;
        ++enemiesDestroyed_;
        ++enemiesDestroyedInWave_;
        MusicManager::getInstance()->playKilledEnemy();
        // Success is declared automatically only outside script control and while failed_ is
        // unset, e.g. with totalEnemies_ 5, at the fifth kill.
        if (enemiesDestroyed_ == totalEnemies_ && !failed_ && !scriptControl_) setAccomplished();
    } else {
        ++nonEnemyLosses_;
        MusicManager::getInstance()->playWingmanDied();
    }

    // Under script control a capital ship's wreck waits for the player's
    // return.
    if (scriptControl_ && s->isKind(0x20) && nav) nav->addSpawned(s);

    removeFromList(s);

    // Outside script control, losing a must-survive ship fails the mission; setFailed queues the
    // radio line only once.
    if (s->isMustSurvive() && !scriptControl_) setFailed();

    // A fixed camera 15 units along -x from the player's wreck looks at it with the ship's up
    // vector. player_ is then cleared.
    if (s == player_) {
        const Vec3 at = s->getPosition();
        const Vec3 up = s->getUp();
        FixedCamera* camera = FixedCamera::getInstance();
        camera->setPosition(at.x - 15.0f, at.y, at.z);
        camera->setLookAt(at.x, at.y, at.z);
        camera->setUp(up.x, up.y, up.z);
        Camera::setCurrent(camera);
        player_ = nullptr;
        if (ejected) {
            // Ejecting fails the mission without a word on the radio.
            failed_ = true;
            endTime_ = Timer::now();
            MusicManager::getInstance()->playEject();
            startEjectCutScene(s);
        } else {
            MusicManager::getInstance()->playDeath();
        }
    }

    // The wave is over when its kill count matches the navpoint's enemies in the current wave,
    // e.g. 3 enemies in wave 0 launch the next wave at the third kill.
    if (!scriptControl_ && nav && enemiesDestroyedInWave_ == nav->countEnemiesInWave(waveIndex_)) launchNextWave();

    // Losing a friendly ship regroups the wingmen who remain.
    if (s->getIff() == 1) regroupWingmen();

    // The hook still finds the ship by its id; the id goes afterwards.
    runShipHook(s, s->getScripts().getOndestroy());
    shipIds_.remove(s->getScriptId(), s);
}

// Unlike shipDestroyed, no counters, music, end checks or hooks are involved: the ship only leaves
// the list, the formation and the id table.
void RunningMission::shipRemoved(ship* s) {
    removeFromList(s);
    if (s->getIff() == 1) regroupWingmen();
    shipIds_.remove(s->getScriptId(), s);
}

void RunningMission::removeFromList(ship* s) {
    // Only the first match is erased; a ship that is not in the list is ignored.
    auto it = std::find(ships_.begin(), ships_.end(), s);
    if (it != ships_.end()) ships_.erase(it);
}

void RunningMission::regroupWingmen() {
    std::vector<ship*> wingmen;
    collectWingmen(wingmen);
    arrangeFormation(wingmen);
}

// failed_ is set on every call, but the "Mission failed." line is queued once per mission.
void RunningMission::setFailed() {
    failed_ = true;
    if (failureAnnounced_) return;
    failureAnnounced_ = true;
    CommQueue::pushSound(SoundFactory::getInstance()->getMissionFailedSound(), COMPUTER, "Mission failed.");
}

void RunningMission::setAccomplished() {
    // failed_ is reset on every call, also after a failure. The announcement is queued only once.
    failed_ = false;
    if (successAnnounced_) return;
    successAnnounced_ = true;
    CommQueue::pushSound(SoundFactory::getInstance()->getMissionAccomplishedSound(), COMPUTER,
                         "Mission accomplished");
}

bool RunningMission::isComplete() {
    // Under script control the script's flag decides. Otherwise the player must be at the last
    // navpoint with every enemy there destroyed, e.g. navpoint 2 of 0..2 and 4 of 4.
    if (scriptControl_) return complete_;
    return currentNav_ == getNavpointCount() - 1 && enemiesDestroyedHere_ == enemiesHere_;
}

bool RunningMission::areEnemiesAlive() {
    if (scriptControl_) return enemiesAlive_;
    return enemiesDestroyedHere_ != enemiesHere_;
}

void RunningMission::setEnemiesAreAlive(bool on) {
    // Only a real change reaches the music manager, so repeating the same value does not
    // re-evaluate the music.
    if (on == enemiesAlive_) return;
    enemiesAlive_ = on;
    MusicManager::getInstance()->reevaluate();
}

void RunningMission::setPlayerTraitor() {
    traitor_ = true;
    // Every friendly ship except the player turns enemy and raises enemiesHere_, e.g. two wingmen
    // add 2. areEnemiesAlive then reports true until those two are destroyed too.
    for (size_t i = 0; i < ships_.size(); ++i) {
        ship* s = ships_[i];
        if (s == player_ || s->getIff() != 1) continue;
        s->setIff(-1);
        ++enemiesHere_;
    }
}

ship* RunningMission::addShip(ShipRecord record) {
    // Outside script control the request is refused with a console message, and null is returned.
    if (!scriptControl_) {
        std::cout << "Cannot add a new ship unless you have called Mission_setScriptControl(true)" << std::endl;
        return nullptr;
    }
    // Counted before it is made: its oncreate hook may add more.
    ++addedShips_;
    ship* s = createShip(std::move(record));
    // A new friendly ship joins the formation at once.
    if (s->getIff() == 1) regroupWingmen();
    return s;
}

bool RunningMission::hasRoomForAddedShip() const {
    // The mission's own craft plus the ships it added must stay below the factory's capacity, and
    // the factory itself must also report room.
    return ownCraft_ + addedShips_ < ShipFactory::CAPACITY && ShipFactory::instance()->hasRoom();
}

void RunningMission::updateScripts() {
    const uint32_t now = Timer::now();
    // The gap must exceed 1000 ms: with the last run at 5000, the hooks run again at 6001 or
    // later.
    if (now - lastDuringTime_ <= 1000) return;
    lastDuringTime_ = now;
    runDuringHooks();
}

void RunningMission::runDuringHooks() {
    // Nothing runs until the hooks are started. The navpoint's during hook runs before the hook of
    // each ship.
    if (!hooksStarted_) return;
    if (Navpoint* nav = getNavpoint(currentNav_)) runNavpointHook(nav->getScriptHooks().getDuring());
    // A hook may add, remove or destroy ships: the list is read afresh at
    // every step.
    for (size_t i = 0; i < ships_.size(); ++i) {
        ship* s = ships_[i];
        runShipHook(s, s->getScripts().getDuring());
    }
}

void RunningMission::runShipHook(ship* s, std::string hook) {
    // An empty hook name means there is no hook. A ship without a script id cannot be named to the
    // script, so a warning is printed and it is skipped.
    if (hook.empty()) return;
    std::string id = s->getScriptId();
    if (id.empty()) {
        std::cout << "Warning:  cannot execute " << hook << " because shipid is not definied for ship "
                  << s->getName() << std::endl;
        return;
    }
    // The script function gets the ship's id as its string argument.
    script_->callWithString(std::move(hook), std::move(id));
}

void RunningMission::runNavpointHook(std::string hook) {
    if (!hook.empty()) script_->call(std::move(hook));
}

void RunningMission::exitMission() {
    // Takes the end time and, if the player is still alive, the player's damage at that moment.
    endTime_ = Timer::now();
    if (player_) damageAtEnd_ = player_->getDamage();
}

std::vector<Variable> RunningMission::getSavedVars() {
    // A script that is not usable leaves the list as it was.
    std::vector<Variable> variables = givenVars_;
    // The script collects into a copy, so givenVars_ itself stays unchanged.
    script_->collectSavedVars("savedvars", variables);
    return variables;
}
