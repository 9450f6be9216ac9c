/*
 * Fake screens, a fake screen factory and small helpers for shell tests. Each fake appends one
 * line to a Log the test owns, so a test can check the order of calls across the menu, the mission
 * screen and the movie rooms. FakeScreens builds these fakes and hands ownership to its caller
 * through unique_ptr, keeping only non-owning pointers to the last splash, menu and mission screen
 * it made. FakeMenu takes ownership of the stats passed to returnFromMission and frees them when
 * it is destroyed. FakeMovieRoom counts its live instances in a static counter, so a test can
 * check that a room was deleted.
 */
#include "tests/shell/ShellFakes.h"

#include "mission/MissionStats.h"

namespace shelltest {

// Deletes each record in keptStats, which returnFromMission fills; saveSimulatorScore only logs
// the record it is given and keeps nothing.
FakeMenu::~FakeMenu() {
    for (MissionStats* stats : keptStats) delete stats;
}

void FakeMenu::returnFromMission(int status, MissionStats* stats, bool noHooks, std::vector<Variable> vars,
                                 const std::string& nextMission) {
    // For example, status 2 with a stats record, no hooks, 3 vars and next "b.xml" logs "menu
    // returnFromMission 2 stats nohooks vars 3 next 'b.xml'".
    log_.push_back("menu returnFromMission " + std::to_string(status) + (stats ? " stats" : " nostats") +
                   (noHooks ? " nohooks" : " hooks") + " vars " + std::to_string(vars.size()) + " next '" +
                   nextMission + "'");
    // A null record is logged as "nostats" and never stored, so the destructor never deletes null.
    if (stats) keptStats.push_back(stats);
    // Replaces the vars from any earlier return, so only the last return's vars are kept.
    returnedVars = std::move(vars);
}

void FakeMenu::saveSimulatorScore(const std::string& missionFile, MissionStats* stats) {
    log_.push_back("menu saveSimulatorScore " + missionFile + (stats ? " stats" : " nostats"));
}

void FakeMissionScreen::startMission(bool briefing, bool skipTakeOff, const std::string& missionFile,
                                     std::string callsign, const std::vector<Variable>* savedVars,
                                     const std::string& playerShipFile) {
    // The entry is written before onStart runs, so anything the hook logs, such as a second start,
    // comes after it in the log; null savedVars is logged as 0.
    log_.push_back(std::string("engine startMission ") + (briefing ? "briefing" : "mission") +
                   (skipTakeOff ? " skip" : " takeoff") + " " + missionFile + " " + callsign + " vars " +
                   std::to_string(savedVars ? savedVars->size() : 0) + " ship '" + playerShipFile + "'");
    if (onStart) onStart();
}

// Raised by the constructor and lowered by the destructor, so it reads 0 once every room made has
// been deleted.
int FakeMovieRoom::alive = 0;

FakeMovieRoom::FakeMovieRoom(Log& log, const std::string& movie, const std::string& sound)
    : RecordingScreen(log, "movie " + movie) {
    ++alive;
    log_.push_back("movie " + movie + " " + sound + " made");
}

FakeMovieRoom::~FakeMovieRoom() {
    --alive;
    log_.push_back(name_ + " deleted");
}

std::unique_ptr<GlutHandler> FakeScreens::makeSplash() {
    auto screen = std::make_unique<RecordingScreen>(log_, "splash");
    // The pointer does not own the screen and is invalid once the manager frees it.
    splash = screen.get();
    return screen;
}

std::unique_ptr<MenuScreen> FakeScreens::makeMenu() {
    auto screen = std::make_unique<FakeMenu>(log_);
    menu = screen.get();
    return screen;
}

std::unique_ptr<MissionScreen> FakeScreens::makeMissionScreen() {
    // When realEngine_ is set, the base class builds the mission screen and engine stays null.
    if (realEngine_) return ScreenFactory::makeMissionScreen();
    auto screen = std::make_unique<FakeMissionScreen>(log_);
    engine = screen.get();
    return screen;
}

std::unique_ptr<GlutHandler> FakeScreens::makeMovieRoom(const std::string& movieFile, const std::string& soundFile) {
    // The room is not remembered here; tests follow rooms through alive and the log.
    return std::make_unique<FakeMovieRoom>(log_, movieFile, soundFile);
}

MissionStats* makeStats(float hullDamage) {
    // Every other argument is zero or a fixed test value, and the caller owns the returned record.
    return new MissionStats(0, 0, 0, 0, 0, 0, hullDamage, {}, 0, "Test", 0, 1.0f, "test.mission.xml");
}

Log entriesStartingWith(const Log& log, const std::string& prefix) {
    Log out;
    for (const std::string& entry : log) {
        // compare(0, prefix.size(), prefix) tests for a prefix: an entry shorter than the prefix
        // fails the test, and an empty prefix matches every entry.
        if (entry.compare(0, prefix.size(), prefix) == 0) out.push_back(entry);
    }
    return out;
}

}  // namespace shelltest
