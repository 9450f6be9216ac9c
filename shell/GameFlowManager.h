#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Variable.h"

class GlutHandler;
class MenuScreen;
class MissionScreen;
class MissionStats;
class ScreenFactory;

// A movie waiting to be shown, with its sound track.
struct MovieInfo {
    std::string movieFile;
    std::string soundFile;
};

// Knows which screen receives the toolkit's events and moves the game
// between the splash screen, the menu rooms, queued movies, the briefing and
// the mission. Around a mission it runs the game-flow hooks, Lua functions of
// the mission's "<base>.gameflow.lua" (else "Default_<hook>" of
// "default.gameflow.lua"), which can queue movies and name the next mission;
// it carries the mission's result (status, statistics, saved variables) back
// to the menu screen.
//
// States: 0 splash; 1 menu, nothing pending; 2 movies of a menu command;
// 3 a mission with hooks is launched, the briefing comes next; 4 briefing
// map; 5 the mission proper is launched; 6 mission running; 7 the mission
// ended and its after-mission hook ran, queued movies play before the menu.
//
// A screen may call advance from inside its own event operation, and must
// then return at once: advancing may delete it (the splash screen, a movie
// room).
class GameFlowManager {
public:
    // The game's manager, made on first use from the installed screen
    // factory (ScreenFactory.h) and never deleted; std::logic_error without
    // a factory.
    static GameFlowManager* instance();

    // Builds the splash screen, the menu screen and the mission screen, in
    // this order, and shows the splash. The first manager made whole becomes
    // the instance until it is destroyed (tests make their own); one whose
    // screens cannot be made never does.
    explicit GameFlowManager(ScreenFactory& factory);
    virtual ~GameFlowManager();
    GameFlowManager(const GameFlowManager&) = delete;
    GameFlowManager& operator=(const GameFlowManager&) = delete;

    GlutHandler* getCurrentHandler() const { return current_; }
    MenuScreen* getGameFlow() const { return menu_.get(); }
    MissionScreen* getMissionScreen() const { return engine_.get(); }
    int getState() const { return state_; }

    // One step of the state machine: the next queued movie, if any (the
    // state stays), else the move out of the present state.
    void advance();
    // A campaign mission; the prelaunch value "none" starts it without hooks
    // and without take-off.
    void startMission(const std::string& missionFile, const std::string& prelaunch);
    // A simulator mission with the chosen ship: no hooks, status 2.
    void startSimulator(const std::string& missionFile, const std::string& shipFile);
    // The mission screen's report at the end of every briefing and mission.
    // The manager owns stats until it hands them on.
    void missionEnded(int status, MissionStats* stats, std::vector<Variable> returnedVars);
    // The mission screen could not show the briefing and started the mission
    // at once: the mission runs (state 6), and its end is the mission's end.
    void briefingFailed();

    // Runs one hook with that status and statistics (null: none).
    void runHook(const std::string& hook, int status, MissionStats* stats);
    void runBeforeBriefing();
    void runBeforeMission();
    // Empties the next mission's name, then runs "afterMission".
    void runAfterMission(int status, MissionStats* stats);
    // The menu command that plays movies: state 2, the hook, then advance.
    void runHookAndAdvance(const std::string& hook);

    void addMovie(const std::string& movieFile, const std::string& soundFile);
    void setNextMission(const std::string& name) { nextMission_ = name; }
    const std::string& getNextMission() const { return nextMission_; }
    int queuedMovieCount() const { return static_cast<int>(movieQueue_.size()); }

private:
    void playNextMovie();
    bool briefingExists() const;
    void deleteExtraHandler();
    // Shows the menu again and hands it the stored result.
    void returnToMenu(int status, bool noHooks, const std::string& nextMission);

    ScreenFactory& factory_;
    GlutHandler* current_ = nullptr;
    std::unique_ptr<GlutHandler> splash_;
    std::unique_ptr<MenuScreen> menu_;
    std::unique_ptr<MissionScreen> engine_;
    std::unique_ptr<GlutHandler> movieRoom_;
    std::string missionFile_;
    int endStatus_ = 0;
    MissionStats* stats_ = nullptr;
    bool simulator_ = false;
    bool noHooks_ = false;
    bool briefingFailed_ = false;
    std::vector<Variable> returnedVars_;
    int state_ = 0;
    std::deque<MovieInfo> movieQueue_;
    std::string nextMission_;
    std::string simulatorMission_;
};
