/*
 * Checks the take-off and landing cut scenes through the shared scene fixture: what start adds to
 * the World, the light manager and the music, how the ship, camera and hangar light move over the
 * scene's time, and what each way of ending leaves behind. isLocalLight looks a light up in the
 * manager's local list, and the tests use it with inWorld to see the hangar and its light come and
 * go. TakeOffEndingTest runs every Ending with dynamic lights on and off, ten cases named by
 * endingName. It checks which ambient light the manager holds once the scene is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/cutscenes/LandingCutScene.h"
#include "cockpit/cutscenes/TakeOffCutScene.h"
#include "core/Settings.h"
#include "graphics/AmbientLight.h"
#include "graphics/LightManager.h"
#include "tests/cutscene/SceneFixture.h"
#include "world/World.h"
#include "world/ship/Ship.h"

namespace {

using cutscenetest::near;
using HangarSceneTest = cutscenetest::SceneTest;

// A linear search by pointer; the list is read fresh on each call.
bool isLocalLight(DiffuseLight* light) {
    const auto& local = LightManager::getInstance().getLocalLights();
    return std::find(local.begin(), local.end(), light) != local.end();
}

TEST_F(HangarSceneTest, TakeOffRollsTheShipOutWhileTheHangarLightBlinks) {
    clockAt(500);
    // Made at (40, 40, 40), yet start moves it, so the checks below see the scene's own placing.
    ship* player = makeShip("kestrel.ship.xml", Vec3(40, 40, 40));
    auto* scene = new TakeOffCutScene();
    scene->setShip(player);
    scene->start();

    EXPECT_EQ(Camera::getCurrent(), ChaseCamera::getInstance());
    EXPECT_TRUE(inWorld(scene->getHangar()));
    EXPECT_TRUE(isLocalLight(&scene->getHangarLight()));
    // Start puts the ship at z -11 facing +z, its centre half its height below zero, stopped but
    // asked for a tenth of full speed.
    EXPECT_TRUE(near(player->getPosition(), Vec3(0, -0.5f * player->getSize().y, -11.0f), 1e-4f));
    EXPECT_TRUE(near(player->getForward(), Vec3(0, 0, 1), 1e-6f));
    EXPECT_EQ(player->getSpeed(), 0.0f);
    EXPECT_NEAR(player->getDesiredSpeed(), 0.1f * player->getMaxSpeed(), 1e-4f);
    EXPECT_TRUE(music.plays("takeoff.mp3"));

    struct Blink {
        uint32_t ms;
        Color ambient;
    };
    // Red holds at 0.65 while green and blue rise from 0 to 0.26, which is 0.4 of red, at 1800 ms,
    // and to 0.325, half of red, at 4500 ms.
    const Blink blinks[] = {{0, Color(0.65f, 0.0f, 0.0f, 1.0f)},
                            {1800, Color(0.65f, 0.26f, 0.26f, 1.0f)},
                            {4500, Color(0.65f, 0.325f, 0.325f, 1.0f)}};
    for (const Blink& b : blinks) {
        SCOPED_TRACE(b.ms);
        clockAt(500 + b.ms);
        ASSERT_FALSE(scene->isFinished());
        scene->update();
        const Color c = scene->getHangarLight().getAmbient();
        EXPECT_NEAR(c.r, b.ambient.r, 1e-4f);
        EXPECT_NEAR(c.g, b.ambient.g, 1e-4f);
        EXPECT_NEAR(c.b, b.ambient.b, 1e-4f);
    }
    // The scene began at 500, so it runs through 9000 ms and has ended at 9001.
    clockAt(500 + 9000);
    EXPECT_FALSE(scene->isFinished());
    clockAt(500 + 9001);
    EXPECT_TRUE(scene->isFinished());
    // Finishing takes the ship, the hangar and its light away.
    EXPECT_FALSE(inWorld(player));
    EXPECT_FALSE(inWorld(scene->getHangar()));
    EXPECT_FALSE(isLocalLight(&scene->getHangarLight()));
}

TEST_F(HangarSceneTest, TakeOffWithoutAShipFinishesAtOnceAndGivesItsLightBack) {
    auto* scene = new TakeOffCutScene();
    // Without a ship the scene ends at once, and neither the light nor the hangar that start would
    // add is left behind.
    scene->setShip(nullptr);
    scene->start();
    EXPECT_TRUE(scene->isFinished());
    EXPECT_FALSE(isLocalLight(&scene->getHangarLight()));
    EXPECT_FALSE(inWorld(scene->getHangar()));
}

// How a take-off scene may leave: each must leave neither its hangar in the
// World nor its light in the light manager, and must give the mission's
// ambient light back when it still uses the scene's own.
enum class Ending { Finished, Skipped, Replaced, DeletedUnfinished, DeletedAfterLightsCleared };

// One parameter row: whether dynamic lights are on, and how the scene leaves.
struct EndingCase {
    bool dynamicLights;
    Ending ending;
};

class TakeOffEndingTest : public cutscenetest::SceneTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(TakeOffEndingTest, TheHangarAndItsLightsGoOnce) {
    const EndingCase c = GetParam();
    Settings::instance()->setDynamicLights(c.dynamicLights);
    // Held on the stack while the manager keeps its address; the clear at the end drops that
    // pointer, as the cleared case shows by its null ambient.
    AmbientLight sectorAmbient(Color(0.1f, 0.2f, 0.3f, 1.0f));
    LightManager& lights = LightManager::getInstance();
    lights.setAmbientLight(&sectorAmbient);

    clockAt(100);
    ship* player = makeShip("kestrel.ship.xml", Vec3(0, 0, 0));
    auto* scene = new TakeOffCutScene();
    Object3d* hangar = scene->getHangar();
    DiffuseLight* hangarLight = &scene->getHangarLight();
    scene->setShip(player);
    scene->start();
    // With dynamic lights the hangar light joins the local lights and the sector ambient stays.
    // Without them the scene puts in its own ambient, whose channels add to 3, full white.
    if (c.dynamicLights) {
        EXPECT_TRUE(isLocalLight(hangarLight));
        EXPECT_EQ(lights.getAmbientLight(), &sectorAmbient);
    } else {
        EXPECT_FALSE(isLocalLight(hangarLight));
        ASSERT_NE(lights.getAmbientLight(), &sectorAmbient);
        const Color white = lights.getAmbientLight()->getColor();
        EXPECT_EQ(white.r + white.g + white.b, 3.0f);
    }
    clockAt(2000);
    // One frame at 2000, so every ending comes in the middle of the scene.
    scene->update();

    bool sceneGone = false;
    switch (c.ending) {
    case Ending::Finished:
        clockAt(100 + 9001);
        EXPECT_TRUE(scene->isFinished());
        break;
    case Ending::Skipped:
        scene->skip();
        EXPECT_TRUE(scene->isFinished());
        break;
    case Ending::Replaced:
        // The new scene becomes current, and the old one waits as the single retired scene until
        // reapRetired deletes it.
        new TakeOffCutScene();  // current now; the old one waits to be deleted
        EXPECT_EQ(CutScene::retiredCount(), 1);
        CutScene::reapRetired();
        sceneGone = true;
        break;
    case Ending::DeletedUnfinished:
        CutScene::deleteCurrent();
        sceneGone = true;
        break;
    case Ending::DeletedAfterLightsCleared:
        // Clearing first leaves no ambient, and the deletion must not put the sector ambient back.
        lights.clear();
        CutScene::deleteCurrent();
        sceneGone = true;
        break;
    }
    // Finished and skipped scenes still exist but have already cleaned up.
    if (!sceneGone) {
        EXPECT_FALSE(inWorld(hangar));
        EXPECT_FALSE(isLocalLight(hangarLight));
        EXPECT_EQ(lights.getAmbientLight(), &sectorAmbient);
        // Finished work is not done again by the deletion.
        lights.setAmbientLight(nullptr);
        // Deleting after the ambient is set to null must leave it null, which shows the finishing
        // work does not run again.
        CutScene::deleteCurrent();
        EXPECT_EQ(lights.getAmbientLight(), nullptr);
        lights.setAmbientLight(&sectorAmbient);
    } else {
        // A replacing scene has its own hangar: none of the first is left.
        CutScene::deleteCurrent();
        // After the deletion the World may hold only the player and objects that pass this isKind
        // check.
        for (Object3d* o : World::instance()->objects()) EXPECT_TRUE(o == player || o->isKind(0x10)) << o;
        EXPECT_TRUE(lights.getLocalLights().empty());
        if (c.ending == Ending::DeletedAfterLightsCleared)
            EXPECT_EQ(lights.getAmbientLight(), nullptr);
        else
            EXPECT_EQ(lights.getAmbientLight(), &sectorAmbient);
    }
    EXPECT_TRUE(lights.getLocalLights().empty());
    lights.clear();
}

// The names array follows the order of Ending and the cast indexes it, so a new ending needs its
// name in the same place.
std::string endingName(const ::testing::TestParamInfo<EndingCase>& info) {
    const char* names[] = {"Finished", "Skipped", "Replaced", "DeletedUnfinished", "DeletedAfterLightsCleared"};
    return std::string(info.param.dynamicLights ? "DynamicLights" : "PlainLights") +
           names[static_cast<int>(info.param.ending)];
}

// Every Ending once with dynamic lights and once without.
INSTANTIATE_TEST_SUITE_P(
    Endings, TakeOffEndingTest,
    ::testing::Values(EndingCase{true, Ending::Finished}, EndingCase{true, Ending::Skipped},
                      EndingCase{true, Ending::Replaced}, EndingCase{true, Ending::DeletedUnfinished},
                      EndingCase{true, Ending::DeletedAfterLightsCleared}, EndingCase{false, Ending::Finished},
                      EndingCase{false, Ending::Skipped}, EndingCase{false, Ending::Replaced},
                      EndingCase{false, Ending::DeletedUnfinished},
                      EndingCase{false, Ending::DeletedAfterLightsCleared}),
    endingName);

TEST_F(HangarSceneTest, LandingSinksTheShipWhileTheCameraPansAndWaitsForTheMusic) {
    clockAt(3000);
    ship* player = makeShip("kestrel.ship.xml", Vec3(5, 6, 7));
    // Switched on so that the check after setShip shows setShip turns the afterburner off.
    player->setAfterburner(true);
    auto* scene = new LandingCutScene();
    scene->setShip(player);
    EXPECT_FALSE(player->isAfterburning());
    scene->start();

    const float h = scene->getHeight();
    // The sink depth is a quarter of the lower of the ship's and the hangar's heights.
    EXPECT_FLOAT_EQ(h, std::min(0.25f * player->getSize().y, 0.25f * scene->getHangar()->getSize().y));
    EXPECT_GT(h, 0.1f);
    EXPECT_EQ(Camera::getCurrent(), FixedCamera::getInstance());
    EXPECT_FALSE(World::instance()->isCollisionsEnabled());
    EXPECT_TRUE(inWorld(scene->getHangar()));
    EXPECT_TRUE(music.plays("landing.mp3"));
    const auto& calls = mission.calls();
    // The mission fake records calls by name; start must have asked it to disable ship AI.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "disableShipAI"), calls.end());

    struct Step {
        uint32_t ms;
        float shipY;
        float cameraX;
    };
    // Over 9000 ms the ship sinks from h to -h and the camera slides from x 7 to -7, both at zero
    // halfway at 4500; at 11000 both hold their end values. The ship stays at z -22, the camera at
    // y 0 and z 30.
    const Step steps[] = {{0, h, 7.0f}, {4500, 0.0f, 0.0f}, {9000, -h, -7.0f}, {11000, -h, -7.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ms);
        clockAt(3000 + s.ms);
        ASSERT_FALSE(scene->isFinished());
        scene->update();
        EXPECT_TRUE(near(player->getPosition(), Vec3(0, s.shipY, -22.0f), 1e-4f));
        const Vec3 eye = Camera::getCurrent()->getPosition();
        EXPECT_TRUE(near(eye, Vec3(s.cameraX, 0, 30), 1e-4f));
        const float hangarDepth = scene->getHangar()->getSize().z;
        Vec3 look = Vec3(0, 0, -hangarDepth / 2.0f) - eye;
        look = look * (1.0f / look.length());
        // The camera keeps aiming at the hangar's middle, half its depth along -z.
        EXPECT_TRUE(near(Camera::getCurrent()->getDirection(), look, 1e-3f));
    }
    clockAt(3000 + 12000);
    EXPECT_FALSE(scene->isFinished());  // the landing music still plays
    // Stopping the music alone ends the scene, with no further update.
    music.stopAll();
    EXPECT_TRUE(scene->isFinished());
    EXPECT_FALSE(inWorld(player));
    EXPECT_FALSE(inWorld(scene->getHangar()));
    EXPECT_FALSE(isLocalLight(&scene->getHangarLight()));
}

TEST_F(HangarSceneTest, ASkippedLandingEndsBeforeItsTime) {
    clockAt(3000);
    ship* player = makeShip("kestrel.ship.xml", Vec3(0, 0, 0));
    auto* scene = new LandingCutScene();
    scene->setShip(player);
    scene->start();
    clockAt(4000);
    EXPECT_FALSE(scene->isFinished());
    // A skip 1000 ms in ends the landing at once.
    scene->skip();
    EXPECT_TRUE(scene->isFinished());
}

TEST_F(HangarSceneTest, LandingWithoutAShipFinishesAtOnce) {
    auto* scene = new LandingCutScene();
    scene->setShip(nullptr);
    scene->start();
    EXPECT_TRUE(scene->isFinished());
    EXPECT_FALSE(isLocalLight(&scene->getHangarLight()));
    // Collisions stay on, unlike a started landing, which turns them off.
    EXPECT_TRUE(World::instance()->isCollisionsEnabled());
}

}  // namespace
