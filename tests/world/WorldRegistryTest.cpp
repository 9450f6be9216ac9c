// The World's lists: order of update and drawing, removal of dead objects,
// what it deletes and what it only lets go of.

#include <gtest/gtest.h>

#include "WorldDoubles.h"
#include "cockpit/Cameras.h"

using namespace worldtest;

namespace {

// Points the current camera at a fixed one that looks along +z and restores the cockpit camera
// afterwards; aliveBefore stores the static Thing count so each test counts only its own
// deletions.
class WorldRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        buildSqrtTables();
        Camera::setCurrent(&camera);
        aliveBefore = Thing::alive();
    }
    void TearDown() override {
        Camera::setCurrent(CockpitCamera::getInstance());
        world.clear();
        // freeDropped after clear deletes what the test handed over as dropped, which clear leaves
        // alone.
        world.freeDropped();
    }
    // A thing on the heap that the World (or the test) may delete.
    Thing* make(const std::string& name, int kind, Vec3 p = Vec3(0, 0, 100), float r = 1.0f) {
        return new Thing(name, kind, p, r, &log);
    }
    std::vector<std::string> only(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& s : log)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }

    FixedTestCamera camera{Vec3(0, 0, 0), Vec3(0, 0, 1)};
    std::vector<std::string> log;
    World world;
    int aliveBefore = 0;
};

TEST_F(WorldRegistry, NewestObjectIsUpdatedAndDrawnFirst) {
    world.setCollisionsEnabled(false);
    std::unique_ptr<Thing> a(make("A", SHIP)), b(make("B", SHIP)), c(make("C", SHIP));
    world.add(a.get());
    world.add(b.get());
    world.add(c.get());
    ASSERT_EQ(world.targetCount(), 3);
    EXPECT_EQ(world.targetAt(0), a.get());  // targets keep the order of registration
    world.update();
    world.draw();
    // Both update and draw walk newest first, the reverse of registration.
    EXPECT_EQ(only("update"), (std::vector<std::string>{"update C", "update B", "update A"}));
    EXPECT_EQ(only("draw"), (std::vector<std::string>{"draw C", "draw B", "draw A"}));
    // Cleared here so the World holds no pointers when the unique_ptrs delete the Things.
    world.clear();
}

TEST_F(WorldRegistry, ObjectAddedDuringUpdateWaitsEffectAddedInEffectLoopRunsAtOnce) {
    world.setCollisionsEnabled(false);
    std::unique_ptr<Thing> a(make("A", SHIP));
    Thing* spawned = make("spawned", SHOT);
    Thing* late = make("late", EFFECT);
    Thing* first = make("first", EFFECT);
    Thing* second = make("second", EFFECT);
    a->onUpdate = [&](Thing*) {
        // Adds spawned once, while A is the only object; spawned is not updated in this pass.
        if (!spawned->isDead() && world.objects().size() == 1) world.add(spawned);
        if (world.effects().size() == 2) world.addEffect(late);  // after the effect loop
    };
    // second is added from inside the effect loop and is updated in the same pass, right after
    // first.
    first->onUpdate = [&](Thing*) { world.addEffect(second); };
    world.add(a.get());
    world.addEffect(first);
    world.update();
    EXPECT_EQ(only("update"),
              (std::vector<std::string>{"update first", "update second", "update A"}));
    log.clear();
    first->onUpdate = nullptr;
    a->onUpdate = nullptr;
    // With the hooks off, the second pass shows late and spawned joining: effects first, then
    // objects newest first.
    world.update();
    EXPECT_EQ(only("update"), (std::vector<std::string>{"update first", "update second",
                                                       "update late", "update spawned",
                                                       "update A"}));
    // Effects and shots still listed at clear belong to their makers.
    world.clear();
    delete spawned;
    delete late;
    delete first;
    delete second;
}

TEST_F(WorldRegistry, PurgeDeletesDeadShotsAndEffectsOnly) {
    world.setCollisionsEnabled(false);
    Thing* shot = make("shot", SHOT);
    Thing* debris = make("debris", DEBRIS);
    Thing* explosion = make("explosion", EFFECT);
    std::unique_ptr<Thing> ship(make("ship", SHIP));
    world.add(shot);
    world.add(debris);
    world.add(ship.get());
    world.addEffect(explosion);
    shot->markDead();
    explosion->markDead();
    ship->markDead();  // a targetable: let go, never deleted
    world.update();
    EXPECT_EQ(Thing::alive(), aliveBefore + 2);  // the debris and the ship
    // Only the debris stays listed; the dead ship leaves the targets though it is not deleted.
    EXPECT_EQ(world.objects().size(), 1u);
    EXPECT_EQ(world.targetCount(), 0);
    EXPECT_TRUE(world.effects().empty());
    world.clear();
    // clear let go of the debris without deleting it, so the test deletes it.
    delete debris;
}

TEST_F(WorldRegistry, ObjectListedTwiceIsDeletedOnce) {
    world.setCollisionsEnabled(false);
    Thing* shot = make("shot", SHOT);
    world.add(shot);
    world.add(shot);
    shot->markDead();
    // Both nodes are gone, and alive() back at aliveBefore shows a single delete.
    world.purgeDead();
    EXPECT_EQ(Thing::alive(), aliveBefore);
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(WorldRegistry, DeadMissileIsUnlinkedForgottenAsTargetAndFreedOnce) {
    world.setCollisionsEnabled(false);
    std::unique_ptr<Thing> hunter(make("hunter", SHIP));
    Thing* missile = make("missile", MISSILE);
    world.add(hunter.get());
    world.addMissile(missile);
    hunter->setTarget(missile);
    // addMissile also registers the missile as a target, next to the hunter.
    ASSERT_EQ(world.targetCount(), 2);
    missile->markDead();
    world.update();
    EXPECT_EQ(world.objects().size(), 1u);
    EXPECT_EQ(world.targetCount(), 1);
    // Unlinking the missile also clears the hunter's pointer to it.
    EXPECT_EQ(hunter->getTarget(), nullptr);
    EXPECT_EQ(Thing::alive(), aliveBefore + 2);  // unlinked, not deleted
    // freeDropped deletes the unlinked missile; the second call finds nothing left.
    world.freeDropped();
    EXPECT_EQ(Thing::alive(), aliveBefore + 1);
    world.freeDropped();  // nothing left to free
    EXPECT_EQ(Thing::alive(), aliveBefore + 1);
}

TEST_F(WorldRegistry, DroppedObjectsAreFreedAfterClearWhetherDeadOrAlive) {
    Thing* missile = make("missile", MISSILE);
    Thing* pod = make("pod", POD);
    Thing* debris = make("debris", DEBRIS);
    world.addMissile(missile);
    world.add(pod);
    world.addDropped(pod);
    world.add(debris);
    world.addDropped(debris);
    world.addDropped(debris);  // recorded once
    debris->markDead();        // dead dropped debris is only unlinked by the purge
    world.purgeDead();
    // After the purge all three are still alive: the missile and pod are live, and the dead debris
    // is kept for freeDropped.
    EXPECT_EQ(Thing::alive(), aliveBefore + 3);
    world.clear();
    EXPECT_EQ(Thing::alive(), aliveBefore + 3);
    // freeDropped deletes all three, including the missile that never went through addDropped; the
    // exact return to aliveBefore shows each is deleted once.
    world.freeDropped();
    EXPECT_EQ(Thing::alive(), aliveBefore);
}

TEST_F(WorldRegistry, FreeDroppedUnlinksObjectsStillListed) {
    std::unique_ptr<Thing> ship(make("ship", SHIP));
    Thing* missile = make("missile", MISSILE);
    world.add(ship.get());
    world.addMissile(missile);
    ship->setTarget(missile);
    // Without a purge or clear, freeDropped still takes the missile out of objects and targets and
    // clears the ship's target.
    world.freeDropped();
    EXPECT_EQ(world.objects().size(), 1u);
    EXPECT_EQ(world.targetCount(), 1);
    EXPECT_EQ(ship->getTarget(), nullptr);
    world.update();  // would touch the freed missile if it were still listed
}

TEST_F(WorldRegistry, DeadUnreadyCapitalShipStaysListedTargetableAndDrawn) {
    world.setCollisionsEnabled(false);
    std::unique_ptr<Thing> wreck(make("wreck", CAPITAL, Vec3(0, 0, -500)));  // behind the camera
    wreck->markDead();
    wreck->ready = false;
    wreck->setVisible(false);
    // Dead, not ready, invisible and behind the camera, yet it stays listed, targetable and drawn.
    world.add(wreck.get());
    world.update();
    world.draw();
    EXPECT_EQ(world.objects().size(), 1u);
    EXPECT_EQ(world.targetCount(), 1);
    EXPECT_EQ(only("draw"), std::vector<std::string>{"draw wreck"});
    wreck->ready = true;  // jumped out
    // Once it is ready, the next update unlinks it; the unique_ptr still owns it.
    world.update();
    EXPECT_TRUE(world.objects().empty());
    EXPECT_EQ(world.targetCount(), 0);
}

TEST_F(WorldRegistry, ClearDeletesAsteroidsAndNothingElse) {
    Thing* rock1 = make("rock1", 0x41);
    Thing* rock2 = make("rock2", 0x41);
    Thing* map = make("map", EFFECT);  // the mission screen's briefing map
    std::unique_ptr<Thing> ship(make("ship", SHIP));
    world.addAsteroid(rock1);
    world.addAsteroid(rock2);
    world.addEffect(map);
    world.add(ship.get());
    world.clear();
    // Only the two asteroids are deleted; the map effect and the ship are still alive.
    EXPECT_EQ(Thing::alive(), aliveBefore + 2);
    EXPECT_TRUE(world.asteroids().empty());
    EXPECT_TRUE(world.effects().empty());
    EXPECT_TRUE(world.objects().empty());
    EXPECT_EQ(world.targetCount(), 0);
    delete map;
}

TEST_F(WorldRegistry, RemoveUnlinksEveryNodeButKeepsTheTarget) {
    std::unique_ptr<Thing> a(make("A", SHIP)), b(make("B", SHIP));
    world.add(a.get());
    world.add(b.get());
    // A is added twice, so the target list holds A, B, A.
    world.add(a.get());
    // remove drops every node for A from the objects but none from the targets.
    world.remove(a.get());
    // Null and an object that is not listed are no-ops.
    world.remove(nullptr);
    std::unique_ptr<Thing> stranger(make("stranger", SHOT));
    world.remove(stranger.get());  // not listed: nothing changes
    EXPECT_EQ(world.objects().size(), 1u);
    EXPECT_EQ(world.targetCount(), 3);  // a is listed twice there
}

TEST_F(WorldRegistry, RemoveDuringUpdateDoesNotDisturbTheWalk) {
    world.setCollisionsEnabled(false);
    std::unique_ptr<Thing> a(make("A", SHIP)), b(make("B", SHIP)), c(make("C", SHIP));
    world.add(a.get());
    world.add(b.get());
    world.add(c.get());
    // C is newest and updated first; removing B in its hook makes the walk skip B and still reach
    // A.
    c->onUpdate = [&](Thing*) { world.remove(b.get()); };
    world.update();
    EXPECT_EQ(only("update"), (std::vector<std::string>{"update C", "update A"}));
    EXPECT_EQ(world.objects().size(), 2u);
}

TEST_F(WorldRegistry, MissileWarningsFollowMissileTargets) {
    std::unique_ptr<Thing> ship(make("ship", SHIP)), other(make("other", SHIP));
    std::unique_ptr<Thing> pod(make("pod", POD));
    Thing* missile = make("missile", MISSILE);
    Thing* stray = make("stray", MISSILE);
    world.add(ship.get());
    world.add(other.get());
    world.add(pod.get());
    world.addMissile(missile);
    world.addMissile(stray);
    // A flag set before the call is cleared when no missile targets that ship.
    other->missileIncoming = true;
    missile->setTarget(ship.get());
    stray->setTarget(pod.get());  // not a ship: no warning anywhere
    world.updateMissileWarnings();
    EXPECT_TRUE(ship->missileIncoming);
    EXPECT_FALSE(other->missileIncoming);
}

TEST_F(WorldRegistry, DecoysAreOfferedToMissilesBothWays) {
    Thing* missile = make("missile", MISSILE);
    Thing* decoy = make("decoy", EFFECT, Vec3(5, 6, 7));
    Thing* deadDecoy = make("old", EFFECT);
    world.addMissile(missile);
    world.addDecoy(deadDecoy);
    deadDecoy->markDead();
    world.addDecoy(decoy);  // offered to the listed missile
    // The dead decoy was offered when it was added and marked dead only afterwards, so both offers
    // count.
    EXPECT_EQ(missile->decoyChecks, 2);
    Thing* late = make("late", MISSILE);
    world.addMissile(late);  // meets the live decoy only
    EXPECT_EQ(late->decoyChecks, 1);
    // The dead decoy is no longer offered; the last log line shows the live one at (5, 6, 7).
    EXPECT_EQ(log.back(), "decoy late " + bits(Vec3(5, 6, 7)));
    // The purge drops the dead decoy from the decoy list, leaving only the live one.
    world.purgeDead();
    EXPECT_EQ(world.decoys(), std::vector<Object3d*>{decoy});
    world.clear();
    // clear did not delete the live decoy, so the test does.
    delete decoy;
}

TEST_F(WorldRegistry, DumpNamesEveryObject) {
    std::unique_ptr<Thing> cap(make("c", CAPITAL)), ship(make("s", SHIP)), rock(make("r", 0x41));
    world.add(rock.get());
    world.add(ship.get());
    world.add(cap.get());
    testing::internal::CaptureStdout();
    world.dump();
    std::string out = testing::internal::GetCapturedStdout();
    // Objects print newest first, and the capital prints as Capship even though its mask holds
    // every SHIP bit.
    EXPECT_EQ(out,
              "---------------------------\nWorld size is 3\nCapship\nShip\nunknown object\n"
              "---------------------------\n");
}

}  // namespace

namespace {

// The mission's end deletes what still flies once, except targetables
// (ships belong to their factory), the object its owner keeps, and dropped
// objects, which freeDropped deletes.
TEST_F(WorldRegistry, EndMissionCleanUpDeletesLeftoversOnceAndKeepsTheKept) {
    // No pointer is kept to most of these; only the alive count shows which ones were deleted.
    world.add(make("shot", SHOT));
    world.addEffect(make("explosion", EFFECT));
    world.addDecoy(make("decoy", EFFECT));  // listed as an effect too
    world.add(make("plain", PLAIN));
    // twice sits in both objects and effects and must still be deleted only once.
    Thing* listedTwice = make("twice", EFFECT);
    world.add(listedTwice);
    world.addEffect(listedTwice);
    Thing* pod = make("pod", POD);
    world.add(pod);
    world.addDropped(pod);
    std::unique_ptr<Thing> map(make("map", EFFECT));  // the briefing map
    world.addEffect(map.get());
    std::unique_ptr<Thing> ship(make("ship", SHIP));
    world.add(ship.get());
    std::unique_ptr<Thing> wreck(make("wreck", EFFECT | 0x2));  // targetable
    world.addEffect(wreck.get());

    // map is the object passed in to keep; it survives although it is in the effect list.
    world.endMissionCleanUp(map.get());
    // Nine were made and three remain (map, ship and wreck); the shot, explosion, decoy, plain,
    // twice and the dropped pod were deleted.
    EXPECT_EQ(Thing::alive(), aliveBefore + 3);
    EXPECT_TRUE(world.objects().empty());
    EXPECT_TRUE(world.effects().empty());
    EXPECT_TRUE(world.decoys().empty());
    EXPECT_TRUE(world.dropped().empty());
    EXPECT_EQ(world.targetCount(), 0);
}

// Arriving at a navigation point: shots, effects and debris still flying
// go; dropped objects and anything of another kind are only let go of.
TEST_F(WorldRegistry, ClearForNextNavpointDeletesShotsEffectsAndDebrisOnly) {
    world.add(make("shot", SHOT));
    world.addEffect(make("explosion", EFFECT));
    world.addDecoy(make("decoy", EFFECT));
    world.add(make("debris", DEBRIS));
    Thing* pod = make("pod", POD);
    world.add(pod);
    world.addDropped(pod);
    // released is debris too, but once dropped it is kept for freeDropped.
    Thing* released = make("released", DEBRIS);
    world.add(released);
    world.addDropped(released);
    std::unique_ptr<Thing> plain(make("plain", PLAIN));
    // A PLAIN Thing in the effect list is let go of, not deleted.
    world.addEffect(plain.get());
    std::unique_ptr<Thing> ship(make("ship", SHIP));
    world.add(ship.get());

    world.clearForNextNavpoint();
    // Eight were made and four remain: pod and released (both dropped), plain and ship. The shot,
    // explosion, decoy and the undropped debris were deleted.
    EXPECT_EQ(Thing::alive(), aliveBefore + 4);
    EXPECT_TRUE(world.objects().empty());
    EXPECT_TRUE(world.effects().empty());
    // The dropped list survives the clear.
    EXPECT_EQ(world.dropped().size(), 2u);
    world.freeDropped();
    // freeDropped deletes the pod and released.
    EXPECT_EQ(Thing::alive(), aliveBefore + 2);
}

}  // namespace
