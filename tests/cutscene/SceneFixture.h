#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/Vec3.h"
#include "tests/support/GlTest.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/TestSupport.h"

class Music;
class Object3d;
class ship;

namespace cutscenetest {

// Music pieces that play until a test ends them. One box for the program:
// the game's music manager keeps some pieces from one test to the next.
class FakeMusicBox {
public:
    static FakeMusicBox& shared();
    // Installed as the game music manager's maker.
    void install();
    // Whether a piece named like this plays now.
    bool plays(const std::string& name) const;
    // Every playing piece stops.
    void stopAll();
    void forget(Music* piece) { live_.erase(piece); }

private:
    std::set<Music*> live_;
};

// The demo data (linked into a temporary working folder beside a
// "music.xml" of fake pieces), the fake frame clock, the game's World,
// cameras and light manager, a recording mission and the ship factory.
// Afterwards the cut scene, every ship, mesh, texture and light is gone.
class SceneTest : public testsupport::GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the fake clock to ms and ticks the frame timer.
    static void clockAt(uint32_t ms);
    // A ship of the demo set, in the World.
    static ship* makeShip(const std::string& file, const Vec3& at);
    // Whether the World lists the object.
    static bool inWorld(Object3d* o);
    // A perspective view through the current camera.
    static void viewThroughCamera();

    testsupport::RecordingMission mission;
    FakeMusicBox& music = FakeMusicBox::shared();
    std::unique_ptr<testsupport::TempDir> dir;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;
};

// Vectors compared component by component within tolerance.
::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance = 0.01f);

}  // namespace cutscenetest
