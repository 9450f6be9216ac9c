/*
 * Builds the game folder and the running-mission fixture that the controls tests fly in.
 * writeControlsFolder derives two ship files from the demo fighter by splicing in new mounts and
 * turrets, then writes the mission file and either writes or deletes the briefing.
 * ControlsTest::SetUp sets the working directory, audio backend and fake clock before it builds
 * the GameFlowManager; start writes the folder and launches the mission; frame moves the clock and
 * runs one idle step. TearDown ends any mission, then undoes SetUp roughly in reverse.
 */
#include "tests/controls/ControlsFixture.h"

#include <cstdio>

#include "world/Camera.h"
#include "cockpit/CommMenu.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Constants.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "mission/RunningMission.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"
#include "world/Object3d.h"
#include "world/World.h"
#include "world/ship/Ship.h"
#include "world/weapons/Weapon.h"

namespace controlstest {

namespace {

// Fake milliseconds added per frame(), so 200 frames advance the clock by 3200 ms.
constexpr uint32_t kFrameMs = 16;

// The demo fighter with other weapons: two chargeable guns (weapon 0), one
// unlimited plain gun (weapon 1) and two launchers of a lock missile that
// finds its own target (weapon 3).
std::string fighterXml(const std::string& demoFighter) {
    // The whole mounts element, from "<mounts" through its closing tag, is replaced; the text
    // before and after it is kept as is.
    const size_t from = demoFighter.find("<mounts");
    const size_t to = demoFighter.find("</mounts>") + std::string("</mounts>").size();
    // Five mount elements, matching number="5"; the second and fifth give only a point x.
    const std::string mounts =
        "<mounts number=\"5\" decoys=\"6\">\n"
        "<mount>\n<weapon id=\"0\"/>\n<point x=\"0.5\" y=\"-0.2\" z=\"2.0\"/>\n</mount>\n"
        "<mount>\n<point x=\"-0.5\"/>\n</mount>\n"
        "<mount>\n<weapon id=\"1\"/>\n<point x=\"0\" y=\"-0.5\" z=\"2.0\"/>\n</mount>\n"
        "<mount number_of_shots=\"4\">\n<weapon id=\"3\"/>\n<point x=\"1.6\" y=\"-0.4\" z=\"-0.5\"/>\n</mount>\n"
        "<mount number_of_shots=\"4\">\n<point x=\"-1.6\"/>\n</mount>\n"
        "</mounts>";
    return demoFighter.substr(0, from) + mounts + demoFighter.substr(to);
}

// A ball-and-socket turret, or a jointed one that yaws 90 degrees each way
// and pitches 60 down.
std::string turretXml(const char* direction, float x, float z, bool jointed) {
    // A jointed turret gets per-axis limits of 90, 90 and 60; otherwise a 60-degree cone.
    const std::string constraint = jointed ? "<jointconstraint>\n<point x=\"90\" y=\"90\" z=\"60\"/>\n</jointconstraint>\n"
                                           : "<ballsocketconstraint cone=\"60\"/>\n";
    // direction fills both the type ("left" gives "left gun") and cockpitdirection; std::to_string
    // writes six decimals, so -2.0f becomes "-2.000000".
    return std::string("<turret type=\"") + direction +
           " gun\" mesh=\"turret_base.mesh.bin\" damaged_mesh=\"turret_base_wreck.mesh.bin\" hit_points=\"100\" "
           "cockpitdirection=\"" +
           direction +
           "\">\n<turretlocation>\n<point x=\"" + std::to_string(x) + "\" y=\"0.8\" z=\"" + std::to_string(z) +
           "\"/>\n<rotation matrix=\"1 0 0 0 1 0 0 0 1\"/>\n</turretlocation>\n"
           "<barrel barrel_mesh=\"turret_barrel.mesh.bin\">\n<point x=\"0\" y=\"0.5\" z=\"0.8\"/>\n"
           "<rotation matrix=\"1 0 0 0 1 0 0 0 1\"/>\n</barrel>\n" +
           constraint +
           "<turretmounts>\n<mount>\n<weapon id=\"1\"/>\n<point x=\"0\" y=\"0\" z=\"3\"/>\n</mount>\n"
           "</turretmounts>\n</turret>\n";
}

// extra goes straight into the opening tag after comm, so it must start with a space, as "
// land=\"true\"" does.
std::string shipXml(const std::string& type, const std::string& pilot, const char* alignment,
                    const std::string& id, float x, float z, const char* extra = "") {
    // Every ship speaks the smoke mission's lines: the game's start path makes
    // a voice for each one.
    return "<ship name=\"" + type + "\" pilot=\"" + pilot + "\" alignment=\"" + alignment + "\" scriptid=\"" + id +
           "\" comm=\"smoke\"" + extra + ">\n<location><point x=\"" + std::to_string(x) + "\" y=\"0\" z=\"" + std::to_string(z) +
           "\"/></location>\n</ship>\n";
}

}  // namespace

void writeControlsFolder(const shelltest::GameFolder& folder, const std::string& playerShip, bool withOthers,
                         bool withBriefing) {
    // kestrel.ship.xml is read on the next line, so it must be in the folder by then.
    folder.addSmokeMission();
    const std::string fighter = fighterXml(testsupport::readFile(folder.file("kestrel.ship.xml")));
    folder.write("fighter.ship.xml", fighter);
    // The three turrets go just before the last closing shipfile tag, in the order left, right,
    // rear.
    const size_t end = fighter.rfind("</shipfile>");
    folder.write("gunship.ship.xml", fighter.substr(0, end) + turretXml("left", -2.0f, 0.0f, false) +
                                          turretXml("right", 2.0f, 0.0f, false) +
                                          turretXml("rear", 0.0f, -2.5f, true) +
                                          fighter.substr(end));
    // The ship name is the file name up to its first dot: "gunship.ship.xml" gives "gunship".
    const std::string player = playerShip.substr(0, playerShip.find('.'));
    // numships is "4" with others, one per ship element written below, and "1" for the player
    // alone.
    folder.write("controls.mission.xml",
                 std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mission name=\"Controls\" sector=\"smoke\" can_eject=\"true\">\n"
                             "<navpoints number=\"2\">\n"
                             "<navpoint name=\"Start\" numships=\"") + (withOthers ? "4" : "1") + "\">\n" +
                     shipXml(player, "player", "friend", "player", 0, 0) +
                     (withOthers ? shipXml("wraith", "Raider", "enemy", "enemy", 0, 300) +
                                       shipXml("kestrel", "Wing", "friend", "friend", -200, 0) +
                                       shipXml("bastion", "Carrier", "friend", "carrier", 900, 900, " land=\"true\"")
                                 : std::string()) +
                     "<location><point x=\"0\" y=\"0\" z=\"0\"/></location>\n"
                     "</navpoint>\n"
                     "<navpoint name=\"Far\" numships=\"0\">\n"
                     "<location><point x=\"0\" y=\"0\" z=\"20000\"/></location>\n"
                     "</navpoint>\n"
                     "</navpoints>\n"
                     "</mission>\n");
    // Without a briefing, any briefing file already in the folder is deleted; remove's result is
    // ignored, so a missing file is fine.
    const std::string briefing = folder.file("controls.briefing.xml");
    if (!withBriefing) {
        std::remove(briefing.c_str());
        return;
    }
    folder.write("controls.briefing.xml",
                 "<?xml version=\"1.0\"?>\n"
                 "<briefing playership=\"kestrel.mesh.bin\">\n"
                 "<navpoint radius=\"120\" name=\"Start\" scriptid=\"start\">\n"
                 "<atmessage>Form up</atmessage>\n"
                 "<point x=\"0\" y=\"0\" z=\"0\"/>\n"
                 "</navpoint>\n"
                 "<navpoint radius=\"120\" name=\"Far\" scriptid=\"far\">\n"
                 "<ship name=\"wraith.mesh.bin\" alignment=\"enemy\" scriptid=\"enemy\">\n"
                 "<point x=\"0\" y=\"0\" z=\"60\"/>\n"
                 "</ship>\n"
                 "<atmessage>Engage</atmessage>\n"
                 "<point x=\"0\" y=\"0\" z=\"2000\"/>\n"
                 "</navpoint>\n"
                 "</briefing>\n");
}

// The working directory changes before constants.xml is loaded by its relative name, and the fake
// clock is set to 1000 before the manager exists.
void ControlsTest::SetUp() {
    GlTest::SetUp();
    cwd = std::make_unique<testsupport::ScopedWorkingDir>(folder.path());
    loadGlobalConstants("constants.xml");
    audiotest::setAudioSettings(true, false);
    backend = std::make_unique<audiotest::ScopedBackend>(&audio);
    testsupport::useFakeClock();
    testsupport::fakeTime() = 1000;
    installMissionScreenParts(&parts);
    manager = std::make_unique<GameFlowManager>(screens);
    // The manager starts on the splash screen; one advance leaves it.
    manager->advance();  // past the splash screen
}

// A paused mission is unpaused with 'p' before it is ended.
void ControlsTest::TearDown() {
    if (GameEngine::instance() && engine().getMission()) {
        if (engine().isPaused()) engine().pressKey('p', 0);
        engine().endMission(2);
    }
    manager.reset();
    // Singletons outlive a test, so the comm menu and the sounds are cleared here; the backend
    // they play through goes afterwards.
    CommMenu::getInstance()->reset();
    installMissionScreenParts(nullptr);
    SoundFactory::getInstance()->deleteAll();
    backend.reset();
    cwd.reset();
    testsupport::restoreClock();
    GlTest::TearDown();
}

// The mission always has the other ships; only the briefing depends on withBriefing.
void ControlsTest::start(const std::string& playerShip, bool drawFirst) {
    writeControlsFolder(folder, playerShip, true, withBriefing);
    manager->startMission("controls.mission.xml", "none");
    engine().reshape(800, 600);
    if (drawFirst) engine().display();
    // Log entries and sounds from loading and the first draw are dropped, so tests see only what
    // follows.
    log.clear();
    clearSounds();
}

ship* ControlsTest::player() { return engine().getMission()->getPlayer(); }

ship* ControlsTest::shipById(const std::string& id) { return engine().getMission()->getShipById(id); }

// The clock moves first, so Timer::tick and idle both see the new time.
void ControlsTest::frame() {
    testsupport::fakeTime() += kFrameMs;
    Timer::tick();
    manager->getCurrentHandler()->idle();
}

void ControlsTest::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// Waits at most 200 frames (3200 ms) for a lock; the ASSERT ends the test if none comes.
void ControlsTest::lockOn() {
    player()->setTarget(shipById("enemy"));
    for (int i = 0; i < 200 && !player()->canFireMissile(); ++i) frame();
    ASSERT_TRUE(player()->canFireMissile());
}

// Every world object is checked; dynamic_cast skips non-weapons, and owners match by pointer.
std::vector<weapon*> ControlsTest::shotsOf(Object3d* owner) {
    std::vector<weapon*> shots;
    for (Object3d* o : World::instance()->objects()) {
        auto* shot = dynamic_cast<weapon*>(o);
        if (shot && shot->getOwner() == owner) shots.push_back(shot);
    }
    return shots;
}

// Keeps only entries with the "comm " prefix that RecordingCommActions writes.
Log ControlsTest::commLog() const { return shelltest::entriesStartingWith(log, "comm "); }

// A full positive pitch command sets the desired pitch to its limit; the command is set back to
// zero afterwards so the object is not left turning.
float maxPitchOf(Object3d* object) {
    object->pitchPositiveBy(1.0f);
    const float max = object->getDesiredPitch();
    object->pitchPositiveBy(0.0f);
    return max;
}

// Same method as maxPitchOf, for yaw.
float maxYawOf(Object3d* object) {
    object->yawPositiveBy(1.0f);
    const float max = object->getDesiredYaw();
    object->yawPositiveBy(0.0f);
    return max;
}

// Same method as maxPitchOf, for roll.
float maxRollOf(Object3d* object) {
    object->rollPositiveBy(1.0f);
    const float max = object->getDesiredRoll();
    object->rollPositiveBy(0.0f);
    return max;
}

}  // namespace controlstest
