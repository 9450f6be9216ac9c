#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/cutscenes/EjectCutscene.h"
#include "graphics/LightManager.h"
#include "tests/cutscene/SceneFixture.h"
#include "world/World.h"
#include "world/effects/EjectPod.h"
#include "world/effects/Explosion.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"

namespace {

using cutscenetest::near;
using EjectSceneTest = cutscenetest::SceneTest;

TEST_F(EjectSceneTest, ASkipDuringTheWaitEndsTheSceneWithoutARescueShip) {
    clockAt(1000);
    auto* scene = new EjectCutscene();
    scene->start();
    const int made = ShipFactory::instance()->getCreatedCount();
    clockAt(4000);
    EXPECT_FALSE(scene->isFinished());
    scene->update();
    scene->skip();
    EXPECT_TRUE(scene->isFinished());
    EXPECT_EQ(ShipFactory::instance()->getCreatedCount(), made);
    EXPECT_EQ(scene->getRescueShip(), nullptr);
}

// The rescue ship's type follows whether the mission picks its pilots up.
TEST_F(EjectSceneTest, TheRescueShipIsTheFriendlyTypeOnlyWhenThePilotIsPickedUp) {
    const struct {
        bool pickUp;
        const char* name;
    } cases[] = {{true, "Pelican"}, {false, "Wraith"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mission.setCanEject(c.pickUp);
        clockAt(0);
        auto* scene = new EjectCutscene();
        scene->start();
        clockAt(5000);
        scene->update();
        EXPECT_FALSE(scene->isRescueStarted());  // not before 5000 ms have passed
        clockAt(5001);
        scene->update();
        ASSERT_TRUE(scene->isRescueStarted());
        ASSERT_NE(scene->getRescueShip(), nullptr);
        EXPECT_EQ(scene->getRescueShip()->getName(), c.name);
        EXPECT_TRUE(inWorld(scene->getRescueShip()));
        EXPECT_FALSE(scene->getRescueShip()->isAIEnabled());
        CutScene::deleteCurrent();
    }
}

// Five seconds on the wreck, then the battle is cleared away: a ship leaves
// the World, an explosion still in flight is deleted with its light. The
// pod is towed up under the rescue ship, watched from a camera that rises
// with it; then the rescue ship flies off, once.
TEST_F(EjectSceneTest, ThePodIsTowedUnderTheRescueShipAndTheShipLeaves) {
    mission.setCanEject(true);
    clockAt(1000);
    ship* wreck = makeShip("kestrel.ship.xml", Vec3(0, 0, 50));
    World::instance()->addExplosion(new Explosion(0, 0, 50, 8));
    ASSERT_EQ(LightManager::getInstance().getLocalLights().size(), 1u);

    auto* scene = new EjectCutscene();
    scene->start();
    clockAt(6000);
    scene->update();
    ASSERT_FALSE(scene->isRescueStarted());
    clockAt(6001);
    scene->update();
    ASSERT_TRUE(scene->isRescueStarted());
    EXPECT_FALSE(inWorld(wreck));
    EXPECT_TRUE(World::instance()->effects().empty());
    EXPECT_TRUE(LightManager::getInstance().getLocalLights().empty());

    ship* rescue = scene->getRescueShip();
    EjectPod* pod = scene->getPod();
    ASSERT_NE(pod, nullptr);
    EXPECT_TRUE(inWorld(pod));
    const auto& dropped = World::instance()->dropped();
    EXPECT_NE(std::find(dropped.begin(), dropped.end(), pod), dropped.end());
    const float d = 2.0f * rescue->getSize().y + pod->getRadius();
    EXPECT_TRUE(near(scene->getPodStart(), Vec3(0, -d, 0), 1e-4f));
    EXPECT_TRUE(near(scene->getPodEnd(), rescue->getPosition() - Vec3(0, 0.5f * rescue->getSize().y, 0), 1e-4f));
    EXPECT_EQ(Camera::getCurrent(), FixedCamera::getInstance());
    EXPECT_EQ(Camera::getTarget(), rescue);

    clockAt(1000 + 5000 + 10000);  // halfway through the tow
    EXPECT_FALSE(scene->isFinished());
    scene->update();
    const Vec3 midway = (scene->getPodStart() + scene->getPodEnd()) * 0.5f;
    EXPECT_TRUE(near(pod->getPosition(), midway, 1e-3f));
    EXPECT_NEAR(Camera::getCurrent()->getPosition().y, midway.y, 1e-3f);

    clockAt(1000 + 5000 + 20001);
    scene->update();
    EXPECT_TRUE(scene->isTowDone());
    EXPECT_FALSE(inWorld(pod));
    EXPECT_EQ(rescue->getDesiredSpeed(), rescue->getMaxSpeed());
    EXPECT_EQ(Camera::getCurrent(), AutoPilotCamera::getInstance());
    // The departure is set once.
    rescue->setThrottle(0.0f);
    Camera::setCurrent(nullptr);
    clockAt(1000 + 30000);
    scene->update();
    EXPECT_EQ(rescue->getDesiredSpeed(), 0.0f);
    EXPECT_NE(Camera::getCurrent(), AutoPilotCamera::getInstance());

    clockAt(1000 + 35000);
    EXPECT_FALSE(scene->isFinished());
    clockAt(1000 + 35001);
    EXPECT_TRUE(scene->isFinished());
}

// A mission ended while the pod is towed deletes the scene unfinished: the
// looping beam sound must not play on.
TEST_F(EjectSceneTest, ASceneDeletedDuringTheTowStopsTheBeam) {
    clockAt(0);
    auto* scene = new EjectCutscene();
    scene->start();
    clockAt(5001);
    scene->update();
    ASSERT_TRUE(scene->isRescueStarted());
    Sound* beam = SoundFactory::getInstance()->getTractorBeamSound();
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->isPlaying());
    CutScene::deleteCurrent();
    EXPECT_FALSE(beam->isPlaying());
}

}  // namespace
