// The effects of the game in one frame, saved as a screenshot:
//   effects_scene --out shot.png [--cover-sun]
// A lit cube, the sun's lens flare, a smoke emitter and the two engine
// flames of one ship frame, seen from the origin (see EffectsSceneLayout.h).
// With --cover-sun one opaque pixel sits in front of the sun. The clock runs
// in fixed steps and the generator is seeded, so every run draws the same.
#include <GL/glew.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Constants.h"
#include "core/GLError.h"
#include "core/GameRandom.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "graphics/Thruster.h"
#include "tests/effects/EffectsSceneLayout.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/SceneProgram.h"
#include "world/effects/LensFlare.h"
#include "world/Object3d.h"
#include "world/effects/ParticleSystem.h"

namespace {

using namespace effectsscene;

int usage() {
    std::cout << "usage: effects_scene --out shot.png [--cover-sun]" << std::endl;
    return 2;
}

// The demo pictures and the scene's own files, gathered in one folder that
// becomes the working directory.
void gatherData(const std::filesystem::path& into) {
    namespace fs = std::filesystem;
    const fs::path demo = VORANTIS_DEMO_DATA;
    for (const char* name : {"Halo.bmp", "HardGlow.bmp", "BigGlow.bmp", "Streaks.bmp", "thruster.bmp", "thrusterp.bmp",
                             "smoke.png"})
        fs::copy_file(demo / name, into / name);
    for (const fs::directory_entry& entry : fs::directory_iterator(VORANTIS_EFFECTS_SCENE_DATA))
        fs::copy_file(entry.path(), into / entry.path().filename());
}

void drawScene(bool coverSun) {
    FixedCamera* camera = FixedCamera::getInstance();
    camera->setPosition(0, 0, 0);
    camera->setLookAt(0, 0, -1);
    camera->setUp(0, 1, 0);
    Camera::setCurrent(camera);

    testsupport::beginPerspectiveFrame(kWidth, kHeight, kFovY, kNear, kFar);
    camera->apply();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);

    // The lit hull.
    Mesh* hull = new Mesh("hull.obj", false);  // owned by the mesh registry
    glPushMatrix();
    LightManager::getInstance().apply();
    glTranslatef(kHull.x, kHull.y, kHull.z);
    glRotatef(kHullTurn, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    hull->draw();
    glPopMatrix();

    // Both flames in one ship frame, as a ship draws its engines.
    Thruster upper(kEngines[0], kEngineRadius, 1.0f);
    Thruster lower(kEngines[1], kEngineRadius, 1.0f);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glTranslatef(kShip.x, kShip.y, kShip.z);
    Object3d::applyBasis(kShipForward, kShipUp);
    upper.draw(1.0f);
    lower.draw(1.0f);
    glPopMatrix();

    // Two seconds of smoke on a clock of fixed 33 ms steps.
    ParticleSystem smoke("smoke.png");
    smoke.setPosition(kSmoke.x, kSmoke.y, kSmoke.z);
    // Spread up and across the view at a slant, so the puffs lie at different
    // depths as a moving ship's smoke does.
    smoke.setVectors(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0.6f, 0, 0.8f));
    ParticleRanges ranges;
    ranges.spread[0] = -0.4f;
    ranges.spread[1] = 0.4f;
    ranges.size[0] = 0.8f;
    ranges.size[1] = 1.4f;
    ranges.lifetime[0] = 1500;
    ranges.lifetime[1] = 2500;
    ranges.interval[0] = 30;
    ranges.interval[1] = 60;
    smoke.setRanges(ranges);
    for (int frame = 0; frame < 60; ++frame) {
        testsupport::tickAt(testsupport::fakeTime() + 33);
        smoke.update();
    }
    // Translucent puffs test depth but leave it alone, so a puff never
    // hides one drawn after it.
    glDepthMask(GL_FALSE);
    smoke.draw();
    glDepthMask(GL_TRUE);

    if (coverSun) {
        // One opaque pixel on the line of sight to the sun, near the eye.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glPointSize(1.0f);
        glColor3f(0.3f, 0.3f, 0.3f);
        const Vec3 near = kSun * (2.0f / kSun.length());
        glBegin(GL_POINTS);
        glVertex3f(near.x, near.y, near.z);
        glEnd();
        glColor3f(1, 1, 1);
    }

    LensFlare flare;
    flare.render();
    glFinish();
    checkGLError(__LINE__, "effects_scene");
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    bool coverSun = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--cover-sun") == 0)
            coverSun = true;
        else
            return usage();
    }
    if (out.empty()) return usage();
    out = std::filesystem::absolute(out).string();

    buildSqrtTables();
    const int window = testsupport::openSceneWindow(argc, argv, "effects scene", kWidth, kHeight);
    if (!window) return 1;

    timeFactor = 0.001f;
    testsupport::useFakeClock();
    Timer::init();
    testsupport::tickAt(100000);
    seedGameRand(20261214);

    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    const fs::path work = fs::temp_directory_path() / ("effects_scene_" + std::to_string(::getpid()));
    const int status = testsupport::runSceneBody([&] {
        fs::remove_all(work);
        fs::create_directories(work);
        gatherData(work);
        fs::current_path(work);

        testsupport::RecordingMission mission;
        AmbientLight ambient(Color(0.08f, 0.08f, 0.08f));
        DiffuseLight sun(0, Color(1.0f, 0.85f, 0.3f), kSun);
        LightManager& lights = LightManager::getInstance();
        lights.clear();
        lights.setAmbientLight(&ambient);
        lights.addLight(&sun);

        drawScene(coverSun);
        const bool saved = testsupport::saveScreenshot(out, kWidth, kHeight);
        lights.clear();
        return saved ? 0 : 1;
    });
    Thruster::releaseTextures();
    Mesh::deleteAll();
    freeAllTextures();
    std::error_code ec;
    fs::current_path(previous, ec);
    fs::remove_all(work, ec);
    checkGLError(__LINE__, "effects_scene");
    testsupport::closeSceneWindow(window);
    return status;
}
