#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Constants.h"
#include "graphics/Mesh.h"
#include "tests/combat/EffectFixtures.h"
#include "tests/combat/EffectSceneSupport.h"
#include "tests/scene/SceneDoubles.h"
#include "tests/support/RecordingMission.h"
#include "world/weapons/Decoy.h"
#include "world/effects/EjectPod.h"
#include "world/effects/Explosion.h"
#include "world/effects/JumpHole.h"
#include "world/effects/Shockwave.h"
#include "world/World.h"

namespace {

using combattest::clockAt;

using MissionCleanUpTest = combattest::EffectGlTest;

bool listed(const std::vector<Object3d*>& list, Object3d* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

// Ejections, jumps, explosions, shock waves and decoys over a mission with
// two navigation points; the pods outlive the first point's clean-up and go
// at the mission's end. Under the leak checker nothing may stay behind.
TEST_F(MissionCleanUpTest, PodsOutliveTheNavigationPointAndGoAtTheMissionsEnd) {
    testsupport::RecordingMission mission;
    const float savedDistance = distanceFactor;
    distanceFactor = 1.0f;
    World* world = World::instance();
    world->clear();
    world->setCollisionsEnabled(false);

    scenetest::TestTargetable wingman;
    world->add(&wingman);
    std::vector<EjectPod*> pods;
    for (int i = 0; i < 3; ++i) {
        auto* pod = new EjectPod("pilot", Vec3(10.0f * i, 0, 50), Vec3(0, 0, 1), Vec3(0, 1, 0),
                                 Vec3(1, 0, 0));
        world->add(pod);
        world->addDropped(pod);
        pods.push_back(pod);
        world->addExplosion(new Explosion(10.0f * i, 0, 50, 8));
        auto* ring = new Shockwave(Shockwave::getMesh(), 1.0f, 1.0f);
        ring->setPosition(10.0f * i, 0, 50);
        world->add(ring);
        auto* hole = new JumpHole(JumpHole::getMesh());
        hole->setSize(3, 3, 3);
        world->addEffect(hole);
        auto* decoy = new Decoy();
        decoy->setPosition(0, 5.0f * i, 60);
        world->addDecoy(decoy);
    }
    wingman.setTarget(pods[1]);

    // The effects run their course at the first navigation point.
    for (int t = 0; t <= 6200; t += 10) {
        clockAt(t);
        world->update();
        viewThroughCamera();
        world->draw();
    }
    for (EjectPod* pod : pods) EXPECT_FALSE(pod->isDead());
    EXPECT_TRUE(world->effects().empty());

    // The next navigation point: the world is emptied, the pods live on and
    // a wingman may still have one as its target.
    world->clear();
    EXPECT_EQ(wingman.getTarget(), pods[1]);
    EXPECT_GT(pods[1]->getPosition().z, 50.0f);
    for (EjectPod* pod : pods) EXPECT_TRUE(listed(world->dropped(), pod));
    world->add(&wingman);
    world->add(pods[1]);
    for (int t = 6210; t <= 7000; t += 10) {
        clockAt(t);
        world->update();
        world->draw();
    }

    // The mission's end.
    world->freeDropped();
    EXPECT_TRUE(world->dropped().empty());
    EXPECT_EQ(wingman.getTarget(), nullptr);
    world->clear();
    distanceFactor = savedDistance;
}

}  // namespace
