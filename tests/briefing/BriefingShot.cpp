// The briefing map as a program of its own: two named points, an enemy and
// a friend, a point behind the viewer, and a script that fixes the camera;
// one frame is drawn as the mission screen draws it and saved.
//   briefing_shot --out shot.png
#include <GL/glew.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "world/Camera.h"
#include "core/Constants.h"
#include "core/GLError.h"
#include "graphics/Font.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "mission/briefing/NavGrid.h"
#include "tests/briefing/BriefingShotLayout.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SceneProgram.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace fs = std::filesystem;
using namespace briefingshot;

namespace {

// Writes one <point> element with the vector's three coordinates as attributes and a closing
// newline; navpoints and ships both take their place from such an element.
std::string point(const Vec3& p) {
    std::ostringstream text;
    text << "<point x=\"" << p.x << "\" y=\"" << p.y << "\" z=\"" << p.z << "\"/>\n";
    return text.str();
}

// A kestrel model at scale 5, the same factor as kShipScale, whose point is kShipOffset; the
// reader places a ship at its navpoint's point plus its own, so the pixel test looks for it at
// kAlpha + kShipOffset or kBravo + kShipOffset.
std::string ship(const char* alignment, const char* id) {
    return std::string("<ship name=\"kestrel.mesh.bin\" alignment=\"") + alignment + "\" scale=\"5\" scriptid=\"" + id +
           "\">\n" + point(kShipOffset) + "</ship>\n";
}

// Each navpoint's own point is written after its ships, because a point read before the ships ends
// up at the last ship's point. The third navpoint, at kBehind, has no ship and exists only to show
// that a point behind the camera gets no label.
std::string briefing() {
    auto nav = [](const char* name, const std::string& ships, const Vec3& at) {
        std::ostringstream text;
        text << "<navpoint radius=\"" << kRadius << "\" name=\"" << name << "\">\n" << ships << point(at) << "</navpoint>\n";
        return text.str();
    };
    return "<?xml version=\"1.0\"?>\n<briefing>\n" + nav("Alpha", ship("enemy", "red"), kAlpha) +
           nav("Bravo", ship("friend", "blue"), kBravo) + nav("Hidden", "", kBehind) + "</briefing>\n";
}

// Startup pins the camera to kEye and kLookAt, the same values windowPoint uses, so the test's
// projection matches the frame. The empty advance keeps the script's per-frame call harmless.
std::string script() {
    std::ostringstream text;
    text << "function startup()\n"
         << "  Camera_setLocationFixed(" << kEye.x << ", " << kEye.y << ", " << kEye.z << ")\n"
         << "  Camera_setLookAtFixed(" << kLookAt.x << ", " << kLookAt.y << ", " << kLookAt.z << ")\n"
         << "end\nfunction advance() end\n";
    return text.str();
}

// Both files are written before the NavGrid is built from the XML path. The script goes under the
// same "shot.briefing" stem.
int draw(const std::string& out) {
    testsupport::writeFile("shot.briefing.xml", briefing());
    testsupport::writeFile("shot.briefing.lua", script());
    auto grid = std::make_unique<NavGrid>("shot.briefing.xml");
    // Starting from an empty World leaves the grid as the only effect that is updated and drawn.
    World::instance()->clear();
    World::instance()->addEffect(grid.get());
    // The clock moves 100 ms past the 5000 set in main before the single update.
    testsupport::tickAt(5100);
    World::instance()->update();

    // As the mission screen draws a briefing frame.
    testsupport::beginMissionFrame(kWidth, kHeight);
    // The camera is applied before the World draws, so the grid and ships use the script's view.
    // The labels come after, over the drawn frame.
    Camera::getCurrent()->apply();
    World::instance()->draw();
    grid->drawLabels();
    // Drawing must have finished before GL errors are checked and the pixels are read back.
    glFinish();
    checkGLError(__LINE__, "briefing_shot");
    const bool saved = testsupport::saveScreenshot(out, kWidth, kHeight);
    // The World lets go of the grid before the grid is deleted, so it never holds a dangling
    // effect. The exit code is 0 only when the picture was saved.
    World::instance()->clear();
    grid.reset();
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return testsupport::runShotProgram(
        argc, argv, "briefing_shot", "briefing", kWidth, kHeight,
        [](const std::string& out) {
            // The model, its textures, the constants and the two fonts are copied from the data
            // folder into the working directory. With default options, copy_file throws if a file
            // of that name is already there.
            for (const char* file : {"kestrel.mesh.bin", "kestrel_hull.bmp", "canopy.bmp", "engine.bmp",
                                     "constants.xml", "fontsans10.png", "fontsans10.dat", "fontsans15.png",
                                     "fontsans15.dat"})
                fs::copy_file(fs::path(VORANTIS_DATA_DIR) / file, file);
            loadGlobalConstants("constants.xml");
            testsupport::useTestSettings();
            testsupport::useFakeClock();
            // The fake clock starts at 5000 so that the tick in draw is a known step after it.
            testsupport::tickAt(5000);
            return draw(out);
        },
        [] {
            // The camera is released before the meshes, fonts and textures are freed.
            Camera::setCurrent(nullptr);
            Mesh::deleteAll();
            FontSet::destroy();
            freeAllTextures();
        });
}
