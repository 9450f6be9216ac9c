/*
 * Checks the autopilot and refuel cut scenes through the shared scene fixture, where clockAt sets
 * the time the scenes read and makeShip loads a ship into the World. The autopilot tests look at
 * what start does to the player, the wingmen and the camera, and at when the scene ends.
 * RefuelSceneTest builds a turned tanker and a stopped player in SetUp and starts the scene at
 * 2000 ms. frameAt then steps the scene to a time counted from that start, so each case compares
 * positions against offsets along the tanker's own axes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/cutscenes/AutoPilotCutScene.h"
#include "cockpit/cutscenes/RefuelCutScene.h"
#include "tests/cutscene/SceneFixture.h"
#include "world/World.h"
#include "world/ship/Ship.h"

namespace {

using cutscenetest::near;
using FlightSceneTest = cutscenetest::SceneTest;

// The fly-by with two wingmen: they take the player's frame and their
// formation slots, fly at full speed without afterburner and without AI;
// keys change nothing and the scene ends only after 9000 ms.
TEST_F(FlightSceneTest, AutopilotFliesTheGroupPastTheCameraForNineSeconds) {
    clockAt(1000);
    ship* player = makeShip("kestrel.ship.xml", Vec3(10, 20, 30));
    // Turned and stopped so that a wingman sharing the player's frame, and a player at full speed,
    // both show the scene's own doing.
    player->rotateBy(20.0f, 35.0f, 10.0f);
    player->setThrottle(0.0f);
    Camera::setTarget(player);
    std::vector<ship*> wingmen = {makeShip("wraith.ship.xml", Vec3(100, 0, 0)),
                                  makeShip("wraith.ship.xml", Vec3(-100, 0, 0))};
    for (ship* w : wingmen) {
        // Afterburner, AI and a zero throttle are each things start must undo for every wingman,
        // as the checks after start show.
        w->setAfterburner(true);
        w->setAIEnabled(true);
        w->setThrottle(0.0f);
    }

    auto* scene = new AutoPilotCutScene();
    scene->setPlayerShip(player);
    scene->setWingmen(wingmen.data(), static_cast<int>(wingmen.size()));
    ship* first = wingmen[0];
    // Clearing the caller's slot after setWingmen shows that the scene copied the list: its first
    // entry must still be the first wingman.
    wingmen[0] = nullptr;  // the scene keeps its own list
    scene->start();

    EXPECT_EQ(Camera::getCurrent(), AutoPilotCamera::getInstance());
    EXPECT_EQ(player->getDesiredSpeed(), player->getMaxSpeed());
    ASSERT_EQ(scene->getWingmen().size(), 2u);
    EXPECT_EQ(scene->getWingmen()[0], first);
    for (ship* w : scene->getWingmen()) {
        EXPECT_FALSE(w->isAfterburning());
        EXPECT_FALSE(w->isAIEnabled());
        EXPECT_EQ(w->getDesiredSpeed(), w->getMaxSpeed());
        EXPECT_TRUE(near(w->getForward(), player->getForward(), 1e-4f));
        EXPECT_TRUE(near(w->getUp(), player->getUp(), 1e-4f));
        // The wingmen were made 100 units away, so a distance under 40 means start moved each one
        // beside the player.
        EXPECT_LT(w->getPosition().distanceTo(player->getPosition()), 40.0f);  // beside the player now
    }

    // The camera was placed 35 ahead of the player and stays there.
    const Vec3 eye = Camera::getCurrent()->getPosition();
    EXPECT_NEAR((eye - Vec3(10, 20, 30)).dot(player->getForward()), 35.0f, 0.01f);
    // Skipped before the frames: a scene that ended on the skip would fail the check inside the
    // loop.
    scene->skip();
    for (uint32_t t = 1100; t <= 5500; t += 100) {
        clockAt(t);
        ASSERT_FALSE(scene->isFinished()) << t;
        // Only the World is updated here, not the scene, yet the camera must keep its spot while
        // turning to follow the moving player.
        World::instance()->update();
    }
    EXPECT_TRUE(near(Camera::getCurrent()->getPosition(), eye));
    Vec3 toPlayer = player->getPosition() - eye;
    toPlayer = toPlayer * (1.0f / toPlayer.length());
    EXPECT_TRUE(near(Camera::getCurrent()->getDirection(), toPlayer, 1e-3f));
    // The player has moved more than one unit, so the direction check above sees a camera that
    // turned and not just its first aim.
    EXPECT_GT(player->getPosition().distanceTo(Vec3(10, 20, 30)), 1.0f);

    // 10000 is 9000 ms after the start at 1000: the scene still runs at that very time and has
    // ended one millisecond later.
    clockAt(10000);
    EXPECT_FALSE(scene->isFinished());
    clockAt(10001);
    EXPECT_TRUE(scene->isFinished());
}

TEST_F(FlightSceneTest, AutopilotWithoutAPlayerEndsAtOnceWithTheWingmenAtFullSpeed) {
    ship* wingman = makeShip("wraith.ship.xml", Vec3(0, 0, 0));
    wingman->setThrottle(0.0f);
    ASSERT_LT(wingman->getDesiredSpeed(), wingman->getMaxSpeed());
    auto* scene = new AutoPilotCutScene();
    scene->setWingmen(&wingman, 1);
    scene->start();
    // With no player ship, start ends the scene at once and reports it not started, yet the
    // wingmen are still set to full speed.
    EXPECT_TRUE(scene->isFinished());
    EXPECT_EQ(wingman->getDesiredSpeed(), wingman->getMaxSpeed());
    EXPECT_FALSE(scene->isStarted());
}

// The tanker's frame is turned, so every offset is along its own axes f, r, u.
class RefuelSceneTest : public cutscenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        clockAt(2000);
        tanker = makeShip("pelican.ship.xml", Vec3(50, -20, 300));
        // Turned about all three axes so that f, r and u differ from the world's axes, and any
        // mix-up between them would show.
        tanker->rotateBy(15.0f, 40.0f, 25.0f);
        player = makeShip("kestrel.ship.xml", Vec3(0, 0, 0));
        player->setThrottle(0.0f);
        scene = new RefuelCutScene(tanker, player);
        scene->start();
        f = tanker->getForward();
        r = tanker->getRight();
        u = tanker->getUp();
        dockPoint = tanker->getDockPoint();
        // The player's centre sits half its height above the dock point along u: a ship 2 high
        // docks 1 above it.
        dock = dockPoint + u * (0.5f * player->getSize().y);
    }
    // The scene's frame at ms after its start.
    void frameAt(uint32_t ms) {
        clockAt(2000 + ms);
        // Fails the test rather than updating a scene that has already ended.
        ASSERT_FALSE(scene->isFinished());
        scene->update();
    }

    ship* tanker = nullptr;
    ship* player = nullptr;
    RefuelCutScene* scene = nullptr;
    Vec3 f, r, u, dockPoint, dock;
};

TEST_F(RefuelSceneTest, ThePlayerDocksHoldsAndLeavesWhileTheCameraSwings) {
    ASSERT_GT(player->getSize().y, 0.5f);
    EXPECT_EQ(Camera::getCurrent(), FixedCamera::getInstance());
    EXPECT_FALSE(player->isCollidable());
    EXPECT_FALSE(tanker->isCollidable());
    struct Case {
        uint32_t ms;
        Vec3 player;  // where the player ship is
        Vec3 eye;     // where the camera is
    };
    // The camera circles the dock at radius 35 and height 5 along u, its angle from f growing as
    // pi times ms over 13000: 4550 gives 0.35 pi, 6500 gives 0.5 pi (straight along r), 10400
    // gives 0.8 pi, and 13000 gives pi, behind the tanker. The player starts 5 behind and 2 above
    // the dock.
    const Case cases[] = {
        {0, dock - f * 5.0f + u * 2.0f, dock + f * 35.0f + u * 5.0f},
        {4550, dock, dock + f * (35.0f * std::cos(0.35f * 3.14159f)) + r * (35.0f * std::sin(0.35f * 3.14159f)) + u * 5.0f},
        {6500, dock, dock + r * 35.0f + u * 5.0f},
        {10400, dock, dock + f * (35.0f * std::cos(0.8f * 3.14159f)) + r * (35.0f * std::sin(0.8f * 3.14159f)) + u * 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        frameAt(c.ms);
        EXPECT_TRUE(near(player->getPosition(), c.player, 0.02f));
        EXPECT_TRUE(near(player->getForward(), f, 1e-4f));
        EXPECT_TRUE(near(Camera::getCurrent()->getPosition(), c.eye, 0.05f));
        Vec3 look = dockPoint - c.eye;
        look = look * (1.0f / look.length());
        // The camera aims at the dock point itself, not at the raised dock where the player's
        // centre sits.
        EXPECT_TRUE(near(Camera::getCurrent()->getDirection(), look, 1e-3f));
        EXPECT_EQ(player->getDesiredSpeed(), 0.0f);
    }
    frameAt(11700);
    // By 11700 ms the hold is over and the player is sent off at full speed.
    EXPECT_EQ(player->getDesiredSpeed(), player->getMaxSpeed());
    frameAt(13000);
    EXPECT_TRUE(near(Camera::getCurrent()->getPosition(), dock - f * 35.0f + u * 5.0f, 0.05f));
    EXPECT_EQ(tanker->getSpeed(), 0.0f);
    EXPECT_FALSE(tanker->isCollidable());

    // Finished one millisecond past 13000; the finishing work makes both ships collidable again.
    clockAt(2000 + 13001);
    EXPECT_TRUE(scene->isFinished());
    EXPECT_TRUE(player->isCollidable());
    EXPECT_TRUE(tanker->isCollidable());
    // The finishing work runs once.
    player->setCollidable(false);
    // A second question must not redo that work, so the player stays as the test left it.
    EXPECT_TRUE(scene->isFinished());
    EXPECT_FALSE(player->isCollidable());
}

TEST_F(RefuelSceneTest, ASkipDuringTheApproachLeavesThePlayerWhereItWasAndCollidable) {
    frameAt(1000);
    const Vec3 at = player->getPosition();
    // At 1000 ms the player is still more than one unit from the dock, so the skip falls inside
    // the approach.
    EXPECT_GT(at.distanceTo(dock), 1.0f);
    scene->skip();
    EXPECT_TRUE(scene->isFinished());
    // The skip does not jump the player to the dock.
    EXPECT_TRUE(near(player->getPosition(), at, 1e-4f));
    EXPECT_TRUE(player->isCollidable());
    EXPECT_TRUE(tanker->isCollidable());
}

}  // namespace
