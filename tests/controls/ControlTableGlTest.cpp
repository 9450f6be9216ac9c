// Every control of the mission screen, fed through its input operations
// into a mission flown by the real screen: a row per control with the mode
// it is tried in and what it must change.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/Cockpit.h"
#include "cockpit/CommMenu.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Settings.h"
#include "mission/RunningMission.h"
#include "shell/KeyCodes.h"
#include "tests/controls/ControlsFixture.h"
#include "world/effects/StarField.h"
#include "world/ship/Component.h"
#include "world/ship/Ship.h"
#include "world/ship/Turret.h"
#include "world/weapons/Missile.h"

namespace {

using controlstest::ControlsTest;
using controlstest::Log;

using keycode::kBackspace;
using keycode::kCtrlE;
using keycode::kCtrlN;
using keycode::kEnter;
using keycode::kEscape;
using keycode::kTab;

// A cut scene that never ends by itself.
class EndlessScene : public CutScene {
public:
    // Nothing is prepared here, so creating the scene is the only thing a test needs to do to put
    // it in front of the controls.
    void start() override {}

protected:
    // Because this always returns false, the scene stays current across frames, so a test can tell
    // a skip caused by a key apart from the scene simply finishing.
    bool hasEnded() override { return false; }
};

// Forward declared so that Step, and through it ControlCase, can name the fixture before the
// fixture is defined.
class ControlTable;
using Step = std::function<void(ControlTable&)>;

// One row of the table. A row that leaves out the sound list gets an empty vector, because
// aggregate initialisation value-initialises missing members, so such a row expects none of the
// samples played() keeps.
struct ControlCase {
    // This becomes the test's name suffix through the generator passed to
    // INSTANTIATE_TEST_SUITE_P, so it must be unique and use only letters, digits and underscores.
    const char* name;
    // The ship file handed to start() before act runs; turret rows use the gunship, and all other
    // rows use the fighter.
    const char* ship;
    // The act may make its own EXPECTs on intermediate states; check runs straight after it with
    // no frame in between.
    Step act;
    Step check;
    // The samples the control plays, in order.
    std::vector<std::string> sounds;
};

// The using-declarations in the public section make the fixture's helpers public, so the free
// lambdas in kControls can call them through a ControlTable reference.
class ControlTable : public ControlsTest, public ::testing::WithParamInterface<ControlCase> {
public:
    using ControlsTest::clearSounds;
    using ControlsTest::cockpit;
    using ControlsTest::screens;
    using ControlsTest::engine;
    using ControlsTest::frame;
    using ControlsTest::frames;
    using ControlsTest::lockOn;
    using ControlsTest::player;
    using ControlsTest::press;
    using ControlsTest::release;
    using ControlsTest::shipById;
    using ControlsTest::shotsOf;
    using ControlsTest::special;
    using ControlsTest::specialUp;
    // Checks compare the whole log entry by entry, so an order arrives as "comm refresh" followed
    // by the order's own entry, and any extra entry fails the row.
    Log comm() const { return commLog(); }
    // Returned by reference so that shelltest::entriesStartingWith reads the fixture's own log
    // rather than a copy.
    Log& recorded() { return log; }
    // A ship the check reads after it has left the mission's lists.
    ship* kept = nullptr;
    // A flag as it was before the control.
    bool before = false;
    // Index 3 is the turret that F4 mans (see F4MansTheRearTurret); indices 1 and 2 are the ones
    // F2 and F3 man.
    Turret* rear() { return player()->getDirectionalTurret(3); }
    // dynamic_cast yields nullptr when the turret is not jointed; only gunship rows dereference
    // the result.
    TurretJointed* rearJoint() { return dynamic_cast<TurretJointed*>(rear()); }
    // This can be nullptr after Escape, so it is used only in rows where the mission keeps
    // running.
    RunningMission* mission() { return engine().getMission(); }
    // The sounds of the controls themselves, not those of the flight.
    std::vector<std::string> played() const {
        // Holds the kept samples in the order they were played, so a row's sound list must follow
        // the order in which its keys made them.
        std::vector<std::string> ours;
        for (const std::string& name : sounds()) {
            // rfind(…, 0) only checks position 0, so it works as a prefix test: "charge1.wav" is
            // kept, while a name with "charge" later in it is not.
            if (name == "beep.wav" || name == "changeguns.wav" || name == "changemissiles.wav" ||
                name.rfind("charge", 0) == 0) {
                ours.push_back(name);
            }
        }
        return ours;
    }
};

using T = ControlTable;

// Each row becomes one instance of DoesWhatItShould; rows are grouped by the mode their keys are
// tried in.
const ControlCase kControls[] = {
    // The ship's keys.
    {"BackspaceStopsTheEngine", "fighter.ship.xml", [](T& t) { t.press(kBackspace); },
     [](T& t) { EXPECT_EQ(t.player()->getDesiredSpeed(), 0.0f); }},
    {"PlusAndEqualsOpenTheThrottle", "fighter.ship.xml",
     [](T& t) {
         // The desired speed starts at the maximum (OtherKeysDoNothing checks this), so it is
         // zeroed first to leave room for the increases to show.
         t.press(kBackspace);
         t.press('+');
         const float once = t.player()->getDesiredSpeed();
         // '=' must act like '+': the second press has to raise the speed again, strictly above
         // the value after one step.
         t.press('=');
         EXPECT_GT(once, 0.0f);
         EXPECT_GT(t.player()->getDesiredSpeed(), once);
     },
     [](T& t) { EXPECT_LT(t.player()->getDesiredSpeed(), t.player()->getMaxSpeed()); }},
    {"MinusClosesTheThrottle", "fighter.ship.xml", [](T& t) { t.press('-'); },
     [](T& t) { EXPECT_LT(t.player()->getDesiredSpeed(), t.player()->getMaxSpeed()); }},
    {"SpaceChargesAChargeableGun", "fighter.ship.xml", [](T& t) { t.press(' '); },
     [](T& t) {
         // The fighter's default gun charges, so pressing space starts a charge and no shot exists
         // yet.
         EXPECT_TRUE(t.player()->isCharging());
         EXPECT_TRUE(t.shotsOf(t.player()).empty());
     }},
    {"SpaceFiresAPlainGunOnTheFrame", "fighter.ship.xml",
     [](T& t) {
         // 'g' moves to gun type 1, which fires without charging; this press is the source of the
         // row's "changeguns.wav".
         t.press('g');
         t.press(' ');
         EXPECT_TRUE(t.shotsOf(t.player()).empty()) << "the press only holds the trigger";
         // The shot is created during the frame, and exactly one frame gives exactly one shot.
         t.frame();
     },
     [](T& t) {
         EXPECT_FALSE(t.player()->isCharging());
         EXPECT_EQ(t.shotsOf(t.player()).size(), 1u);
     },
     {"changeguns.wav"}},
    {"EnterFiresAMissile", "fighter.ship.xml",
     [](T& t) {
         // The missile is fired at a lock. Clearing the sounds afterwards leaves only what Enter
         // plays to be compared with the row's empty sound list.
         t.lockOn();
         t.clearSounds();
         const int before = t.player()->getMissileAmmo();
         t.press(kEnter);
         // Each press uses up exactly one missile.
         EXPECT_EQ(t.player()->getMissileAmmo(), before - 1);
     },
     [](T& t) { EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance()) << "missile camera off"; }},
    {"EnterWithTheMissileCameraFollowsTheMissile", "fighter.ship.xml",
     [](T& t) {
         // F9 turns on the missile camera first (see F9MissileCamera); without it, the launch
         // leaves the cockpit camera in place, as the row above checks.
         t.special(GLUT_KEY_F9);
         t.lockOn();
         t.clearSounds();
         t.press(kEnter);
     },
     [](T& t) {
         EXPECT_EQ(Camera::getCurrent(), ChaseCamera::getInstance());
         EXPECT_NE(dynamic_cast<Missile*>(Camera::getTarget()), nullptr);
     }},
    {"TabBurnsUntilReleased", "fighter.ship.xml",
     [](T& t) {
         // The afterburner must still be on after three frames of holding Tab; the check runs only
         // after the release.
         t.press(kTab);
         t.frames(3);
         EXPECT_TRUE(t.player()->isAfterburning());
         t.release(kTab);
     },
     [](T& t) { EXPECT_FALSE(t.player()->isAfterburning()); }},
    {"CtrlEEjects", "fighter.ship.xml",
     [](T& t) {
         // The ship is saved before the press because player() returns nullptr once the player has
         // ejected.
         t.kept = t.player();
         t.press(kCtrlE);
     },
     [](T& t) {
         // Ejecting kills the old ship, leaves no player and makes an EjectCutscene the current
         // scene.
         EXPECT_TRUE(t.kept->isDead());
         EXPECT_EQ(t.player(), nullptr);
         ASSERT_NE(CutScene::getCurrent(), nullptr);
         EXPECT_TRUE(CutScene::getCurrent()->isA("EjectCutscene"));
     }},
    {"EscapeAbortsTheMission", "fighter.ship.xml", [](T& t) { t.press(kEscape); },
     [](T& t) {
         // With a living player, Escape ends the mission and the shell gets returnFromMission 2
         // exactly once; with no player it gets 3 (see WithoutAPlayerOnlyEscapeCounts).
         EXPECT_EQ(t.engine().getMission(), nullptr);
         EXPECT_EQ(shelltest::entriesStartingWith(t.recorded(), "menu returnFromMission 2").size(), 1u);
     }},
    {"AWithoutAltStartsTheAutopilot", "fighter.ship.xml",
     [](T& t) {
         // The ship with id "enemy" is destroyed and two frames are run so it is gone before 'a'
         // is pressed; compare AWithEnemiesNearStaysPut, where it stays and no autopilot starts.
         t.shipById("enemy")->destroy();
         t.frames(2);
         t.press('a');
     },
     [](T& t) {
         ASSERT_NE(CutScene::getCurrent(), nullptr);
         EXPECT_TRUE(CutScene::getCurrent()->isA("AutoPilotCutScene"));
         // Starting the autopilot must not send any comm order.
         EXPECT_TRUE(t.comm().empty());
     }},
    {"AWithEnemiesNearStaysPut", "fighter.ship.xml", [](T& t) { t.press('a'); },
     [](T& t) { EXPECT_EQ(CutScene::getCurrent(), nullptr); }},
    {"AltAOrdersAttackMyTarget", "fighter.ship.xml", [](T& t) { t.press('a', GLUT_ACTIVE_ALT); },
     [](T& t) {
         // Alt turns 'a' from the autopilot key into an order, so no cut scene may start.
         EXPECT_EQ(t.comm(), (Log{"comm refresh", "comm attackMyTarget"}));
         EXPECT_EQ(CutScene::getCurrent(), nullptr);
     }},
    {"AltBOrdersBreakAndAttack", "fighter.ship.xml", [](T& t) { t.press('b', GLUT_ACTIVE_ALT); },
     [](T& t) { EXPECT_EQ(t.comm(), (Log{"comm refresh", "comm breakAndAttack"})); }},
    {"AltDAsksTheWingmen", "fighter.ship.xml", [](T& t) { t.press('d', GLUT_ACTIVE_ALT); },
     [](T& t) {
         EXPECT_EQ(t.comm(), (Log{"comm refresh", "comm askWingmenStatus"}));
         // Alt turns 'd' into a comm order; the report stays visible, which shows that the plain
         // 'd' toggle was not also triggered.
         EXPECT_TRUE(t.engine().isDamageReportVisible()) << "the report is left as it was";
     }},
    {"AltHCallsForHelp", "fighter.ship.xml", [](T& t) { t.press('h', GLUT_ACTIVE_ALT); },
     [](T& t) { EXPECT_EQ(t.comm(), (Log{"comm refresh", "comm help"})); }},
    {"PlainBAndHDoNothing", "fighter.ship.xml",
     [](T& t) {
         // Without Alt, 'b' and 'h' must send nothing; compare AltBOrdersBreakAndAttack and
         // AltHCallsForHelp.
         t.press('b');
         t.press('h');
     },
     [](T& t) { EXPECT_TRUE(t.comm().empty()); }},
    {"DFlipsTheDamageReport", "fighter.ship.xml",
     [](T& t) {
         // The state is saved before the press because the check only asks for a flip, whichever
         // way it goes; the engine and the cockpit must then agree.
         t.before = t.engine().isDamageReportVisible();
         t.press('d');
     },
     [](T& t) {
         EXPECT_NE(t.engine().isDamageReportVisible(), t.before);
         EXPECT_EQ(t.cockpit()->isDamageReportVisible(), t.engine().isDamageReportVisible());
     },
     {"beep.wav"}},
    {"COpensTheOrdersMenu", "fighter.ship.xml", [](T& t) { t.press('c'); },
     [](T& t) {
         // The menu has to be open both in the engine and in the cockpit display.
         EXPECT_TRUE(t.engine().isOrdersMenuOpen());
         EXPECT_TRUE(t.cockpit()->isCommMenuVisible());
     },
     {"beep.wav"}},
    {"CtrlNHidesTheNavigationLabel", "fighter.ship.xml", [](T& t) { t.press(kCtrlN, GLUT_ACTIVE_CTRL); },
     [](T& t) {
         // The key code is sent together with GLUT_ACTIVE_CTRL; the label must be hidden both in
         // the engine and in the cockpit.
         EXPECT_FALSE(t.engine().isNavLabelVisible());
         EXPECT_FALSE(t.cockpit()->isNavSelectedVisible());
     },
     {"beep.wav"}},
    {"NChoosesTheNextNavigationPoint", "fighter.ship.xml",
     [](T& t) {
         // Script control, plus navigation point 1 marked visitable, gives 'n' a point to choose;
         // the check expects that point and the label shown.
         t.mission()->setScriptControl(true);
         t.mission()->setNavpointVisitable(1, true);
         t.press('n');
     },
     [](T& t) {
         EXPECT_EQ(t.mission()->getNextScriptNavpoint(), 1);
         EXPECT_TRUE(t.engine().isNavLabelVisible());
     },
     {"beep.wav"}},
    {"TTargetsTheNext", "fighter.ship.xml", [](T& t) { t.press('t'); },
     [](T& t) { EXPECT_NE(t.player()->getTarget(), nullptr); }, {"beep.wav"}},
    {"UTargetsTheNearestEnemy", "fighter.ship.xml", [](T& t) { t.press('u'); },
     [](T& t) { EXPECT_EQ(t.player()->getTarget(), t.shipById("enemy")); }, {"beep.wav"}},
    {"RPicksAPartOfACapitalShip", "fighter.ship.xml",
     [](T& t) {
         // Picking a part needs a capital ship as target, so the carrier is targeted first.
         t.player()->setTarget(t.shipById("carrier"));
         t.press('r');
     },
     [](T& t) { EXPECT_NE(t.player()->getSubTargetComponent(), nullptr); }, {"beep.wav"}},
    {"LKeepsTheTarget", "fighter.ship.xml", [](T& t) { t.press('l'); },
     [](T& t) { EXPECT_TRUE(t.player()->isKeepTarget()); }, {"beep.wav"}},
    {"GChangesTheGunType", "fighter.ship.xml", [](T& t) { t.press('g'); },
     [](T& t) { EXPECT_EQ(t.player()->getSelectedGunType(), 1); }, {"changeguns.wav"}},
    {"MChangesTheMissileType", "fighter.ship.xml", [](T& t) { t.press('m'); }, [](T&) {},
     {"changemissiles.wav"}},
    {"FSelectsAllGuns", "fighter.ship.xml", [](T& t) { t.press('f'); },
     [](T& t) { EXPECT_TRUE(t.player()->isAllGunsSelected()); }, {"changeguns.wav"}},
    {"CapitalFTogglesTheFrameRate", "fighter.ship.xml", [](T& t) { t.press('F'); },
     [](T& t) { EXPECT_TRUE(t.cockpit()->isFrameRateShown()); }},
    {"ELaunchesADecoy", "fighter.ship.xml", [](T& t) { t.press('e'); },
     [](T& t) { EXPECT_EQ(t.player()->getDecoys(), 5); }},
    {"CapitalIMakesThePlayerInvulnerable", "fighter.ship.xml",
     [](T& t) {
         // The damage, 10000 applied at the ship's own position, would otherwise kill it; the ship
         // must survive after 'I'.
         t.press('I');
         t.player()->damage(10000, t.player()->getPosition(), false);
     },
     [](T& t) { EXPECT_FALSE(t.player()->isDead()); }},
    {"QAndWRollWhileHeld", "fighter.ship.xml",
     [](T& t) {
         // 'q' gives a negative roll and 'w' a positive one. Each release is followed by
         // stopRotation so that each sign test starts from zero, and the last three frames, with
         // no key held, must leave the roll at zero.
         t.press('q');
         t.frames(3);
         EXPECT_LT(t.player()->getRoll(), 0.0f);
         t.release('q');
         t.player()->stopRotation();
         t.press('w');
         t.frames(3);
         EXPECT_GT(t.player()->getRoll(), 0.0f);
         t.release('w');
         t.player()->stopRotation();
         t.frames(3);
     },
     [](T& t) { EXPECT_EQ(t.player()->getRoll(), 0.0f); }},
    {"PPauses", "fighter.ship.xml", [](T& t) { t.press('p'); },
     [](T& t) { EXPECT_TRUE(t.engine().isPaused()); }},
    {"SemicolonDestroysTheTargetShip", "fighter.ship.xml",
     [](T& t) {
         // The target must be fully damaged (1.0) and dying, which the check treats as a separate
         // state from dead.
         t.player()->setTarget(t.shipById("enemy"));
         t.press(';');
     },
     [](T& t) {
         EXPECT_FLOAT_EQ(t.shipById("enemy")->getDamage(), 1.0f);
         EXPECT_TRUE(t.shipById("enemy")->isDying());
     }},
    {"SemicolonHitsTheChosenPartOfACapitalShip", "fighter.ship.xml",
     [](T& t) {
         // 'r' chooses a part first, and its beep is the row's only sound; ';' then destroys only
         // that part, and the carrier lives on.
         t.player()->setTarget(t.shipById("carrier"));
         t.press('r');
         t.press(';');
     },
     [](T& t) {
         EXPECT_TRUE(t.player()->getSubTargetComponent()->isDestroyed());
         EXPECT_FALSE(t.shipById("carrier")->isDead());
     },
     {"beep.wav"}},
    {"ColonMakesTheTargetEject", "fighter.ship.xml",
     [](T& t) {
         // The ship is saved because shipById returns nullptr once the ejected ship has left the
         // mission.
         t.kept = t.shipById("enemy");
         t.player()->setTarget(t.kept);
         t.press(':');
     },
     [](T& t) {
         EXPECT_TRUE(t.kept->isDead());
         EXPECT_EQ(t.shipById("enemy"), nullptr);
     }},
    {"ApostropheFlipsDebugDrawing", "fighter.ship.xml", [](T& t) { t.press('\''); },
     [](T& t) { EXPECT_TRUE(Settings::instance()->isDebugDraw()); }},
    {"RearTurretKeysTurnAndFireIt", "gunship.ship.xml",
     [](T& t) {
         // Ten presses of 'D' turn the rear turret to a negative yaw; the row expects one shot
         // from the turret without running a frame.
         for (int i = 0; i < 10; ++i) t.press('D');
         t.press('s');
         t.press('x');
     },
     [](T& t) {
         EXPECT_EQ(t.shotsOf(t.rear()).size(), 1u);
         EXPECT_LT(t.rearJoint()->getYawAngle(), 0.0f);
     }},
    {"RearTurretKeysOnAShipWithoutOne", "fighter.ship.xml",
     [](T& t) {
         // The fighter has no rear turret, so these keys, with capital 'S' here, must not fire
         // anything from the ship.
         t.press('D');
         t.press('S');
         t.press('x');
     },
     [](T& t) { EXPECT_TRUE(t.shotsOf(t.player()).empty()); }},
    {"OtherKeysDoNothing", "fighter.ship.xml",
     [](T& t) {
         // None of these keys is bound. The check records the starting state the other rows rely
         // on: desired speed at maximum, gun type 0, no afterburner, no menu and no orders.
         for (unsigned char key : {'z', 'A', 'N', '6', '0', 'o'}) t.press(key);
         t.frame();
     },
     [](T& t) {
         EXPECT_EQ(t.player()->getDesiredSpeed(), t.player()->getMaxSpeed());
         EXPECT_EQ(t.player()->getSelectedGunType(), 0);
         EXPECT_FALSE(t.player()->isAfterburning());
         EXPECT_FALSE(t.engine().isOrdersMenuOpen());
         EXPECT_TRUE(t.comm().empty());
     }},

    // Special keys.
    {"F5ChaseCamera", "fighter.ship.xml", [](T& t) { t.special(GLUT_KEY_F5); },
     [](T& t) {
         // The chase camera must follow the player's ship itself.
         EXPECT_EQ(Camera::getCurrent(), ChaseCamera::getInstance());
         EXPECT_EQ(Camera::getTarget(), t.player());
     }},
    {"F6AutopilotCamera", "fighter.ship.xml", [](T& t) { t.special(GLUT_KEY_F6); },
     [](T& t) { EXPECT_EQ(Camera::getCurrent(), AutoPilotCamera::getInstance()); }},
    {"F2WithoutATurretLooksLeft", "fighter.ship.xml", [](T& t) { t.special(GLUT_KEY_F2); },
     [](T& t) {
         // On the fighter, F2 to F4 only switch to a looking camera and man no turret; on the
         // gunship, the same keys man turrets 1, 2 and 3.
         EXPECT_EQ(Camera::getCurrent(), LeftCamera::getInstance());
         EXPECT_EQ(t.engine().getControlledTurret(), nullptr);
     }},
    {"F3WithoutATurretLooksRight", "fighter.ship.xml", [](T& t) { t.special(GLUT_KEY_F3); },
     [](T& t) { EXPECT_EQ(Camera::getCurrent(), RightCamera::getInstance()); }},
    {"F4WithoutATurretLooksBack", "fighter.ship.xml", [](T& t) { t.special(GLUT_KEY_F4); },
     [](T& t) { EXPECT_EQ(Camera::getCurrent(), BackCamera::getInstance()); }},
    {"F2MansTheLeftTurret", "gunship.ship.xml", [](T& t) { t.special(GLUT_KEY_F2); },
     [](T& t) {
         EXPECT_EQ(t.engine().getControlledTurret(), t.player()->getDirectionalTurret(1));
         // Manning a turret also puts the cockpit into turret view.
         EXPECT_TRUE(t.cockpit()->isTurretView());
     }},
    {"F3MansTheRightTurret", "gunship.ship.xml", [](T& t) { t.special(GLUT_KEY_F3); },
     [](T& t) { EXPECT_EQ(t.engine().getControlledTurret(), t.player()->getDirectionalTurret(2)); }},
    {"F4MansTheRearTurret", "gunship.ship.xml", [](T& t) { t.special(GLUT_KEY_F4); },
     [](T& t) {
         EXPECT_EQ(t.engine().getControlledTurret(), t.rear());
         EXPECT_EQ(Camera::getCurrent(), TurretCamera::getInstance());
         EXPECT_TRUE(t.cockpit()->isTurretView());
     }},
    {"F1BackToTheCockpit", "gunship.ship.xml",
     [](T& t) {
         // A turret is manned first so that F1 has something to leave: cockpit camera, no turret
         // and no turret view.
         t.special(GLUT_KEY_F2);
         t.special(GLUT_KEY_F1);
     },
     [](T& t) {
         EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
         EXPECT_EQ(t.engine().getControlledTurret(), nullptr);
         EXPECT_FALSE(t.cockpit()->isTurretView());
     }},
    {"F9MissileCamera", "fighter.ship.xml", [](T& t) { t.special(GLUT_KEY_F9); },
     [](T& t) { EXPECT_TRUE(t.engine().isMissileCamera()); }},
    {"ArrowsSteerAndStopOnRelease", "fighter.ship.xml",
     [](T& t) {
         // Up gives a positive pitch and Left a positive yaw, and the star field is turned too;
         // after the release and stopRotation, Down and Right must give the opposite signs.
         t.special(GLUT_KEY_UP);
         t.special(GLUT_KEY_LEFT);
         t.frames(3);
         EXPECT_GT(t.player()->getPitch(), 0.0f);
         EXPECT_GT(t.player()->getYaw(), 0.0f);
         EXPECT_GT(t.engine().getStarField()->getDesiredPitch(), 0.0f) << "the keys turn the stars";
         t.specialUp(GLUT_KEY_UP);
         t.specialUp(GLUT_KEY_LEFT);
         t.player()->stopRotation();
         t.special(GLUT_KEY_DOWN);
         t.special(GLUT_KEY_RIGHT);
         t.frames(3);
     },
     [](T& t) {
         EXPECT_LT(t.player()->getPitch(), 0.0f);
         EXPECT_LT(t.player()->getYaw(), 0.0f);
     }},
    {"ArrowsDoNotSteerWithMouseSteering", "fighter.ship.xml",
     [](T& t) {
         // With mouse steering on, the arrows must change nothing, neither the ship nor the stars,
         // even after a frame.
         Settings::instance()->setMouse(true);
         t.special(GLUT_KEY_UP);
         t.special(GLUT_KEY_LEFT);
         t.frame();
     },
     [](T& t) {
         EXPECT_EQ(t.player()->getPitch(), 0.0f);
         EXPECT_EQ(t.player()->getYaw(), 0.0f);
         EXPECT_EQ(t.engine().getStarField()->getDesiredPitch(), 0.0f);
     }},
    {"PageUpInsertAndHomeRoll", "fighter.ship.xml",
     [](T& t) {
         // Home rolls negative while Insert and Page Up roll positive; each earlier key is
         // released and its rotation stopped before the next one.
         t.special(GLUT_KEY_HOME);
         t.frames(3);
         EXPECT_LT(t.player()->getRoll(), 0.0f);
         t.specialUp(GLUT_KEY_HOME);
         t.player()->stopRotation();
         t.special(GLUT_KEY_INSERT);
         t.frames(3);
         EXPECT_GT(t.player()->getRoll(), 0.0f);
         t.specialUp(GLUT_KEY_INSERT);
         t.player()->stopRotation();
         t.special(GLUT_KEY_PAGE_UP);
         t.frames(3);
     },
     [](T& t) { EXPECT_GT(t.player()->getRoll(), 0.0f); }},
    {"ModifierKeysDoNothing", "fighter.ship.xml",
     [](T& t) {
         // Modifier keys reach the handler as special keys of their own, and on their own they
         // must change neither the camera nor the ship.
         t.special(GLUT_KEY_SHIFT_L);
         t.special(GLUT_KEY_CTRL_L);
         t.special(GLUT_KEY_ALT_L);
         t.frame();
     },
     [](T& t) {
         EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
         EXPECT_EQ(t.player()->getPitch(), 0.0f);
         EXPECT_EQ(t.player()->getRoll(), 0.0f);
     }},

    // A manned turret.
    {"InATurretArrowsAimIt", "gunship.ship.xml",
     [](T& t) {
         // Once F4 mans the turret, Left turns the turret to a positive yaw, while the ship's yaw
         // stays at zero.
         t.special(GLUT_KEY_F4);
         t.special(GLUT_KEY_LEFT);
         t.frames(3);
     },
     [](T& t) {
         EXPECT_GT(t.rearJoint()->getYawAngle(), 0.0f);
         EXPECT_EQ(t.player()->getYaw(), 0.0f);
     }},
    {"InATurretSpaceFiresIt", "gunship.ship.xml",
     [](T& t) {
         // In a turret, space fires the turret after a frame and also starts the ship's charge,
         // hence "charge1.wav" but no shot from the ship.
         t.special(GLUT_KEY_F4);
         t.press(' ');
         t.frame();
     },
     [](T& t) {
         EXPECT_EQ(t.shotsOf(t.rear()).size(), 1u);
         EXPECT_TRUE(t.player()->isCharging()) << "space also charges the ship's gun";
         EXPECT_TRUE(t.shotsOf(t.player()).empty());
     },
     {"charge1.wav"}},
    {"InATurretShipKeysDoNothing", "gunship.ship.xml",
     [](T& t) {
         t.special(GLUT_KEY_F4);
         // The string holds a tab, so Tab is among the keys tried; each char is cast to unsigned
         // char to match what press takes.
         for (char key : std::string("pg\tcf1aD")) t.press(static_cast<unsigned char>(key));
         t.press('a', GLUT_ACTIVE_ALT);
     },
     [](T& t) {
         EXPECT_FALSE(t.engine().isPaused());
         EXPECT_EQ(t.player()->getSelectedGunType(), 0);
         EXPECT_FALSE(t.player()->isAfterburning());
         EXPECT_FALSE(t.engine().isOrdersMenuOpen());
         EXPECT_TRUE(t.comm().empty());
     }},
    {"InATurretTheSharedKeysStillWork", "gunship.ship.xml",
     [](T& t) {
         // These keys also work in a turret; the two beeps come from 'u' and 'l', and the effect
         // of 'q' is not checked.
         t.special(GLUT_KEY_F4);
         t.press('u');
         t.press('l');
         t.press('e');
         t.press('F');
         t.press('q');
     },
     [](T& t) {
         EXPECT_EQ(t.player()->getTarget(), t.shipById("enemy"));
         EXPECT_TRUE(t.player()->isKeepTarget());
         EXPECT_EQ(t.player()->getDecoys(), 5);
         EXPECT_TRUE(t.cockpit()->isFrameRateShown());
     },
     {"beep.wav", "beep.wav"}},

    // Modes in which keys do less.
    {"WhilePausedOnlyPCounts", "fighter.ship.xml",
     [](T& t) {
         // The first 'p' pauses and the last one unpauses; the gun, throttle and camera keys in
         // between must leave the defaults untouched.
         t.press('p');
         t.press('g');
         t.press(kBackspace);
         t.special(GLUT_KEY_F5);
         t.press('p');
     },
     [](T& t) {
         EXPECT_FALSE(t.engine().isPaused());
         EXPECT_EQ(t.player()->getSelectedGunType(), 0);
         EXPECT_EQ(t.player()->getDesiredSpeed(), t.player()->getMaxSpeed());
         EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
     }},
    {"WhilePausedReleasesAreIgnored", "fighter.ship.xml",
     [](T& t) {
         // Up is held before the pause and released during it; the releases must not stop the
         // second 'p' from unpausing.
         t.special(GLUT_KEY_UP);
         t.press('p');
         t.specialUp(GLUT_KEY_UP);
         t.release('q');
         t.press('p');
     },
     [](T& t) { EXPECT_FALSE(t.engine().isPaused()); }},
    {"DuringACutSceneAKeyOnlySkipsIt", "fighter.ship.xml",
     [](T& t) {
         // The scene is not kept; the check reaches it through CutScene::getCurrent(). Escape has
         // to skip the scene instead of aborting the mission, and the gun key and Up must have no
         // effect.
         new EndlessScene;
         t.press('g');
         t.press(kEscape);
         t.special(GLUT_KEY_UP);
         t.frame();
     },
     [](T& t) {
         ASSERT_NE(t.engine().getMission(), nullptr);
         EXPECT_TRUE(CutScene::getCurrent()->isSkipped());
         EXPECT_EQ(t.player()->getSelectedGunType(), 0);
         EXPECT_EQ(t.player()->getPitch(), 0.0f);
     }},
    {"DuringACutSceneHeldKeysAreNotApplied", "fighter.ship.xml",
     [](T& t) {
         // Up is already held when the scene starts; after stopRotation, two frames must not apply
         // the held key again.
         t.special(GLUT_KEY_UP);
         new EndlessScene;
         t.player()->stopRotation();
         t.frames(2);
     },
     [](T& t) { EXPECT_EQ(t.player()->getPitch(), 0.0f); }},
    {"WithoutAPlayerOnlyEscapeCounts", "fighter.ship.xml",
     [](T& t) {
         // One frame after destroy lets player() return nullptr. The camera is then set back to
         // the cockpit so that F5 doing nothing can be seen, and Escape reports 3 rather than 2.
         t.player()->destroy();
         t.frame();
         ASSERT_EQ(t.player(), nullptr);
         Camera::setCurrent(CockpitCamera::getInstance());
         t.press('g');
         t.special(GLUT_KEY_F5);
         t.frame();
         EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
         t.press(kEscape);
     },
     [](T& t) {
         EXPECT_EQ(t.engine().getMission(), nullptr);
         EXPECT_EQ(shelltest::entriesStartingWith(t.recorded(), "menu returnFromMission 3").size(), 1u);
     }},
};

// Every row loads its ship, runs act, then check, and finally compares the control sounds with the
// row's list.
TEST_P(ControlTable, DoesWhatItShould) {
    start(GetParam().ship);
    GetParam().act(*this);
    GetParam().check(*this);
    EXPECT_EQ(played(), GetParam().sounds);
}

// Found by argument-dependent lookup in this namespace, so gtest prints a row by its name instead
// of as raw bytes.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

// Each instance is named after its row's name field.
INSTANTIATE_TEST_SUITE_P(Controls, ControlTable, ::testing::ValuesIn(kControls),
                         [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

}  // namespace
