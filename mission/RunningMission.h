#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Variable.h"
#include "world/Mission.h"
#include "mission/Navpoint.h"
#include "mission/Objective.h"
#include "mission/ShipIdTable.h"
#include "world/ship/ShipRecord.h"
#include "world/ship/Ship.h"

class MissionStats;
class Script;

// The mission being flown: built from a ".mission.xml" file and its Lua
// script, it brings the player and the wingmen to each navigation point,
// launches the waves of ships there, counts kills and losses, decides
// success and failure, runs the script's hooks of ships and navigation
// points and hands the player's statistics over at the end.
//
// It owns its navigation points (with their waves and records), its script
// and, until createDebriefing hands them on, its objectives. Ships belong to
// the ship factory: the ship list, the player and the landing ship only
// refer to them.
//
// Construction makes it the running mission (Mission::getInstance) before
// the script's main chunk runs; destroying it, or a throw out of the
// constructor, ends that.
class RunningMission final : public Mission {
public:
    // Reads missionFile (its reader's exceptions leave the constructor) and
    // runs the script named by the file name up to its first "." followed
    // by ".lua", with savedVars as its table "savedvars". A non-empty
    // playerShipFile replaces the ship file of the "player" record.
    RunningMission(const std::string& missionFile, const std::vector<Variable>& savedVars,
                   const std::string& playerShipFile);
    ~RunningMission() override;

    // The running mission when it is a real one, else null.
    static RunningMission* current();
    // The script file a mission file runs: its name up to the first "."
    // (directories included) followed by ".lua".
    static std::string scriptFileFor(const std::string& missionFile);
    // The most craft the ship factory may have to hold at once for these
    // navigation points: the template of each ship type (the take-off craft
    // is one), one craft per record and the rescue craft of an ejection. A
    // mission that needs more than ShipFactory::CAPACITY is refused at
    // construction with DataFileException. Ships a script adds and waves
    // launched again after the last one are not counted.
    static int craftNeeded(const std::vector<std::unique_ptr<Navpoint>>& navpoints,
                           const std::string& playerShipFile);

    // ---- Set-up, navigation points and waves ----

    ship* getPlayer() override { return player_; }
    std::string getSectorFile() const { return sectorFile_; }
    std::string getName() const { return name_; }
    std::string getMissionFile() const { return missionFile_; }
    // The mission's script; never null (an unusable one when its file is
    // missing).
    Script* getScript() { return script_.get(); }
    uint32_t getStartTime() const override { return startTime_; }

    // Makes the record's ship and enters it in the mission: the ship list,
    // the script id, the player or the landing ship; runs its oncreate hook.
    ship* createShip(ShipRecord record);
    // Arrival at the current navigation point: the World emptied, the
    // followers placed in formation beside the player, wave 0, the asteroid
    // field, the navigation-point hooks; no ship keeps a target.
    void enterNavpoint();
    // Launches the next wave of the current navigation point; after the
    // last one the index goes back to 0 without creating anything.
    void launchNextWave();
    // Appends every friendly ship of the list that is neither the player
    // nor a capital ship.
    void collectWingmen(std::vector<ship*>& list);
    // Gives the i-th ship of the list the i-th slot of the mission's
    // formation. An index outside the formation list throws
    // OutOfBoundsException.
    void arrangeFormation(const std::vector<ship*>& list);
    void setFormation(int index) { formation_ = index; }
    int getFormation() const { return formation_; }
    // Turns off the AI of every ship in the list.
    void disableShipAI() override;

    int getNavpointCount() const { return static_cast<int>(navpoints_.size()); }
    Navpoint* getNavpoint(int index);
    int getCurrentNavpoint() const { return currentNav_; }
    int getPreviousNavpoint() const { return previousNav_; }
    int getNextScriptNavpoint() const { return nextScriptNav_; }
    void setNextScriptNavpoint(int index) { nextScriptNav_ = index; }
    // Moves the navigation indexes directly; the travel operations and
    // tests use it.
    void setNavpointIndexes(int current, int previous) {
        currentNav_ = current;
        previousNav_ = previous;
    }
    int getWaveIndex() const { return waveIndex_; }
    // The ships in play at this navigation point, the player included.
    const std::vector<ship*>& getShips() const { return ships_; }

    // Counters that decide the waves and the end of the mission.
    int getEnemiesHere() const { return enemiesHere_; }
    int getEnemiesDestroyedHere() const { return enemiesDestroyedHere_; }
    int getEnemiesDestroyedInWave() const { return enemiesDestroyedInWave_; }
    int getEnemiesDestroyed() const { return enemiesDestroyed_; }
    int getTotalEnemies() const { return totalEnemies_; }
    int getNonEnemyLosses() const { return nonEnemyLosses_; }

    // ---- Events, end conditions and script hooks ----

    // Kill or loss of a ship (ejected: its pilot ejected): counters, music,
    // the ship list, failure and success, the player's death, the next
    // wave, the formation, the ship's ondestroy hook, its script id.
    void shipDestroyed(ship* s, bool ejected) override;
    // A ship left without being destroyed; nothing is counted.
    void shipRemoved(ship* s) override;
    // Each announces itself on the radio the first time only.
    void setFailed();
    void setAccomplished();
    bool isFailed() override { return failed_; }
    bool isComplete() override;
    bool areEnemiesAlive() override;
    // Whether a friend picks up an ejected player.
    bool canEject() override { return ejectPickup_; }
    void setFriendlyEjectPickup(bool on) { ejectPickup_ = on; }
    // Every friend but the player turns enemy.
    void setPlayerTraitor() override;
    bool isPlayerTraitor() const { return traitor_; }
    void setScriptControl(bool on) { scriptControl_ = on; }
    bool isScriptControlled() override { return scriptControl_; }
    void setAutopilotEnabled(bool on) { autopilotEnabled_ = on; }
    bool isAutopilotEnabled() const { return autopilotEnabled_; }
    void setComplete() { complete_ = true; }
    void setEnemiesAreAlive(bool on);
    // Under script control only: creates the record's ship (and gives the
    // wingmen new slots for a friend). Otherwise says so and makes nothing.
    ship* addShip(ShipRecord record);
    // Whether a script may add one more ship: the ship factory has room for
    // it now, and still has room, besides every ship scripts added, for all
    // the mission's own records may need (craftNeeded): the waves of the
    // navigation points not reached yet and the rescue craft of an
    // ejection, so that neither ends the game later.
    bool hasRoomForAddedShip() const;
    // The craft kept for the mission's own records (craftNeeded).
    int getOwnCraft() const { return ownCraft_; }
    // The earliest ship registered under the id and not yet gone; null for
    // none and for the empty id.
    ship* getShipById(const std::string& scriptId) const { return shipIds_.find(scriptId); }
    // Null for an index outside the objectives (and after createDebriefing).
    Objective* getObjective(int index);
    int getObjectiveCount() const { return static_cast<int>(objectives_.size()); }
    // Once a frame: the during hooks, at most once a second.
    void updateScripts();
    // The navigation point's during hook, then each ship's; nothing before
    // the first arrival.
    void runDuringHooks();
    // The script ends the mission: the end time and the player's damage.
    void exitMission();
    // Milliseconds since the start time.
    int getElapsedTime() const;
    void setDebugText(const std::string& text) { debugText_ = text; }
    std::string getDebugText() const override { return debugText_; }
    void setPlayerCommName(const std::string& name) { playerCommName_ = name; }
    std::string getPlayerCommName() const { return playerCommName_; }
    // The script's table "savedvars" as variables; a mission without a
    // usable script hands back the variables it was given.
    std::vector<Variable> getSavedVars();

    // ---- Statistics ----

    void addGunShot() override { ++gunShots_; }
    void addMissileFired() override { ++missilesFired_; }
    void addGunHit() override { ++gunHits_; }
    void addMissileHit() override { ++missileHits_; }
    void addPlayerKill() override { ++playerKills_; }
    void setTotalScore(int score) { totalScore_ = score; }
    int getTotalScore() const { return totalScore_; }
    void setOverallPercent(float percent) { overallPercent_ = percent; }
    float getOverallPercent() const { return overallPercent_; }
    // The statistics record (the caller owns it). The objectives move into
    // it. A mission that recorded no end (aborted) takes the time and the
    // player's damage now.
    MissionStats* createDebriefing();

    // ---- Travel, refuelling, landing and take-off ----

    // Not for a traitor; under script control once the script enabled it
    // and chose a destination; otherwise once every enemy here is gone and
    // this is not the last navigation point.
    bool canAutopilot() override;
    // Friends other than the player that follow the next jump.
    int countAutopilotFollowers();
    // The fly-by: the followers take formation slots and fly with the
    // player, the friends that stay behind lose their AI. Nothing without a
    // player or while the autopilot is not allowed.
    void startAutopilot();
    // Moves the indexes on (under script control: to the script's
    // destination, and the ships that do not follow wait here).
    void advanceNavpoint();
    // The end of the fly-by: the cockpit camera, the next navigation point,
    // the arrival music.
    void jumpToNextNavpoint();
    // The destination's name ("Nav <number>" for an unnamed one); the
    // current one's at the last point; empty under script control without a
    // destination.
    std::string getNextNavName() override;
    // A point 1,000,000 away from here toward the destination; false (point
    // untouched) without one.
    bool getNextNavDirection(Vec3& point) override;
    // Under script control: the next visitable point after the destination
    // (or the current point), wrapping round, never the start itself; -1
    // for none.
    void selectNextVisitableNav();
    // Both ignore an index outside the navigation points.
    void setNavpointVisitable(int index, bool visitable);
    void setNavpointName(int index, const std::string& name);
    // Every point visitable but the current one.
    void setAllNavpointsVisitable();
    // The player touched the tanker: the refuel scene and a full tank, once
    // per navigation point, only while the autopilot is allowed and no
    // other cut scene is current.
    void startRefuel(ship* refueller) override;
    // The landing scene; the end time and the player's damage are taken
    // now. Nothing without a player.
    void doLanding() override;
    ship* getLandingShip() override { return landingShip_; }
    void setLandingShip(ship* s) { landingShip_ = s; }
    // The cockpit camera becomes current.
    void resetCamera();
    // Whether the player refuelled at this navigation point.
    bool hasRefuelledHere() const { return refuelledHere_; }
    void setRefuelledHere(bool on) { refuelledHere_ = on; }
    // Whether a friend other than the player is in the ship list.
    bool hasFriendlies() override;
    // The ship of the take-off scene, from the "player" record of wave 0 of
    // the first navigation point (with the player ship file); it stays out
    // of the ship list. Null without such a record.
    ship* createTakeOffShip();
    // Reads every record's own ship file ahead.
    void preloadShipTypes();

private:
    // Runs one of a ship's hooks with its script id as the argument.
    void runShipHook(ship* s, std::string hook);
    void runNavpointHook(std::string hook);
    void removeFromList(ship* s);
    void regroupWingmen();
    void createWave(int wave);
    void clearTargets();
    // The player's pilot ejected: the eject cut scene.
    void startEjectCutScene(ship* player);

    std::vector<std::unique_ptr<Navpoint>> navpoints_;
    std::string name_;
    int currentNav_ = 0;
    int previousNav_ = -1;
    int nextScriptNav_ = -1;
    ship* player_ = nullptr;
    std::vector<ship*> ships_;
    int enemiesDestroyedHere_ = 0;
    int enemiesHere_ = 0;
    int enemiesDestroyedInWave_ = 0;
    int totalEnemies_ = 0;
    int enemiesDestroyed_ = 0;
    int nonEnemyLosses_ = 0;
    bool failed_ = false;
    std::string sectorFile_;
    ship* landingShip_ = nullptr;
    int playerKills_ = 0;
    int gunHits_ = 0;
    int gunShots_ = 0;
    int missileHits_ = 0;
    int missilesFired_ = 0;
    bool ejectPickup_ = false;
    std::optional<float> damageAtEnd_;
    bool failureAnnounced_ = false;
    bool successAnnounced_ = false;
    int waveIndex_ = 0;
    std::string playerShipFile_;
    bool refuelledHere_ = false;
    uint32_t startTime_ = 0;
    std::optional<uint32_t> endTime_;
    std::vector<std::unique_ptr<Objective>> objectives_;
    std::unique_ptr<Script> script_;
    std::vector<Variable> givenVars_;
    ShipIdTable shipIds_;
    bool scriptControl_ = false;
    bool autopilotEnabled_ = false;
    bool complete_ = false;
    bool enemiesAlive_ = false;
    uint32_t lastDuringTime_ = 0;
    bool traitor_ = false;
    std::string debugText_;
    int formation_ = 0;
    bool hooksStarted_ = false;
    std::string playerCommName_;
    int totalScore_ = 0;
    float overallPercent_ = 1.0f;
    std::string missionFile_;
    // craftNeeded of the mission's records, and the ships scripts added.
    int ownCraft_ = 0;
    int addedShips_ = 0;
};
