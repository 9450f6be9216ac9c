// A mission's sky under the text overlay, saved as screenshots:
//   sky_overlay_scene --out shot.png [--replaced second.png]
// A two-planet sector seen through the fixed camera, with three overlay
// lines over it (see SkyOverlayLayout.h). With --replaced a second sector
// then takes the first one's place and the frame is drawn and saved again.
#include <GL/glew.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/TextOverlay.h"
#include "core/GLError.h"
#include "graphics/Font.h"
#include "graphics/LightManager.h"
#include "graphics/TextureFactory.h"
#include "mission/Sector.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/sector/SkyOverlayLayout.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/SceneProgram.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace skyoverlay;

// Exits with 2 for bad arguments, which keeps it apart from the 1 of a failed run.
int usage() {
    std::cout << "usage: sky_overlay_scene --out shot.png [--replaced second.png]" << std::endl;
    return 2;
}

// Writes the size as both width and height; std::to_string prints floats with six decimals, so 16
// becomes "16.000000".
std::string planetXml(const Planet& p) {
    return "<planet texture=\"" + std::string(p.texture) + "\" width=\"" + std::to_string(p.size) + "\" height=\"" +
           std::to_string(p.size) + "\"><point x=\"" + std::to_string(p.position.x) + "\" y=\"" +
           std::to_string(p.position.y) + "\" z=\"" + std::to_string(p.position.z) + "\"/></planet>\n";
}

// The two sectors, their planet pictures and the fonts, in the working directory.
void writeData(const std::filesystem::path& into) {
    namespace fs = std::filesystem;
    // Copies both font sizes from the demo data into the working folder.
    for (const char* font : {"fontsans10.png", "fontsans10.dat", "fontsans15.png", "fontsans15.dat"})
        fs::copy_file(fs::path(VORANTIS_DEMO_DATA) / font, into / font);
    // Writes one picture per planet in that planet's colour, under the texture name the sector
    // file refers to.
    for (const Planet& p : {kFirstPlanets[0], kFirstPlanets[1], kSecondPlanet})
        testsupport::writeDisc((into / p.texture).string(), static_cast<uint8_t>(p.r), static_cast<uint8_t>(p.g),
                               static_cast<uint8_t>(p.b));
    const std::string lights =
        "<lights num_lights=\"2\"><ambientlight><color r=\"0.2\" g=\"0.2\" b=\"0.2\"/></ambientlight>\n"
        "<diffuselight><color r=\"1\" g=\"1\" b=\"0.9\"/><point x=\"0\" y=\"100\" z=\"-500\"/></diffuselight>"
        "</lights>\n";
    // Only the first sector asks for stars; both sectors get the same two lights.
    testsupport::writeFile((into / "first.sector.xml").string(),
                           "<?xml version=\"1.0\"?>\n<sector stars=\"true\">\n<planets num_planets=\"2\">\n" +
                               planetXml(kFirstPlanets[0]) + planetXml(kFirstPlanets[1]) + "</planets>\n" + lights +
                               "</sector>\n");
    testsupport::writeFile((into / "second.sector.xml").string(),
                           "<?xml version=\"1.0\"?>\n<sector>\n<planets num_planets=\"1\">\n" +
                               planetXml(kSecondPlanet) + "</planets>\n" + lights + "</sector>\n");
}

// One frame as the mission screen draws it: the camera's view, the sector,
// then the overlay last.
void drawFrame(Sector& sector) {
    // Uses the same field of view and window size as project(), so the tests' expected positions
    // match the drawn frame.
    testsupport::beginPerspectiveFrame(kWidth, kHeight, kFovY, kNear, kFar);
    Camera::getCurrent()->apply();
    glEnable(GL_DEPTH_TEST);
    sector.draw();
    // Drawing the overlay after the sector puts the band and text over the sky.
    TextOverlay::getInstance()->draw();
    // Waits for all drawing to finish before the error check and the screenshot read.
    glFinish();
    checkGLError(__LINE__, "sky_overlay_scene");
}

// The sector lives only within this call, so the first sector is destroyed before the second one
// is loaded.
bool drawAndSave(const char* sectorFile, const std::string& out) {
    Sector sector(sectorFile);
    sector.applyLights();
    drawFrame(sector);
    return testsupport::saveScreenshot(out, kWidth, kHeight);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, replaced;
    // Any other argument, or a flag with no value after it, ends the run through usage().
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--replaced") == 0 && i + 1 < argc)
            replaced = argv[++i];
        else
            return usage();
    }
    if (out.empty()) return usage();
    // The paths are made absolute before the working folder changes to the temporary one, so
    // relative paths are not resolved inside that folder.
    out = std::filesystem::absolute(out).string();
    if (!replaced.empty()) replaced = std::filesystem::absolute(replaced).string();

    buildSqrtTables();
    const int window = testsupport::openSceneWindow(argc, argv, "sky overlay scene", kWidth, kHeight);
    // A window of 0 means the window could not be opened.
    if (!window) return 1;

    int status = 1;
    {
        // The temporary folder and the working-folder change last only to the end of this block,
        // after the fonts and textures are released.
        testsupport::TempDir work;
        testsupport::ScopedWorkingDir inside(work.path());
        status = testsupport::runSceneBody([&] {
            writeData(work.path());
            testsupport::useTestSettings();

            testsupport::RecordingMission mission;
            FixedCamera* camera = FixedCamera::getInstance();
            // Eye at the origin, looking along -z with +y up, as the layout assumes.
            camera->setPosition(0, 0, 0);
            camera->setLookAt(0, 0, -1);
            camera->setUp(0, 1, 0);
            Camera::setCurrent(camera);

            TextOverlay* overlay = TextOverlay::getInstance();
            // The lines are joined with newlines, top to bottom, in kLines order.
            overlay->setText(std::string(kLines[0]) + "\n" + kLines[1] + "\n" + kLines[2]);
            overlay->setEnabled(true);

            bool saved = drawAndSave("first.sector.xml", out);
            // The second save runs before && reads the first result, so it happens even when the
            // first failed; the status is 0 only when both were saved.
            if (!replaced.empty()) saved = drawAndSave("second.sector.xml", replaced) && saved;
            LightManager::getInstance().clear();
            return saved ? 0 : 1;
        });
        // Clears the current camera and frees fonts and textures while the window is still open.
        Camera::setCurrent(nullptr);
        FontSet::destroy();
        freeAllTextures();
    }
    checkGLError(__LINE__, "sky_overlay_scene");
    testsupport::closeSceneWindow(window);
    return status;
}
