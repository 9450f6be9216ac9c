/*
 * Runs the game's screen flow as a state machine. One manager owns the splash, menu and mission
 * screens and at most one movie room, and current_ points at whichever of them gets events.
 * advance plays any queued movie first and only then leaves the present state. startMission and
 * startSimulator launch play, and the mission screen reports back through briefingFailed and
 * missionEnded. Those store the result, then either run a Lua hook and advance, or go straight
 * back to the menu.
 */
#include "shell/GameFlowManager.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "core/Sax.h"
#include "mission/MissionStats.h"
#include "mission/MusicManager.h"
#include "mission/script/Script.h"
#include "shell/MenuScreen.h"
#include "shell/MissionFiles.h"
#include "shell/MissionScreen.h"
#include "shell/ScreenFactory.h"

namespace {

// Set by the first constructor that finishes and cleared by that manager's destructor.
GameFlowManager* theManager = nullptr;

// Formats one double into a 64-byte buffer, which snprintf truncates rather than overruns; "%f"
// with 0.5 gives "0.500000".
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

GameFlowManager* GameFlowManager::instance() {
    if (!theManager) {
        ScreenFactory* factory = installedScreenFactory();
        if (!factory) throw std::logic_error("no screens are installed");
        // The constructor stores itself in theManager, so the result of new need not be kept.
        new GameFlowManager(*factory);  // becomes theManager, lives until the process ends
    }
    return theManager;
}

GameFlowManager::GameFlowManager(ScreenFactory& factory) : factory_(factory) {
    splash_ = factory_.makeSplash();
    menu_ = factory_.makeMenu();
    engine_ = factory_.makeMissionScreen();
    // state_ starts at 0, so the first advance leaves the splash for the menu.
    current_ = splash_.get();
    // Only a manager whose screens were all made becomes the instance: one
    // whose construction throws is gone, and must not stay reachable.
    if (!theManager) theManager = this;
}

GameFlowManager::~GameFlowManager() {
    delete stats_;
    if (theManager == this) theManager = nullptr;
}

void GameFlowManager::advance() {
    // A queued movie always wins: each call shows one and keeps state_, so the state's own step
    // waits until the queue is empty.
    if (!movieQueue_.empty()) {
        playNextMovie();
        return;
    }
    switch (state_) {
        case 0:
            current_ = menu_.get();
            state_ = 1;
            // The splash may be the caller, so it is deleted only after current_ has moved to the
            // menu.
            splash_.reset();
            break;
        case 3:
            deleteExtraHandler();
            if (briefingExists()) {
                // Reset before the launch because briefingFailed may run inside startMission; if
                // it does, the state becomes 6 instead of 4.
                briefingFailed_ = false;
                engine_->startMission(true, noHooks_, missionFile_, menu_->getCallsign(), menu_->getSavedVars(), "");
                current_ = engine_.get();
                state_ = briefingFailed_ ? 6 : 4;
            } else {
                // Without a briefing file, beforeMission runs and the recursive advance reaches
                // case 5, unless the hook queued movies that must play first.
                state_ = 5;
                runBeforeMission();
                advance();
            }
            break;
        case 5:
            deleteExtraHandler();
            engine_->startMission(false, noHooks_, missionFile_, menu_->getCallsign(), menu_->getSavedVars(), "");
            current_ = engine_.get();
            state_ = 6;
            break;
        case 7:
            // The state becomes 1 before the menu gets control, so any nested call finds the menu
            // state.
            state_ = 1;
            deleteExtraHandler();
            returnToMenu(endStatus_, noHooks_, nextMission_);
            break;
        case 2:
            state_ = 1;
            deleteExtraHandler();
            current_ = menu_.get();
            menu_->onMovieDone();
            menu_->display();
            break;
        default:
            // Movies queued in the menu, the briefing or the mission have
            // all been shown: back to the screen they interrupted.
            if (movieRoom_) {
                // This applies only when a movie room was showing: state 1 returns to the menu and
                // any other state returns to the mission screen.
                current_ = state_ == 1 ? static_cast<GlutHandler*>(menu_.get()) : engine_.get();
                deleteExtraHandler();
            }
            break;
    }
}

void GameFlowManager::playNextMovie() {
    // The front is copied because pop_front would leave a reference dangling.
    const MovieInfo movie = movieQueue_.front();
    movieQueue_.pop_front();
    deleteExtraHandler();
    movieRoom_ = factory_.makeMovieRoom(movie.movieFile, movie.soundFile);
    current_ = movieRoom_.get();
}

bool GameFlowManager::briefingExists() const { return fileExists(briefingFileName(missionFile_).c_str()); }

void GameFlowManager::deleteExtraHandler() {
    // current_ is cleared first so it never points at the deleted room.
    if (current_ == movieRoom_.get()) current_ = nullptr;
    movieRoom_.reset();
}

void GameFlowManager::returnToMenu(int status, bool noHooks, const std::string& nextMission) {
    current_ = menu_.get();
    // The statistics pass to the menu, and nulling stats_ keeps the destructor from deleting them
    // as well.
    MissionStats* stats = stats_;
    stats_ = nullptr;
    // After the move, clear makes the vector certainly empty for the next mission.
    std::vector<Variable> vars = std::move(returnedVars_);
    returnedVars_.clear();
    menu_->returnFromMission(status, stats, noHooks, std::move(vars), nextMission);
    menu_->display();
}

void GameFlowManager::startMission(const std::string& missionFile, const std::string& prelaunch) {
    noHooks_ = false;
    simulator_ = false;
    missionFile_ = missionFile;
    if (prelaunch == "none") {
        noHooks_ = true;
        engine_->startMission(true, true, missionFile_, menu_->getCallsign(), menu_->getSavedVars(), "");
        current_ = engine_.get();
        state_ = 6;
        return;
    }
    // The state is set to 3 before the hook, so the following advance reaches case 3 once any
    // queued movies have played.
    state_ = 3;
    runBeforeBriefing();
    advance();
}

void GameFlowManager::startSimulator(const std::string& missionFile, const std::string& shipFile) {
    engine_->startMission(false, false, missionFile, menu_->getCallsign(), menu_->getSavedVars(), shipFile);
    MusicManager::getInstance()->playScriptMusic("simulator.mp3");
    current_ = engine_.get();
    simulator_ = true;
    noHooks_ = false;
    state_ = 6;
    simulatorMission_ = missionFile;
}

void GameFlowManager::briefingFailed() {
    briefingFailed_ = true;
    if (state_ == 4) state_ = 6;
}

void GameFlowManager::missionEnded(int status, MissionStats* stats, std::vector<Variable> returnedVars) {
    if (state_ == 4) {
        // During the briefing, status 2 returns to the menu with the results; any other status
        // ends only the briefing and launches the mission.
        if (status == 2) {
            endStatus_ = status;
            delete stats_;
            stats_ = stats;
            returnedVars_ = std::move(returnedVars);
            state_ = 1;
            returnToMenu(2, noHooks_, "");
        } else {
            // Only the end of the briefing: its statistics and variables
            // are not kept.
            delete stats;
            state_ = 5;
            runBeforeMission();
            advance();
        }
        return;
    }
    endStatus_ = status;
    delete stats_;
    stats_ = stats;
    returnedVars_ = std::move(returnedVars);
    // A simulator run always reports status 2 and saves its score.
    if (simulator_) {
        endStatus_ = 2;
        simulator_ = false;
        menu_->saveSimulatorScore(simulatorMission_, stats_);
    }
    if (noHooks_) {
        state_ = 1;
        returnToMenu(endStatus_, true, "");
    } else if (endStatus_ == 2) {
        state_ = 1;
        returnToMenu(2, false, "");
    } else {
        // Queued movies play first, then case 7 hands the menu the next mission the hook named.
        state_ = 7;
        runAfterMission(endStatus_, stats_);
        advance();
    }
}

void GameFlowManager::runHook(const std::string& hook, int status, MissionStats* stats) {
    std::string file = menu_->getMissionBase() + ".gameflow.lua";
    std::string function = hook;
    // The fallback prefixes the function, e.g. "Default_afterMission".
    if (!fileExists(file.c_str())) {
        file = "default.gameflow.lua";
        function = "Default_" + hook;
    }
    std::cout << "Using " << file << " for gameflow scripting" << std::endl;
    // With statistics, the script sees the mission's returned variables; otherwise it sees the
    // menu's saved ones.
    const std::vector<Variable>* vars = stats ? &returnedVars_ : menu_->getSavedVars();
    Script script(Script::GAMEFLOW, file, vars, false);
    const std::vector<Variable> debriefing = {
        Variable("player_damage", stats ? formatted("%f", stats->getHullDamage()) : "0.0", Variable::NUMBER),
        Variable("mission_status", std::to_string(status), Variable::NUMBER)};
    script.restoreSavedVars("debriefing", &debriefing);
    script.run();
    script.call(function);
}

void GameFlowManager::runBeforeBriefing() { runHook("beforeBriefing", 2, nullptr); }

void GameFlowManager::runBeforeMission() { runHook("beforeMission", 2, nullptr); }

void GameFlowManager::runAfterMission(int status, MissionStats* stats) {
    // Cleared so a hook that names no mission leaves the name empty.
    nextMission_.clear();
    runHook("afterMission", status, stats);
}

void GameFlowManager::runHookAndAdvance(const std::string& hook) {
    // State 2 makes the final advance, once the movies are done, return to the menu and call
    // onMovieDone.
    state_ = 2;
    runHook(hook, 2, nullptr);
    advance();
}

void GameFlowManager::addMovie(const std::string& movieFile, const std::string& soundFile) {
    movieQueue_.push_back(MovieInfo{movieFile, soundFile});
}
