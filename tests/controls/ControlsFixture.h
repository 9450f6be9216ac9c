#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "shell/MissionScreenParts.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/shell/GameFolder.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/GlTest.h"

class Cockpit;
class Object3d;
class ship;
class weapon;

namespace controlstest {

using shelltest::Log;

// The comm actions, logged as "comm <operation>".
class RecordingCommActions : public CommActionsView {
public:
    explicit RecordingCommActions(Log& log) : log_(log) {}
    void refresh() override { log_.push_back("comm refresh"); }
    void taunt() override { log_.push_back("comm taunt"); }
    void requestLanding() override { log_.push_back("comm requestLanding"); }
    void askTargetStatus() override { log_.push_back("comm askTargetStatus"); }
    void formUp() override { log_.push_back("comm formUp"); }
    void breakAndAttack() override { log_.push_back("comm breakAndAttack"); }
    void attackMyTarget() override { log_.push_back("comm attackMyTarget"); }
    void askWingmenStatus() override { log_.push_back("comm askWingmenStatus"); }
    void help() override { log_.push_back("comm help"); }

private:
    Log& log_;
};

// The recorder of the comm actions; a mission starts in space, without a
// take-off.
class RecordingParts : public MissionScreenParts {
public:
    explicit RecordingParts(Log& log) : comm(log) {}
    bool hasTakeOff() override { return false; }
    CommActionsView& commActions() override { return comm; }

    RecordingCommActions comm;
};

// Writes the fixture ships and "controls.mission.xml" into the folder: the
// player in that ship file at the origin looking along +z, an enemy fighter
// 300 ahead, a friendly fighter 200 to the left, the demo capital ship as
// the landing ship far ahead right (without others: the player alone); a
// second navigation point.
//   "fighter.ship.xml": two chargeable guns, an unlimited plain gun, two
//   lock missile launchers, six decoys.
//   "gunship.ship.xml": the same with left and right ball-and-socket turrets
//   and a jointed rear turret.
// With a briefing, "controls.briefing.xml" shows the player at the first
// point and the enemy at the second; without, there is none.
void writeControlsFolder(const shelltest::GameFolder& folder, const std::string& playerShip,
                         bool withOthers = true, bool withBriefing = false);

// The mission screen flying that mission in space in the test window, on
// the hand-driven clock (16 ms a frame), with sound through a backend that
// names what plays.
class ControlsTest : public testsupport::GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the mission in space (after its briefing with withBriefing);
    // drawFirst: its first frame is drawn, which makes the cockpit.
    void start(const std::string& playerShip = "fighter.ship.xml", bool drawFirst = true);
    GameEngine& engine() { return *GameEngine::instance(); }
    ship* player();
    // The fixture's other ships by script id.
    ship* shipById(const std::string& id);
    Cockpit* cockpit() { return engine().getCockpit(); }
    // One idle step of the toolkit, 16 ms after the last.
    void frame();
    void frames(int n);
    void press(unsigned char key, int modifiers = 0) { engine().pressKey(key, modifiers); }
    void release(unsigned char key) { engine().keyboardUp(key, 0, 0); }
    void special(int key) { engine().special(key, 0, 0); }
    void specialUp(int key) { engine().specialUp(key, 0, 0); }
    // The enemy targeted and a missile locked on it.
    void lockOn();
    // The shots in the World fired by that ship or turret.
    std::vector<weapon*> shotsOf(Object3d* owner);
    // Log entries that start with "comm ".
    Log commLog() const;
    // The sample files played since the last start or clearSounds.
    std::vector<std::string> sounds() const { return audio.played; }
    void clearSounds() { audio.played.clear(); }

    shelltest::GameFolder folder{"800x600:16"};
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;
    Log log;
    shelltest::RecordingWindow window{log};
    shelltest::ScopedWindow installedWindow{window};
    RecordingParts parts{log};
    bool withBriefing = false;
    menutest::MenuAudio audio;
    std::unique_ptr<audiotest::ScopedBackend> backend;
    shelltest::FakeScreens screens{log, true};
    std::unique_ptr<GameFlowManager> manager;
};

// The maximum turn rates of an object, read through its turn commands.
float maxPitchOf(Object3d* object);
float maxYawOf(Object3d* object);
float maxRollOf(Object3d* object);

}  // namespace controlstest
