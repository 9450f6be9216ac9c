#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/Cockpit.h"
#include "core/Vec3.h"
#include "graphics/ScreenImage.h"
#include "graphics/WindowSize.h"
#include "world/ship/Ship.h"
#include "tests/hud/HudTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/TestSupport.h"


namespace hudtest {

// Copies the demo data into the folder and adds the fixture pictures, the
// fixture layout ("fixture.hud.xml") and settings for an 800x600 mode with
// cockpit details, sound, music and the mouse off and captions on.
void prepareHudFolder(const std::string& folder);

// What a mission's end frees: ships, weapon definitions, decorations,
// meshes, textures, ship pictures and fonts.
void releaseMissionCaches();

// A weapon mount of the player: weapon id of the demo "weapons.xml" and
// ammunition (-1 for none to run out). Demo ids: 0 Pulse Laser
// (chargeable), 1 Mass Driver, 2 Hawk (locks on), 3 Dart.
struct MountSpec {
    int weapon;
    int ammo = -1;
};

// GL tests of the cockpit: the program works in a prepared folder, a
// RecordingMission runs, the window measures 800 x 600 for the cockpit
// (whatever the GL window's size), the frame clock is driven by hand and
// every cockpit made here draws its texts with a RecordingFont.
class CockpitGlTest : public testsupport::GlTest {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // The size the cockpit reads as the window's.
    static void setWindow(int width, int height);
    // The settings every test starts from: an 800x600:32 mode, cockpit
    // details and the mouse off, captions on.
    static void resetSettings();

protected:
    void SetUp() override;
    void TearDown() override;

    // The player: a ship of those mounts, in the World at the origin facing
    // +z, with the fixture layout, followed by the cameras; on request with
    // a turret manned from the cockpit looking back.
    ship* makePlayer(const std::vector<MountSpec>& mounts = {{1}, {1}, {2, 4}}, int decoys = 6,
                     bool rearTurret = false);
    // A fighter of that side in the World at a place, with a picture of
    // 40 x 30 pixels.
    ship* addFighter(int side, const Vec3& at, const std::string& name = "Wraith",
                     const std::string& pilot = "Vex");
    // A craft of a demo ship file, of that side, in the World at a place.
    ship* addShipFile(const std::string& file, int side, const Vec3& at);
    // The cockpit of the player, with the recording font.
    Cockpit& cockpit();
    // Drops the cockpit (the next cockpit() makes a new one).
    void dropCockpit();

    testsupport::RecordingMission mission;
    RecordingFont font;
    ship* player = nullptr;
    static inline std::string folder_;

private:
    static inline testsupport::TempDir* dir_ = nullptr;
    static inline std::string previousDir_;
    static inline WindowSize window_;
    std::unique_ptr<Cockpit> cockpit_;
    std::vector<std::unique_ptr<ship>> ships_;
    std::unique_ptr<ScreenImage> picture_;
    float savedInverseDistance_ = 1.0f;
};

}  // namespace hudtest
