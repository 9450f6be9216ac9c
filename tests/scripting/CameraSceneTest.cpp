// The scripted camera and the scripted cut scene on the fake frame clock,
// driven from the fixture mission's script.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/ScriptedCamera.h"
#include "cockpit/cutscenes/AutoPilotCutScene.h"
#include "cockpit/cutscenes/ScriptedCutScene.h"
#include "mission/script/Script.h"
#include "tests/scripting/ScriptingFixture.h"
#include "world/ship/Ship.h"

namespace {

using scriptingtest::clockAt;

void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One mission frame as the mission screen runs a cut scene.
void frameAt(uint32_t ms) {
    clockAt(ms);
    CutScene::reapRetired();
    CutScene* scene = CutScene::getCurrent();
    if (!scene) return;
    if (scene->isFinished())
        CutScene::deleteCurrent();
    else
        scene->update();
}

class CameraScene : public scriptingtest::ScriptingTest {
protected:
    void TearDown() override {
        Camera::setCurrent(nullptr);
        ScriptingTest::TearDown();
    }

    ScriptedCamera& camera() { return *ScriptedCamera::getInstance(); }

    // Applies the scripted camera onto an identity model-view matrix and
    // answers the matrix.
    void applyCamera(float m[16]) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera().apply();
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
    }

    // The calls the scene functions recorded: "name@ms name@ms", ms since
    // the mission began.
    std::string calls() {
        std::map<std::string, Variable> log = collect("calls");
        std::string text;
        for (int i = 1; log.count(std::to_string(i)); ++i)
            text += (i > 1 ? " " : "") + log[std::to_string(i)].getValue();
        return text;
    }
};

const char* const kCallLog = R"(
calls = {}
function note(name) calls[#calls + 1] = name .. '@' .. Mission_getElapsedTime() end
)";

TEST_F(CameraScene, GlidesFollowTheFrameClockAndEndAtTheirEndPoint) {
    const struct {
        int duration;
        uint32_t after;
        float t;
    } cases[] = {{2000, 0, 0.0f},    {2000, 1000, 0.5f}, {2000, 1999, 0.9995f}, {2000, 2000, 1.0f},
                 {2000, 7000, 1.0f}, {0, 0, 1.0f},       {0, 500, 1.0f},        {-5, 0, 1.0f}};
    start(R"(
        function glide()
            Camera_setLocationInterpolated(0, 0, 0, 100, 0, 0, savedvars.duration)
            Camera_setLookAtInterpolated(0, 0, 50, 0, 100, 50, savedvars.duration)
        end
    )");
    uint32_t now = 10000;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + " ms, after " + std::to_string(c.after));
        clockAt(now);
        std::vector<Variable> vars = {Variable("duration", std::to_string(c.duration), Variable::NUMBER)};
        mission_->getScript()->restoreSavedVars("savedvars", &vars);
        call("glide");
        clockAt(now + c.after);
        float m[16];
        applyCamera(m);
        expectVec(camera().getPosition(), Vec3(100 * c.t, 0, 0), 0.01f);
        expectVec(camera().getTargetPoint(), Vec3(0, 100 * c.t, 50), 0.01f);
        now += 10000;
    }
}

// The view is worked out when the camera is applied, not when it becomes current.
TEST_F(CameraScene, TheViewIsWorkedOutWhenApplied) {
    start("function here() Camera_setLocationFixed(1, 2, 3); Camera_setLookAtFixed(1, 2, 13); "
          "Camera_setCameraType(6) end\n");
    float m[16];
    camera().setLocationFixed(7, 7, 7);
    camera().setLookAtFixed(7, 7, 17);
    applyCamera(m);
    call("here");
    EXPECT_EQ(Camera::getCurrent(), &camera());
    EXPECT_EQ(camera().getPosition(), Vec3(7, 7, 7));
    applyCamera(m);
    EXPECT_EQ(camera().getPosition(), Vec3(1, 2, 3));
    expectVec(camera().getDirection(), Vec3(0, 0, 1));
    // gluLookAt along +z: the eye's x axis is minus world x; the eye sits at the origin.
    EXPECT_NEAR(m[0], -1.0f, 1e-5f);
    EXPECT_NEAR(m[12], 1.0f, 1e-4f);
    EXPECT_NEAR(m[13], -2.0f, 1e-4f);
}

// Mode 1 keeps its offset in the ship's own axes, mode 2 in world axes.
TEST_F(CameraScene, AnEyeInTheShipsAxesTurnsWithItAWorldOffsetOnlyMoves) {
    start(R"(
        function inShipAxes() Camera_setLocationRelativeObject('e2', 0, 5, -20) end
        function inWorldAxes() Camera_setLocationRelative('e2', 0, 5, -20) end
    )");
    ship* e2 = byId("e2");
    for (const char* mode : {"inShipAxes", "inWorldAxes"}) {
        SCOPED_TRACE(mode);
        e2->setPosition(Vec3(100, 0, 400));
        e2->resetOrientation();
        call(mode);
        camera().recompute();
        expectVec(camera().getPosition(), Vec3(100, 5, 380));
        e2->setPosition(Vec3(110, 0, 400));
        e2->rotateBy(0, 90, 0);
        camera().recompute();
        const Vec3 turned = Vec3(110, 0, 400) + e2->getUp() * 5.0f + e2->getForward() * -20.0f;
        if (std::string(mode) == "inShipAxes")
            expectVec(camera().getPosition(), turned);
        else
            expectVec(camera().getPosition(), Vec3(110, 5, 380));
    }
}

// A view straight down keeps a usable up; an eye on its target keeps the
// last direction and up. The matrix stays finite and invertible.
TEST_F(CameraScene, DegenerateViewsKeepTheLastUsableAxes) {
    start("");
    const struct {
        Vec3 eye;
        Vec3 target;
        Vec3 direction;
        Vec3 up;
    } cases[] = {
        {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 1), Vec3(0, 1, 0)},
        {Vec3(0, 0, 0), Vec3(0, -10, 0), Vec3(0, -1, 0), Vec3(0, 0, 1)},
        {Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, -1, 0), Vec3(0, 0, 1)},
        {Vec3(0, 0, 0), Vec3(0, 10, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)},
        {Vec3(5, 5, 5), Vec3(5, 5, 5), Vec3(0, 1, 0), Vec3(0, 0, 1)},
        {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.target.x) + "," + std::to_string(c.target.y) + "," +
                     std::to_string(c.target.z));
        camera().setLocationFixed(c.eye.x, c.eye.y, c.eye.z);
        camera().setLookAtFixed(c.target.x, c.target.y, c.target.z);
        float m[16];
        applyCamera(m);
        expectVec(camera().getDirection(), c.direction);
        expectVec(camera().getUp(), c.up);
        for (float v : m) EXPECT_TRUE(std::isfinite(v));
        // The rotation part stays a rotation: determinant 1.
        const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                          m[8] * (m[1] * m[6] - m[5] * m[2]);
        EXPECT_NEAR(det, 1.0f, 1e-3f);
    }
}

// The function is called when strictly more than 1000 ms have passed.
TEST_F(CameraScene, TheSceneCallsItsFunctionMoreThanASecondApart) {
    start(std::string(kCallLog) + "function scene() note('scene') end\nCutscene_start('scene')\n");
    auto* scene = dynamic_cast<ScriptedCutScene*>(CutScene::getCurrent());
    ASSERT_NE(scene, nullptr);
    for (uint32_t ms : {5000u, 6000u, 6001u, 7001u, 7002u}) frameAt(ms);
    EXPECT_EQ(calls(), "scene@0 scene@1001 scene@2002");
    // Keys do not end it and it is no kind the mission screen knows.
    scene->skip();
    EXPECT_FALSE(scene->isFinished());
    for (const char* kind : CutScene::kKindNames) EXPECT_FALSE(scene->isA(kind)) << kind;
    EXPECT_TRUE(exits().empty());
}

TEST_F(CameraScene, CutsceneEndInsideTheFunctionStopsTheCalls) {
    start(std::string(kCallLog) + "function scene() note('scene'); Cutscene_end() end\nCutscene_start('scene')\n");
    frameAt(5000);
    EXPECT_NE(CutScene::getCurrent(), nullptr);
    EXPECT_TRUE(CutScene::getCurrent()->isFinished());
    frameAt(7000);
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    frameAt(9000);
    EXPECT_EQ(calls(), "scene@0");
}

TEST_F(CameraScene, CutsceneEndLeavesTheAutopilotAlone) {
    start("function stop() Cutscene_end() end\n");
    auto* autopilot = new AutoPilotCutScene();
    autopilot->setPlayerShip(byId("p"));
    autopilot->start();
    call("stop");
    EXPECT_EQ(CutScene::getCurrent(), autopilot);
    EXPECT_FALSE(autopilot->isFinished());
    CutScene::deleteCurrent();
}

// A scene started inside the function takes the old one's place from the
// next frame; the old one is freed once, at the start of that frame.
TEST_F(CameraScene, ASceneStartedInsideTheFunctionRunsFromTheNextFrame) {
    start(std::string(kCallLog) + R"(
        function first() note('first'); Cutscene_start('second') end
        function second() note('second') end
        Cutscene_start('first')
    )");
    CutScene* firstScene = CutScene::getCurrent();
    frameAt(5000);
    CutScene* secondScene = CutScene::getCurrent();
    ASSERT_NE(secondScene, firstScene);
    ASSERT_NE(dynamic_cast<ScriptedCutScene*>(secondScene), nullptr);
    EXPECT_EQ(static_cast<ScriptedCutScene*>(secondScene)->getFunctionName(), "second");
    EXPECT_EQ(CutScene::retiredCount(), 1);
    EXPECT_EQ(calls(), "first@0");
    frameAt(5100);
    EXPECT_EQ(CutScene::retiredCount(), 0);
    EXPECT_EQ(calls(), "first@0 second@100");
    frameAt(6200);
    EXPECT_EQ(calls(), "first@0 second@100 second@1200");
}

// The ships a scripted camera was bound to are deleted at the mission's
// end; the camera then stays at the last eye and target.
TEST_F(CameraScene, AfterTheShipsAreGoneTheCameraStaysAtItsLastView) {
    start(R"(
        function bind()
            Camera_setLocationRelativeObject('e2', 0, 5, -20)
            Camera_setLookAtInterpolatedShips('e2', 'w1', 1000)
            Camera_setCameraType(6)
        end
    )");
    call("bind");
    clockAt(5500);
    float before[16];
    applyCamera(before);
    const Vec3 eye = camera().getPosition();
    const Vec3 target = camera().getTargetPoint();
    expectVec(eye, Vec3(100, 5, 380));
    expectVec(target, Vec3(70, 0, 200));

    endMission();
    clockAt(9000);
    float after[16];
    applyCamera(after);
    EXPECT_EQ(camera().getLocationMode(), ScriptedCamera::LOCATION_FIXED);
    EXPECT_EQ(camera().getLookAtMode(), ScriptedCamera::LOOK_FIXED);
    EXPECT_EQ(camera().getPosition(), eye);
    EXPECT_EQ(camera().getTargetPoint(), target);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(after[i], before[i]) << i;
}

}  // namespace
