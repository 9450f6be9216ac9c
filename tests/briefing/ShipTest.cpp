// The briefing's ships and registry on their own, the script's ticks, the
// screen position of a point, and the scripted camera after the map has
// gone.
#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/ScriptedCamera.h"
#include "mission/briefing/Briefing.h"
#include "mission/briefing/BriefingNav.h"
#include "mission/briefing/BriefingShip.h"
#include "mission/script/Script.h"
#include "tests/briefing/BriefingFixture.h"
#include "tests/support/FakeClock.h"

namespace {

using briefingtest::recorded;

void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ShipTest : public briefingtest::BriefingTest {
protected:
    void TearDown() override {
        Briefing::getInstance()->clear();
        ships.clear();
        BriefingTest::TearDown();
    }
    BriefingShip* make(const std::string& id = "", const Vec3& offset = Vec3()) {
        ships.push_back(std::make_unique<BriefingShip>("dart.mesh.bin", false, false, offset, -1, id));
        return ships.back().get();
    }
    std::vector<std::unique_ptr<BriefingShip>> ships;
};

// Offset (0, 0, 10) in the reference's frame: always 10 units ahead of it.
TEST_F(ShipTest, ARelativeOffsetIsReadInTheReferencesFrame) {
    BriefingShip* leader = make();
    BriefingShip* follower = make();
    leader->setPosition(100, 5, -20);
    const Vec3 headings[] = {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(-3, 0, -4), Vec3(0, 0, -1)};
    for (const Vec3& h : headings) {
        SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.z));
        leader->setHeadingDirection(h);
        follower->setLocationRelative(leader, Vec3(0, 0, 10));
        follower->update();
        expectVec(follower->getPosition(), leader->getPosition() + h.normalized() * 10.0f);
        EXPECT_NEAR(follower->getPosition().distanceTo(leader->getPosition()), 10.0f, 1e-3f);
    }
    // Sideways and up follow the reference's third axis and up.
    follower->setLocationRelative(leader, Vec3(4, 3, 0));
    follower->update();
    expectVec(follower->getPosition(), leader->getPosition() + leader->getRight() * 4.0f + Vec3(0, 3, 0));

    // reset stops the following where the ship is.
    follower->reset();
    const Vec3 kept = follower->getPosition();
    leader->setPosition(-500, 0, 0);
    follower->update();
    EXPECT_EQ(follower->getPosition(), kept);
    EXPECT_EQ(follower->getLocationMode(), BriefingShip::FIXED);
}

TEST_F(ShipTest, InterpolationsAndTheirEdges) {
    BriefingShip* s = make();
    // Opposite directions turn half a turn about the vertical.
    s->setHeadingInterpolated(Vec3(0, 0, 1), Vec3(0, 0, -1), 1000);
    testsupport::tickAt(5500);
    s->update();
    EXPECT_NEAR(std::fabs(s->getForward().x), 1.0f, 1e-3f);
    EXPECT_NEAR(s->getForward().y, 0.0f, 1e-3f);
    expectVec(s->getUp(), Vec3(0, 1, 0));
    expectVec(s->getRight(), s->getForward().cross(Vec3(0, 1, 0)));
    testsupport::tickAt(7000);
    s->update();
    expectVec(s->getForward(), Vec3(0, 0, -1));

    // A glide of no length is at its end at once.
    s->setLocationInterpolated(Vec3(0, 0, 0), Vec3(30, 0, 40), 0);
    s->setHeadingInterpolated(Vec3(1, 0, 0), Vec3(0, 0, 1), 0);
    s->update();
    EXPECT_EQ(s->getPosition(), Vec3(30, 0, 40));
    expectVec(s->getForward(), Vec3(0, 0, 1));

    // A location glide ignores the offset and stays at its end.
    BriefingShip* offsetShip = make("", Vec3(0, 0, 500));
    offsetShip->setLocationInterpolated(Vec3(0, 0, 0), Vec3(100, 0, 0), 1000);
    testsupport::tickAt(7250);
    offsetShip->update();
    expectVec(offsetShip->getPosition(), Vec3(25, 0, 0));
    testsupport::tickAt(9000);
    offsetShip->update();
    expectVec(offsetShip->getPosition(), Vec3(100, 0, 0));
    EXPECT_EQ(offsetShip->getLocationMode(), BriefingShip::INTERPOLATED);
}

// Nothing horizontal to face: the last orientation stays.
TEST_F(ShipTest, DegenerateDirectionsKeepTheLastOrientation) {
    BriefingShip* s = make();
    s->setHeadingDirection(Vec3(3, 0, 4));
    const Vec3 forward = s->getForward();
    s->setHeadingDirection(Vec3(0, 5, 0));
    EXPECT_EQ(s->getForward(), forward);
    s->setHeadingDirection(Vec3());
    EXPECT_EQ(s->getForward(), forward);
    s->placeAround(Vec3(10, 0, 10));  // offset 0: on the point itself
    EXPECT_EQ(s->getPosition(), Vec3(10, 0, 10));
    EXPECT_EQ(s->getForward(), forward);
    s->setHeadingInterpolated(Vec3(), Vec3(), 1000);
    s->update();
    EXPECT_EQ(s->getForward(), forward);
    for (float v : {forward.x, forward.y, forward.z, s->getRight().x, s->getRight().z}) EXPECT_FALSE(std::isnan(v));
}

// The first ship registered under an id is the one found; clearing the
// registry deletes nothing.
TEST_F(ShipTest, TheRegistryFindsTheFirstAndOwnsNothing) {
    BriefingShip* first = make("twin");
    BriefingShip* second = make("twin");
    EXPECT_EQ(Briefing::getInstance()->getShip("twin"), first);
    EXPECT_EQ(Briefing::getInstance()->getShip("nope"), nullptr);
    Briefing::getInstance()->clear();
    EXPECT_EQ(Briefing::getInstance()->getShip("twin"), nullptr);
    second->setPosition(1, 1, 1);  // still alive (the leak and address checks watch)
    EXPECT_EQ(second->getPosition(), Vec3(1, 1, 1));
}

// 100 ms frames: "advance" every third frame, never twice in one, and
// "startup" once when the map is made.
TEST_F(ShipTest, TheScriptAdvancesEveryThirdFrame) {
    writeBriefing(briefingtest::threePointBriefing(),
                  "starts = 0\ncalls = 0\n"
                  "function startup() starts = starts + 1; record(starts, calls) end\n"
                  "function advance() calls = calls + 1; record(starts, calls) end\n");
    NavGrid& grid = makeGrid();
    std::vector<std::string> seen;
    for (int i = 1; i <= 9; ++i) {
        frame(5000 + 100 * i);
        seen.push_back(recorded(grid.getScript()));
    }
    const std::vector<std::string> expected = {"n=2 v1=1 v2=0", "n=2 v1=1 v2=0", "n=2 v1=1 v2=1",
                                               "n=2 v1=1 v2=1", "n=2 v1=1 v2=1", "n=2 v1=1 v2=2",
                                               "n=2 v1=1 v2=2", "n=2 v1=1 v2=2", "n=2 v1=1 v2=3"};
    EXPECT_EQ(seen, expected);
    // 'r' calls "startup" again.
    grid.restart();
    EXPECT_EQ(recorded(grid.getScript()), "n=2 v1=2 v2=3");
}

// Ticks are compared by difference: across the clock's wrap "advance"
// still waits its 250 ms.
TEST_F(ShipTest, TheScriptsTicksWaitAcrossTheClocksWrap) {
    const uint32_t start = 0xFFFFFF00u;
    testsupport::tickAt(start - 100);
    testsupport::tickAt(start);
    writeBriefing(briefingtest::threePointBriefing(),
                  "calls = 0\nfunction startup() end\nfunction advance() calls = calls + 1; record(calls) end\n");
    NavGrid& grid = makeGrid();
    std::vector<std::string> seen;
    for (uint32_t step = 1; step <= 6; ++step) {
        frame(start + 100 * step);
        seen.push_back(recorded(grid.getScript()));
    }
    const std::vector<std::string> expected = {"n=-1", "n=-1", "n=1 v1=1", "n=1 v1=1", "n=1 v1=1", "n=1 v1=2"};
    EXPECT_EQ(seen, expected);
}

// An error in "advance" ends the game: a mission function such as
// Ship_getIff is not there for a briefing script.
TEST_F(ShipTest, AMissionFunctionInAdvanceIsFatal) {
    writeBriefing(briefingtest::threePointBriefing(),
                  "function startup() end\nfunction advance() Ship_getIff('s0') end\n");
    makeGrid();
    testing::internal::CaptureStdout();
    frame(5300);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exits(), std::vector<int>{1});
    EXPECT_NE(printed.find("Ship_getIff"), std::string::npos) << printed;
}

// The scripted camera bound to the map's ships lets go of them when the
// map goes: camera type 6 afterwards reads nothing deleted.
TEST_F(ShipTest, TheScriptedCameraOutlivesTheMap) {
    writeBriefing(briefingtest::threePointBriefing(),
                  "function startup()\n"
                  "  Camera_setLocationRelativeObject('s1', 0, 10, -40)\n"
                  "  Camera_setLookAtFixed(0, 0, 0)\n"
                  "  Camera_setLookAtRelative('s1')\n"
                  "end\nfunction advance() end\n");
    makeGrid();
    ScriptedCamera* camera = ScriptedCamera::getInstance();
    EXPECT_EQ(camera->getLocationMode(), ScriptedCamera::LOCATION_OBJECT_AXES);
    frame(5300);
    camera->apply();
    const Vec3 eye = camera->getPosition();
    grid_.reset();
    EXPECT_EQ(camera->getLocationMode(), ScriptedCamera::LOCATION_FIXED);
    EXPECT_EQ(camera->getLookAtMode(), ScriptedCamera::LOOK_FIXED);
    EXPECT_EQ(Briefing::getInstance()->getShipCount(), 0);
    EXPECT_EQ(Briefing::getInstance()->getNavCount(), 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera->apply();
    EXPECT_EQ(camera->getPosition(), eye);
}

// A point's label place: in front of the viewer its window position, behind
// it (depth beyond 1) none.
TEST_F(ShipTest, APointBehindTheViewerHasNoScreenPosition) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 640.0 / 480.0, 0.5, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 0, 0, 0, -1, 0, 1, 0);
    struct Case {
        Vec3 at;
        bool shown;
    };
    const Case cases[] = {{Vec3(0, 0, -100), true}, {Vec3(30, 0, -300), true}, {Vec3(0, 0, 100), false},
                          {Vec3(0, 0, -6000), false}};
    int index = 0;
    for (const Case& c : cases) {
        BriefingNav nav(index++, c.at, 10, nullptr, "", "", "N", "", true);
        nav.draw();
        Vec3 out(-1, -1, -1);
        EXPECT_EQ(nav.getScreenPosition(out), c.shown) << c.at.z;
        if (c.shown) {
            EXPECT_LE(out.z, 1.0f);
            EXPECT_NEAR(out.y, 240.0f, 1.0f);
        }
    }
    Briefing::getInstance()->clear();
}

}  // namespace
