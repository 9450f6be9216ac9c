// The cockpit's alarms on the game's own audio device (OpenAL's null
// output): they follow their causes in every view, whether the display that
// shows the warnings is drawn or not.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "cockpit/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/Cockpit.h"
#include "tests/controls/ControlsFixture.h"
#include "world/World.h"
#include "world/ship/Ship.h"
#include "world/weapons/Missile.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

using controlstest::ControlsTest;

class Alarms : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The real device instead of the recording one.
        SoundFactory::destroyInstance();
        backend.reset();
    }
    void TearDown() override {
        if (engine().getMission()) engine().endMission(2);
        SoundFactory::destroyInstance();
        backend = std::make_unique<audiotest::ScopedBackend>(&audio);
        ControlsTest::TearDown();
    }
};

// A missile homes on the player while the cockpit shows: the alarm loops.
// The player looks through another view; the missile loses its lock and the
// alarm stops at once, the display that warned of it not drawn.
TEST_F(Alarms, TheMissileAlarmStopsInAnyViewOnceTheLockIsGone) {
    struct Case {
        const char* ship;
        int key;
        Camera* view;
        bool turret;
    } cases[] = {
        {"fighter.ship.xml", GLUT_KEY_F5, ChaseCamera::getInstance(), false},
        {"fighter.ship.xml", GLUT_KEY_F6, AutoPilotCamera::getInstance(), false},
        {"gunship.ship.xml", GLUT_KEY_F4, TurretCamera::getInstance(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ship) + " " + std::to_string(c.key));
        start(c.ship);
        shipById("enemy")->setAIEnabled(false);
        Sound* alarm = SoundFactory::getInstance()->getMissileAlertSound();
        ASSERT_TRUE(alarm->canPlay()) << "the alarm's sample is loaded on the device";
        frame();
        EXPECT_FALSE(alarm->isPlaying());

        // A Hawk far ahead, locked on the player.
        Missile* missile = weaponsfactory::instance()->createMissile(2, Vec3(0, 0, 4000), Vec3(0, 0, -1),
                                                                     Vec3(0, 1, 0), Vec3(-1, 0, 0));
        missile->setTarget(player());
        frames(2);
        ASSERT_TRUE(player()->isMissileIncoming());
        EXPECT_TRUE(alarm->isPlaying());

        special(c.key);
        specialUp(c.key);
        frames(2);
        EXPECT_EQ(Camera::getCurrent(), c.view);
        EXPECT_EQ(cockpit()->isTurretView(), c.turret);
        EXPECT_TRUE(alarm->isPlaying());

        missile->clearTarget();
        frame();
        EXPECT_FALSE(player()->isMissileIncoming());
        EXPECT_FALSE(alarm->isPlaying());
        frames(3);
        EXPECT_FALSE(alarm->isPlaying());

        // A new lock in the same view sounds it again.
        missile->setTarget(player());
        frame();
        EXPECT_TRUE(alarm->isPlaying());
        engine().endMission(2);
        EXPECT_FALSE(alarm->isPlaying()) << "the alarm ends with the mission";
    }
}

}  // namespace
