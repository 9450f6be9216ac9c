// The mission screen with the real cut scenes: the take-off that opens a
// mission, what the frame does when each kind ends, and the end of a mission
// in the middle of a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/cutscenes/CutScene.h"
#include "cockpit/cutscenes/LandingCutScene.h"
#include "cockpit/cutscenes/TakeOffCutScene.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/LightManager.h"
#include "mission/Mission.h"
#include "mission/RunningMission.h"
#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "tests/cutscene/ScreenPlay.h"
#include "tests/mission/MissionPlay.h"
#include "tests/shell/MissionScreenFixture.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GlTest.h"
#include "world/World.h"
#include "world/ship/Ship.h"

namespace {

using missionplay::missionXml;
using missionplay::navpointXml;
using shelltest::entriesStartingWith;
using shelltest::Log;
using testsupport::fakeTime;

const char* const PLAYER = "pilot=\"player\" alignment=\"friend\" scriptid=\"hero\"";
const char* const WINGMAN = "alignment=\"friend\" autopilot=\"true\"";

bool inWorld(Object3d* o) {
    const auto& list = World::instance()->objects();
    return std::find(list.begin(), list.end(), o) != list.end();
}

class MissionScreenScenesTest : public shelltest::MissionScreenFixture {
protected:
    void inFolder() override {
        // The folder's constants, as the game reads them at its start: ships
        // have their speeds and frames last their time. Then the
        // hand-driven clock; the smoke mission's folder gives the flat
        // sector and music that is silence.
        MissionScreenFixture::inFolder();
        testsupport::useFakeClock();
        testsupport::tickAt(1000);
    }
    void SetUp() override {
        MissionScreenFixture::SetUp();
        Settings::instance()->setDynamicLights(true);
    }
    void TearDown() override {
        if (engine().getMission()) {
            engine().setMissionOver(2);
            frame();
        }
        Settings::instance()->setDynamicLights(true);
        testsupport::restoreClock();
        MissionScreenFixture::TearDown();
    }

    RunningMission& mission() { return *engine().getMission(); }
    // One idle step, 20 ms after the last (in place of the toolkit's).
    void frame() {
        fakeTime() += 20;
        engine().idle();
    }
    // Starts the mission as a campaign does: with its take-off.
    void start(const std::vector<std::string>& navpoints, const std::string& attributes = "") {
        std::string xml = missionXml("T", navpoints, "", attributes);
        xml.replace(xml.find("sector=\"none\""), 13, "sector=\"smoke\"");
        folder.write("t.mission.xml", xml);
        screenplay::startCampaignMission(folder, manager, screens, "t.mission.xml");
        engine().reshape(640, 480);
    }
    // A player, a wingman and an enemy at the first point; a tanker and the
    // carrier at the second, the last.
    void startTwoPoints(const std::string& attributes = "") {
        start({navpointXml("Launch", 1,
                           {{"kestrel", PLAYER, Vec3(0, 0, 0), ""},
                            {"kestrel", std::string(WINGMAN) + " scriptid=\"w\"", Vec3(40, 0, 0), ""},
                            {"wraith", "scriptid=\"foe\"", Vec3(0, 0, 1500), ""}},
                           Vec3(0, 0, 0)),
               navpointXml("Home", 1,
                           {{"pelican", "alignment=\"friend\" refueler=\"true\" scriptid=\"tanker\"",
                             Vec3(0, 200, 600), ""},
                            {"bastion", "alignment=\"friend\" land=\"true\" scriptid=\"carrier\"",
                             Vec3(0, -300, 900), ""}},
                           Vec3(0, 0, 20000))},
              attributes);
    }
    // A key ends the take-off; the next frame is in space.
    void skipTakeOff() {
        ASSERT_NE(dynamic_cast<TakeOffCutScene*>(CutScene::getCurrent()), nullptr);
        engine().keyboard(' ', 0, 0);
        frame();
        ASSERT_EQ(CutScene::getCurrent(), nullptr);
        ASSERT_NE(mission().getPlayer(), nullptr);
    }
    // What the menu heard at the mission's end; empty while it runs.
    std::string endLine() const {
        const Log ends = entriesStartingWith(log, "menu returnFromMission");
        return ends.empty() ? "" : ends.front();
    }
};

// The take-off shows a ship made for it, outside the mission, in the lit
// hangar, where it rolls forward; it runs until a key, and the next frame
// puts the player at the first point in the cockpit, flying at full speed,
// with the hangar and its light gone.
TEST_F(MissionScreenScenesTest, TheTakeOffOpensTheMissionAndEndsInSpace) {
    startTwoPoints();
    auto* takeOff = dynamic_cast<TakeOffCutScene*>(CutScene::getCurrent());
    ASSERT_NE(takeOff, nullptr);
    EXPECT_TRUE(takeOff->isStarted());
    Object3d* hangar = takeOff->getHangar();
    EXPECT_TRUE(inWorld(hangar));
    ship* shown = dynamic_cast<ship*>(Camera::getTarget());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(inWorld(shown)) << "the ship waits in the hangar";
    EXPECT_EQ(shown->getPosition(), Vec3(0, -0.5f * shown->getSize().y, -11.0f));
    EXPECT_EQ(mission().getPlayer(), nullptr);
    EXPECT_TRUE(mission().getShips().empty());
    EXPECT_EQ(LightManager::getInstance().getLocalLights().size(), 1u);

    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(CutScene::getCurrent(), takeOff) << "it runs until a key or its end";
    EXPECT_GT(shown->getSpeed(), 0.0f) << "it rolls out";
    EXPECT_GT(shown->getPosition().z, -11.0f);
    EXPECT_EQ(shown->getPosition().x, 0.0f);
    EXPECT_EQ(engine().getCockpit(), nullptr) << "no cockpit before there is a player";
    skipTakeOff();
    ship* player = mission().getPlayer();
    EXPECT_NE(player, shown);
    EXPECT_FALSE(inWorld(shown));
    EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
    EXPECT_EQ(Camera::getTarget(), player);
    EXPECT_GT(player->getMaxSpeed(), 0.0f);
    EXPECT_EQ(player->getDesiredSpeed(), player->getMaxSpeed());
    const Vec3 entered = player->getPosition();
    frame();
    EXPECT_GT(player->getSpeed(), 0.0f);
    EXPECT_GT(player->getPosition().distanceTo(entered), 0.0f) << "it flies off";
    EXPECT_EQ(mission().getShips().size(), 3u);
    EXPECT_TRUE(LightManager::getInstance().getLocalLights().empty());
    EXPECT_NE(engine().getCockpit(), nullptr);
}

// The take-off's picture shows its ship in the hangar: drawn without it,
// the middle of the chase camera's view shows the hangar behind it.
TEST_F(MissionScreenScenesTest, TheTakeOffShowsItsShipInTheHangar) {
    startTwoPoints();
    ship* shown = dynamic_cast<ship*>(Camera::getTarget());
    ASSERT_NE(shown, nullptr);
    frame();
    const std::vector<uint8_t> withShip = testsupport::readRegion(0, 0, 640, 480);
    World::instance()->remove(shown);
    engine().display();
    const std::vector<uint8_t> withoutShip = testsupport::readRegion(0, 0, 640, 480);
    World::instance()->add(shown);
    // Pixels that differ, in the middle of the picture and outside it.
    int middle = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t at = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4;
            bool differs = false;
            for (size_t c = 0; c < 3; ++c) differs |= std::abs(withShip[at + c] - withoutShip[at + c]) > 24;
            if (!differs) continue;
            if (x >= 160 && x < 480 && y >= 40 && y < 240) {
                ++middle;
            } else {
                ++outside;
            }
        }
    EXPECT_GT(middle, 4000);
    EXPECT_LT(outside, middle / 4);
}

// A mission whose first point has no player record has no ship to take off:
// it starts in space at once, and runs.
TEST_F(MissionScreenScenesTest, WithoutATakeOffShipTheMissionStartsInSpace) {
    start({navpointXml("Launch", 1, {{"kestrel", WINGMAN, Vec3(0, 0, 0), ""}}, Vec3(0, 0, 0))});
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    EXPECT_EQ(mission().getShips().size(), 1u) << "arrived at the first point";
    EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
    EXPECT_TRUE(World::instance()->isCollisionsEnabled());
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(endLine(), "");
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
}

// Each real kind run to its end through the frames, and what the frame does
// next.
TEST_F(MissionScreenScenesTest, TheFrameActsOnEachKindWhenItEnds) {
    enum Kind { AUTOPILOT, REFUEL, LANDING, LANDING_FAILED, EJECT_PICKED_UP, EJECT_LOST };
    const struct {
        const char* what;
        Kind kind;
        const char* end;  // what the menu hears; empty while the mission goes on
    } cases[] = {
        {"autopilot", AUTOPILOT, ""},
        {"refuel", REFUEL, ""},
        {"landing", LANDING, "menu returnFromMission 1 stats hooks"},
        {"landing in a failed mission", LANDING_FAILED, "menu returnFromMission 0 stats hooks"},
        {"eject, picked up", EJECT_PICKED_UP, "menu returnFromMission 0 stats hooks"},
        {"eject, lost", EJECT_LOST, "menu returnFromMission 3 stats hooks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        startTwoPoints(c.kind == EJECT_PICKED_UP ? "can_eject=\"true\"" : "");
        skipTakeOff();
        RunningMission& m = mission();
        switch (c.kind) {
            case AUTOPILOT:
                m.getShipById("foe")->destroy();
                m.startAutopilot();
                break;
            case REFUEL:
                m.getShipById("foe")->destroy();
                m.startRefuel(m.getShipById("w"));  // as a tanker touched starts it
                break;
            case LANDING:
            case LANDING_FAILED:
                if (c.kind == LANDING_FAILED) m.setFailed();
                m.doLanding();
                break;
            case EJECT_PICKED_UP:
            case EJECT_LOST:
                m.getPlayer()->eject();
                break;
        }
        CutScene* scene = CutScene::getCurrent();
        ASSERT_NE(scene, nullptr);
        scene->skip();  // the autopilot ignores it
        for (int i = 0; i < 1500 && CutScene::getCurrent() == scene && endLine().empty(); ++i) frame();
        EXPECT_EQ(CutScene::getCurrent(), nullptr);
        const std::string end = endLine();
        EXPECT_EQ(end.substr(0, std::string(c.end).size()), c.end) << end;
        if (std::string(c.end).empty()) {
            EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
            EXPECT_EQ(m.getCurrentNavpoint(), c.kind == AUTOPILOT ? 1 : 0);
            engine().setMissionOver(2);
            frame();
        }
        EXPECT_EQ(engine().getMission(), nullptr);
        EXPECT_TRUE(LightManager::getInstance().getLocalLights().empty());
    }
}

// A mission ended while its landing runs (as a script's end does): the scene
// goes before the World's clean-up, so its hangar is freed once, and its
// light goes with it, with dynamic lights and without.
TEST_F(MissionScreenScenesTest, AMissionEndedMidLandingLeavesNoSceneBehind) {
    for (bool dynamicLights : {true, false}) {
        SCOPED_TRACE(dynamicLights ? "dynamic lights" : "ambient light");
        Settings::instance()->setDynamicLights(dynamicLights);
        log.clear();
        startTwoPoints();
        skipTakeOff();
        mission().doLanding();
        auto* landing = dynamic_cast<LandingCutScene*>(CutScene::getCurrent());
        ASSERT_NE(landing, nullptr);
        EXPECT_TRUE(inWorld(landing->getHangar()));
        frame();
        engine().setMissionOver(1);
        frame();
        EXPECT_EQ(endLine().substr(0, 24), "menu returnFromMission 1");
        EXPECT_EQ(engine().getMission(), nullptr);
        EXPECT_EQ(CutScene::getCurrent(), nullptr);
        EXPECT_TRUE(LightManager::getInstance().getLocalLights().empty());
        EXPECT_EQ(LightManager::getInstance().getAmbientLight(), nullptr);
        EXPECT_TRUE(World::instance()->objects().empty());
    }
}

}  // namespace
