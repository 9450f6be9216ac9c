// A lit box under the game's lights, saved as a screenshot:
//   lights_scene --out shot.png [--no-dynamic-lights] [--data DIR]
// A yellow sun lights the box's right face, a dim white fill light its top
// and left faces, and a red local light sits just off the left face. The
// data folder (the test fixtures by default) holds settings.xml and the box
// model with its texture.
#include <GL/glew.h>
#include <GL/glu.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/GLError.h"
#include "core/Settings.h"
#include "core/Vec3.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/SceneProgram.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

int usage() {
    std::cout << "usage: lights_scene --out shot.png [--no-dynamic-lights] [--data DIR]" << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string data = VORANTIS_LIGHTS_SCENE_DATA;
    bool dynamicLights = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            data = argv[++i];
        else if (std::strcmp(argv[i], "--no-dynamic-lights") == 0)
            dynamicLights = false;
        else
            return usage();
    }
    if (out.empty()) return usage();
    // The screenshot goes where the caller meant, whatever folder the data is in.
    out = std::filesystem::absolute(out).string();

    buildSqrtTables();
    const int window = testsupport::openSceneWindow(argc, argv, "lights scene", kWidth, kHeight);
    if (!window) return 1;

    const int status = testsupport::runSceneBody([&] {
        std::filesystem::current_path(data);
        Settings::instance()->setDynamicLights(dynamicLights);
        testsupport::RecordingMission mission;
        // A unit box (corners at +-0.5), one normal per face, white texture.
        Mesh* box = new Mesh("box.obj", false);

        AmbientLight ambient(Color(0.1f, 0.1f, 0.1f));
        DiffuseLight fill(0, Color(0.3f, 0.3f, 0.3f), Vec3(-3, 6, 4));
        DiffuseLight sun(0, Color(1.0f, 0.9f, 0.3f), Vec3(50, 10, 20));
        // Just off the box's left face (its outward normal is (-0.707, 0, 0.707)).
        DiffuseLight red(0, Color(1.0f, 0.0f, 0.0f), Vec3(-0.92f, 0.0f, 0.92f));
        red.setAttenuation(1.0f, 0.0f, 0.3f);

        LightManager& lights = LightManager::getInstance();
        lights.clear();
        lights.addLight(&fill);
        lights.addLight(&sun);
        lights.setAmbientLight(&ambient);
        lights.addLocalLight(&red);

        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glShadeModel(GL_SMOOTH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 1.5, 3, 0, 0, 0, 0, 1, 0);

        // As every object draws itself: lights under the view, then the model.
        glPushMatrix();
        lights.apply();
        lights.applyLocalLights(Vec3(0, 0, 0));
        glRotatef(45.0f, 0.0f, 1.0f, 0.0f);
        box->draw();
        glPopMatrix();
        glFinish();
        checkGLError(__LINE__, "lights_scene");

        const bool saved = testsupport::saveScreenshot(out, kWidth, kHeight);
        lights.clear();
        return saved ? 0 : 1;
    });
    Mesh::deleteAll();
    freeAllTextures();
    checkGLError(__LINE__, "lights_scene");
    testsupport::closeSceneWindow(window);
    return status;
}
