/*
 * Behaviour tests for ship AI decisions, from choosing to attack or flee through targeting, side
 * changes, decoys and missile state. The fixture gives every test a fake clock and recording
 * services and combat doubles. Tests place stack objects and their own ships in the World
 * singleton, which TearDown empties. Most tests run a table of cases through fresh ships and check
 * the resulting turn vector, mode, target or logged calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "tests/combat-ai/CombatAiSupport.h"
#include "tests/support/RecordingMission.h"
#include "tests/world/WorldDoubles.h"
#include "world/ship/Steering.h"
#include "world/weapons/WeaponsFactory.h"
#include "world/World.h"

namespace {

using namespace shiptest;
using aitest::makeCapital;
using aitest::RecordingCombat;
using aitest::RecordingComms;
using testsupport::RecordingMission;
using worldtest::Thing;

// A tolerance of 1e-3 absorbs float error from the steering maths; what labels the failing check.
void expectVec(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

class ShipAi : public testing::Test {
protected:
    // Tests add pointers to stack objects and to ships they own; clearing here keeps those
    // pointers out of the next test's World.
    void TearDown() override { World::instance()->clear(); }

    // An AI ship at the origin facing +z, of the given side.
    std::unique_ptr<ship> aiShip(int side) {
        auto s = makeShip(ShipValues());
        s->setIff(side);
        return s;
    }

    FakeClock clock;
    RecordingServices services;
    // Constructing this installs it as the combat service for the whole test and removes it
    // afterwards.
    RecordingCombat combat;
};

TEST_F(ShipAi, FriendsGiveUpTheAttackOnlyWhenTheMissionHasNoEnemiesLeft) {
    struct Case {
        const char* what;
        bool mission;
        bool enemiesAlive;
        int side;
        int mode;
    };
    const Case cases[] = {
        {"friend, no enemies left", true, false, 1, 1},
        {"friend, enemies alive", true, true, 1, 0},
        {"enemy, no enemies left", true, false, -1, 0},
        {"friend, no mission: enemies count as alive", false, false, 1, 0},
    };
    for (const Case& c : cases) {
        // Declared outside the if so that a mission made for a case lives on through think().
        std::unique_ptr<RecordingMission> mission;
        if (c.mission) {
            mission = std::make_unique<RecordingMission>();
            mission->setEnemiesAlive(c.enemiesAlive);
        }
        auto s = aiShip(c.side);
        s->setAIMode(0);
        // Only a friend (side 1) whose mission reports no enemies moves from mode 0 to mode 1; an
        // enemy, or a friend with no mission, stays in mode 0.
        s->think();
        EXPECT_EQ(s->getAIMode(), c.mode) << c.what;
    }
}

TEST_F(ShipAi, AnObstacleAheadBeatsFleeing) {
    auto s = aiShip(-1);
    s->setAIMode(0);
    s->setEnergy(1.0f);  // 1 of 100: flee
    ASSERT_TRUE(s->shouldFlee());
    Thing threat("threat", worldtest::SHIP, Vec3(100, 0, 0));
    threat.side = 1;
    // The rock lies 30 ahead on the ship's path with radius 50; the threat is an enemy 100 to the
    // side, the one the ship would flee from.
    Thing rock("rock", worldtest::SHIP, Vec3(0, 0, 30), 50.0f);
    rock.side = 0;
    World* world = World::instance();
    world->add(&threat);
    world->add(&rock);

    Vec3 avoid;
    ASSERT_TRUE(world->findObstacle(s.get(), &avoid));
    Vec3 expected = ObstacleAvoidance().getSteeringPoint(s->getPosition(), s->getForward(), avoid,
                                                         s->getMaxSpeed());
    s->think();
    expectVec(s->getLastTurnVector(), expected, "steers around the obstacle");

    world->remove(&rock);
    // Removing the rock from both lists takes it out of the world, so the second think() has only
    // the threat left.
    world->removeTargetable(&rock);
    s->think();
    expectVec(s->getLastTurnVector(),
              Flee().getVelocity(s->getPosition(), threat.getPosition(), 200.0f),
              "away from the threat at afterburner speed");
}

TEST_F(ShipAi, FleesOnEnergyAsAFractionNeverWithoutAMaximum) {
    struct Case {
        int maxEnergy;
        float energy;
        bool flees;
    };
    // Energy is judged as a fraction of the maximum: 99/100 stays, while 4/100 and 4.9/100 flee; a
    // maximum of 0 never flees, even at 0 energy.
    const Case cases[] = {{100, 99.0f, false}, {100, 4.0f, true}, {100, 4.9f, true}, {0, 0.0f, false}};
    for (const Case& c : cases) {
        ShipValues v;
        v.energy = c.maxEnergy;
        auto s = makeShip(v);
        s->setEnergy(c.energy);
        EXPECT_EQ(s->shouldFlee(), c.flees) << c.energy << "/" << c.maxEnergy;
    }
}

TEST_F(ShipAi, WingmanHeadsForItsSlotAheadOfThePlayer) {
    RecordingMission mission;
    auto leader = makeShip(ShipValues());
    leader->makePlayer();
    leader->setSpeedRaw(100.0f);
    mission.setPlayer(leader.get());
    auto wing = aiShip(1);
    wing->setPosition(Vec3(-50, 0, 0));
    wing->setFormationOffset(10.0f, 0.0f, -20.0f);
    wing->think();
    // The leader sits at the origin moving at 100, and the wingman aims at its slot (10, 0, -20)
    // pushed 125 forward to z 105, while placeInFormation below uses the bare offset.
    expectVec(wing->getLastTurnVector(), Vec3(10, 0, 105) - Vec3(-50, 0, 0), "toward the slot");

    wing->placeInFormation(leader.get());
    expectVec(wing->getPosition(), Vec3(10, 0, -20), "placed without the lead");

    // Without a mission there is no leader: no turn at all.
    Mission::clearInstance();
    auto lone = aiShip(1);
    lone->think();
    expectVec(lone->getLastTurnVector(), Vec3(), "no command");
}

TEST_F(ShipAi, SelectedPartAlwaysNamesAPartOrNone) {
    RecordingMission mission;
    // Four components plus two turrets give six selectable parts, indexes 0 to 5; getComponent(6)
    // throws further down.
    auto six = makeCapital({10, 10, 10, 10}, 2);
    auto two = makeCapital({10, 10});
    auto none = makeCapital({});
    six->setIff(-1);
    two->setIff(-1);
    auto s = aiShip(1);

    // Retargeting from a ship of six parts to one of two with part 5 selected.
    s->setTarget(six.get());
    s->setSubTarget(5);
    EXPECT_EQ(s->getSubTargetComponent(), six->getComponent(5));
    s->setTarget(two.get());
    // Retargeting to a ship where index 5 does not exist resets the selection to part 0.
    EXPECT_EQ(s->getSubTarget(), 0);
    EXPECT_EQ(s->getSubTargetComponent(), two->getComponent(0));

    // The same through the AI's own choice of the nearest enemy.
    s->clearTarget();
    s->setTarget(six.get());
    s->setSubTarget(5);
    World::instance()->add(two.get());
    s->clearTarget();
    s->setSubTarget(5);
    // six is not in the World, so two is the only enemy; the nearest-enemy path also resets the
    // stale 5 to 0.
    s->targetNearestEnemy();
    ASSERT_EQ(s->getTarget(), two.get());
    EXPECT_EQ(s->getSubTarget(), 0);
    World::instance()->remove(two.get());

    struct Case {
        const char* what;
        CapitalShip* target;
        int index;
        int afterNext;
    };
    const Case cases[] = {
        {"stale index past the end", two.get(), 5, 0},
        {"no part selected", two.get(), -1, 0},
        {"a ship without parts", none.get(), 0, 0},
        {"last part wraps", six.get(), 5, 0},
        {"middle part", six.get(), 3, 4},
    };
    for (const Case& c : cases) {
        s->setTarget(c.target);
        s->setSubTarget(c.index);
        // A part is valid only inside 0..count-1; nextSubTarget then moves to the following part
        // or wraps to 0, and on a ship with no parts it still gives 0 without throwing.
        bool valid = c.index >= 0 && c.index < c.target->getComponentCount();
        EXPECT_EQ(s->getSubTargetComponent() != nullptr, valid) << c.what;
        EXPECT_NO_THROW(s->nextSubTarget()) << c.what;
        EXPECT_EQ(s->getSubTarget(), c.afterNext) << c.what;
        EXPECT_FALSE(s->hasMissileTarget()) << c.what << ": the ship carries no launcher";
        s->clearTarget();
    }
    EXPECT_EQ(s->getSubTarget(), -1) << "no capital target, no part";

    for (int index : {-1, 6}) {
        try {
            six->getComponent(index);
            ADD_FAILURE() << "index " << index;
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.name, "CapitalShip");
        }
    }
}

TEST_F(ShipAi, AShipWithoutGunsHoldsItsFire) {
    auto s = aiShip(-1);
    Thing enemy("enemy", worldtest::SHIP, Vec3(0, 0, 50));
    enemy.side = 1;
    s->setTarget(&enemy);
    ASSERT_TRUE(s->isAllGunsSelected());
    EXPECT_NO_THROW(s->fireGunsAtTarget());
    // A ship made from default values has no gun mounts, so firing does not throw and the gun name
    // falls back to a fixed text.
    EXPECT_EQ(s->getGunName(), "No guns");
    EXPECT_EQ(s->getSelectedGunDef(), nullptr);
}

// Every ship but the player's takes the nearest enemy when it has no
// target, also with its AI off: a capital ship allowed to scan identifies
// the cargo of a ship within 1000.
TEST_F(ShipAi, ACapitalShipTargetsTheNearestEnemyAndScansItsCargo) {
    struct Case {
        const char* what;
        bool scanAllowed;
        float distance;
        bool identified;
    };
    const Case cases[] = {
        {"allowed, within reach", true, 900.0f, true},
        {"allowed, out of reach", true, 1100.0f, false},
        {"not allowed", false, 900.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The services log and the World are reset for each case, so the cargoid count and the
        // target reflect only that case.
        services.calls.clear();
        auto cap = makeCapital({10});
        cap->setIff(1);
        cap->setScanAllowed(c.scanAllowed);
        auto freighter = aiShip(-1);
        freighter->setCargo("Ore");
        freighter->setPosition(Vec3(0, 0, c.distance));
        auto wingman = aiShip(1);  // a friend nearer still is no target
        wingman->setPosition(Vec3(0, 0, 100));
        World::instance()->add(cap.get());
        World::instance()->add(wingman.get());
        World::instance()->add(freighter.get());
        ASSERT_FALSE(cap->isAIEnabled());
        // update() picks a target even with the AI off: the friend at z 100 is skipped and the
        // freighter becomes the target at both 900 and 1100, but only at 900 is it close enough to
        // identify.
        cap->update();
        EXPECT_EQ(cap->getTarget(), freighter.get());
        EXPECT_EQ(freighter->isCargoIdentified(), c.identified);
        EXPECT_EQ(services.count("cargoid"), c.identified ? 1 : 0);
        World::instance()->clear();
    }
}

TEST_F(ShipAi, TargetNextSkipsItselfAndFindsNothingAlone) {
    auto s = aiShip(-1);
    World::instance()->add(s.get());
    s->targetNext();
    EXPECT_EQ(s->getTarget(), nullptr);
    Thing other("other", worldtest::SHIP, Vec3(0, 0, 50));
    World::instance()->add(&other);
    s->targetNext();
    EXPECT_EQ(s->getTarget(), &other);
    // With one other ship, each step skips the ship itself and wraps back to the same target.
    s->targetNext();
    EXPECT_EQ(s->getTarget(), &other) << "past itself, back to the other";
}

TEST_F(ShipAi, SideChangeTakesAWingmanVoiceOnlyOnBecomingAFriend) {
    struct Case {
        const char* what;
        int from, to;
        bool voice;
        bool wingman;
    };
    const Case cases[] = {
        {"enemy turns friend", -1, 1, true, true},
        {"friend stays friend", 1, 1, true, false},
        {"neutral turns enemy", 0, -1, true, false},
        {"no voice", -1, 1, false, false},
    };
    for (const Case& c : cases) {
        RecordingComms comms;
        RecordingVoice original;
        auto s = aiShip(c.from);
        if (c.voice) s->setComm(&original, "wing");
        Thing enemy("enemy", worldtest::SHIP);
        s->setTarget(&enemy);
        s->setIff(c.to);
        // Any side change drops the target, even friend to friend; the mode becomes 0 for an enemy
        // and 1 otherwise.
        EXPECT_EQ(s->getTarget(), nullptr) << c.what;
        EXPECT_EQ(s->getAIMode(), c.to == -1 ? 0 : 1) << c.what;
        EXPECT_EQ(comms.made.size(), c.wingman ? 1u : 0u) << c.what;
        if (c.wingman) {
            // The new wingman voice carries the comm name "wing" and hears only the new side; in
            // every other case that has a voice, the original voice stays and logs the new side.
            EXPECT_EQ(comms.made[0], "wingman wing Voice") << c.what;
            EXPECT_EQ(s->getCommVoice(), comms.voices[0].get()) << c.what;
            EXPECT_EQ(comms.voices[0]->lines, std::vector<std::string>{"side 1"}) << c.what;
        } else if (c.voice) {
            EXPECT_EQ(s->getCommVoice(), &original) << c.what;
            EXPECT_EQ(original.lines.back(), "side " + std::to_string(c.to)) << c.what;
        }
        // RecordingComms does not clear the instance itself, so each case does so before comms
        // goes out of scope.
        CommsManager::setInstance(nullptr);
    }
}

TEST_F(ShipAi, DecoysGoAtMostEveryHalfSecondAndNeverFromThePlayer) {
    auto s = aiShip(-1);
    s->setMissileIncoming(true);
    // A launch needs more than 500 ms since the previous one: 1400 and 1500 are 400 and 500 after
    // 1000 and do not launch, while 1501 and 2002 are each 501 after the previous launch and do.
    const uint32_t times[] = {1000, 1400, 1500, 1501, 2002};
    std::vector<int> left;
    for (uint32_t t : times) {
        clock.at(t);
        s->decoysAgainstMissiles();
        left.push_back(s->getDecoys());
    }
    // Launches at 1000 (1000 ms after none), 1501 and 2002.
    EXPECT_EQ(left, (std::vector<int>{3, 3, 3, 2, 1}));
    ASSERT_EQ(combat.decoys.size(), 3u);
    // Half a ship length behind the centre; this ship has no length.
    expectVec(combat.decoys[0], s->getWorldCenter(), "at the ship");

    auto player = makeShip(ShipValues());
    player->makePlayer();
    player->setMissileIncoming(true);
    clock.at(5000);
    player->decoysAgainstMissiles();
    // The player keeps all four decoys even with a missile incoming.
    EXPECT_EQ(player->getDecoys(), 4);
}

TEST_F(ShipAi, DestroyedLauncherHoldsStateFourThroughResets) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("weapons.xml"), weaponsXml("gm"));
    // The weapons file must be readable from the working directory when the ship is made, so the
    // directory is switched before makeShip.
    testsupport::ScopedWorkingDir cwd(dir.path());
    ShipValues v;
    v.mountWeapons = {1};
    auto s = makeShip(v);
    ASSERT_EQ(s->getMissileLauncherCount(), 1);
    Thing enemy("enemy", worldtest::SHIP, Vec3(0, 0, 50));
    s->setTarget(&enemy);
    // 1000 damage destroys the missile system, and the state must then stay at MISSILE_NO_LAUNCHER
    // through a reset, a cleared target and a missile switch.
    s->getMissilesSystem().damage(1000.0f);
    ASSERT_TRUE(s->getMissilesSystem().isDestroyed());
    s->updateMissileLock();
    EXPECT_EQ(s->getMissileState(), MISSILE_NO_LAUNCHER);
    s->resetMissileLock();
    s->clearTarget();
    s->nextMissile();
    s->updateMissileLock();
    EXPECT_EQ(s->getMissileState(), MISSILE_NO_LAUNCHER);
    EXPECT_EQ(s->getMissileName(), "No missiles");
    EXPECT_EQ(s->fireMissile(), nullptr);
    // Drops the factory state loaded from this directory before the working directory is restored.
    weaponsfactory::destroy();
}

}  // namespace
