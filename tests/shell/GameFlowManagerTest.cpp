/*
 * Drives the game-flow manager from the menu through movies, briefing and mission and back, using
 * fake screens that write each call into a log and Lua hook scripts written into a temporary
 * working directory. The hook scripts call four host functions registered here. These write into
 * hookLog and reach the manager only through GameFlowManager::instance(). Each test therefore
 * checks two records: the hooks' lines in hookLog and the screens' calls in the fixture's log. The
 * fixture leaves the splash and clears both logs, so each fixture test starts in the menu, state
 * 1.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include "audio/Music.h"
#include "core/Exceptions.h"
#include "mission/MissionStats.h"
#include "mission/MusicManager.h"
#include "mission/script/HostFunction.h"
#include "mission/script/Script.h"
#include "shell/GameFlowManager.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/TestSupport.h"

namespace {

using shelltest::entriesStartingWith;
using shelltest::FakeMovieRoom;
using shelltest::Log;

// Kept static so the host functions, which get nothing but the Lua state, can reach it; it lasts
// across tests, so the fixture clears it each time.
Log& hookLog() {
    static Log log;
    return log;
}

// Host functions of the hook scripts written by these tests.
struct Test_log {
    const char* text;
    // luaL_checkstring raises a Lua error when the first argument is not a string, so a wrong call
    // fails the hook instead of logging.
    void read(lua_State* L) { text = luaL_checkstring(L, 1); }
    // Returning 0 gives the Lua call no results.
    int run(lua_State*) const {
        hookLog().push_back(text);
        return 0;
    }
};

struct Test_addMovie {
    const char* movie;
    const char* sound;
    void read(lua_State* L) {
        movie = luaL_checkstring(L, 1);
        sound = luaL_checkstring(L, 2);
    }
    int run(lua_State*) const {
        // A hook has no handle on the manager, so it queues through the instance.
        GameFlowManager::instance()->addMovie(movie, sound);
        return 0;
    }
};

struct Test_setNextMission {
    const char* name;
    void read(lua_State* L) { name = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        GameFlowManager::instance()->setNextMission(name);
        return 0;
    }
};

struct Test_nextMission {
    void read(lua_State*) {}
    // One string is pushed and 1 returned, so Test_nextMission() yields the name; it is empty
    // until one is set, as the logs' "next ''" show.
    int run(lua_State* L) const {
        lua_pushstring(L, GameFlowManager::instance()->getNextMission().c_str());
        return 1;
    }
};

// Every hook logs its name, the debriefing table's values with their Lua
// types, the saved variable "kills" and the next mission's name.
const char* kLoggingHooks = R"(
local function report(name)
  Test_log(string.format("%s status %s %s damage %s %s kills %s next '%s'", name,
    type(debriefing.mission_status), tostring(debriefing.mission_status),
    type(debriefing.player_damage), tostring(debriefing.player_damage),
    tostring(savedvars and savedvars.kills), Test_nextMission()))
end
function PREFIXbeforeBriefing() report("beforeBriefing") end
function PREFIXbeforeMission() report("beforeMission") end
function PREFIXafterMission()
  report("afterMission")
  if debriefing.mission_status == 1 then Test_setNextMission("m2.mission.xml") end
end
function PREFIXplayMovies() report("playMovies") Test_addMovie("a.avi", "a.wav") Test_addMovie("b.avi", "b.wav") end
)";

// Each "PREFIX" (six characters) is replaced, searching again from the start; hooks("Default_")
// defines Default_beforeBriefing and the rest. extra goes after, so a function of the same name
// defined there replaces the logging one when the script runs.
std::string hooks(const std::string& prefix, const std::string& extra = "") {
    std::string text = kLoggingHooks;
    for (size_t at = text.find("PREFIX"); at != std::string::npos; at = text.find("PREFIX")) {
        text.replace(at, 6, prefix);
    }
    return text + extra;
}

MissionStats* statsWithDamage(float damage) { return shelltest::makeStats(damage); }

class GameFlowManagerTest : public ::testing::Test {
protected:
    // The host functions must be registered before any hook script runs. The saved variable gives
    // the hooks "kills 3" before a mission.
    GameFlowManagerTest() {
        gameflowHostFunctions().add("Test_log", hostFunction<Test_log>);
        gameflowHostFunctions().add("Test_addMovie", hostFunction<Test_addMovie>);
        gameflowHostFunctions().add("Test_setNextMission", hostFunction<Test_setNextMission>);
        gameflowHostFunctions().add("Test_nextMission", hostFunction<Test_nextMission>);
        hookLog().clear();
        screens.menu->missionBase = "m1";
        screens.menu->savedVars = {Variable("kills", "3", Variable::NUMBER)};
        // Leaving the splash here and clearing log afterwards lets each test see only its own
        // screen calls.
        manager.advance();  // the splash screen is left
        log.clear();
    }

    void write(const std::string& name, const std::string& text) { testsupport::writeFile(dir.file(name), text); }
    std::vector<Variable> returned(const std::string& kills) { return {Variable("kills", kills, Variable::NUMBER)}; }

    // Members are built in declaration order: the working directory moves into dir before anything
    // reads files, screens gets a built log and manager built screens; reordering them would hand
    // over unbuilt members.
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inDir{dir.path()};
    Log log;
    shelltest::FakeScreens screens{log};
    GameFlowManager manager{screens};
};

TEST_F(GameFlowManagerTest, ConstructionShowsTheSplashThenTheMenu) {
    Log made;
    shelltest::FakeScreens other(made);
    GameFlowManager second(other);
    // State 0 is the splash and 1 the menu.
    EXPECT_EQ(second.getState(), 0);
    EXPECT_EQ(second.getCurrentHandler(), other.splash);
    second.advance();
    EXPECT_EQ(second.getState(), 1);
    EXPECT_EQ(second.getCurrentHandler(), other.menu);
    // A later manager does not replace the instance, so the hooks still reach the fixture's
    // manager.
    EXPECT_EQ(GameFlowManager::instance(), &manager) << "the first manager stays the instance";
}

// Screens whose menu cannot be made: its data file is missing.
class MenuFails : public shelltest::FakeScreens {
public:
    using FakeScreens::FakeScreens;
    // Throwing here makes the manager's construction throw.
    std::unique_ptr<MenuScreen> makeMenu() override { throw FileNotFoundException("gameflow.xml"); }
};

// A manager whose screens cannot all be made is never the instance: the
// next manager made whole is.
TEST(GameFlowManagerInstance, AManagerWhoseScreensFailIsNeverTheInstance) {
    Log log;
    MenuFails failing(log);
    EXPECT_THROW(GameFlowManager broken(failing), FileNotFoundException);
    shelltest::FakeScreens screens(log);
    GameFlowManager manager(screens);
    EXPECT_EQ(GameFlowManager::instance(), &manager);
}

TEST_F(GameFlowManagerTest, BriefingEndedByAKeyLaunchesTheMissionThenTheHooksSeeItsEnd) {
    write("m1.gameflow.lua", hooks(""));
    write("m1.briefing.xml", "<briefing/>");
    manager.startMission("m1.mission.xml", "");
    EXPECT_EQ(manager.getState(), 4);
    EXPECT_EQ(manager.getCurrentHandler(), screens.engine);

    // Status 4 ends the briefing. Its damage 0.5 and kills 99 are dropped, as the log below shows
    // damage 0 and kills 3, and the mission starts, state 6.
    manager.missionEnded(4, statsWithDamage(0.5f), returned("99"));  // the briefing's: dropped
    EXPECT_EQ(manager.getState(), 6);
    // Set while flying, yet afterMission still reports next '', so this name does not reach the
    // hooks.
    manager.setNextMission("stale.mission.xml");
    manager.missionEnded(1, statsWithDamage(0.25f), returned("7"));

    // Before the mission the hooks see status 2 and damage 0. Afterwards they see what
    // missionEnded passed. Status 1 makes afterMission set m2.mission.xml, which the menu then
    // receives.
    EXPECT_EQ(hookLog(), (Log{"beforeBriefing status number 2 damage number 0 kills 3 next ''",
                              "beforeMission status number 2 damage number 0 kills 3 next ''",
                              "afterMission status number 1 damage number 0.25 kills 7 next ''"}));
    EXPECT_EQ(entriesStartingWith(log, "engine"),
              (Log{"engine startMission briefing takeoff m1.mission.xml Ace vars 1 ship ''",
                   "engine startMission mission takeoff m1.mission.xml Ace vars 1 ship ''"}));
    EXPECT_EQ(entriesStartingWith(log, "menu"),
              (Log{"menu returnFromMission 1 stats hooks vars 1 next 'm2.mission.xml'", "menu display"}));
    EXPECT_EQ(screens.menu->returnedVars.at(0).getValue(), "7");
    EXPECT_EQ(manager.getState(), 1);
    EXPECT_EQ(manager.getCurrentHandler(), screens.menu);
}

TEST_F(GameFlowManagerTest, EscapeFromTheBriefingReturnsToTheMenuWithoutTheMission) {
    write("m1.gameflow.lua", hooks(""));
    write("m1.briefing.xml", "<briefing/>");
    manager.startMission("m1.mission.xml", "");
    // Status 2 from the briefing is the escape: no mission starts, and only beforeBriefing has
    // run.
    manager.missionEnded(2, statsWithDamage(0.0f), returned("1"));
    EXPECT_EQ(hookLog().size(), 1u) << "only beforeBriefing ran";
    EXPECT_EQ(entriesStartingWith(log, "engine").size(), 1u);
    EXPECT_EQ(entriesStartingWith(log, "menu"),
              (Log{"menu returnFromMission 2 stats hooks vars 1 next ''", "menu display"}));
    EXPECT_EQ(manager.getState(), 1);
}

TEST_F(GameFlowManagerTest, WithoutABriefingFileTheMissionStartsAtOnce) {
    write("m1.gameflow.lua", hooks(""));
    manager.startMission("m1.mission.xml", "");
    // Without a briefing file, beforeBriefing and beforeMission both still run before the one
    // engine start.
    EXPECT_EQ(hookLog().size(), 2u);
    EXPECT_EQ(entriesStartingWith(log, "engine"),
              Log{"engine startMission mission takeoff m1.mission.xml Ace vars 1 ship ''"});
    EXPECT_EQ(manager.getState(), 6);
}

TEST_F(GameFlowManagerTest, PrelaunchNoneRunsNoHookAndSkipsTheTakeOff) {
    write("m1.gameflow.lua", hooks(""));
    write("m1.briefing.xml", "<briefing/>");
    // With "none", the briefing is skipped, no hook runs and the menu is told "nohooks", though
    // the script exists.
    manager.startMission("m1.mission.xml", "none");
    EXPECT_EQ(entriesStartingWith(log, "engine"),
              Log{"engine startMission briefing skip m1.mission.xml Ace vars 1 ship ''"});
    EXPECT_EQ(manager.getState(), 6);
    manager.missionEnded(1, statsWithDamage(0.0f), returned("2"));
    EXPECT_TRUE(hookLog().empty());
    EXPECT_EQ(entriesStartingWith(log, "menu"),
              (Log{"menu returnFromMission 1 stats nohooks vars 1 next ''", "menu display"}));
    EXPECT_EQ(manager.getState(), 1);
}

// A piece of music that only remembers its name.
class NamedSilence : public Music {
public:
    // All four do nothing; the test's maker records which music was asked for.
    void setVolume(int) override {}
    bool isPlaying() override { return false; }
    void stop() override {}
    void play() override {}
};

TEST_F(GameFlowManagerTest, ASimulatorRunRecordsItsScoreAndEndsAsAborted) {
    write("m1.gameflow.lua", hooks(""));
    write("music.xml", "<music/>");
    std::vector<std::string> music;
    // The lambda holds music by reference, so the maker is reset and cleared below before the
    // vector goes and before other tests use the MusicManager singleton.
    MusicManager::getInstance()->setMaker([&](const std::string& name, bool) {
        music.push_back(name);
        return new NamedSilence;
    });
    manager.startSimulator("sim.mission.xml", "fighter.ship.xml");
    MusicManager::getInstance()->reset();
    MusicManager::getInstance()->setMaker(nullptr);
    EXPECT_EQ(music, std::vector<std::string>{"simulator.mp3"});
    EXPECT_EQ(entriesStartingWith(log, "engine"),
              Log{"engine startMission mission takeoff sim.mission.xml Ace vars 1 ship 'fighter.ship.xml'"});
    EXPECT_EQ(manager.getState(), 6);
    // A simulator's status 1 reaches the menu as 2, after its score is saved, and no hook runs.
    manager.missionEnded(1, statsWithDamage(0.0f), returned("5"));
    EXPECT_TRUE(hookLog().empty());
    EXPECT_EQ(entriesStartingWith(log, "menu"),
              (Log{"menu saveSimulatorScore sim.mission.xml stats",
                   "menu returnFromMission 2 stats hooks vars 1 next ''", "menu display"}));
}

struct EndCase {
    // Status passed to missionEnded; whether afterMission must run for it.
    int status;
    bool hookRuns;
};

class MissionEndTest : public GameFlowManagerTest, public ::testing::WithParamInterface<EndCase> {};

// Esc skips the after-mission hook and the movies it would queue; the next
// mission's name set before stays, but the menu is handed an empty one.
TEST_P(MissionEndTest, OnlyAFailureOrSuccessRunsTheAfterMissionHook) {
    // The appended afterMission replaces the logging one: it logs "after", queues one movie and
    // sets no next mission.
    write("m1.gameflow.lua", hooks("", "function afterMission() Test_log('after') Test_addMovie('x.avi', 'x.wav') end"));
    manager.startMission("m1.mission.xml", "");
    // Drops the before-hooks' lines so only the after-mission hook is checked.
    hookLog().clear();
    manager.setNextMission("kept.mission.xml");
    manager.missionEnded(GetParam().status, statsWithDamage(0.0f), returned("0"));
    if (GetParam().hookRuns) {
        EXPECT_EQ(hookLog(), Log{"after"});
        EXPECT_NE(manager.getCurrentHandler(), screens.menu);
        EXPECT_EQ(manager.getState(), 7) << "its movie plays first";
        EXPECT_EQ(FakeMovieRoom::alive, 1);
        manager.advance();  // the movie ended
        EXPECT_EQ(FakeMovieRoom::alive, 0);
        // "kept" was dropped before the hook ran and the hook set nothing, so the menu gets next
        // ''.
        EXPECT_EQ(entriesStartingWith(log, "menu returnFromMission"),
                  Log{"menu returnFromMission " + std::to_string(GetParam().status) + " stats hooks vars 1 next ''"});
    } else {
        EXPECT_TRUE(hookLog().empty());
        EXPECT_EQ(FakeMovieRoom::alive, 0);
        // Without the hook the name stays set, yet the menu is still handed an empty one.
        EXPECT_EQ(manager.getNextMission(), "kept.mission.xml");
        EXPECT_EQ(entriesStartingWith(log, "menu returnFromMission"),
                  Log{"menu returnFromMission 2 stats hooks vars 1 next ''"});
    }
    EXPECT_EQ(manager.getState(), 1);
    EXPECT_EQ(manager.getCurrentHandler(), screens.menu);
}

// Statuses 0, 1 and 3 run the hook; only 2, the escape, does not.
INSTANTIATE_TEST_SUITE_P(Statuses, MissionEndTest,
                         ::testing::Values(EndCase{0, true}, EndCase{1, true}, EndCase{2, false},
                                           EndCase{3, true}));

TEST_F(GameFlowManagerTest, TwoMoviesQueuedBeforeTheBriefingPlayFirstInOrder) {
    write("m1.gameflow.lua", hooks("", "function beforeBriefing() Test_addMovie('a.avi', 'a.wav') "
                                       "Test_addMovie('b.avi', 'b.wav') end"));
    write("m1.briefing.xml", "<briefing/>");
    manager.startMission("m1.mission.xml", "");
    EXPECT_EQ(manager.getState(), 3);
    // The first queued movie is made at once (state 3). Each advance deletes the current movie and
    // makes the next. After b, the briefing starts, state 4.
    EXPECT_EQ(log, Log{"movie a.avi a.wav made"});
    manager.advance();
    EXPECT_EQ(manager.getState(), 3);
    manager.advance();
    EXPECT_EQ(manager.getState(), 4);
    EXPECT_EQ(log, (Log{"movie a.avi a.wav made", "movie a.avi deleted", "movie b.avi b.wav made",
                        "movie b.avi deleted",
                        "engine startMission briefing takeoff m1.mission.xml Ace vars 1 ship ''"}));
    EXPECT_EQ(manager.getCurrentHandler(), screens.engine);
}

// Movies queued while the menu shows play at the next advance; after the
// last the menu is current again (no state change).
TEST_F(GameFlowManagerTest, MoviesQueuedInTheMenuPlayThenTheMenuReturns) {
    manager.addMovie("a.avi", "a.wav");
    manager.addMovie("b.avi", "b.wav");
    // The first advance makes a; the second replaces it with b; the third ends b and the menu is
    // current again.
    manager.advance();
    EXPECT_EQ(FakeMovieRoom::alive, 1);
    manager.advance();
    manager.advance();
    EXPECT_EQ(FakeMovieRoom::alive, 0);
    EXPECT_EQ(manager.getState(), 1);
    EXPECT_EQ(manager.getCurrentHandler(), screens.menu);
    // With nothing queued, advance leaves the menu current.
    manager.advance();
    EXPECT_EQ(manager.getCurrentHandler(), screens.menu);
}

TEST_F(GameFlowManagerTest, MoviesQueuedDuringTheMissionReturnToTheMissionScreen) {
    manager.startMission("m1.mission.xml", "none");
    manager.addMovie("a.avi", "a.wav");
    // The first advance shows the movie in place of the engine; the next returns to the engine,
    // state 6 unchanged.
    manager.advance();
    EXPECT_NE(manager.getCurrentHandler(), screens.engine);
    manager.advance();
    EXPECT_EQ(manager.getCurrentHandler(), screens.engine);
    EXPECT_EQ(manager.getState(), 6);
    EXPECT_EQ(FakeMovieRoom::alive, 0);
}

TEST_F(GameFlowManagerTest, TheMovieCommandRunsItsHookAndPlaysWhatItQueued) {
    write("m1.gameflow.lua", hooks(""));
    // The hook queues two movies, played in state 2; after both, the menu is told onMovieDone and
    // shown.
    manager.runHookAndAdvance("playMovies");
    EXPECT_EQ(manager.getState(), 2);
    manager.advance();
    manager.advance();
    EXPECT_EQ(manager.getState(), 1);
    EXPECT_EQ(entriesStartingWith(log, "menu"), (Log{"menu onMovieDone", "menu display"}));
}

TEST_F(GameFlowManagerTest, WithoutTheMissionsScriptTheDefaultScriptsPrefixedHookRuns) {
    write("default.gameflow.lua", hooks("Default_"));
    ::testing::internal::CaptureStdout();
    manager.startMission("m1.mission.xml", "");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(hookLog().size(), 2u);
    EXPECT_NE(out.find("Using default.gameflow.lua for gameflow scripting\n"), std::string::npos) << out;
}

// Told that the briefing could not be shown, the manager counts the mission
// as running: its end is the mission's end, not the briefing's.
TEST_F(GameFlowManagerTest, AMissionStartedForAFailedBriefingEndsAsAMission) {
    write("m1.gameflow.lua", hooks(""));
    write("m1.briefing.xml", "<briefing/>");
    // onStart fires inside startMission, so briefingFailed arrives before startMission returns and
    // the manager is already in state 6.
    screens.engine->onStart = [&] { manager.briefingFailed(); };
    manager.startMission("m1.mission.xml", "");
    EXPECT_EQ(manager.getState(), 6);
    manager.missionEnded(1, statsWithDamage(0.75f), returned("4"));
    EXPECT_EQ(entriesStartingWith(log, "engine").size(), 1u) << "the mission is not flown again";
    EXPECT_EQ(hookLog().back(), "afterMission status number 1 damage number 0.75 kills 4 next ''");
    EXPECT_EQ(entriesStartingWith(log, "menu returnFromMission"),
              Log{"menu returnFromMission 1 stats hooks vars 1 next 'm2.mission.xml'"});
}

}  // namespace
