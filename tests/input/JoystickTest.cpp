/*
 * Tests Joystick and JoystickManager against SDL virtual sticks: the startup report, axis, button
 * and hat reading after poll, and how the manager caches success and failure. It also checks that
 * a force-feedback stick is preferred and that effects are made only when the device supports
 * them. The fixture skips when a real joystick is attached, since the expected text and counts
 * assume only virtual sticks exist. It resets the manager first and tears down the effect set and
 * the manager after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "input/ForceEffect.h"
#include "input/ForceEffectSet.h"
#include "input/Joystick.h"
#include "input/JoystickAxis.h"
#include "input/JoystickManager.h"
#include "platform/input/Stick.h"
#include "tests/input/InputTestSupport.h"

using inputtest::RecordingHapticBackend;
using inputtest::VirtualStick;

namespace {

class JoystickTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::initJoystickServices());
        JoystickManager::instance().release();
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
    }
    void TearDown() override {
        ForceEffectSet::destroy();
        JoystickManager::instance().release();
    }

    // Captures the text that probeJoystick prints.
    static std::string report() {
        testing::internal::CaptureStdout();
        probeJoystick();
        return testing::internal::GetCapturedStdout();
    }
};

}  // namespace

TEST_F(JoystickTest, StartupCheckWithoutStick) {
    // With no stick, the probe prints the failed device creation and then the not-found line.
    EXPECT_EQ(report(), "Could not create directinput joystick device\nJoystick not found\n");
}

// No recording backend is installed, so the stick reports no force feedback. Four axes give both a
// throttle and an RZ axis.
TEST_F(JoystickTest, StartupCheckReportsVirtualStick) {
    VirtualStick stick("Flight Stick", 4, 12, 1);
    ASSERT_TRUE(stick.attached());
    EXPECT_EQ(report(),
              "Joystick:Flight Stick\n"
              "No Force feedback\n"
              "Has throttle\n"
              "Has RZ axis\n"
              "12 buttons\n"
              "1 hats\n");
    // The check released the stick again.
    stick.detach();
    // The probe gave up its stick, so after detach a new probe finds nothing.
    EXPECT_EQ(report(), "Could not create directinput joystick device\nJoystick not found\n");
}

// The throttle needs a third axis and RZ needs a fourth.
TEST_F(JoystickTest, AxesFoundByCount) {
    struct Case { int axes; const char* throttle; const char* rz; };
    const Case cases[] = {
        {2, "No throttle", "No RZ axis"},
        {3, "Has throttle", "No RZ axis"},
        {4, "Has throttle", "Has RZ axis"},
    };
    for (const Case& c : cases) {
        VirtualStick stick("Stick", c.axes, 2, 0);
        Joystick* joystick = JoystickManager::instance().getJoystick();
        ASSERT_NE(joystick, nullptr);
        testing::internal::CaptureStdout();
        joystick->printInfo();
        std::string expected = std::string("Joystick:Stick\nNo Force feedback\n") + c.throttle + "\n" + c.rz +
                               "\n2 buttons\n0 hats\n";
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
        EXPECT_EQ(joystick->getAxisCount(), c.axes);
        EXPECT_EQ(joystick->hasThrottle(), c.axes >= 3);
        EXPECT_EQ(joystick->hasRZ(), c.axes >= 4);
        // The manager caches its joystick, so it must let go before the next case attaches a
        // different stick.
        JoystickManager::instance().release();
    }
}

// Axis 0 is X, axis 1 is Y, axis 2 is the throttle and axis 3 is RZ, and each reads over 0..65535.
TEST_F(JoystickTest, PolledAxesSteerThroughTheirRanges) {
    VirtualStick stick("Flight Stick", 4, 12, 1);
    Joystick* joystick = JoystickManager::instance().getJoystick();
    ASSERT_NE(joystick, nullptr);
    std::unique_ptr<JoystickAxis> x(joystick->getXRange());
    std::unique_ptr<JoystickAxis> y(joystick->getYRange());
    std::unique_ptr<JoystickAxis> rz(joystick->getRZRange());
    std::unique_ptr<JoystickAxis> throttle(joystick->getThrottleRange());
    for (JoystickAxis* axis : {x.get(), y.get(), rz.get(), throttle.get()}) {
        EXPECT_EQ(axis->getMin(), 0);
        EXPECT_EQ(axis->getMax(), 65535);
    }

    struct Case { Sint16 sdl; int raw; float normalized; float throttle; };
    // The raw value is the SDL value plus 32768: -32768 gives 0, 0 gives 32768 and 32767 gives
    // 65535.
    const Case cases[] = {
        {-32768, 0, -0.5f, 1.0f},
        {0, 32768, 0.0f, 0.5f},
        {32767, 65535, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        // Each axis gets its own value so a mix-up shows.
        stick.setAxis(0, c.sdl);
        // -sdl - 1 mirrors the value, so these axes read 65535 - raw; for -32768 that is 32767,
        // giving 65535.
        stick.setAxis(1, static_cast<Sint16>(-c.sdl - 1));
        stick.setAxis(2, c.sdl);
        stick.setAxis(3, static_cast<Sint16>(-c.sdl - 1));
        joystick->poll();
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(joystick->getX(), c.raw);
        EXPECT_EQ(joystick->getY(), 65535 - c.raw);
        EXPECT_EQ(joystick->getThrottle(), c.raw);
        EXPECT_EQ(joystick->getRZ(), 65535 - c.raw);
        // Raw 32768 normalizes to 1 / 65535, which is within the tolerance of 0.
        EXPECT_NEAR(x->normalize(joystick->getX()), c.normalized, 1e-4);
        EXPECT_NEAR(rz->normalize(joystick->getRZ()), -c.normalized, 1e-4);
        EXPECT_NEAR(throttle->throttle(joystick->getThrottle()), c.throttle, 1e-4);
    }
}

// Hat directions read in hundredths of a degree clockwise from up, in steps of 4500. A centred hat
// reads -1.
TEST_F(JoystickTest, HatsReadHundredthsOfADegree) {
    VirtualStick stick("Hat Stick", 2, 4, 2);
    Joystick* joystick = JoystickManager::instance().getJoystick();
    ASSERT_NE(joystick, nullptr);
    struct Case { Uint8 mask; int angle; };
    const Case cases[] = {
        {SDL_HAT_UP, 0},          {SDL_HAT_RIGHTUP, 4500},    {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000},    {SDL_HAT_LEFTDOWN, 22500},
        {SDL_HAT_LEFT, 27000},    {SDL_HAT_LEFTUP, 31500},    {SDL_HAT_CENTERED, -1},
    };
    for (const Case& c : cases) {
        stick.setHat(1, c.mask);
        joystick->poll();
        EXPECT_EQ(joystick->getHat(1), c.angle) << int(c.mask);
        // Hat 0 is never moved, so it stays centred at -1.
        EXPECT_EQ(joystick->getHat(0), -1);
    }
    // Hats the stick lacks, and indices past the four the state holds.
    for (int index : {2, 3, 4, 100, -1}) EXPECT_EQ(joystick->getHat(index), -1) << index;
}

// Values set on the stick stay unseen until the first poll. A poll that fails after the stick has
// gone prints a message and clears the state back to zeros and -1.
TEST_F(JoystickTest, StateBeforeFirstPollAndAfterStickHasGone) {
    VirtualStick stick("Flight Stick", 4, 12, 1);
    Joystick* joystick = JoystickManager::instance().getJoystick();
    ASSERT_NE(joystick, nullptr);
    stick.setAxis(0, 1000);
    stick.setAxis(2, -1000);
    stick.setButton(3, true);
    stick.setButton(11, true);
    stick.setHat(0, SDL_HAT_LEFT);

    auto expectCleared = [&] {
        EXPECT_EQ(joystick->getX(), 0);
        EXPECT_EQ(joystick->getY(), 0);
        EXPECT_EQ(joystick->getRZ(), 0);
        EXPECT_EQ(joystick->getThrottle(), 0);
        EXPECT_FALSE(joystick->isButtonDown(3));
        EXPECT_FALSE(joystick->isButtonDown(11));
        EXPECT_EQ(joystick->getHat(0), -1);
    };
    expectCleared();

    testing::internal::CaptureStdout();
    joystick->poll();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Axis 0 at 1000 reads 33768, and axis 2 at -1000 reads 31768. Y was never set, so it reads
    // 32768.
    EXPECT_EQ(joystick->getX(), 33768);
    EXPECT_EQ(joystick->getThrottle(), 31768);
    EXPECT_EQ(joystick->getY(), 32768);
    EXPECT_TRUE(joystick->isButtonDown(3));
    EXPECT_TRUE(joystick->isButtonDown(11));
    EXPECT_FALSE(joystick->isButtonDown(0));
    // At the button count, past the 32 the state holds, and below zero.
    for (int index : {12, 32, -1}) EXPECT_FALSE(joystick->isButtonDown(index)) << index;
    EXPECT_EQ(joystick->getHat(0), 27000);

    stick.detach();
    testing::internal::CaptureStdout();
    joystick->poll();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not get device state\n");
    expectCleared();
}

// A failed lookup is remembered. A stick attached afterwards is not found, and no message is
// printed again, until release.
TEST_F(JoystickTest, ManagerRemembersFailureUntilRelease) {
    JoystickManager& manager = JoystickManager::instance();
    testing::internal::CaptureStdout();
    EXPECT_EQ(manager.getJoystick(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not create directinput joystick device\n");

    VirtualStick stick("Late Stick", 3, 2, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(manager.getJoystick(), nullptr);
    EXPECT_EQ(manager.getForceFeedbackJoystick(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    manager.release();
    Joystick* joystick = manager.getJoystick();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->getName(), "Late Stick");
    // A found joystick is cached, so a second lookup returns the same pointer.
    EXPECT_EQ(manager.getJoystick(), joystick);
    // A stick without force feedback is no force-feedback joystick.
    EXPECT_EQ(manager.getForceFeedbackJoystick(), nullptr);
    EXPECT_FALSE(joystick->hasForceFeedback());
    // Without force feedback, the effect factories return null.
    EXPECT_EQ(joystick->createConstantForce(), nullptr);
    EXPECT_EQ(joystick->createSine(), nullptr);
}

// The plain stick is attached first, yet the force-feedback stick is chosen, and getJoystick then
// returns that same joystick.
TEST_F(JoystickTest, StickWithForceFeedbackIsPreferred) {
    RecordingHapticBackend haptics({"Force Stick"});
    VirtualStick plain("Plain Stick", 4, 8, 1);
    VirtualStick force("Force Stick", 3, 6, 0);
    JoystickManager& manager = JoystickManager::instance();
    Joystick* joystick = manager.getForceFeedbackJoystick();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(manager.getJoystick(), joystick);
    EXPECT_EQ(joystick->getName(), "Force Stick");
    testing::internal::CaptureStdout();
    joystick->printInfo();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Joystick:Force Stick\nForce feedback enabled\nHas throttle\nNo RZ axis\n6 buttons\n0 hats\n");
    manager.release();
    // Releasing the manager closes the recorded haptic device.
    EXPECT_TRUE(haptics.log->contains("close"));
}

// Each factory asks about support for its own bit and returns null when that bit is refused.
// Square asks about SDL_HAPTIC_SINE.
TEST_F(JoystickTest, EffectsAreMadeOnlyWhenTheDeviceCanPlayThem) {
    RecordingHapticBackend haptics({"Force Stick"});
    VirtualStick force("Force Stick", 2, 2, 0);
    Joystick* joystick = JoystickManager::instance().getForceFeedbackJoystick();
    ASSERT_NE(joystick, nullptr);

    struct Case { const char* name; std::function<ForceEffect*()> create; unsigned int bit; platform::ForceKind kind; };
    const Case cases[] = {
        {"constant", [&] { return joystick->createConstantForce(); }, SDL_HAPTIC_CONSTANT, platform::ForceKind::Constant},
        {"ramp", [&] { return joystick->createRamp(); }, SDL_HAPTIC_RAMP, platform::ForceKind::Ramp},
        {"square", [&] { return joystick->createSquare(); }, SDL_HAPTIC_SINE, platform::ForceKind::Square},
        {"sine", [&] { return joystick->createSine(); }, SDL_HAPTIC_SINE, platform::ForceKind::Sine},
        {"triangle", [&] { return joystick->createTriangle(); }, SDL_HAPTIC_TRIANGLE, platform::ForceKind::Triangle},
        {"sawtooth up", [&] { return joystick->createSawtoothUp(); }, SDL_HAPTIC_SAWTOOTHUP, platform::ForceKind::SawtoothUp},
        {"sawtooth down", [&] { return joystick->createSawtoothDown(); }, SDL_HAPTIC_SAWTOOTHDOWN, platform::ForceKind::SawtoothDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Full capabilities are restored in each case, since the previous case cleared a bit.
        haptics.log->capabilities = ~0u;
        std::unique_ptr<ForceEffect> made(c.create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getParameters().kind, c.kind);
        haptics.log->capabilities = ~c.bit;
        haptics.log->calls.clear();
        EXPECT_EQ(c.create(), nullptr);
        // Exactly one support query is made, for this kind's bit.
        EXPECT_EQ(haptics.log->supportQueries(), std::vector<unsigned int>{c.bit});
    }
}
