// The mission script's functions, one row each, run from Lua on the fixture
// mission: each row's results as Lua sees them and the game state it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/CommMenu.h"
#include "cockpit/ScriptedCamera.h"
#include "cockpit/TextOverlay.h"
#include "cockpit/cutscenes/ScriptedCutScene.h"
#include "core/Timer.h"
#include "mission/CommQueue.h"
#include "mission/MissionStats.h"
#include "mission/MusicManager.h"
#include "mission/script/HostFunction.h"
#include "mission/script/MissionBindings.h"
#include "shell/GameEngine.h"
#include "tests/scripting/ScriptingFixture.h"
#include "tests/video/TestAvi.h"
#include "tests/support/FakeClock.h"
#include "world/World.h"
#include "world/effects/EjectPod.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/Ship.h"

namespace {

using scriptingtest::clockAt;

// Declared ahead so that Row's hooks can take a BindingTable& before the class itself is defined.
class BindingTable;

// One function under test: the Lua that calls it (inside a function of its
// own), what record(...) kept, and the game state after it.
struct Row {
    // The row's Lua body; runRows wraps it in its own function rowN so each row runs as a separate
    // call.
    std::string lua;
    // The expected text of recorded() after the row, such as "n=2 v1=false v2=true"; the rows
    // whose Lua never calls record expect "n=-1".
    std::string results;
    // Optional hook run just before the row's Lua, used to set up ship, clock or menu state that
    // the row then reads; null means no setup.
    std::function<void(BindingTable&)> before;
    // Optional hook run after the row's results are compared, for checking the game state the call
    // left; null means only the results are checked.
    std::function<void(BindingTable&)> check;
};

// Fixture that turns a list of Rows into one mission script and checks each row in order; rows
// share one started mission, so a row sees every change the rows before it made.
class BindingTable : public scriptingtest::ScriptingTest {
public:
    using ScriptingTest::byId;
    // Starts the fixture with one Lua function per row, then runs the rows
    // in order.
    void runRows(const std::vector<Row>& rows, const std::string& extraLua = "") {
        // extraLua goes first, so any helper it defines (such as a callback named in a row) exists
        // before the row functions are called.
        std::string lua = extraLua;
        // Row i becomes a global Lua function named "row" plus i; for example the third row
        // becomes row2.
        for (size_t i = 0; i < rows.size(); ++i)
            lua += "function row" + std::to_string(i) + "()\nout = {}\n" + rows[i].lua + "\nend\n";
        // All row functions are loaded in one start, before any row runs; a syntax error in any
        // row therefore stops the whole table.
        start(lua);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Labels any failure inside this iteration with the row's Lua, since every row is
            // checked by the same few lines.
            SCOPED_TRACE(rows[i].lua);
            // The before hook runs after the previous row's check, so setup here is not undone by
            // that check.
            if (rows[i].before) rows[i].before(*this);
            // The name must match the one built above for the same index.
            call("row" + std::to_string(i));
            // A non-fatal expectation: a wrong result still lets the check hook and the later rows
            // run.
            EXPECT_EQ(recorded(), rows[i].results);
            if (rows[i].check) rows[i].check(*this);
        }
        // Checked once, after every row has run, so it does not say which row added to exits().
        EXPECT_TRUE(exits().empty());
    }

    // Looks a ship up by its mission id and records a non-fatal failure when none matches, so the
    // test goes on with the rows after it.
    ship* s(const char* id) {
        ship* found = byId(id);
        // The failure names the id, because the caller gets only a null pointer back.
        if (!found) ADD_FAILURE() << "no ship " << id;
        return found;
    }
    // Precondition: start has run, since this dereferences mission_ without a check.
    RunningMission& m() { return *mission_; }
};

// The world's effects before a row that counts the ones it adds.
std::size_t effectsBefore = 0;

// Linear search of the world's object list by pointer; true only when that exact object has been
// added to the world.
bool inWorld(Object3d* o) {
    const auto& list = World::instance()->objects();
    return std::find(list.begin(), list.end(), o) != list.end();
}

// Compares each axis on its own within the tolerance, for positions that pass through float
// arithmetic such as rotation or interpolation.
void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Rows that read and change ships that stay alive; they run in order and several depend on the
// rows before them, such as the armor of 'w1' set to 12 and later read.
TEST_F(BindingTable, ShipFunctionsReadAndChangeTheirShips) {
    // The setters truncate fractional numbers: an iff of 1.9 becomes 1, armor 12.9 becomes 12 and
    // shields 7.5 become 7, as the checks below show.
    const std::vector<Row> rows = {
        {"record(Ship_getIff('e2'))", "n=1 v1=-1", nullptr, nullptr},
        {"record(Ship_setIff('e1', 1.9))", "n=0", nullptr, [](BindingTable& t) { EXPECT_EQ(t.s("e1")->getIff(), 1); }},
        {"record(Ship_getLocation('e2'))", "n=3 v1=100 v2=0 v3=400", nullptr, nullptr},
        {"record(Ship_isActive('e2'))", "n=1 v1=true", nullptr, nullptr},
        {"record(Ship_getHitPoints('w1'))", "n=1 v1=0.6",
         [](BindingTable& t) { t.s("w1")->setHitPointsFraction(0.6f); }, nullptr},
        {"record(Ship_setHitPoints('w1', 0.5))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.s("w1")->getHitPoints(), 37); }},
        {"record(Ship_setHitPoints('w1', 1.5)); Ship_setHitPoints('w1', -0.1)", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.s("w1")->getHitPoints(), 37); }},
        {"record(Ship_setAfterburner('w1', true))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_TRUE(t.s("w1")->isAfterburning()); }},
        {"record(Ship_isAfterburning('w1'))", "n=1 v1=true", nullptr, nullptr},
        {"record(Ship_setLocation('e2', 1, 2.5, -3))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.s("e2")->getPosition(), Vec3(1, 2.5f, -3)); }},
        {"record(Ship_setDesiredVelocity('e2', 0.5))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_FLOAT_EQ(t.s("e2")->getDesiredSpeed(), t.s("e2")->getMaxSpeed() * 0.5f); }},
        {"record(Ship_setMaxVelocity('e2', 33.5))", "n=0", nullptr,
         [](BindingTable& t) {
             // Setting the maximum speed also sets the desired speed to it and switches the ship
             // to instant speed.
             EXPECT_EQ(t.s("e2")->getMaxSpeed(), 33.5f);
             EXPECT_EQ(t.s("e2")->getDesiredSpeed(), 33.5f);
             EXPECT_TRUE(t.s("e2")->isInstantSpeed());
         }},
        {"record(Ship_setOrientation('e3', 90, 0, 0))", "n=0", nullptr,
         [](BindingTable& t) {
             // A yaw of 90 degrees turns the heading about the up axis and leaves up.
             EXPECT_NEAR(std::abs(t.s("e3")->getForward().x), 1.0f, 1e-3f);
             // Up stays (0, 1, 0) after the yaw; the sign of forward.x is not checked, only its
             // size.
             expectVec(t.s("e3")->getUp(), Vec3(0, 1, 0));
         }},
        {"record(Ship_setOrientation('e1', 0, 90, 0))", "n=0", nullptr,
         [](BindingTable& t) {
             // A pitch turns forward and up about the right axis.
             EXPECT_NEAR(std::abs(t.s("e1")->getForward().y), 1.0f, 1e-3f);
             // After a 90 degree pitch, forward points along y and up has no y part left.
             EXPECT_NEAR(t.s("e1")->getUp().y, 0.0f, 1e-3f);
         }},
        {"record(Ship_isWithinRange('p', 'w1', 40), Ship_isWithinRange('p', 'w1', 40.5))", "n=2 v1=false v2=true",
         nullptr, nullptr},
        {"record(Ship_setTarget('e2', 'w2'))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.s("e2")->getTarget(), t.s("w2")); }},
        {"record(Ship_getNumTurrets('cap'), Ship_getNumTurrets('w1'))", "n=2 v1=2 v2=0", nullptr, nullptr},
        {"record(Ship_getNumComponents('cap'), Ship_getNumComponents('w1'))", "n=2 v1=2 v2=0", nullptr, nullptr},
        {"record(Ship_getSpeed('e2'))", "n=1 v1=12", [](BindingTable& t) { t.s("e2")->setSpeedRaw(12.0f); }, nullptr},
        {"out_r = Ship_getRadius('cap'); record(out_r > 10 and out_r == Ship_getRadius('cap'))", "n=1 v1=true",
         nullptr, nullptr},
        {"record(Ship_setFuel('w1', 0.25))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_FLOAT_EQ(t.s("w1")->getFuel(), 0.25f * t.s("w1")->getMaxFuel()); }},
        {"record(Ship_setForceEject('w1', true))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_TRUE(t.s("w1")->isForceEject()); }},
        {"record(Ship_setAutopilot('w1', false))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_FALSE(t.s("w1")->followsAutopilotTo(1)); }},
        {"record(Ship_setCargo('e2', 'Spice'))", "n=0", nullptr,
         [](BindingTable& t) {
             // Cargo counts as aboard at once, but the name is read only after identifyCargo; the
             // identification here is what the next row's Ship_isCargoIdentified('e2') returns as
             // true.
             EXPECT_TRUE(t.s("e2")->hasCargoAboard());
             t.s("e2")->identifyCargo();
             EXPECT_EQ(t.s("e2")->getCargo(), "Spice");
         }},
        {"record(Ship_isCargoIdentified('e2'), Ship_isCargoIdentified('e3'))", "n=2 v1=true v2=false", nullptr,
         nullptr},
        {"record(Ship_setAIEnabled('e2', false))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_FALSE(t.s("e2")->isAIEnabled()); }},
        {"record(Ship_setVisible('e2', false))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_FALSE(t.s("e2")->isVisible()); }},
        {"record(Ship_setScanAllowed('e2', true))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_TRUE(t.s("e2")->isScanAllowed()); }},
        {"record(Ship_setLandOn('cap', false))", "n=0", nullptr,
         [](BindingTable& t) {
             // The flag is cleared, but the mission keeps 'cap' as its landing ship.
             EXPECT_FALSE(static_cast<CapitalShip*>(t.s("cap"))->isLandOn());
             // The next row then shows that Ship_setLandOn on a ship that is not a capital ship
             // leaves the landing ship unchanged.
             EXPECT_EQ(t.m().getLandingShip(), t.s("cap")) << "the landing ship whatever the flag";
         }},
        {"record(Ship_setLandOn('w1', true))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.m().getLandingShip(), t.s("cap")); }},
        {"record(Ship_getArmor('w1', 0), Ship_getMaxArmor('w1', 1), Ship_getArmor('w1', 4), "
         "Ship_getMaxArmor('w1', -1))",
         "n=4 v1=60 v2=45 v3=0 v4=0", nullptr, nullptr},
        {"record(Ship_setArmor('w1', 1, 12.9)); Ship_setArmor('w1', 4, 1)", "n=0", nullptr,
         [](BindingTable& t) {
             // Only slot 1 changes to 12; slot 0 keeps its 60, and the call with slot 4 (out of
             // range, read as 0 by Ship_getArmor) changes nothing.
             EXPECT_EQ(t.s("w1")->getArmor().get(1), 12);
             EXPECT_EQ(t.s("w1")->getArmor().get(0), 60);
         }},
        // Held within the range of int: the largest armor reads back whole.
        {"Ship_setArmor('w1', 1, 1e300); record(Ship_getArmor('w1', 1))", "n=1 v1=2.14748e+09", nullptr,
         [](BindingTable& t) {
             // 1e300 is clamped to INT_MAX, which Lua prints as 2.14748e+09 with six significant
             // digits.
             EXPECT_EQ(t.s("w1")->getArmor().get(1), INT_MAX);
             // Puts slot 1 back to 12 so the table's later state does not carry the extreme value.
             t.s("w1")->armorGauge()->set(1, 12);
         }},
        {"record(Ship_getShields('cap', 0), Ship_getMaxShields('cap', 3), Ship_getShields('cap', 4))",
         "n=3 v1=500 v2=450 v3=0", nullptr, nullptr},
        {"record(Ship_setShields('cap', 2, 7.5))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.s("cap")->getShields().get(2), 7); }},
        {"record(Ship_replenishGuns('w1'))", "n=0",
         [](BindingTable& t) {
             // Uses one shot to bring the gun below full, so the replenish in the row has
             // something to restore.
             ship* w1 = t.s("w1");
             // The gun holds 5 rounds when full.
             const int full = w1->getSelectedGunAmmo();
             ASSERT_EQ(full, 5);
             // Moves the fake clock to 20000 ms before the shot is fired.
             clockAt(20000);
             // A null result would mean the shot was refused and the ammo count would not drop.
             ASSERT_NE(w1->fireGun(0), nullptr);
             ASSERT_EQ(w1->getSelectedGunAmmo(), 4);
         },
         [](BindingTable& t) { EXPECT_EQ(t.s("w1")->getSelectedGunAmmo(), 5); }},
        {"record(Ship_replenishMissiles('w1'))", "n=0",
         [](BindingTable& t) {
             // A lock on a ship ahead, then one missile away.
             ship* w1 = t.s("w1");
             // Places 'e2' 300 units ahead along z from 'w1' and makes it the target, so a lock
             // can form.
             ship* e2 = t.s("e2");
             ASSERT_EQ(w1->getMissileAmmo(), 6);
             e2->setPosition(w1->getPosition() + Vec3(0, 0, 300));
             w1->setTarget(e2);
             // Steps the clock in 100 ms steps from now, updating the lock each step, until the
             // missile can fire or the clock passes 40000 ms; the ASSERT after catches a lock that
             // never came.
             for (uint32_t ms = Timer::now() + 100; ms < 40000 && !w1->canFireMissile(); ms += 100) {
                 clockAt(ms);
                 w1->updateMissileLock();
             }
             ASSERT_TRUE(w1->canFireMissile());
             // One missile away takes the count from 6 to 5; the row's check expects
             // Ship_replenishMissiles to bring it back to 6.
             ASSERT_NE(w1->fireMissile(), nullptr);
             ASSERT_EQ(w1->getMissileAmmo(), 5);
         },
         [](BindingTable& t) { EXPECT_EQ(t.s("w1")->getMissileAmmo(), 6); }},
        {"record(Ship_jumpIn('e3'))", "n=0", nullptr,
         [](BindingTable& t) {
             // A ship jumping in is hidden until the jump is done.
             EXPECT_TRUE(t.s("e3")->isJumpingIn());
             EXPECT_FALSE(t.s("e3")->isVisible());
         }},
        {"record(Ship_jumpOut('e1'))", "n=0", nullptr,
         [](BindingTable& t) {
             // Jumping out sets AI mode 3 and a jump time later than the current clock.
             EXPECT_EQ(t.s("e1")->getAIMode(), 3);
             EXPECT_GT(t.s("e1")->getJumpTime(), Timer::now());
         }},
        // A jump under way opens no second hole, however often it is asked.
        {"for i = 1, 1000 do Ship_jumpIn('e2') Ship_jumpOut('e2') end record()", "n=0",
         [](BindingTable&) { effectsBefore = World::instance()->effects().size(); },
         [](BindingTable& t) {
             // 1000 rounds of jump in and out on one ship add only two effects in all, one per
             // direction.
             EXPECT_EQ(World::instance()->effects().size(), effectsBefore + 2);
             // The ship stays in both jumps at once: jumping in and in AI mode 3.
             EXPECT_TRUE(t.s("e2")->isJumpingIn());
             EXPECT_EQ(t.s("e2")->getAIMode(), 3);
         }},
    };
    runRows(rows);
}

// Ships that leave: each row on a ship of its own.
TEST_F(BindingTable, ShipFunctionsThatEndAShip) {
    // Rows that end ships: 'e3' is destroyed, 'w2' ejects and 'e1' is removed, and later rows read
    // what each left behind.
    const std::vector<Row> rows = {
        {"record(Ship_destroy('e3'))", "n=0", nullptr,
         [](BindingTable& t) {
             // A destroyed ship can no longer be found by id, and it counts as one enemy
             // destroyed.
             EXPECT_EQ(t.byId("e3"), nullptr);
             EXPECT_EQ(t.m().getEnemiesDestroyed(), 1);
         }},
        {"record(Ship_eject('w2'))", "n=0", nullptr,
         [](BindingTable& t) {
             // An eject takes the ship out of the mission and counts as a loss that is not an
             // enemy.
             EXPECT_EQ(t.byId("w2"), nullptr);
             EXPECT_EQ(t.m().getNonEnemyLosses(), 1);
             // Counts the world's objects whose isKind(0x400) is true; exactly one after the
             // eject.
             int pods = 0;
             for (Object3d* o : World::instance()->objects()) pods += o->isKind(0x400) ? 1 : 0;
             EXPECT_EQ(pods, 1);
         }},
        {"Ship_remove('e1'); record(Ship_isActive('e1'))", "n=1 v1=false", nullptr,
         [](BindingTable& t) {
             // A removed ship also goes, but the destroyed count stays at 1 from the first row.
             EXPECT_EQ(t.byId("e1"), nullptr);
             EXPECT_EQ(t.m().getEnemiesDestroyed(), 1) << "a removed ship is not destroyed";
         }},
        {"record(Ship_isActive('e3'), Ship_isActive('w2'), Ship_isActive('e2'))", "n=3 v1=false v2=false v3=true",
         nullptr, nullptr},
        // Armor as low as an int goes passes all of a hit through: the hull
        // is gone, no ship lives on at some -2^31 hit points.
        {"Ship_setShields('e2', 1, 0); Ship_setArmor('e2', 1, -1e300); record(Ship_getArmor('e2', 1))",
         "n=1 v1=-2.14748e+09", nullptr,
         [](BindingTable& t) {
             // With shields at 0 and armor at INT_MIN, a hit of 10 from behind takes all hit
             // points.
             ship* e2 = t.s("e2");
             e2->damage(10, e2->getPosition() - e2->getForward() * 10.0f, false);
             EXPECT_EQ(e2->getHitPoints(), 0);
             // Either state passes, since the check does not step the world to see the dying state
             // end.
             EXPECT_TRUE(e2->isDying() || e2->isDead());
         }},
    };
    runRows(rows);
}

TEST_F(BindingTable, UnknownIdsChangeNothingAndAnswerAsEachFunctionSays) {
    // Ids that match no ship: setters change nothing and return nothing, while getters answer nil,
    // false or 0 as each row shows; Ship_getLocation still returns three values, all nil.
    const std::vector<Row> rows = {
        {"record(Ship_setIff('nope', 1))", "n=0", nullptr, nullptr},
        {"record(Ship_getIff('nope'))", "n=0", nullptr, nullptr},
        {"record(Ship_destroy('nope'))", "n=0", nullptr, nullptr},
        {"record(Ship_eject('nope'))", "n=0", nullptr, nullptr},
        {"record(Ship_replenishGuns('nope'))", "n=0", nullptr, nullptr},
        {"record(Ship_replenishMissiles('nope'))", "n=0", nullptr, nullptr},
        {"record(Ship_getLocation('nope'))", "n=3 v1=nil v2=nil v3=nil", nullptr, nullptr},
        {"record(Ship_isActive('nope'))", "n=1 v1=false", nullptr, nullptr},
        {"record(Ship_getHitPoints('nope'))", "n=1 v1=nil", nullptr, nullptr},
        {"record(Ship_setHitPoints('nope', 0.5))", "n=0", nullptr, nullptr},
        {"record(Ship_setAfterburner('nope', true))", "n=0", nullptr, nullptr},
        {"record(Ship_setLocation('nope', 1, 2, 3))", "n=0", nullptr, nullptr},
        {"record(Ship_setDesiredVelocity('nope', 1))", "n=0", nullptr, nullptr},
        {"record(Ship_setMaxVelocity('nope', 1))", "n=0", nullptr, nullptr},
        {"record(Ship_setOrientation('nope', 1, 2, 3))", "n=0", nullptr, nullptr},
        {"record(Ship_isWithinRange('nope', 'p', 1e9), Ship_isWithinRange('p', 'nope', 1e9))", "n=2 v1=nil v2=nil",
         nullptr, nullptr},
        {"record(Ship_setTarget('nope', 'p')); Ship_setTarget('e2', 'nope')", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.s("e2")->getTarget(), nullptr); }},
        {"record(Ship_getNumTurrets('nope'), Ship_getNumComponents('nope'))", "n=2 v1=0 v2=0", nullptr, nullptr},
        {"record(Ship_getSpeed('nope'), Ship_getRadius('nope'))", "n=2 v1=nil v2=nil", nullptr, nullptr},
        {"record(Ship_setFuel('nope', 0.5))", "n=0", nullptr, nullptr},
        {"record(Ship_setForceEject('nope', true))", "n=0", nullptr, nullptr},
        {"record(Ship_setAutopilot('nope', true))", "n=0", nullptr, nullptr},
        {"record(Ship_setCargo('nope', 'x'))", "n=0", nullptr, nullptr},
        {"record(Ship_setAIEnabled('nope', false))", "n=0", nullptr, nullptr},
        {"record(Ship_setVisible('nope', false))", "n=0", nullptr, nullptr},
        {"record(Ship_setLandOn('nope', true))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.m().getLandingShip(), nullptr); }},
        {"record(Ship_setScanAllowed('nope', true))", "n=0", nullptr, nullptr},
        {"record(Ship_isCargoIdentified('nope'), Ship_isAfterburning('nope'))", "n=2 v1=nil v2=nil", nullptr, nullptr},
        {"record(Ship_getArmor('nope', 0), Ship_getMaxArmor('nope', 0), Ship_getShields('nope', 0), "
         "Ship_getMaxShields('nope', 0))",
         "n=4 v1=nil v2=nil v3=nil v4=nil", nullptr, nullptr},
        {"record(Ship_setArmor('nope', 0, 1)); Ship_setShields('nope', 0, 1)", "n=0", nullptr, nullptr},
        {"record(Ship_jumpOut('nope')); Ship_jumpIn('nope'); Ship_remove('nope')", "n=0", nullptr, nullptr},
        {"record(Comm_playShipVideo('beep.wav', 'v.avi', 'c', 'nope'))", "n=0", nullptr,
         [](BindingTable&) { EXPECT_EQ(CommQueue::size(), 0); }},
        {"record(Camera_setFocusShip('nope'))", "n=0", nullptr,
         [](BindingTable&) { EXPECT_EQ(Camera::getTarget(), nullptr); }},
        {"Camera_setLocationFixed(1, 2, 3); Camera_setLookAtFixed(4, 5, 6)\n"
         "Camera_setLocationRelative('nope', 0, 0, 0); Camera_setLocationRelativeObject('nope', 0, 0, 0)\n"
         "Camera_setLookAtRelative('nope'); Camera_setLookAtInterpolatedShips('nope', 'p', 5)\n"
         "record(Camera_setLookAtInterpolatedShips('p', 'nope', 5))",
         "n=0", nullptr,
         [](BindingTable&) {
             // Only the fixed calls take effect; every relative or ship-based call naming 'nope'
             // leaves both modes and points fixed.
             ScriptedCamera* camera = ScriptedCamera::getInstance();
             EXPECT_EQ(camera->getLocationMode(), ScriptedCamera::LOCATION_FIXED);
             EXPECT_EQ(camera->getLookAtMode(), ScriptedCamera::LOOK_FIXED);
             // Position and look-at point are only worked out by recompute, so it must run before
             // they are read.
             camera->recompute();
             EXPECT_EQ(camera->getPosition(), Vec3(1, 2, 3));
             EXPECT_EQ(camera->getTargetPoint(), Vec3(4, 5, 6));
         }},
    };
    // After the rows, the counts are checked against the fixture mission as it started.
    runRows(rows);
    // No ship went and nothing was counted.
    EXPECT_EQ(mission_->getShips().size(), 7u);
    EXPECT_EQ(mission_->getEnemiesDestroyed(), 0);
    EXPECT_EQ(mission_->getNonEnemyLosses(), 0);
}

TEST_F(BindingTable, MissionNavigationAndObjectiveFunctions) {
    // Mission, objective and traitor rows; the score row at the end reads the overall percent set
    // by an earlier row.
    const std::vector<Row> rows = {
        {"record(Mission_getElapsedTime())", "n=1 v1=1234", [](BindingTable&) { clockAt(5000 + 1234); }, nullptr},
        {"record(Mission_setScriptControl(true))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_TRUE(t.m().isScriptControlled()); }},
        {"record(Mission_setAutopilotEnabled(true))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_TRUE(t.m().isAutopilotEnabled()); }},
        {"record(Mission_setComplete())", "n=0", nullptr, [](BindingTable& t) { EXPECT_TRUE(t.m().isComplete()); }},
        {"record(Mission_setEnemiesAreAlive(true))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_TRUE(t.m().areEnemiesAlive()); }},
        {"record(Mission_setFailed())", "n=0", nullptr, [](BindingTable& t) { EXPECT_TRUE(t.m().isFailed()); }},
        {"record(Mission_setAccomplished())", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_FALSE(t.m().isFailed()); }},
        {"record(Mission_setFriendlyEjectPickup(true))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_TRUE(t.m().canEject()); }},
        {"record(select('#', Mission_addShip('wraith', '', 'unused', true, 'Ace', 1.7, 1, 2, 3, 'new1', 'made', "
         "'gone', 'tick')), made_id)",
         "n=2 v1=0 v2=new1", nullptr,
         [](BindingTable& t) {
             // The ship is found by the id 'new1' given as the tenth argument of Mission_addShip,
             // with pilot, iff and position taken from the arguments after the type.
             ship* added = t.s("new1");
             ASSERT_NE(added, nullptr);
             EXPECT_EQ(added->getPilot(), "Ace");
             EXPECT_EQ(added->getIff(), 1);
             EXPECT_EQ(added->getPosition(), Vec3(1, 2, 3));
             // Adding a ship also puts it into the world's object list.
             EXPECT_TRUE(inWorld(added));
         }},
        {"record(Mission_setFormation(2.8))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.m().getFormation(), 2); }},
        {"record(Mission_setDebugText('dbg'))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.m().getDebugText(), "dbg"); }},
        {"record(Mission_setCollisionDetectionEnabled(false))", "n=0", nullptr,
         [](BindingTable&) { EXPECT_FALSE(World::instance()->isCollisionsEnabled()); }},
        {"record(Mission_isPlayerTraitor())", "n=1 v1=false", nullptr, nullptr},
        {"Mission_setPlayerTraitor(); record(Mission_isPlayerTraitor())", "n=1 v1=true", nullptr,
         [](BindingTable& t) {
             // Turning traitor swaps sides: wingman 'w1' becomes -1 and the player 'p' becomes 1.
             EXPECT_TRUE(t.m().isPlayerTraitor());
             EXPECT_EQ(t.s("w1")->getIff(), -1);
             EXPECT_EQ(t.s("p")->getIff(), 1);
         }},
        {"record(Mission_setOverallPercent(0.42))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_FLOAT_EQ(t.m().getOverallPercent(), 0.42f); }},
        {"record(Objective_setState(-0.5, 2))", "n=0", nullptr,
         [](BindingTable& t) {
             // An index of -0.5 is truncated to 0, so objective 0 takes state 2 and objective 1
             // stays at 1.
             EXPECT_EQ(t.m().getObjective(0)->getState(), 2);
             EXPECT_EQ(t.m().getObjective(1)->getState(), 1);
         }},
        {"record(Objective_setState(-1, 0)); Objective_setState(2, 0)", "n=0", nullptr,
         [](BindingTable& t) {
             // Indices -1 and 2 are out of range for the two objectives and change nothing.
             EXPECT_EQ(t.m().getObjective(0)->getState(), 2);
             EXPECT_EQ(t.m().getObjective(1)->getState(), 1);
         }},
        {"record(Objective_setPercent(1, 0.3))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_FLOAT_EQ(t.m().getObjective(1)->getPercent(), 0.3f); }},
        {"record(Objective_setName(1.9, 'Scan the cargo'))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.m().getObjective(1)->getName(), "Scan the cargo"); }},
        {"record(Mission_setTotalScore(99.7))", "n=0", nullptr,
         [](BindingTable& t) {
             // The debriefing is owned by the caller, so the unique_ptr deletes it at the end of
             // the check.
             std::unique_ptr<MissionStats> stats(t.m().createDebriefing());
             // 99.7 truncates to a total score of 99; the performance of 0.42 comes from the
             // earlier Mission_setOverallPercent row.
             EXPECT_EQ(stats->getTotalScore(), 99);
             EXPECT_FLOAT_EQ(stats->getOverallPerformance(), 0.42f);
         }},
    };
    // The extra Lua defines made, the callback named in the Mission_addShip row, which saves the
    // id it is given in made_id for record to read.
    runRows(rows, "function made(id) made_id = id end\n");
}

TEST_F(BindingTable, CommCameraCutSceneOverlayAndMusicFunctions) {
    // A 32 by 32 video of two frames, written as v.avi for the Comm rows to open; the row with
    // missing.avi shows that a file that cannot be opened queues nothing.
    testavi::AviOptions small;
    small.width = 32;
    small.height = 32;
    small.frames = 2;
    testavi::writeVideoAvi("v.avi", small);
    // Several rows below clear the comm queue in their checks, so each one counts only its own
    // messages.
    const std::vector<Row> rows = {
        {"record(Comm_playShipVideo('beep.wav', 'v.avi', 'On my way', 'w1'))", "n=0", nullptr,
         [](BindingTable& t) {
             // A ship's video takes the speaker name from the ship, is friendly for the wingman
             // and keeps the ship.
             ASSERT_EQ(CommQueue::size(), 1);
             EXPECT_EQ(CommQueue::getSpeaker(), "Wing One");
             EXPECT_EQ(CommQueue::getCaption(), "On my way");
             EXPECT_TRUE(CommQueue::isFriendly());
             EXPECT_EQ(CommQueue::getShip(), t.s("w1"));
             EXPECT_NE(CommQueue::getVideo(), nullptr);
             CommQueue::clear();
         }},
        {"record(Comm_playVideo('beep.wav', 'v.avi', 'Raider', -1, 'Surrender'))", "n=0", nullptr,
         [](BindingTable&) {
             // An iff of -1 is neither friendly nor neutral, and a video with no ship keeps a null
             // ship.
             ASSERT_EQ(CommQueue::size(), 1);
             EXPECT_EQ(CommQueue::getSpeaker(), "Raider");
             EXPECT_EQ(CommQueue::getCaption(), "Surrender");
             EXPECT_FALSE(CommQueue::isFriendly());
             EXPECT_FALSE(CommQueue::isNeutral());
             EXPECT_EQ(CommQueue::getShip(), nullptr);
             CommQueue::clear();
         }},
        {"Comm_playVideo('beep.wav', 'v.avi', 'Four', 0.9)", "n=-1", nullptr,
         [](BindingTable&) {
             // With four arguments there is no caption, and an iff of 0.9 truncates to 0, which
             // reads as neutral.
             ASSERT_EQ(CommQueue::size(), 1);
             EXPECT_EQ(CommQueue::getCaption(), "");
             EXPECT_TRUE(CommQueue::isNeutral());
             CommQueue::clear();
         }},
        {"Comm_playVideo('beep.wav', 'v.avi', 'Six', 1, 'not shown', 'extra')", "n=-1", nullptr,
         [](BindingTable&) {
             // A sixth argument drops the caption too.
             ASSERT_EQ(CommQueue::size(), 1);
             EXPECT_EQ(CommQueue::getCaption(), "") << "only exactly five arguments give a caption";
             CommQueue::clear();
         }},
        {"Comm_playVideo('beep.wav', 'missing.avi', 'Nobody', 1, 'x')", "n=-1", nullptr,
         [](BindingTable&) { EXPECT_EQ(CommQueue::size(), 0); }},
        {"record(Comm_playSound('beep.wav', 'Hello'))", "n=0", nullptr,
         [](BindingTable&) {
             // A sound with a caption has no speaker and counts as friendly.
             EXPECT_EQ(CommQueue::size(), 1);
             EXPECT_EQ(CommQueue::getCaption(), "Hello");
             EXPECT_EQ(CommQueue::getSpeaker(), "");
             EXPECT_TRUE(CommQueue::isFriendly());
             CommQueue::clear();
         }},
        // At most 32 messages wait: the script gets the refusal as its own
        // error and plays on.
        {"for i = 1, 40 do local ok, e = pcall(Comm_playSound, 'beep.wav', 'c' .. i)\n"
         "  if not ok then record(i, e) break end end",
         "n=2 v1=33 v2=the radio queue is full: at most 32 messages wait", nullptr,
         [](BindingTable&) {
             // The queue stops at 32 and the 33rd call raises a Lua error that pcall catches; the
             // head of the queue is still the first message, "c1".
             EXPECT_EQ(CommQueue::size(), 32);
             EXPECT_EQ(CommQueue::getCaption(), "c1");
             CommQueue::clear();
         }},
        {"Comm_playSound('beep.wav'); Comm_playSound('beep.wav', 'a', 'b')", "n=-1", nullptr,
         [](BindingTable&) {
             // Both calls queue, but only the one with exactly two arguments could carry a
             // caption; the head is the one without.
             EXPECT_EQ(CommQueue::size(), 2);
             EXPECT_EQ(CommQueue::getCaption(), "") << "only exactly two arguments give a caption";
             CommQueue::clear();
         }},
        {"record(Comm_setMenuText(0, 'Orders')); Comm_setMenuText(5, 'Five')", "n=0", nullptr,
         [](BindingTable&) {
             // Menu slots 0 and 5 both take their text.
             EXPECT_EQ(CommMenu::getInstance()->getText(0), "Orders");
             EXPECT_EQ(CommMenu::getInstance()->getText(5), "Five");
         }},
        {"record(Comm_setMenuOverride(true))", "n=0", [](BindingTable&) { CommMenu::getInstance()->setLastChoice(4); },
         [](BindingTable&) {
             // Turning the override on resets the last choice, set to 4 by the before hook, to 0.
             EXPECT_TRUE(CommMenu::getInstance()->isOverridden());
             EXPECT_EQ(CommMenu::getInstance()->getLastChoice(), 0);
         }},
        {"record(Comm_getLastChoice())", "n=1 v1=3", [](BindingTable&) { CommMenu::getInstance()->setLastChoice(3); },
         nullptr},
        {"record(Camera_setCameraType(2.9))", "n=0", nullptr,
         [](BindingTable&) { EXPECT_EQ(Camera::getCurrent(), RightCamera::getInstance()); }},
        {"record(Camera_setCameraType(7)); Camera_setCameraType(-1)", "n=0", nullptr,
         [](BindingTable&) { EXPECT_EQ(Camera::getCurrent(), RightCamera::getInstance()); }},
        {"record(Camera_setCameraType(-0.5))", "n=0", nullptr,
         [](BindingTable&) { EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance()); }},
        {"record(Camera_setFocusShip('e2'))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(Camera::getTarget(), t.s("e2")); }},
        {"Camera_setLocationFixed(1, 2, 3); record(Camera_setLookAtFixed(0, 2, 13))", "n=0", nullptr,
         [](BindingTable&) {
             // A fixed location and a fixed look-at are read back unchanged after recompute.
             ScriptedCamera* c = ScriptedCamera::getInstance();
             c->recompute();
             EXPECT_EQ(c->getPosition(), Vec3(1, 2, 3));
             EXPECT_EQ(c->getTargetPoint(), Vec3(0, 2, 13));
         }},
        {"record(Camera_setLocationInterpolated(0, 0, 0, 10, 20, 30, 1000.9))", "n=0", nullptr,
         [](BindingTable&) {
             // The duration of 1000.9 is taken as 1000 ms: 500 ms later the position is exactly
             // halfway from (0, 0, 0) to (10, 20, 30), which is (5, 10, 15).
             ScriptedCamera* c = ScriptedCamera::getInstance();
             clockAt(Timer::now() + 500);
             c->recompute();
             expectVec(c->getPosition(), Vec3(5, 10, 15));
         }},
        {"record(Camera_setLookAtInterpolated(0, 0, 0, 0, 0, 100, 2000))", "n=0", nullptr,
         [](BindingTable&) {
             // 500 ms into a 2000 ms move is a quarter of the way, so z is 100 / 4 = 25.
             ScriptedCamera* c = ScriptedCamera::getInstance();
             clockAt(Timer::now() + 500);
             c->recompute();
             expectVec(c->getTargetPoint(), Vec3(0, 0, 25));
         }},
        {"record(Camera_setLocationRelative('e2', 0, 5, 0))", "n=0", nullptr,
         [](BindingTable& t) {
             // World-offset mode adds the offset to the ship's position on world axes.
             ScriptedCamera* c = ScriptedCamera::getInstance();
             EXPECT_EQ(c->getLocationMode(), ScriptedCamera::LOCATION_WORLD_OFFSET);
             c->recompute();
             expectVec(c->getPosition(), t.s("e2")->getPosition() + Vec3(0, 5, 0));
         }},
        {"record(Camera_setLocationRelativeObject('e2', 0, 0, -10))", "n=0", nullptr,
         [](BindingTable& t) {
             // Object-axes mode takes the offset along the ship's own axes, so z = -10 places the
             // camera 10 units behind along the ship's forward.
             ScriptedCamera* c = ScriptedCamera::getInstance();
             EXPECT_EQ(c->getLocationMode(), ScriptedCamera::LOCATION_OBJECT_AXES);
             c->recompute();
             expectVec(c->getPosition(), t.s("e2")->getPosition() + t.s("e2")->getForward() * -10.0f);
         }},
        {"Camera_setLookAtFixed(0, 10, 0); record(Camera_setLookAtRelative('w1'))", "n=0", nullptr,
         [](BindingTable& t) {
             // The look-at point set just before, (0, 10, 0), becomes the offset from 'w1' once
             // the look-at is made relative to it.
             ScriptedCamera* c = ScriptedCamera::getInstance();
             c->recompute();
             expectVec(c->getTargetPoint(), t.s("w1")->getPosition() + Vec3(0, 10, 0));
         }},
        {"record(Camera_setLookAtInterpolatedShips('p', 'w1', 1000))", "n=0", nullptr,
         [](BindingTable&) {
             // 250 ms into 1000 ms is a quarter of the way from 'p' toward 'w1'.
             ScriptedCamera* c = ScriptedCamera::getInstance();
             clockAt(Timer::now() + 250);
             c->recompute();
             expectVec(c->getTargetPoint(), Vec3(10, 0, 0));
         }},
        {"record(Camera_setShowDust(true))", "n=0", nullptr,
         [](BindingTable&) { EXPECT_TRUE(ScriptedCamera::getInstance()->showsDust()); }},
        {"record(Camera_setCameraType(6))", "n=0", nullptr,
         [](BindingTable&) { EXPECT_EQ(Camera::getCurrent(), ScriptedCamera::getInstance()); }},
        {"Overlay_setText('one\\ntwo'); record(Overlay_setEnabled(true))", "n=0", nullptr,
         [](BindingTable&) {
             // Overlay text is split into lines at the newline.
             EXPECT_EQ(TextOverlay::getInstance()->getLine(0), "one");
             EXPECT_EQ(TextOverlay::getInstance()->getLine(1), "two");
             EXPECT_TRUE(TextOverlay::getInstance()->isEnabled());
         }},
        {"record(Overlay_setEnabled(false))", "n=0", nullptr,
         [](BindingTable&) { EXPECT_FALSE(TextOverlay::getInstance()->isEnabled()); }},
        {"record(Music_play('theme.mp3'))", "n=0", nullptr,
         [](BindingTable&) { EXPECT_TRUE(MusicManager::getInstance()->isScriptOverride()); }},
        {"record(Cutscene_start('scene'))", "n=0", nullptr,
         [](BindingTable&) {
             // Starting a cutscene makes a scripted cutscene current, keeping the function name it
             // was given.
             auto* scene = dynamic_cast<ScriptedCutScene*>(CutScene::getCurrent());
             ASSERT_NE(scene, nullptr);
             EXPECT_EQ(scene->getFunctionName(), "scene");
             EXPECT_FALSE(scene->isFinished());
         }},
        // Each scene started takes the last one's place; none of them is
        // kept waiting.
        {"for i = 1, 1000 do Cutscene_start('scene' .. i) end record()", "n=0", nullptr,
         [](BindingTable&) {
             // After 1000 starts the current scene is the last one, and at most one earlier scene
             // is still retired.
             auto* scene = dynamic_cast<ScriptedCutScene*>(CutScene::getCurrent());
             ASSERT_NE(scene, nullptr);
             EXPECT_EQ(scene->getFunctionName(), "scene1000");
             EXPECT_LE(CutScene::retiredCount(), 1);
         }},
        {"record(Cutscene_end())", "n=0", nullptr,
         [](BindingTable&) {
             // Ending leaves the scene current but marks it finished.
             ASSERT_NE(CutScene::getCurrent(), nullptr);
             EXPECT_TRUE(CutScene::getCurrent()->isFinished());
         }},
    };
    runRows(rows);
    // Music and overlay state outlive the test, so both are put back for the tests after it.
    MusicManager::getInstance()->reset();
    TextOverlay::getInstance()->setText("");
}


// Travel: which navigation points the autopilot may choose, their names,
// and a landing without the conditions a landing by collision needs.
TEST_F(BindingTable, NavigationPointAndLandingFunctions) {
    // Navigation rows run in order; the fixture's navigation point 0 is the current one and point
    // 2 is named "Gamma".
    const std::vector<Row> rows = {
        {"record(Navpoint_setVisitable(2.9, true))", "n=0", nullptr,
         [](BindingTable& t) {
             // An index of 2.9 truncates to 2; point 1 stays unvisitable.
             EXPECT_FALSE(t.m().getNavpoint(1)->isVisitable());
             EXPECT_TRUE(t.m().getNavpoint(2)->isVisitable());
         }},
        {"Navpoint_setVisitable(-1, true); record(Navpoint_setVisitable(3, true))", "n=0", nullptr,
         [](BindingTable& t) {
             // Indices -1 and 3 are out of range and change neither point 0 nor point 1.
             for (int i : {0, 1}) EXPECT_FALSE(t.m().getNavpoint(i)->isVisitable()) << i;
         }},
        {"record(Navpoint_setAllVisitable())", "n=0", nullptr,
         [](BindingTable& t) {
             // Setting all visitable skips the current point 0.
             EXPECT_FALSE(t.m().getNavpoint(0)->isVisitable()) << "the current one";
             EXPECT_TRUE(t.m().getNavpoint(1)->isVisitable());
             EXPECT_TRUE(t.m().getNavpoint(2)->isVisitable());
         }},
        {"record(Navpoint_setName(1.9, 'Bravo')); Navpoint_setName(3, 'None')", "n=0", nullptr,
         [](BindingTable& t) {
             // 1.9 truncates to 1, and the out-of-range index 3 leaves "Gamma" as point 2's name.
             EXPECT_EQ(t.m().getNavpoint(1)->getName(), "Bravo");
             EXPECT_EQ(t.m().getNavpoint(2)->getName(), "Gamma");
         }},
        {"record(Mission_doLanding())", "n=0", nullptr,
         [](BindingTable&) {
             // The landing starts a landing cutscene at once.
             ASSERT_NE(CutScene::getCurrent(), nullptr);
             EXPECT_TRUE(CutScene::getCurrent()->isA("LandingCutScene"));
         }},
        {"for i = 1, 100 do Mission_doLanding() end record()", "n=0", nullptr,
         [](BindingTable&) {
             // A hundred landings leave one landing scene current and at most one retired.
             ASSERT_NE(CutScene::getCurrent(), nullptr);
             EXPECT_TRUE(CutScene::getCurrent()->isA("LandingCutScene"));
             EXPECT_LE(CutScene::retiredCount(), 1);
         }},
    };
    runRows(rows);
}

// The two functions that act through the mission screen.
TEST_F(BindingTable, MissionExitAndSectorChangeGoThroughTheMissionScreen) {
    // The screen object lives for the whole test; the checks reach it through
    // GameEngine::instance().
    GameEngine engine;
    // A small sector file with stars and one ambient light, loaded by the Sector_change row.
    testsupport::writeFile("sky.sector.xml",
                           "<?xml version=\"1.0\"?>\n<sector stars=\"true\">\n<lights num_lights=\"1\">"
                           "<ambientlight><color r=\"0.2\" g=\"0.2\" b=\"0.2\"/></ambientlight></lights>\n"
                           "</sector>\n");
    // Builds a check that the mission screen has ended with the given status.
    auto exitedWith = [](int status) {
        return [status](BindingTable&) {
            GameEngine* screen = GameEngine::instance();
            ASSERT_NE(screen, nullptr);
            EXPECT_TRUE(screen->isMissionOver());
            EXPECT_EQ(screen->getEndStatus(), status);
        };
    };
    // A plain exit ends with status 1, an exit after Mission_setFailed with 0, and one after
    // Mission_setAccomplished with 1 again.
    const std::vector<Row> rows = {
        {"record(Mission_exit())", "n=0", nullptr, exitedWith(1)},
        {"Mission_setFailed(); record(Mission_exit())", "n=0", nullptr, exitedWith(0)},
        {"Mission_setAccomplished(); record(Mission_exit())", "n=0", nullptr, exitedWith(1)},
        {"record(Sector_change('sky.sector.xml'))", "n=0", nullptr,
         [](BindingTable&) {
             // Changing the sector gives the screen both a sector and a star field.
             EXPECT_NE(GameEngine::instance()->getSector(), nullptr);
             EXPECT_NE(GameEngine::instance()->getStarField(), nullptr);
         }},
    };
    runRows(rows);
    // Moving the clock after the exit does not add mission time: the debriefing reads 0.
    clockAt(9000);
    std::unique_ptr<MissionStats> stats(mission_->createDebriefing());
    EXPECT_EQ(stats->getMissionTime(), 0) << "the end time was taken at the exit";
    // Drops the sector loaded by the last row before the engine goes out of scope.
    engine.deleteSector();
}

// The names registered for mission scripts are exactly the game's 87.
TEST(MissionScriptNames, AreTheGamesTable) {
    // A fresh table filled only by the three add functions, apart from the table the mission
    // scripts use.
    HostFunctionTable table;
    addShipFunctions(table);
    addMissionFunctions(table);
    addCommCameraFunctions(table);
    std::set<std::string> names;
    for (const HostFunctionTable::Entry& e : table.entries()) {
        // insert fails on a name already in the set, so a duplicate registration is reported by
        // its name.
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_NE(e.function, nullptr) << e.name;
    }
    const std::set<std::string> expected = {
        "Ship_setIff", "Ship_getIff", "Ship_destroy", "Ship_eject", "Ship_replenishGuns", "Ship_replenishMissiles",
        "Ship_getLocation", "Ship_isActive", "Ship_getHitPoints", "Ship_setHitPoints", "Ship_setAfterburner",
        "Ship_setLocation", "Ship_setDesiredVelocity", "Ship_setMaxVelocity", "Ship_setOrientation",
        "Ship_isWithinRange", "Ship_setTarget", "Ship_getNumTurrets", "Ship_getNumComponents", "Ship_getSpeed",
        "Ship_getRadius", "Ship_setFuel", "Ship_setForceEject", "Ship_setAutopilot", "Ship_setCargo",
        "Ship_setAIEnabled", "Ship_setVisible", "Ship_setLandOn", "Ship_setScanAllowed", "Ship_isCargoIdentified",
        "Ship_getArmor", "Ship_getMaxArmor", "Ship_setArmor", "Ship_setShields", "Ship_getShields",
        "Ship_getMaxShields", "Ship_isAfterburning", "Ship_jumpOut", "Ship_jumpIn", "Ship_remove",
        "Mission_getElapsedTime", "Mission_setScriptControl", "Mission_setAutopilotEnabled",
        "Mission_setAccomplished", "Mission_setFailed", "Mission_setFriendlyEjectPickup", "Mission_doLanding",
        "Mission_setComplete", "Mission_addShip", "Mission_setEnemiesAreAlive", "Mission_setFormation",
        "Mission_setDebugText", "Mission_setCollisionDetectionEnabled", "Mission_exit", "Mission_isPlayerTraitor",
        "Mission_setPlayerTraitor", "Mission_setTotalScore", "Mission_setOverallPercent", "Navpoint_setVisitable",
        "Navpoint_setAllVisitable", "Navpoint_setName", "Objective_setState", "Objective_setPercent",
        "Objective_setName", "Comm_playShipVideo", "Comm_playVideo", "Comm_playSound", "Comm_setMenuText",
        "Comm_setMenuOverride", "Comm_getLastChoice", "Camera_setCameraType", "Camera_setFocusShip",
        "Camera_setLocationFixed", "Camera_setLookAtFixed", "Camera_setLocationInterpolated",
        "Camera_setLookAtInterpolated", "Camera_setLocationRelative", "Camera_setLocationRelativeObject",
        "Camera_setLookAtRelative", "Camera_setLookAtInterpolatedShips", "Camera_setShowDust", "Cutscene_start",
        "Cutscene_end", "Overlay_setText", "Overlay_setEnabled", "Music_play", "Sector_change"};
    // Guards the list itself: a name left out of or added to it would change this count first.
    ASSERT_EQ(expected.size(), 87u);
    EXPECT_EQ(names, expected);
}

}  // namespace
