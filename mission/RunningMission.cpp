// The running mission: its set-up, the arrival at a navigation point, the
// waves and the statistics record. Ship events and script hooks are in
// MissionEvents.cpp, travel between navigation points in MissionTravel.cpp.
#include "mission/RunningMission.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "core/Exceptions.h"
#include "core/Timer.h"
#include "mission/MissionFile.h"
#include "mission/MissionStats.h"
#include "mission/script/MissionBindings.h"
#include "mission/script/Script.h"
#include "world/Asteroid.h"
#include "world/World.h"
#include "world/ship/Formation.h"
#include "world/ship/ShipFactory.h"

RunningMission::RunningMission(const std::string& missionFile, const std::vector<Variable>& savedVars,
                               const std::string& playerShipFile) {
    missionFile_ = missionFile;
    MissionFile file(missionFile);

    name_ = file.getName();
    ejectPickup_ = file.canEject();
    navpoints_ = file.getNavpoints();
    sectorFile_ = file.getSector() + ".sector.xml";
    // Refused here rather than when the wave that would overflow the ship
    // factory arrives in flight.
    const int craft = craftNeeded(navpoints_, playerShipFile);
    ownCraft_ = craft;
    if (craft > ShipFactory::CAPACITY)
        throw DataFileException(missionFile, "its ship records need " + std::to_string(craft) +
                                                 " craft, more than the " + std::to_string(ShipFactory::CAPACITY) +
                                                 " the game holds at once");

    currentNav_ = 0;
    previousNav_ = -1;
    player_ = nullptr;
    // The main chunk below already finds the mission running. Should it
    // throw, ~Mission stops this one being the running mission.
    Mission::setInstance(this);

    totalEnemies_ = 0;
    for (const auto& nav : navpoints_) totalEnemies_ += nav->countEnemies();
    waveIndex_ = 0;

    playerShipFile_ = playerShipFile;
    refuelledHere_ = false;
    startTime_ = Timer::now();

    objectives_ = file.getObjectives();

    scriptControl_ = false;
    autopilotEnabled_ = false;
    complete_ = false;
    lastDuringTime_ = 0;

    givenVars_ = savedVars;
    addMissionScriptFunctions();
    // Made first and run once it is the mission's, so that the main chunk
    // already finds it (a scripted cut scene started there calls it later).
    script_ = std::make_unique<Script>(Script::MISSION, scriptFileFor(missionFile), &savedVars, false);
    script_->run();

    // What the main chunk set of these is undone; its script control stays.
    enemiesAlive_ = false;
    traitor_ = false;
    formation_ = 0;
    totalScore_ = 0;
    overallPercent_ = 1.0f;
    nextScriptNav_ = -1;
}

// The ships belong to the ship factory; navigation points, objectives not
// handed on and the script go with the mission.
RunningMission::~RunningMission() = default;

RunningMission* RunningMission::current() { return dynamic_cast<RunningMission*>(Mission::getInstance()); }

std::string RunningMission::scriptFileFor(const std::string& missionFile) {
    const size_t dot = missionFile.find('.');
    return missionFile.substr(0, dot) + ".lua";
}

int RunningMission::craftNeeded(const std::vector<std::unique_ptr<Navpoint>>& navpoints,
                                const std::string& playerShipFile) {
    int records = 0;
    std::set<std::string> types;
    for (const auto& nav : navpoints) {
        for (int w = 0; w < nav->getWaveCount(); ++w) {
            for (int i = 0; i < nav->getWaveSize(w); ++i) {
                const ShipRecord record = nav->getShipDesc(w, i);
                // Preloading reads the record's own file, the player's craft
                // is built from the replacement.
                types.insert(record.getShipFile());
                if (record.getPilot() == "player" && !playerShipFile.empty()) types.insert(playerShipFile);
                ++records;
            }
        }
    }
    // The template of each type (the take-off craft is its type's), one craft
    // per record and the rescue craft of an ejection.
    return static_cast<int>(types.size()) + records + 1;
}

Navpoint* RunningMission::getNavpoint(int index) {
    if (index < 0 || index >= getNavpointCount()) return nullptr;
    return navpoints_[static_cast<size_t>(index)].get();
}

ship* RunningMission::createShip(ShipRecord record) {
    const bool isPlayer = record.getPilot() == "player";
    if (isPlayer && !playerShipFile_.empty()) record.setShipFile(playerShipFile_);
    ship* s = ShipFactory::instance()->createShipFromRecord(record);
    ships_.push_back(s);
    shipIds_.add(s->getScriptId(), s);
    if (isPlayer) {
        player_ = s;
        s->makePlayer();
    } else if (record.getLand()) {
        landingShip_ = s;
    }
    runShipHook(s, s->getScripts().getOncreate());
    return s;
}

void RunningMission::enterNavpoint() {
    const int n = currentNav_;
    Navpoint* nav = getNavpoint(n);
    if (!nav) throw std::out_of_range("navigation point " + std::to_string(n) + " of " + missionFile_);

    if (n == 0) startTime_ = Timer::now();

    enemiesDestroyedHere_ = 0;
    enemiesHere_ = 0;
    waveIndex_ = 0;
    refuelledHere_ = false;
    World* world = World::instance();
    world->clearForNextNavpoint();

    // Who followed the player here flies on from its start; the others stay
    // behind.
    std::vector<ship*> followers;
    for (ship* s : ships_) {
        if (s != player_ && !s->followsAutopilotTo(n)) continue;
        followers.push_back(s);
        if (s->isDead()) continue;
        world->add(s);
        s->setPosition(s->getStartLocation());
        s->setOrientation(Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
        if (s != player_) s->setAIEnabled(true);
    }
    ships_ = std::move(followers);

    // Without a player nobody flies in formation beside it.
    if (player_) {
        std::vector<ship*> others;
        for (ship* s : ships_)
            if (s != player_) others.push_back(s);
        arrangeFormation(others);
        for (ship* s : others) s->placeInFormation(player_);
    }

    if (scriptControl_) {
        for (ship* s : nav->getSpawned()) {
            ships_.push_back(s);
            world->add(s);
        }
        nav->clearSpawned();
    }

    if (!(scriptControl_ && nav->isVisited())) {
        createWave(0);
        enemiesHere_ = nav->countEnemies();
    }

    if (nav->isAsteroidField()) {
        AsteroidField field;
        field.populate(player_ ? player_->getPosition() : nav->getPosition());
    }

    std::vector<ship*> wingmen;
    collectWingmen(wingmen);
    arrangeFormation(wingmen);

    if (Navpoint* previous = getNavpoint(previousNav_)) runNavpointHook(previous->getScriptHooks().getOndestroy());
    hooksStarted_ = true;
    runNavpointHook(nav->getScriptHooks().getOncreate());

    if (scriptControl_) selectNextVisitableNav();
    nav->markVisited();

    clearTargets();
}

void RunningMission::clearTargets() {
    if (player_) player_->setTarget(nullptr);
    for (size_t i = 0; i < ships_.size(); ++i) ships_[i]->setTarget(nullptr);
}

void RunningMission::createWave(int wave) {
    Navpoint* nav = getNavpoint(currentNav_);
    if (!nav) return;
    // A hook of a new ship may add ships; the wave is read afresh each time.
    for (int i = 0; i < nav->getWaveSize(wave); ++i) createShip(nav->getShipDesc(wave, i));
}

void RunningMission::launchNextWave() {
    ++waveIndex_;
    enemiesDestroyedInWave_ = 0;
    Navpoint* nav = getNavpoint(currentNav_);
    if (!nav || waveIndex_ >= nav->getWaveCount()) {
        waveIndex_ = 0;
        return;
    }
    createWave(waveIndex_);
}

void RunningMission::collectWingmen(std::vector<ship*>& list) {
    for (ship* s : ships_)
        if (s->getIff() == 1 && s != player_ && !s->isA("CapitalShip")) list.push_back(s);
}

void RunningMission::arrangeFormation(const std::vector<ship*>& list) {
    Formation* formation = FormationList::instance()->getFormation(formation_);
    for (size_t i = 0; i < list.size(); ++i) {
        const Vec3 slot = formation->get(static_cast<int>(i));
        list[i]->setFormationOffset(slot.x, slot.y, slot.z);
    }
}

void RunningMission::disableShipAI() {
    for (ship* s : ships_) s->setAIEnabled(false);
}

Objective* RunningMission::getObjective(int index) {
    if (index < 0 || index >= getObjectiveCount()) return nullptr;
    return objectives_[static_cast<size_t>(index)].get();
}

int RunningMission::getElapsedTime() const { return static_cast<int>(Timer::now() - startTime_); }

MissionStats* RunningMission::createDebriefing() {
    // A mission that ended without landing, ejection or the script's exit
    // (the player aborted it) ends now.
    const uint32_t end = endTime_ ? *endTime_ : Timer::now();
    float hullDamage = 1.0f;
    if (player_) hullDamage = damageAtEnd_ ? *damageAtEnd_ : player_->getDamage();
    std::vector<std::unique_ptr<Objective>> objectives = std::move(objectives_);
    objectives_.clear();
    return new MissionStats(gunShots_, missilesFired_, gunHits_, missileHits_, playerKills_, nonEnemyLosses_,
                            hullDamage, std::move(objectives), static_cast<int>(end - startTime_), name_,
                            totalScore_, overallPercent_, missionFile_);
}
