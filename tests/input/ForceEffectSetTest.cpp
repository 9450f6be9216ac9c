/*
 * Tests the ForceEffectSet singleton, which reads five force files and makes one handle per effect
 * on the force-feedback joystick. The fixture writes the five files into a temporary folder. Each
 * test changes into that folder before the set is first made, since the files are found from the
 * working directory. RecordingHapticBackend records every device call, so tests can check the
 * order effects are made in and the order they are torn down. TearDown destroys the set before the
 * manager lets go of the joystick.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "input/ForceEffect.h"
#include "input/ForceEffectHandle.h"
#include "input/ForceEffectSet.h"
#include "input/JoystickManager.h"
#include "platform/input/Stick.h"
#include "tests/input/InputTestSupport.h"
#include "tests/support/TestSupport.h"

using inputtest::RecordingHapticBackend;
using inputtest::VirtualStick;
using platform::ForceKind;

namespace {

class ForceEffectSetTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::initJoystickServices());
        // The manager remembers a failed lookup until release, so state left by an earlier test
        // must be cleared before anything is attached.
        JoystickManager::instance().release();
        // The expected device calls assume the virtual stick is the only joystick.
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
        auto write = [&](const char* name, const std::string& xml) {
            testsupport::writeFile(dir_.file(name), xml);
        };
        write("explode.force.xml", "<constantforce duration=\"1000000\">\n<constant value=\"10000\"/>\n</constantforce>\n");
        write("missile.force.xml", "<rampforce duration=\"200000\">\n<ramp start=\"0\" end=\"5000\"/>\n</rampforce>\n");
        write("collision.force.xml",
              "<periodicforce duration=\"300000\">\n<periodic type=\"sine\" amplitude=\"6000\"/>\n</periodicforce>\n");
        write("armorhit.force.xml",
              "<periodicforce duration=\"100000\">\n<periodic type=\"triangle\" amplitude=\"4000\"/>\n</periodicforce>\n");
        write("shieldhit.force.xml",
              "<periodicforce duration=\"100000\">\n<periodic type=\"sawtooth up\" amplitude=\"2000\"/>\n</periodicforce>\n");
    }
    void TearDown() override {
        // The effects are destroyed before the device is closed, the same order
        // EffectsGoBeforeTheirDevice expects.
        ForceEffectSet::destroy();
        JoystickManager::instance().release();
    }

    static ForceKind kindOf(ForceEffectHandle* handle) { return handle->getEffect()->getParameters().kind; }

    testsupport::TempDir dir_;
};

// The support queries that making the five effects asks, in file order.
const std::vector<unsigned int> FILE_ORDER = {SDL_HAPTIC_CONSTANT, SDL_HAPTIC_RAMP, SDL_HAPTIC_SINE,
                                              SDL_HAPTIC_TRIANGLE, SDL_HAPTIC_SAWTOOTHUP};

}  // namespace

// The first getInstance reads all five files. Later calls return the same object without touching
// the device. After destroy, the next call reads the files again.
TEST_F(ForceEffectSetTest, ReadsTheFiveFilesInOrderAndAgainAfterDestroy) {
    RecordingHapticBackend haptics({"Force Stick"});
    VirtualStick stick("Force Stick", 4, 8, 1);
    testsupport::ScopedWorkingDir cwd(dir_.path());

    ForceEffectSet* set = ForceEffectSet::getInstance();
    EXPECT_EQ(haptics.log->supportQueries(), FILE_ORDER);
    EXPECT_EQ(kindOf(set->getExplode()), ForceKind::Constant);
    EXPECT_EQ(kindOf(set->getMissile()), ForceKind::Ramp);
    EXPECT_EQ(kindOf(set->getCollision()), ForceKind::Sine);
    EXPECT_EQ(kindOf(set->getArmorHit()), ForceKind::Triangle);
    EXPECT_EQ(kindOf(set->getShieldHit()), ForceKind::SawtoothUp);
    EXPECT_EQ(set->getArmorHit()->getEffect()->getParameters().magnitude, 4000);
    EXPECT_EQ(set->getShieldHit()->getEffect()->getParameters().magnitude, 2000);

    // The log is emptied so that the second getInstance can be shown to make no device calls at
    // all.
    haptics.log->calls.clear();
    EXPECT_EQ(ForceEffectSet::getInstance(), set);
    EXPECT_TRUE(haptics.log->calls.empty());

    ForceEffectSet::destroy();
    ForceEffectSet::getInstance();
    EXPECT_EQ(haptics.log->supportQueries(), FILE_ORDER);
}

// Effects get device ids on their first play, so playing them in this order gives explode 0,
// missile 1, collision 2, armor hit 3 and shield hit 4. The expected teardown destroys id 4 before
// id 3, and closes the device only when the manager releases it.
TEST_F(ForceEffectSetTest, EffectsGoBeforeTheirDevice) {
    RecordingHapticBackend haptics({"Force Stick"});
    VirtualStick stick("Force Stick", 4, 8, 1);
    testsupport::ScopedWorkingDir cwd(dir_.path());
    ForceEffectSet* set = ForceEffectSet::getInstance();
    for (ForceEffectHandle* h : {set->getExplode(), set->getMissile(), set->getCollision(), set->getArmorHit(),
                                 set->getShieldHit()})
        h->play();

    haptics.log->calls.clear();
    ForceEffectSet::destroy();
    JoystickManager::instance().release();
    const std::vector<std::string> expected = {"destroy 0", "destroy 1", "destroy 2", "destroy 4", "destroy 3", "close"};
    EXPECT_EQ(haptics.log->calls, expected);
}

// No recording backend is installed here, so neither pass has a force-feedback device. Making the
// set prints messages, which are captured and dropped. The set and the manager are reset at the
// end of each pass so the second pass builds everything anew.
TEST_F(ForceEffectSetTest, WithoutForceFeedbackEveryHandleIsEmpty) {
    testsupport::ScopedWorkingDir cwd(dir_.path());
    for (bool withStick : {false, true}) {
        SCOPED_TRACE(withStick ? "stick without force feedback" : "no stick");
        std::unique_ptr<VirtualStick> stick;
        if (withStick) stick = std::make_unique<VirtualStick>("Plain Stick", 4, 8, 1);
        testing::internal::CaptureStdout();
        ForceEffectSet* set = ForceEffectSet::getInstance();
        testing::internal::GetCapturedStdout();
        for (ForceEffectHandle* h : {set->getExplode(), set->getMissile(), set->getCollision(), set->getArmorHit(),
                                     set->getShieldHit()}) {
            ASSERT_NE(h, nullptr);
            EXPECT_TRUE(h->isEmpty());
            // Playing an empty handle must be harmless.
            h->play();
        }
        ForceEffectSet::destroy();
        JoystickManager::instance().release();
    }
}

// The missile file is removed before the set is made; its handle is empty while the other files
// still build effects.
TEST_F(ForceEffectSetTest, MissingFileEmptiesOnlyItsHandle) {
    RecordingHapticBackend haptics({"Force Stick"});
    VirtualStick stick("Force Stick", 4, 8, 1);
    std::remove(dir_.file("missile.force.xml").c_str());
    testsupport::ScopedWorkingDir cwd(dir_.path());
    ForceEffectSet* set = ForceEffectSet::getInstance();
    EXPECT_TRUE(set->getMissile()->isEmpty());
    EXPECT_FALSE(set->getExplode()->isEmpty());
    EXPECT_FALSE(set->getShieldHit()->isEmpty());
}
