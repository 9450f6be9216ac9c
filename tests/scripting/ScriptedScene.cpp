// A scripted cut scene as a program of its own: the mission script glides
// the scripted camera onto a capital ship with a caption over it, and the
// last frame is saved.
//   scripted_scene --out shot.png
// The demo set is copied into a folder of its own; the bastion lies 1000
// units ahead of the player, and the glide ends 120 units behind it.
#include <GL/glew.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/TextOverlay.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Constants.h"
#include "core/GLError.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"
#include "graphics/Font.h"
#include "graphics/LightManager.h"
#include "mission/RunningMission.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mission/MissionPlay.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SceneProgram.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

using missionplay::missionXml;
using missionplay::navpointXml;

const char* const kScript = R"(
calls = 0
function show()
    calls = calls + 1
    if calls == 1 then
        Camera_setLocationInterpolated(600, 300, 200, 0, 20, 880, 2000)
        Camera_setLookAtFixed(0, 0, 0)
        Camera_setLookAtRelative('cap')
        Camera_setCameraType(6)
        Overlay_setText('The carrier Bastion\nholds the line')
        Overlay_setEnabled(true)
    elseif calls == 3 then
        Cutscene_end()
    end
end
Cutscene_start('show')
)";

// One mission frame: the cut scene, then the drawing as the mission screen does it.
void frame(uint32_t ms) {
    testsupport::tickAt(ms);
    CutScene::reapRetired();
    if (CutScene* scene = CutScene::getCurrent()) {
        if (scene->isFinished())
            CutScene::deleteCurrent();
        else
            scene->update();
    }
    testsupport::beginMissionFrame(kWidth, kHeight);
    Camera::getCurrent()->apply();
    LightManager::getInstance().apply();
    if (CutScene* scene = CutScene::getCurrent()) scene->draw();
    World::instance()->draw();
    TextOverlay::getInstance()->draw();
    glFinish();
    checkGLError(__LINE__, "scripted_scene");
}

int play(const std::string& out) {
    testsupport::writeFile(
        "scene.mission.xml",
        missionXml("Scene", {navpointXml("Alpha", 1,
                                         {{"kestrel", "pilot=\"player\" alignment=\"friend\" scriptid=\"p\"",
                                           Vec3(0, 0, 0), ""},
                                          {"bastion", "alignment=\"friend\" scriptid=\"cap\"", Vec3(0, 0, 1000), ""}},
                                         Vec3(0, 0, 0))}));
    testsupport::writeFile("scene.lua", kScript);
    auto mission = std::make_unique<RunningMission>("scene.mission.xml", std::vector<Variable>(), "");
    mission->enterNavpoint();
    for (uint32_t ms : {5000u, 6001u, 7002u}) frame(ms);
    const bool saved = testsupport::saveScreenshot(out, kWidth, kHeight);
    const bool ended = CutScene::getCurrent() && CutScene::getCurrent()->isFinished();
    if (!ended) std::cout << "the scene did not end" << std::endl;
    missionplay::endMission(mission);
    return saved && ended ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    AmbientLight ambient(Color(0.3f, 0.3f, 0.3f));
    DiffuseLight sun(0, Color(0.9f, 0.9f, 0.8f), Vec3(1000.0f, 2000.0f, -500.0f));
    return testsupport::runShotProgram(
        argc, argv, "scripted_scene", "scripted scene", kWidth, kHeight,
        [&](const std::string& out) {
            missionplay::copyDemoData(VORANTIS_DATA_DIR);
            loadGlobalConstants("constants.xml");
            testsupport::useTestSettings();
            testsupport::useFakeClock();
            testsupport::tickAt(4000);
            World::instance()->clear();
            LightManager& lights = LightManager::getInstance();
            lights.clear();
            lights.setAmbientLight(&ambient);
            lights.addLight(&sun);
            const int result = play(out);
            lights.clear();
            return result;
        },
        [] {
            Camera::setCurrent(nullptr);
            FontSet::destroy();
        });
}
