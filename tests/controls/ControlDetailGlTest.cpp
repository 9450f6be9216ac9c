// The controls whose effect needs more than one row: charging, the signs and
// dead zone of the mouse and stick axes, the stick end to end, the digits
// and wingman orders, and the faults the screen mends.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/Cockpit.h"
#include "cockpit/CommMenu.h"
#include "cockpit/ScriptedCamera.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "input/ForceFeedbackDevice.h"
#include "input/JoystickAxis.h"
#include "input/JoystickManager.h"
#include "mission/briefing/BriefingShip.h"
#include "mission/briefing/NavGrid.h"
#include "platform/input/Stick.h"
#include "shell/KeyCodes.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/input/InputTestSupport.h"
#include "core/Vec3.h"
#include "world/effects/StarField.h"
#include "world/ship/Ship.h"
#include "world/ship/Turret.h"
#include "world/weapons/Weapon.h"

namespace {

using controlstest::ControlsTest;
using controlstest::Log;
using controlstest::maxPitchOf;
using controlstest::maxRollOf;
using controlstest::maxYawOf;

using keycode::kCtrlN;
using keycode::kEscape;
using keycode::kTab;

// A stick whose state the test sets: axes over [minimum, maximum], the hat
// in hundredths of a degree (-1 centred). It makes no force effects.
class FakeStick : public ForceFeedbackDevice {
public:
    explicit FakeStick(int minimum = 0, int maximum = 65535)
        : minimum_(minimum), maximum_(maximum), x((minimum + maximum) / 2), y((minimum + maximum) / 2) {}
    void printInfo() override {}
    std::string getName() override { return "Fake"; }
    int getButtonCount() override { return 8; }
    int getAxisCount() override { return 2; }
    bool isButtonDown(int index) override { return index >= 0 && index < 8 && buttons[index]; }
    JoystickAxis* getXRange() override { return new JoystickAxis(minimum_, maximum_); }
    JoystickAxis* getYRange() override { return new JoystickAxis(minimum_, maximum_); }
    JoystickAxis* getRZRange() override { return new JoystickAxis(minimum_, maximum_); }
    JoystickAxis* getThrottleRange() override { return nullptr; }
    bool hasRZ() override { return twist; }
    bool hasThrottle() override { return false; }
    int getX() override { return x; }
    int getY() override { return y; }
    int getRZ() override { return rz; }
    int getThrottle() override { return 0; }
    void poll() override { ++polls; }
    int getHatCount() override { return 1; }
    int getHat(int) override { return hat; }
    PeriodicForce* createSawtoothDown() override { return nullptr; }
    PeriodicForce* createSawtoothUp() override { return nullptr; }
    PeriodicForce* createTriangle() override { return nullptr; }
    PeriodicForce* createSine() override { return nullptr; }
    PeriodicForce* createSquare() override { return nullptr; }
    RampForce* createRamp() override { return nullptr; }
    ConstantForce* createConstantForce() override { return nullptr; }

private:
    int minimum_;
    int maximum_;

public:
    int x;
    int y;
    bool twist = false;  // has an RZ axis
    int rz = 0;
    int hat = -1;
    bool buttons[8] = {};
    int polls = 0;
};

class Controls : public ControlsTest {
protected:
    void TearDown() override {
        if (GameEngine::instance()) engine().bindJoystick(nullptr);
        ControlsTest::TearDown();
    }
    // Enough frames for the turn rates to reach what the controls ask.
    void settle() { frames(30); }
    // Button 2 held keeps the target; its release takes the next one.
    void expectButtonTwoTargetsOnRelease(FakeStick& stick) {
        player()->setKeepTarget(true);
        player()->setTarget(shipById("enemy"));
        stick.buttons[2] = true;
        frames(2);
        EXPECT_EQ(player()->getTarget(), shipById("enemy"));
        stick.buttons[2] = false;
        frame();
        EXPECT_NE(player()->getTarget(), shipById("enemy"));
    }
};

// Space held on the chargeable gun: nothing while it charges, one salvo of
// both its guns on release, scaled by the part of the charge time held.
TEST_F(Controls, AChargeHeldFiresOneScaledSalvoOnRelease) {
    start();
    ship* p = player();
    ASSERT_TRUE(p->isSelectedGunChargeable());
    press(' ');
    const uint32_t from = Timer::now();
    frames(30);
    const float held = static_cast<float>(Timer::now() - from);
    EXPECT_TRUE(shotsOf(p).empty());
    ASSERT_GT(held, 0.0f);
    ASSERT_LT(held, 900.0f) << "the charge is still filling";
    release(' ');
    const std::vector<weapon*> shots = shotsOf(p);
    ASSERT_EQ(shots.size(), 2u);
    for (weapon* shot : shots) EXPECT_NEAR(shot->getDamageMultiplier(), held / 900.0f, 0.02f);
    frames(30);
    EXPECT_EQ(shotsOf(p).size(), 2u) << "one salvo only";
}

// A plain gun fires on every held frame its refire delay (400 ms) allows,
// and stops on release.
TEST_F(Controls, APlainGunFiresWhileSpaceIsHeld) {
    start();
    press('g');
    ASSERT_FALSE(player()->isSelectedGunChargeable());
    press(' ');
    const uint32_t from = Timer::now();
    frames(60);
    const uint32_t held = Timer::now() - from;
    const size_t expected = held / 400 + 1;
    EXPECT_GE(expected, 2u);
    EXPECT_EQ(shotsOf(player()).size(), expected);
    release(' ');
    frames(60);
    EXPECT_EQ(shotsOf(player()).size(), expected);
}

// The stick's trigger charges a chargeable gun; its release fires the
// charge unless space still holds it, and space's release then fires it.
TEST_F(Controls, TheTriggersReleaseFiresTheChargeUnlessSpaceHoldsIt) {
    start();
    FakeStick stick;
    engine().bindJoystick(&stick);
    stick.buttons[0] = true;
    frames(10);
    EXPECT_TRUE(player()->isCharging());
    EXPECT_TRUE(shotsOf(player()).empty());
    press(' ');
    stick.buttons[0] = false;
    frames(3);
    EXPECT_TRUE(player()->isCharging()) << "space still holds it";
    release(' ');
    EXPECT_FALSE(player()->isCharging());
    EXPECT_EQ(shotsOf(player()).size(), 2u);

    // Past the gun's refire delay, the trigger alone.
    stick.buttons[0] = true;
    frames(20);
    stick.buttons[0] = false;
    frame();
    EXPECT_FALSE(player()->isCharging());
    EXPECT_EQ(shotsOf(player()).size(), 4u);
    frames(5);
    EXPECT_EQ(shotsOf(player()).size(), 4u) << "released once";
}

// A plain gun on the trigger fires while it is held.
TEST_F(Controls, TheTriggerFiresAPlainGunWhileHeld) {
    start();
    press('g');
    FakeStick stick;
    engine().bindJoystick(&stick);
    stick.buttons[0] = true;
    frame();
    EXPECT_EQ(shotsOf(player()).size(), 1u);
    stick.buttons[0] = false;
    frames(60);
    EXPECT_EQ(shotsOf(player()).size(), 1u);
}

struct PointerCase {
    const char* what;
    int x, y;  // window pixels, 800 x 600
    float pitch, yaw;  // rates asked, as parts of the maximum
};

// The pointer's offsets from the centre: a quarter above pitches by -0.25
// of the maximum (the mouse keeps its sign, unlike the stick), left of the
// centre yaws positive; at the centre nothing turns. The mouse never turns
// the stars.
TEST_F(Controls, ThePointerSteersByItsOffsetFromTheCentre) {
    const PointerCase cases[] = {
        {"a quarter above the centre", 400, 150, -0.25f, 0.0f},
        {"a quarter below the centre", 400, 450, 0.25f, 0.0f},
        {"an eighth left of the centre", 300, 300, 0.0f, 0.125f},
        {"a quarter right of the centre", 600, 300, 0.0f, -0.25f},
        {"at the centre", 400, 300, 0.0f, 0.0f},
    };
    start();
    Settings::instance()->setMouse(true);
    const float maxPitch = maxPitchOf(player());
    const float maxYaw = maxYawOf(player());
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine().motion(c.x, c.y);
        player()->stopRotation();
        settle();
        EXPECT_NEAR(player()->getPitch(), c.pitch * maxPitch, 1e-3f);
        EXPECT_NEAR(player()->getYaw(), c.yaw * maxYaw, 1e-3f);
        EXPECT_EQ(engine().getStarField()->getDesiredPitch(), 0.0f);
        EXPECT_EQ(engine().getStarField()->getDesiredYaw(), 0.0f);
    }
}

struct StickCase {
    const char* what;
    int minimum, maximum;
    int x, y;
    int rz;  // -1: no RZ axis
    float pitch, yaw, roll;  // rates asked, as parts of the maximum
};

// The stick's axes by their ranges: Y a quarter forward (-0.25) pitches by
// +0.25; X full left yaws by half the maximum; offsets inside the dead zone
// (0.00001) do nothing, just outside it they turn.
TEST_F(Controls, TheStickSteersByItsRangesWithADeadZone) {
    const StickCase cases[] = {
        {"Y a quarter forward", 0, 65535, 32767, 32767 - 16384, -1, 0.25f, 0.0f, 0.0f},
        {"Y a quarter back", 0, 65535, 32767, 32767 + 16384, -1, -0.25f, 0.0f, 0.0f},
        {"X full left", 0, 65535, 0, 32767, -1, 0.0f, 32767.0f / 65535.0f, 0.0f},
        {"X full right", 0, 65535, 65535, 32767, -1, 0.0f, -32768.0f / 65535.0f, 0.0f},
        {"RZ a quarter right", 0, 65535, 32767, 32767, 32767 + 16384, 0.0f, 0.0f, 0.25f},
        {"RZ a quarter left", 0, 65535, 32767, 32767, 32767 - 16384, 0.0f, 0.0f, -0.25f},
        {"centred", 0, 65535, 32767, 32767, 32767, 0.0f, 0.0f, 0.0f},
        {"inside the dead zone", 0, 1000000, 500005, 499995, 500005, 0.0f, 0.0f, 0.0f},
        {"just outside the dead zone", 0, 1000000, 500000, 500000 - 50, -1, 0.00005f, 0.0f, 0.0f},
    };
    start();
    const float maxPitch = maxPitchOf(player());
    const float maxYaw = maxYawOf(player());
    const float maxRoll = maxRollOf(player());
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeStick stick(c.minimum, c.maximum);
        stick.x = c.x;
        stick.y = c.y;
        stick.twist = c.rz >= 0;
        stick.rz = c.rz;
        engine().bindJoystick(&stick);
        player()->stopRotation();
        settle();
        EXPECT_NEAR(player()->getPitch(), c.pitch * maxPitch, 1e-5f + 1e-4f * maxPitch);
        EXPECT_NEAR(player()->getYaw(), c.yaw * maxYaw, 1e-5f + 1e-4f * maxYaw);
        EXPECT_NEAR(player()->getRoll(), c.roll * maxRoll, 1e-5f + 1e-4f * maxRoll);
        if (c.pitch != 0.0f) {
            EXPECT_NE(player()->getPitch(), 0.0f);
            EXPECT_EQ(player()->getPitch() > 0.0f, c.pitch > 0.0f);
        }
        if (c.pitch == 0.0f && c.yaw == 0.0f && c.roll == 0.0f) {
            EXPECT_EQ(player()->getPitch(), 0.0f);
            EXPECT_EQ(player()->getYaw(), 0.0f);
            EXPECT_EQ(player()->getRoll(), 0.0f);
        }
        EXPECT_EQ(engine().getStarField()->getDesiredPitch(), 0.0f) << "the stick does not turn the stars";
        engine().bindJoystick(nullptr);
    }
}

// With mouse steering off the pointer and its buttons are not even
// recorded; on, the cockpit's cursor follows the pointer with y counted from
// the bottom.
TEST_F(Controls, ThePointerCountsOnlyWithMouseSteering) {
    start();
    engine().motion(100, 50);
    engine().mouseDown(0, GLUT_DOWN, 100, 50);
    settle();
    EXPECT_EQ(player()->getYaw(), 0.0f);
    EXPECT_TRUE(shotsOf(player()).empty());
    EXPECT_EQ(cockpit()->getCursorX(), 0) << "the pointer was not passed on";
    engine().mouseUp(0, GLUT_UP, 100, 50);

    Settings::instance()->setMouse(true);
    frame();
    EXPECT_EQ(player()->getYaw(), 0.0f) << "the earlier motion was not kept";
    engine().motion(100, 50);
    EXPECT_EQ(cockpit()->getCursorX(), 100);
    EXPECT_EQ(cockpit()->getCursorY(), 550);
    frame();
    EXPECT_GT(player()->getYaw(), 0.0f) << "the pointer left of the centre yaws left";
}

// The buttons with mouse steering: left fires the guns while held, right
// fires missiles, middle burns while held.
TEST_F(Controls, MouseButtonsFireAndBurn) {
    start();
    Settings::instance()->setMouse(true);
    engine().motion(400, 300);
    press('g');
    engine().mouseDown(0, GLUT_DOWN, 400, 300);
    frame();
    EXPECT_EQ(shotsOf(player()).size(), 1u);
    engine().mouseUp(0, GLUT_UP, 400, 300);
    frames(40);
    EXPECT_EQ(shotsOf(player()).size(), 1u);

    engine().mouseDown(1, GLUT_DOWN, 400, 300);
    frames(3);
    EXPECT_TRUE(player()->isAfterburning());
    engine().mouseUp(1, GLUT_UP, 400, 300);
    frame();
    EXPECT_FALSE(player()->isAfterburning());

    lockOn();
    const int ammo = player()->getMissileAmmo();
    engine().mouseDown(2, GLUT_DOWN, 400, 300);
    frame();
    EXPECT_EQ(player()->getMissileAmmo(), ammo - 1);
    engine().mouseUp(2, GLUT_UP, 400, 300);
}

// In a manned turret the pointer aims it: yaw by -x, pitch by +y, left
// button fires; the ship does not turn.
TEST_F(Controls, ThePointerAimsAMannedTurret) {
    start("gunship.ship.xml");
    Settings::instance()->setMouse(true);
    special(GLUT_KEY_F4);
    Turret* rear = player()->getDirectionalTurret(3);
    ASSERT_EQ(engine().getControlledTurret(), rear);
    engine().motion(700, 300);
    engine().mouseDown(0, GLUT_DOWN, 700, 300);
    frames(5);
    EXPECT_LT(static_cast<TurretJointed*>(rear)->getYawAngle(), 0.0f);
    EXPECT_EQ(shotsOf(rear).size(), 1u);
    EXPECT_EQ(player()->getYaw(), 0.0f);
    engine().mouseUp(0, GLUT_UP, 700, 300);
}

struct AimCase {
    const char* what;
    int special;          // arrow key held, 0 none
    bool mouse;           // mouse steering, pointer at (x, y)
    int x, y;
    bool stick;           // stick at (x, y), range 0..65535
    int yawSign, pitchSign;
};

// A manned turret's aim by each device: keys +-1 (left yaws positive, down
// pitches negative), the pointer yaws by -x and pitches by +y, the stick
// yaws by -x and pitches by -y. The rear turret pitches only downward from
// rest, so a request upward leaves it level.
TEST_F(Controls, TheDevicesAimAMannedTurretWithTheirSigns) {
    const AimCase cases[] = {
        {"arrow left", GLUT_KEY_LEFT, false, 0, 0, false, 1, 0},
        {"arrow right", GLUT_KEY_RIGHT, false, 0, 0, false, -1, 0},
        {"arrow down", GLUT_KEY_DOWN, false, 0, 0, false, 0, -1},
        {"arrow up", GLUT_KEY_UP, false, 0, 0, false, 0, 0},
        {"arrow left with mouse steering", GLUT_KEY_LEFT, true, 400, 300, false, 0, 0},
        {"pointer right", 0, true, 600, 300, false, -1, 0},
        {"pointer left", 0, true, 200, 300, false, 1, 0},
        {"pointer above", 0, true, 400, 100, false, 0, -1},
        {"pointer below", 0, true, 400, 500, false, 0, 0},
        {"stick right", 0, false, 60000, 32767, true, -1, 0},
        {"stick left", 0, false, 5000, 32767, true, 1, 0},
        {"stick back", 0, false, 32767, 60000, true, 0, -1},
        {"stick forward", 0, false, 32767, 5000, true, 0, 0},
    };
    auto sign = [](float v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.what);
        start("gunship.ship.xml");
        special(GLUT_KEY_F4);
        auto* rear = dynamic_cast<TurretJointed*>(player()->getDirectionalTurret(3));
        ASSERT_NE(rear, nullptr);
        ASSERT_EQ(engine().getControlledTurret(), rear);
        Settings::instance()->setMouse(c.mouse);
        if (c.mouse) engine().motion(c.x, c.y);
        FakeStick stick;
        stick.x = c.x;
        stick.y = c.y;
        if (c.stick) engine().bindJoystick(&stick);
        if (c.special) special(c.special);
        frames(3);
        EXPECT_EQ(sign(rear->getYawAngle()), c.yawSign);
        EXPECT_EQ(sign(rear->getPitchAngle()), c.pitchSign);
        EXPECT_EQ(player()->getYaw(), 0.0f);
        EXPECT_EQ(player()->getPitch(), 0.0f);
        if (c.special) specialUp(c.special);
        engine().bindJoystick(nullptr);
        engine().endMission(2);
    }
}

struct HatCase {
    int hat;
    const char* ship;
    int turret;  // direction of the turret manned, 0 none
    Camera* (*camera)();
};

// Hat 0: cockpit; 18000: rear turret or back camera; above: left; below:
// right. A held hat repeats every frame.
TEST_F(Controls, TheHatChoosesTheView) {
    const HatCase cases[] = {
        {18000, "fighter.ship.xml", 0, [] { return static_cast<Camera*>(BackCamera::getInstance()); }},
        {17999, "fighter.ship.xml", 0, [] { return static_cast<Camera*>(RightCamera::getInstance()); }},
        {18001, "fighter.ship.xml", 0, [] { return static_cast<Camera*>(LeftCamera::getInstance()); }},
        {0, "fighter.ship.xml", 0, [] { return static_cast<Camera*>(CockpitCamera::getInstance()); }},
        {18000, "gunship.ship.xml", 3, [] { return static_cast<Camera*>(TurretCamera::getInstance()); }},
        {17999, "gunship.ship.xml", 2, [] { return static_cast<Camera*>(TurretCamera::getInstance()); }},
        {18001, "gunship.ship.xml", 1, [] { return static_cast<Camera*>(TurretCamera::getInstance()); }},
        {0, "gunship.ship.xml", 0, [] { return static_cast<Camera*>(CockpitCamera::getInstance()); }},
    };
    for (const HatCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.hat) + " on " + c.ship);
        start(c.ship);
        FakeStick stick;
        engine().bindJoystick(&stick);
        special(GLUT_KEY_F5);
        stick.hat = c.hat;
        frame();
        EXPECT_EQ(Camera::getCurrent(), c.camera());
        Turret* expected = c.turret ? player()->getDirectionalTurret(c.turret) : nullptr;
        EXPECT_EQ(engine().getControlledTurret(), expected);
        EXPECT_EQ(cockpit()->isTurretView(), c.turret != 0);
        // Held: a view chosen meanwhile is taken back on the next frame.
        special(GLUT_KEY_F6);
        frame();
        EXPECT_EQ(Camera::getCurrent(), c.camera());
        stick.hat = -1;
        special(GLUT_KEY_F6);
        frame();
        EXPECT_EQ(Camera::getCurrent(), AutoPilotCamera::getInstance()) << "centred does nothing";
        engine().bindJoystick(nullptr);
        engine().endMission(2);
    }
}

// Buttons 2 to 4 act once, when let go; button 5 burns while held and stops
// the frame after; button 1 fires a missile.
TEST_F(Controls, ButtonsActOnReleaseAndTheAfterburnerFollowsButtonFive) {
    start();
    FakeStick stick;
    engine().bindJoystick(&stick);
    stick.buttons[3] = true;
    frames(3);
    EXPECT_EQ(player()->getSelectedGunType(), 0);
    stick.buttons[3] = false;
    frames(3);
    EXPECT_EQ(player()->getSelectedGunType(), 1) << "once";

    clearSounds();
    stick.buttons[4] = true;
    frames(2);
    EXPECT_TRUE(sounds().empty());
    stick.buttons[4] = false;
    frames(2);
    EXPECT_EQ(sounds(), std::vector<std::string>{"changemissiles.wav"});

    expectButtonTwoTargetsOnRelease(stick);

    stick.buttons[5] = true;
    frames(3);
    EXPECT_TRUE(player()->isAfterburning());
    stick.buttons[5] = false;
    frame();
    EXPECT_FALSE(player()->isAfterburning());

    lockOn();
    const int ammo = player()->getMissileAmmo();
    stick.buttons[1] = true;
    frame();
    stick.buttons[1] = false;
    EXPECT_EQ(player()->getMissileAmmo(), ammo - 1);
}

// In a turret: button 0 fires it, button 2's release targets, the stick
// aims it (yaw -x, pitch -y); buttons 3 to 5 only set their latches, which
// act in the ship after the player leaves the turret.
TEST_F(Controls, TheStickInATurret) {
    start("gunship.ship.xml");
    FakeStick stick;
    engine().bindJoystick(&stick);
    special(GLUT_KEY_F4);
    Turret* rear = player()->getDirectionalTurret(3);
    stick.buttons[0] = true;
    stick.x = 60000;
    frames(5);
    EXPECT_EQ(shotsOf(rear).size(), 1u);
    EXPECT_LT(static_cast<TurretJointed*>(rear)->getYawAngle(), 0.0f);
    EXPECT_EQ(player()->getYaw(), 0.0f) << "the ship holds its course";
    stick.buttons[0] = false;
    stick.x = 32767;

    expectButtonTwoTargetsOnRelease(stick);

    stick.buttons[3] = true;
    stick.buttons[5] = true;
    frame();
    EXPECT_FALSE(player()->isAfterburning());
    stick.buttons[3] = false;
    stick.buttons[5] = false;
    frame();
    EXPECT_EQ(player()->getSelectedGunType(), 0) << "not in the turret";
    special(GLUT_KEY_F1);
    player()->setAfterburner(true);
    frame();
    EXPECT_EQ(player()->getSelectedGunType(), 1) << "the latch acts in the ship";
    EXPECT_FALSE(player()->isAfterburning()) << "button 5's latch puts the afterburner out";
}

// The SDL stick end to end: the throttle's ends and centre, a full left
// deflection asking half the yaw rate, and every hat direction.
TEST_F(Controls, AVirtualStickFliesTheShip) {
    ASSERT_TRUE(platform::initJoystickServices());
    JoystickManager::instance().release();
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
    inputtest::VirtualStick stick("Flight Stick", 4, 8, 1);
    ASSERT_TRUE(stick.attached());
    start();
    ASSERT_NE(engine().getJoystick(), nullptr);
    const float max = player()->getMaxSpeed();
    struct Throttle {
        Sint16 value;
        float desired;
    } throttles[] = {{-32768, max}, {0, 0.5f * max}, {32767, 0.0f}};
    for (const Throttle& t : throttles) {
        stick.setAxis(2, t.value);
        frame();
        EXPECT_NEAR(player()->getDesiredSpeed(), t.desired, 0.01f * max) << t.value;
    }
    const float maxYaw = maxYawOf(player());
    stick.setAxis(0, -32768);
    settle();
    EXPECT_NEAR(player()->getYaw(), 0.5f * maxYaw, 0.01f * maxYaw);
    stick.setAxis(0, 0);

    struct Hat {
        Uint8 mask;
        Camera* camera;
    } hats[] = {
        {SDL_HAT_DOWN, BackCamera::getInstance()},   {SDL_HAT_LEFTDOWN, LeftCamera::getInstance()},
        {SDL_HAT_LEFT, LeftCamera::getInstance()},   {SDL_HAT_LEFTUP, LeftCamera::getInstance()},
        {SDL_HAT_UP, CockpitCamera::getInstance()},  {SDL_HAT_RIGHTUP, RightCamera::getInstance()},
        {SDL_HAT_RIGHT, RightCamera::getInstance()}, {SDL_HAT_RIGHTDOWN, RightCamera::getInstance()},
    };
    for (const Hat& h : hats) {
        special(GLUT_KEY_F5);
        stick.setHat(0, h.mask);
        frame();
        EXPECT_EQ(Camera::getCurrent(), h.camera) << int(h.mask);
    }
    stick.setHat(0, SDL_HAT_CENTERED);
    special(GLUT_KEY_F5);
    frame();
    EXPECT_EQ(Camera::getCurrent(), ChaseCamera::getInstance()) << "centred does nothing";
    engine().endMission(2);
    JoystickManager::instance().release();
}

struct DigitCase {
    const char* what;
    bool menuOpen;
    bool overridden;
    const char* target;  // script id, or empty
    Log comm;
    int lastChoice;
};

// The digits: a script's menu takes the digit; else the orders menu sends
// the order and closes; else nothing. Order 1 depends on the target.
TEST_F(Controls, DigitsGoToTheScriptsMenuOrTheOrdersMenu) {
    const DigitCase cases[] = {
        {"neither menu", false, false, "", {}, 0},
        {"script menu, orders closed", false, true, "", {}, 1},
        {"script menu, orders open", true, true, "enemy", {}, 1},
        {"orders, no target", true, false, "", {"comm refresh"}, 0},
        {"orders, enemy target", true, false, "enemy", {"comm refresh", "comm taunt"}, 0},
        {"orders, landing ship", true, false, "carrier", {"comm refresh", "comm requestLanding"}, 0},
        {"orders, friend", true, false, "friend", {"comm refresh", "comm askTargetStatus"}, 0},
    };
    start();
    player()->setKeepTarget(true);
    for (const DigitCase& c : cases) {
        SCOPED_TRACE(c.what);
        CommMenu::getInstance()->setOverride(c.overridden);
        if (c.menuOpen != engine().isOrdersMenuOpen()) press('c');
        player()->setTarget(*c.target ? shipById(c.target) : nullptr);
        log.clear();
        press('1');
        EXPECT_EQ(commLog(), c.comm);
        EXPECT_EQ(CommMenu::getInstance()->getLastChoice(), c.lastChoice);
        EXPECT_EQ(engine().isOrdersMenuOpen(), c.menuOpen && c.overridden) << "closed after an order";
        EXPECT_EQ(cockpit()->isCommMenuVisible(), engine().isOrdersMenuOpen());
        CommMenu::getInstance()->reset();
    }
    // The other digits with the orders menu open, and the script's menu
    // taking each.
    player()->setAIMode(0);
    const char* orders[] = {"comm formUp", "comm attackMyTarget", "comm askWingmenStatus", "comm help"};
    for (int digit = 2; digit <= 5; ++digit) {
        press('c');
        log.clear();
        press(static_cast<unsigned char>('0' + digit));
        EXPECT_EQ(commLog(), (Log{"comm refresh", orders[digit - 2]}));
        CommMenu::getInstance()->setOverride(true);
        press(static_cast<unsigned char>('0' + digit));
        EXPECT_EQ(CommMenu::getInstance()->getLastChoice(), digit);
        CommMenu::getInstance()->reset();
    }
    // A dead target gets no order.
    ship* enemy = shipById("enemy");
    player()->setTarget(enemy);
    enemy->kill();
    press('c');
    log.clear();
    press('1');
    EXPECT_EQ(commLog(), Log{"comm refresh"});
}

// Order 2: form up while the player's AI mode is attack (0), else break and
// attack.
TEST_F(Controls, OrderTwoDependsOnTheAttackMode) {
    start();
    const struct {
        int mode;
        const char* order;
    } cases[] = {{0, "comm formUp"}, {1, "comm breakAndAttack"}, {2, "comm breakAndAttack"}};
    for (const auto& c : cases) {
        player()->setAIMode(c.mode);
        log.clear();
        engine().sendWingmanOrder(2);
        EXPECT_EQ(commLog(), (Log{"comm refresh", c.order}));
    }
}

// 'f' while charging fires the charge before all guns are chosen, so it
// neither stays nor keeps its sound going.
TEST_F(Controls, AllGunsFireAChargeFirst) {
    start();
    press(' ');
    frames(20);
    ASSERT_TRUE(player()->isCharging());
    press('f');
    EXPECT_FALSE(player()->isCharging());
    EXPECT_EQ(shotsOf(player()).size(), 2u);
    EXPECT_TRUE(player()->isAllGunsSelected());
    release(' ');
    clearSounds();
    frames(60);
    for (const std::string& name : sounds()) EXPECT_NE(name.rfind("charge", 0), 0u) << name;
}

// The keys that tell the cockpit do not reach it before the first frame has
// made it (a start in space), the flags still change, and a held hat
// applied before that frame does not either.
TEST_F(Controls, CockpitKeysBeforeTheCockpitExists) {
    start("gunship.ship.xml", false);
    ASSERT_EQ(cockpit(), nullptr);
    press('c');
    press('d');
    press(kCtrlN, GLUT_ACTIVE_CTRL);
    press('F');
    special(GLUT_KEY_F4);
    EXPECT_NE(engine().getControlledTurret(), nullptr);
    special(GLUT_KEY_F1);
    Settings::instance()->setMouse(true);
    engine().motion(10, 10);
    FakeStick stick;
    stick.hat = 18000;
    engine().bindJoystick(&stick);
    frame();
    EXPECT_TRUE(engine().isOrdersMenuOpen());
    EXPECT_FALSE(engine().isDamageReportVisible());
    EXPECT_FALSE(engine().isNavLabelVisible());
    EXPECT_EQ(engine().getControlledTurret(), player()->getDirectionalTurret(3));
    ASSERT_NE(cockpit(), nullptr) << "the frame's drawing made it";
    // The new cockpit starts from the screen's flags.
    EXPECT_FALSE(cockpit()->isDamageReportVisible());
    EXPECT_FALSE(cockpit()->isNavSelectedVisible());
    EXPECT_TRUE(cockpit()->isCommMenuVisible());
}

// The orders menu left open closes with its mission: the next mission's
// cockpit does not show it, the digits give no orders, and the first 'c'
// opens it.
TEST_F(Controls, TheOrdersMenuClosesWithItsMission) {
    start();
    press('c');
    ASSERT_TRUE(engine().isOrdersMenuOpen());
    press(kEscape);
    ASSERT_EQ(engine().getMission(), nullptr);
    EXPECT_FALSE(engine().isOrdersMenuOpen());

    start();
    ASSERT_NE(cockpit(), nullptr);
    EXPECT_FALSE(cockpit()->isCommMenuVisible());
    press('3');
    EXPECT_TRUE(commLog().empty());
    press('c');
    EXPECT_TRUE(engine().isOrdersMenuOpen());
    EXPECT_TRUE(cockpit()->isCommMenuVisible());
}

// A Tab release lost to a pause or a cut scene does not leave the
// afterburner burning: clearing the controls puts it out.
TEST_F(Controls, ClearingTheControlsPutsTheAfterburnerOut) {
    start();
    press(kTab);
    frame();
    press('p');
    release(kTab);  // ignored while paused
    EXPECT_TRUE(player()->isAfterburning());
    press('p');
    EXPECT_FALSE(player()->isAfterburning());

    FakeStick stick;
    engine().bindJoystick(&stick);
    stick.buttons[5] = true;
    frame();
    ASSERT_TRUE(player()->isAfterburning());
    engine().clearControls();
    EXPECT_FALSE(player()->isAfterburning());
}

// Ctrl+N arrives as its control code and flips the navigation label both
// ways; a plain 'n' leaves it.
TEST_F(Controls, CtrlNFlipsTheNavigationLabel) {
    start();
    for (bool expected : {false, true, false}) {
        press(kCtrlN, GLUT_ACTIVE_CTRL);
        EXPECT_EQ(engine().isNavLabelVisible(), expected);
        EXPECT_EQ(cockpit()->isNavSelectedVisible(), expected);
    }
    press('n');
    EXPECT_FALSE(engine().isNavLabelVisible());
}

struct BriefingCase {
    const char* what;
    void (*act)(GameEngine&);
    // The status the briefing ended with; -1 still showing.
    int status;
    // Whether the map started over: its player back at the first point.
    bool restarted;
};

// While the briefing map shows there is no player: Esc ends it with status
// 2 on the press, 'r' restarts it, and the release of any key but 'r' ends
// it with status 4; nothing else counts.
TEST_F(Controls, KeysDuringTheBriefing) {
    const BriefingCase cases[] = {
        {"Esc pressed", [](GameEngine& e) { e.pressKey(27, 0); }, 2, false},
        {"r pressed", [](GameEngine& e) { e.pressKey('r', 0); }, -1, true},
        {"r released", [](GameEngine& e) { e.keyboardUp('r', 0, 0); }, -1, false},
        {"x released", [](GameEngine& e) { e.keyboardUp('x', 0, 0); }, 4, false},
        {"space released", [](GameEngine& e) { e.keyboardUp(' ', 0, 0); }, 4, false},
        {"other keys pressed",
         [](GameEngine& e) {
             for (unsigned char key : std::string("xgcp1\t")) e.pressKey(key, 0);
             e.pressKey('a', GLUT_ACTIVE_ALT);
             e.special(GLUT_KEY_F5, 0, 0);
             e.special(GLUT_KEY_UP, 0, 0);
             e.specialUp(GLUT_KEY_UP, 0, 0);
         },
         -1, false},
    };
    withBriefing = true;
    for (const BriefingCase& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        ASSERT_TRUE(engine().isBriefingShowing());
        ASSERT_NE(engine().getBriefingMap(), nullptr);
        ASSERT_EQ(player(), nullptr);
        BriefingShip* mapPlayer = engine().getBriefingMap()->getPlayerShip();
        ASSERT_NE(mapPlayer, nullptr);
        mapPlayer->setPosition(500, 0, 500);
        c.act(engine());
        if (c.status < 0) {
            EXPECT_TRUE(engine().isBriefingShowing());
            EXPECT_NE(engine().getMission(), nullptr);
            EXPECT_EQ(Camera::getCurrent(), ScriptedCamera::getInstance());
            EXPECT_FALSE(engine().isPaused());
            EXPECT_EQ(mapPlayer->getPosition() == Vec3(0, 0, 0), c.restarted);
        } else {
            EXPECT_FALSE(engine().isBriefingShowing());
            EXPECT_EQ(engine().getBriefingMap(), nullptr);
            EXPECT_EQ(engine().getMission(), nullptr);
        }
        EXPECT_TRUE(commLog().empty());
        const Log ended = shelltest::entriesStartingWith(log, "menu returnFromMission");
        if (c.status >= 0) {
            ASSERT_EQ(ended.size(), 1u);
            EXPECT_EQ(ended[0].rfind("menu returnFromMission " + std::to_string(c.status) + " ", 0), 0u) << ended[0];
        } else {
            EXPECT_TRUE(ended.empty());
            engine().endMission(2);
        }
    }
}

}  // namespace
