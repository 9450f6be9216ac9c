/*
 * Checks the weapon and AI rule functions one input boundary at a time. The missile lock tests
 * feed LockInputs to stepMissileLock and chain the steps: each returned state and lockStart go
 * back into the next call. The other tests cover gun firing and cycling, the charge sound
 * sequence, when the AI flees, fires guns or launches missiles, and where a formation slot lies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/weapons/WeaponRules.h"

namespace {

// A launcher with a 2000 ms lock, a 500 ms refire delay and range 100; the
// target sits at distance 50 inside the cone.
LockInputs lockInputs(uint32_t now) {
    // lockStart is not set here; tests that step from MISSILE_LOCKING set it themselves.
    LockInputs in;
    in.hasTarget = true;
    in.inCone = true;
    in.needsLock = true;
    in.distance = 50.0f;
    in.range = 100.0f;
    in.now = now;
    in.lockTime = 2000;
    // The last missile at 1000 ms and a 500 ms refire delay make 1500 ms the first moment the
    // launcher is reloaded, so 1499 is one millisecond early.
    in.lastMissileTime = 1000;
    in.refireDelay = 500;
    return in;
}

TEST(MissileLockTest, LockBuildsFromNoLockThroughLockingToCanFire) {
    // At 1499 ms only 499 ms have passed since the last missile, short of the 500 ms delay, so the
    // state stays MISSILE_NO_LOCK.
    LockInputs in = lockInputs(1499);
    LockStep s = stepMissileLock(MISSILE_NO_LOCK, in);
    EXPECT_EQ(s.state, MISSILE_NO_LOCK) << "still reloading";

    in.now = 1500;
    // At 1500 ms the delay is met exactly, so locking starts and lockStart records the current
    // time.
    s = stepMissileLock(MISSILE_NO_LOCK, in);
    ASSERT_EQ(s.state, MISSILE_LOCKING);
    EXPECT_EQ(s.lockStart, 1500u);

    // stepMissileLock returns lockStart instead of keeping it, so the caller must copy it into the
    // next inputs.
    in.lockStart = s.lockStart;
    // 3499 - 1500 = 1999 ms, one short of the 2000 ms lock time, so the pre-lock sound keeps
    // playing.
    in.now = 3499;
    s = stepMissileLock(MISSILE_LOCKING, in);
    EXPECT_EQ(s.state, MISSILE_LOCKING);
    EXPECT_TRUE(s.keepPreLock);
    EXPECT_FALSE(s.playLock);

    in.now = 3500;
    // 3500 - 1500 = 2000 ms reaches the lock time: the pre-lock sound stops and the lock sound
    // plays.
    s = stepMissileLock(MISSILE_LOCKING, in);
    EXPECT_EQ(s.state, MISSILE_CAN_FIRE);
    EXPECT_TRUE(s.stopPreLock);
    EXPECT_TRUE(s.playLock);
}

TEST(MissileLockTest, MissileWithoutLockFiresExactlyAtItsRefireDelay) {
    LockInputs in = lockInputs(1499);
    in.needsLock = false;
    // With no lock needed and no lock time, the state goes from MISSILE_NO_LOCK straight to
    // MISSILE_CAN_FIRE once the refire delay has passed.
    in.lockTime = 0;
    EXPECT_EQ(stepMissileLock(MISSILE_NO_LOCK, in).state, MISSILE_NO_LOCK);
    in.now = 1500;
    EXPECT_EQ(stepMissileLock(MISSILE_NO_LOCK, in).state, MISSILE_CAN_FIRE);
    // Out of range it still may fire: only lock missiles care.
    in.distance = 500.0f;
    EXPECT_EQ(stepMissileLock(MISSILE_CAN_FIRE, in).state, MISSILE_CAN_FIRE);
    in.needsLock = true;
    // The same 500 against a range of 100 now drops MISSILE_CAN_FIRE to MISSILE_OUT_OF_RANGE.
    EXPECT_EQ(stepMissileLock(MISSILE_CAN_FIRE, in).state, MISSILE_OUT_OF_RANGE);
}

TEST(MissileLockTest, RangeMovesBetweenOutOfRangeAndLocking) {
    struct Case {
        const char* what;
        int from;
        float distance;
        int to;
        bool stopPreLock;
    };
    // The range is inclusive: a distance of 100.0 against range 100 counts as in range.
    // stopPreLock is expected only when the step leaves MISSILE_LOCKING.
    const Case cases[] = {
        {"locking, target leaves range", MISSILE_LOCKING, 100.5f, MISSILE_OUT_OF_RANGE, true},
        {"locking at exactly the range", MISSILE_LOCKING, 100.0f, MISSILE_LOCKING, false},
        {"out of range, comes back", MISSILE_OUT_OF_RANGE, 100.0f, MISSILE_LOCKING, false},
        {"out of range, stays out", MISSILE_OUT_OF_RANGE, 101.0f, MISSILE_OUT_OF_RANGE, false},
        {"no lock, reloaded, out of range", MISSILE_NO_LOCK, 101.0f, MISSILE_OUT_OF_RANGE, false},
    };
    for (const Case& c : cases) {
        // 2000 ms is past the 1500 ms reload. The stale lockStart of 1900 shows that re-entering
        // MISSILE_LOCKING from out of range restarts the lock at now.
        LockInputs in = lockInputs(2000);
        in.lockStart = 1900;
        in.distance = c.distance;
        LockStep s = stepMissileLock(c.from, in);
        EXPECT_EQ(s.state, c.to) << c.what;
        EXPECT_EQ(s.stopPreLock, c.stopPreLock) << c.what;
        if (c.to == MISSILE_LOCKING && c.from == MISSILE_OUT_OF_RANGE) {
            EXPECT_EQ(s.lockStart, 2000u) << c.what;
        }
    }
}

TEST(MissileLockTest, LeavingTheConeOrLosingTheTargetGivesNoLockAndSilence) {
    // Losing the cone or the target gives MISSILE_NO_LOCK from every live state, and stopPreLock
    // is set even where no pre-lock sound was playing.
    for (int from : {MISSILE_CAN_FIRE, MISSILE_LOCKING, MISSILE_OUT_OF_RANGE, MISSILE_NO_LOCK}) {
        LockInputs in = lockInputs(5000);
        in.inCone = false;
        LockStep s = stepMissileLock(from, in);
        EXPECT_EQ(s.state, MISSILE_NO_LOCK) << "cone, from " << from;
        EXPECT_TRUE(s.stopPreLock) << "cone, from " << from;
        in = lockInputs(5000);
        in.hasTarget = false;
        s = stepMissileLock(from, in);
        EXPECT_EQ(s.state, MISSILE_NO_LOCK) << "target, from " << from;
        EXPECT_TRUE(s.stopPreLock) << "target, from " << from;
    }
}

TEST(MissileLockTest, DestroyedLauncherGivesStateFourFromAnyStateAndKeepsIt) {
    for (int from : {MISSILE_CAN_FIRE, MISSILE_LOCKING, MISSILE_OUT_OF_RANGE, MISSILE_NO_LOCK,
                     MISSILE_NO_LAUNCHER}) {
        LockInputs in = lockInputs(5000);
        in.systemDestroyed = true;
        in.hasTarget = false;  // a destroyed system has no missile target
        LockStep s = stepMissileLock(from, in);
        EXPECT_EQ(s.state, MISSILE_NO_LAUNCHER) << "from " << from;
        // Here stopPreLock is expected only when coming from MISSILE_LOCKING, unlike the cone and
        // target cases.
        EXPECT_EQ(s.stopPreLock, from == MISSILE_LOCKING) << "from " << from;
    }
    // Nothing brings it back, not even a reset.
    LockInputs in = lockInputs(9000);
    // Every input is favourable at 9000 ms, yet the state stays MISSILE_NO_LAUNCHER.
    EXPECT_EQ(stepMissileLock(MISSILE_NO_LAUNCHER, in).state, MISSILE_NO_LAUNCHER);
    EXPECT_EQ(resetLockState(MISSILE_NO_LAUNCHER), MISSILE_NO_LAUNCHER);
    // A reset sends any live state to MISSILE_NO_LOCK.
    EXPECT_EQ(resetLockState(MISSILE_CAN_FIRE), MISSILE_NO_LOCK);
}

TEST(MissileLockDeathTest, UnknownStateStopsTheProgram) {
    // 7 is none of the lock states, so stepMissileLock hits an assert. The expected message only
    // appears when assert is compiled in, not under NDEBUG.
    EXPECT_DEATH(stepMissileLock(7, lockInputs(5000)), "Assertion failed: false");
}

TEST(GunRulesTest, MountFiresOnlyWhenReadyPaidForAndLoaded) {
    struct Case {
        const char* what;
        uint32_t now;
        float energy;
        bool ammo;
        bool fires;
    };
    // Last shot at 1000, refire delay 200, cost 10.
    const Case cases[] = {
        {"ready", 1200, 50.0f, true, true},
        {"one millisecond early", 1199, 50.0f, true, false},
        {"energy exactly the cost", 1200, 10.0f, true, true},
        {"energy just short", 1200, 9.99f, true, false},
        {"no ammunition", 5000, 50.0f, false, false},
    };
    for (const Case& c : cases) {
        // Arguments in order: now, last shot 1000, refire delay 200, energy, cost 10, ammunition.
        // Both limits are inclusive: 1200 - 1000 = 200 fires, and energy equal to the cost fires.
        EXPECT_EQ(gunMayFire(c.now, 1000, 200, c.energy, 10, c.ammo), c.fires) << c.what;
    }
}

TEST(GunRulesTest, GunCycleRunsThroughAllGunsAndBack) {
    std::vector<int> seen;
    int selected = 0;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(selected);
        selected = nextGunTypeIndex(selected, 2);
    }
    // Starting at 0, four calls with 2 as the second argument visit 0, 1 and 2, then wrap to 0.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(nextGunTypeIndex(0, 1), 0) << "a single type never moves";
    EXPECT_EQ(nextGunTypeIndex(0, 0), 0) << "no guns";
}

TEST(GunRulesTest, ChargeSoundsPlayZeroOneTwoThenThreeAgain) {
    struct Event {
        bool charging;
        bool playing;  // the current sound still plays
        float fraction;
    };
    const Event events[] = {
        {true, false, 0.0f},  // charging starts: sound 0
        {true, true, 0.1f},   // still playing: nothing
        {true, false, 0.2f},  // ended: 1
        {true, false, 0.6f},  // ended past half: 2
        {true, false, 1.0f},  // ended full: 3
        {true, false, 1.0f},  // and 3 again until released
    };
    // The same ChargeSoundState travels through every step, because it holds the stage flags that
    // decide which sound comes next.
    ChargeSoundState s;
    std::vector<int> played;
    // play is -1 when nothing starts. A new sound is chosen only after the previous one has ended:
    // 0 when charging starts, 1 below half charge (0.2), 2 past half (0.6), and 3 at full charge,
    // repeated until release.
    for (const Event& e : events) played.push_back(stepChargeSound(s, e.charging, e.playing, e.fraction).play);
    EXPECT_EQ(played, (std::vector<int>{0, -1, 1, 2, 3, 3}));

    // Releasing while sound 3 plays stops it and clears both stage flags, so the next charge
    // starts again from sound 0.
    ChargeSoundStep release = stepChargeSound(s, false, true, 1.0f);
    EXPECT_EQ(release.stop, 3);
    EXPECT_EQ(release.play, -1);
    EXPECT_FALSE(s.secondStage);
    EXPECT_FALSE(s.thirdStage);
    EXPECT_EQ(stepChargeSound(s, false, false, 0.0f).stop, -1) << "nothing left to stop";
    EXPECT_EQ(stepChargeSound(s, true, false, 0.0f).play, 0) << "a new charge starts over";
}

TEST(AiRulesTest, FleesOnLowEnergyOnlyAsAFraction) {
    struct Case {
        int energy, maxEnergy;
        bool shieldLow, hasShields;
        bool flees;
    };
    const Case cases[] = {
        {99, 100, false, true, false},  // whole-number division would say 0 < 0.05
        {4, 100, false, true, true},
        {5, 100, false, true, false},
        {0, 0, false, true, false},     // no maximum: never on energy, no division
        {0, 0, true, true, true},
        {100, 100, true, true, true},   // a low shield facing
        {100, 100, true, false, false}, // a ship without shields
    };
    // Energy is compared as the fraction energy / maxEnergy against 0.05, strictly: 4/100 = 0.04
    // flees, 5/100 = 0.05 does not. A maximum of 0 skips the energy test, and a low shield counts
    // only on a ship with shields.
    for (const Case& c : cases) {
        EXPECT_EQ(shouldFleeWith(c.energy, c.maxEnergy, c.shieldLow, c.hasShields), c.flees)
            << c.energy << "/" << c.maxEnergy << " low " << c.shieldLow << " shields "
            << c.hasShields;
    }
}

TEST(AiRulesTest, GunsFireFromFifteenPercentEnergyWithinRangeAndNose) {
    struct Case {
        const char* what;
        float energy, maxEnergy, distance, c;
        bool fires;
    };
    const Case cases[] = {
        {"exactly 15 percent", 15.0f, 100.0f, 50.0f, 1.0f, true},
        {"exactly 15 percent of 70", 10.5f, 70.0f, 50.0f, 1.0f, true},
        {"just under 15 percent", 14.99f, 100.0f, 50.0f, 1.0f, false},
        {"c exactly 0.95", 50.0f, 100.0f, 50.0f, 0.95f, true},
        {"c just under 0.95", 50.0f, 100.0f, 50.0f, 0.9499f, false},
        {"at the range", 50.0f, 100.0f, 80.0f, 1.0f, true},
        {"beyond the range", 50.0f, 100.0f, 80.01f, 1.0f, false},
    };
    for (const Case& c : cases) {
        // The range is 80. Every limit is inclusive: energy of at least 15 percent of the maximum
        // (10.5 of 70 is 0.15), c of at least 0.95, and distance of at most 80.
        EXPECT_EQ(aiGunsMayFire(c.energy, c.maxEnergy, c.distance, 80.0f, c.c), c.fires) << c.what;
    }
}

TEST(AiRulesTest, MissilesNeedTheirDelayDistanceAndANewTarget) {
    struct Case {
        const char* what;
        bool capship;
        uint32_t now;
        bool same;
        float distance;
        bool fires;
    };
    const Case cases[] = {
        {"fighter at 224", false, 40000, false, 224.0f, true},
        {"fighter at 225", false, 40000, false, 225.0f, false},
        {"fighter, same target", false, 40000, true, 100.0f, false},
        {"fighter, 35000 ms exactly", false, 36000, false, 100.0f, false},
        {"fighter, 35001 ms", false, 36001, false, 100.0f, true},
        {"capital at 299", true, 60000, false, 299.0f, true},
        {"capital at 300", true, 60000, false, 300.0f, false},
        {"capital, 55000 ms exactly", true, 56000, false, 100.0f, false},
    };
    for (const Case& c : cases) {
        // The last missile was at 1000 ms. A fighter needs a distance under 225, more than 35000
        // ms since its last missile and a different target. A capital ship needs a distance under
        // 300 and more than 55000 ms.
        bool fires = c.capship ? aiCapshipMissileAllowed(c.now, 1000, c.distance)
                               : aiFighterMissileAllowed(c.now, 1000, c.same, c.distance);
        EXPECT_EQ(fires, c.fires) << c.what;
    }
}

TEST(AiRulesTest, FormationSlotLeadsTheLeaderByItsSpeed) {
    // The offset's x goes along right, y along up and z along forward. Here z is -20 along
    // forward, so the remaining 125 of the 105 comes from the speed of 100.
    Vec3 slot = formationSlot(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0), 100.0f,
                              Vec3(10, 0, -20));
    EXPECT_FLOAT_EQ(slot.x, 10.0f);
    EXPECT_FLOAT_EQ(slot.y, 0.0f);
    EXPECT_FLOAT_EQ(slot.z, 105.0f);
    // A leader facing +x with up +y: right is -z, the up offset goes along y.
    slot = formationSlot(Vec3(5, 5, 5), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1), 0.0f,
                         Vec3(2, 3, 4));
    // With speed 0: x = 5 + 4 along forward, y = 5 + 3 along up, z = 5 - 2 because right points
    // along -z.
    EXPECT_FLOAT_EQ(slot.x, 9.0f);
    EXPECT_FLOAT_EQ(slot.y, 8.0f);
    EXPECT_FLOAT_EQ(slot.z, 3.0f);
}

}  // namespace
