/*
 * Tests how Sector reads a *.sector.xml file: the stars and background texture attributes, planets
 * built as billboards, lights handed to the LightManager, the count checks that throw
 * OutOfBoundsException, and drawing. Each test writes its file through read(), with the textures
 * taken from three coloured disc bitmaps that SetUp writes into the folder. TearDown empties the
 * LightManager, zeroes its light slots and drops the current camera, so that state left by one
 * test cannot reach the next.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <memory>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Exceptions.h"
#include "core/Settings.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"
#include "graphics/LightManager.h"
#include "graphics/TextureFactory.h"
#include "mission/Sector.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "world/effects/Billboard.h"

namespace {

// These are compared, as exact text, with the name field of the OutOfBoundsException caught in
// overflowOf.
const char* const kTooManyLights = "too many lights in *.sector.xml";
const char* const kNoLights = "Not enough lights were specified in *.sector.xml";
const char* const kTooManyPlanets = "*.sector.xml (planets)";

// std::to_string prints six decimals, so 0.1f becomes "0.100000" in the file.
std::string ambient(float r, float g, float b) {
    return "<ambientlight><color r=\"" + std::to_string(r) + "\" g=\"" + std::to_string(g) + "\" b=\"" +
           std::to_string(b) + "\"/></ambientlight>";
}

std::string diffuse(float x, float y, float z) {
    return "<diffuselight><point x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" z=\"" +
           std::to_string(z) + "\"/></diffuselight>";
}

const std::string kPlanet = "<planet texture=\"red.bmp\"/>";
// A file with no lights element is refused with kNoLights, so tests that only care about other
// elements add this empty one.
const std::string kNoLightsYet = "<lights num_lights=\"0\"/>";

class SectorTest : public testsupport::GlFolderTest {
protected:
    void SetUp() override {
        GlFolderTest::SetUp();
        testsupport::writeDisc(dir.file("red.bmp"), 255, 0, 0);
        testsupport::writeDisc(dir.file("green.bmp"), 0, 255, 0);
        testsupport::writeDisc(dir.file("nebula.bmp"), 40, 0, 40);
    }
    void TearDown() override {
        LightManager::getInstance().clear();
        // TheDriversLightCountCapsTheLights sets two slots, and this resets the count for the next
        // test.
        LightManager::getInstance().setLightSlots(0);
        Camera::setCurrent(nullptr);
        GlFolderTest::TearDown();
    }

    // A sector read from a file holding the given elements inside "sector".
    std::unique_ptr<Sector> read(const std::string& inside, const std::string& sectorAttributes = "") {
        // The name is fixed, so each call overwrites the previous file. The Sector opens the bare
        // name, so the read depends on the current folder being the fixture's folder.
        testsupport::writeFile(dir.file("test.sector.xml"),
                               "<?xml version=\"1.0\"?>\n<sector " + sectorAttributes + ">\n" + inside + "\n</sector>\n");
        return std::make_unique<Sector>("test.sector.xml");
    }

    // The text of the overflow the file raises, or "" when it reads.
    std::string overflowOf(const std::string& inside) {
        try {
            read(inside);
        } catch (const OutOfBoundsException& e) {
            return e.name;
        }
        return "";
    }
};

// Only the exact lowercase "false" turns stars off. "no", "FALSE" and a missing attribute all
// leave them on.
TEST_F(SectorTest, StarsGoOffOnlyForFalse) {
    struct Case {
        const char* attributes;
        bool stars;
    } cases[] = {{"stars=\"false\"", false}, {"stars=\"no\"", true}, {"stars=\"FALSE\"", true},
                 {"stars=\"true\"", true},   {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(read(kNoLightsYet, c.attributes)->hasStars(), c.stars);
    }
}

// The first three checks run with the nebula setting on: an existing file loads, and a missing one
// throws.
TEST_F(SectorTest, TheBackgroundTextureIsLoadedOnlyWithTheNebulaSwitchOn) {
    EXPECT_NE(read(kNoLightsYet, "background_texture=\"nebula.bmp\"")->getBackgroundTexture(), nullptr);
    EXPECT_THROW(read(kNoLightsYet, "background_texture=\"missing.bmp\""), FileNotFoundException);
    EXPECT_EQ(read(kNoLightsYet)->getBackgroundTexture(), nullptr);

    // Off: not even a missing file is looked at.
    Settings::instance()->setNebula(false);
    // With the setting off, even a missing file raises nothing, so the file is never opened.
    EXPECT_EQ(read(kNoLightsYet, "background_texture=\"missing.bmp\"")->getBackgroundTexture(), nullptr);
    EXPECT_EQ(read(kNoLightsYet, "background_texture=\"nebula.bmp\"")->getBackgroundTexture(), nullptr);
}

// Worked values: the first planet is 40 x 20 at (10, -20, -300). The empty second planet falls
// back to 3 x 3 but keeps that point and the red texture. The third gives only y=5, so it sits at
// (10, 5, -300) with height 7 and the green texture.
TEST_F(SectorTest, PlanetsAreBuiltAtTheirEndTagsFromTheValuesReadSoFar) {
    auto sector = read(
        "<planets num_planets=\"3\">"
        "<planet texture=\"red.bmp\" width=\"40\" height=\"20\"><point x=\"10\" y=\"-20\" z=\"-300\"/></planet>"
        "<planet/>"
        "<planet texture=\"green.bmp\" height=\"7\"><point y=\"5\"/></planet>"
        "</planets>" +
        kNoLightsYet);
    ASSERT_EQ(sector->getPlanetCount(), 3);
    WorldOrientedBillboard* first = sector->getPlanet(0);
    WorldOrientedBillboard* second = sector->getPlanet(1);
    WorldOrientedBillboard* third = sector->getPlanet(2);
    EXPECT_EQ(first->getWidth(), 40.0f);
    EXPECT_EQ(first->getHeight(), 20.0f);
    EXPECT_EQ(first->getPosition(), Vec3(10, -20, -300));
    // The size goes back to 3 x 3; texture and point carry over.
    EXPECT_EQ(second->getWidth(), 3.0f);
    EXPECT_EQ(second->getHeight(), 3.0f);
    EXPECT_EQ(second->getPosition(), Vec3(10, -20, -300));
    EXPECT_EQ(second->getTexture(), first->getTexture());
    // A point changes only the coordinates it gives.
    EXPECT_EQ(third->getWidth(), 3.0f);
    EXPECT_EQ(third->getHeight(), 7.0f);
    EXPECT_EQ(third->getPosition(), Vec3(10, 5, -300));
    EXPECT_NE(third->getTexture(), first->getTexture());
}

// The stray light is put in both the fixed and the local list, and reading the sector must clear
// both.
TEST_F(SectorTest, LightsReachTheLightManagerInFileOrder) {
    // Whatever the manager held before is forgotten first.
    DiffuseLight stray(0, Color(1, 1, 1), Vec3(9, 9, 9));
    LightManager::getInstance().addLight(&stray);
    LightManager::getInstance().addLocalLight(&stray);
    auto sector = read("<lights num_lights=\"5\">" + ambient(0.1f, 0.2f, 0.3f) + diffuse(1, 0, 0) +
                       ambient(0.4f, 0.5f, 0.6f) + diffuse(0, 2, 0) + diffuse(0, 0, 3) + "</lights>");
    LightManager& manager = LightManager::getInstance();
    ASSERT_EQ(sector->getLightCount(), 5);
    // The later ambient light wins.
    ASSERT_NE(manager.getAmbientLight(), nullptr);
    // The five lights are counted from 0 in file order, so index 2 is the second ambient light.
    EXPECT_EQ(manager.getAmbientLight(), sector->getLight(2));
    EXPECT_FLOAT_EQ(manager.getAmbientLight()->getColor().b, 0.6f);
    // The diffuse lights are the fixed lights in order; the last is the sun.
    const std::vector<DiffuseLight*>& fixed = manager.getFixedLights();
    ASSERT_EQ(fixed.size(), 3u);
    const Vec3 places[] = {Vec3(1, 0, 0), Vec3(0, 2, 0), Vec3(0, 0, 3)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fixed[i]->getPosition(), places[i]) << i;
        // Fixed-light indices count diffuse lights only, 0 to 2, and skip the ambients between
        // them.
        EXPECT_EQ(fixed[i]->getIndex(), i);
    }
    ASSERT_TRUE(manager.hasSun());
    EXPECT_EQ(manager.getSunPosition(), Vec3(0, 0, 3));
    // A light without its own colour takes the last one read.
    EXPECT_FLOAT_EQ(fixed[2]->getDiffuse().r, 0.4f);
    EXPECT_TRUE(manager.getLocalLights().empty());
}

// Counts act as capacities that add up over repeated elements. For planets 2 then 1, the repeat
// leaves room for one, but one was already read, so the second makes 2 of 1. A planet outside any
// planets element has room for none.
TEST_F(SectorTest, FilesThatHoldMoreThanTheyMayAreRefused) {
    struct Case {
        const char* name;
        std::string inside;
        std::string overflow;
    } cases[] = {
        {"one light declared, two given", "<lights num_lights=\"1\">" + ambient(1, 1, 1) + diffuse(1, 1, 1) + "</lights>",
         kTooManyLights},
        {"no lights element", "<planets num_planets=\"1\">" + kPlanet + "</planets>", kNoLights},
        {"negative light count", "<lights num_lights=\"-5\">" + ambient(1, 1, 1) + "</lights>", kTooManyLights},
        {"negative planet count", "<planets num_planets=\"-5\">" + kPlanet + "</planets>" + kNoLightsYet,
         kTooManyPlanets},
        {"planet without planets", kNoLightsYet + kPlanet, kTooManyPlanets},
        {"a repeat lowers the capacity below what was read",
         "<planets num_planets=\"2\">" + kPlanet + "</planets><planets num_planets=\"1\">" + kPlanet + "</planets>" +
             kNoLightsYet,
         kTooManyPlanets},
        {"lights read count against a repeat",
         "<lights num_lights=\"2\">" + ambient(1, 1, 1) + "</lights><lights num_lights=\"1\">" + diffuse(1, 1, 1) +
             "</lights>",
         kTooManyLights},
        {"huge planet count, few planets",
         "<planets num_planets=\"2000000000\">" + kPlanet + kPlanet + "</planets>" + kNoLightsYet, ""},
        {"huge light count, few lights", "<lights num_lights=\"2000000000\">" + ambient(1, 1, 1) + diffuse(1, 1, 1) +
             diffuse(2, 2, 2) + "</lights>", ""},
        {"a repeat raises the capacity",
         "<planets num_planets=\"1\">" + kPlanet + "</planets><planets num_planets=\"2\">" + kPlanet + "</planets>" +
             kNoLightsYet,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overflowOf(c.inside), c.overflow);
        // A refused file leaves no light behind in the light manager.
        if (!c.overflow.empty()) {
            EXPECT_EQ(LightManager::getInstance().getAmbientLight(), nullptr);
            EXPECT_TRUE(LightManager::getInstance().getFixedLights().empty());
        }
    }
}

// Two planets are read under the huge count, and the repeat allows three in all, so the third
// fits. For lights, one is read and then the capacity of 2 admits one more.
TEST_F(SectorTest, CountsAreCapacitiesAndRepeatsAddToWhatWasRead) {
    auto sector = read("<planets num_planets=\"2000000000\">" + kPlanet + kPlanet +
                       "</planets><planets num_planets=\"3\">" + kPlanet + "</planets><lights num_lights=\"1\">" +
                       ambient(1, 1, 1) + "</lights><lights num_lights=\"2\">" + diffuse(1, 1, 1) + "</lights>");
    EXPECT_EQ(sector->getPlanetCount(), 3);
    EXPECT_EQ(sector->getLightCount(), 2);
}

TEST_F(SectorTest, TheDriversLightCountCapsTheLights) {
    // Two slots cap the lights below the declared 3, so the third light overflows even though the
    // file allows it.
    LightManager::getInstance().setLightSlots(2);
    const std::string two = ambient(1, 1, 1) + diffuse(1, 1, 1);
    EXPECT_EQ(overflowOf("<lights num_lights=\"3\">" + two + "</lights>"), "");
    EXPECT_EQ(overflowOf("<lights num_lights=\"3\">" + two + diffuse(2, 2, 2) + "</lights>"), kTooManyLights);
}

TEST_F(SectorTest, ASyntaxErrorKeepsWhatWasReadBeforeIt) {
    // The broken tag throws nothing, and the two lights read before it stay.
    auto sector = read("<lights num_lights=\"3\">" + ambient(1, 1, 1) + diffuse(1, 1, 1) + "<diffuselight <<");
    EXPECT_EQ(sector->getLightCount(), 2);
}

TEST_F(SectorTest, AMissingFileThrowsItsName) {
    try {
        Sector sector("nowhere.sector.xml");
        FAIL() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "nowhere.sector.xml");
    }
}

// Reading the newer sector already removes the older one's lights, so deleting the older one
// afterwards must leave the newer lights in place.
TEST_F(SectorTest, ADeletedSectorLeavesNoLightInTheManager) {
    LightManager& manager = LightManager::getInstance();
    auto older = read("<lights num_lights=\"2\">" + ambient(1, 1, 1) + diffuse(1, 1, 1) + "</lights>");
    // The next sector is built first: the older one's lights are gone from
    // the manager already and deleting it leaves the newer lights alone.
    auto newer = read("<lights num_lights=\"2\">" + ambient(0, 0, 1) + diffuse(2, 2, 2) + "</lights>");
    older.reset();
    EXPECT_EQ(manager.getAmbientLight(), newer->getLight(0));
    ASSERT_EQ(manager.getFixedLights().size(), 1u);
    EXPECT_EQ(manager.getFixedLights()[0], newer->getLight(1));
    newer.reset();
    EXPECT_EQ(manager.getAmbientLight(), nullptr);
    EXPECT_TRUE(manager.getFixedLights().empty());
    EXPECT_FALSE(manager.hasSun());
}

TEST_F(SectorTest, DrawingPaintsThePlanetsThenClearsOnlyTheDepthBuffer) {
    auto sector = read("<planets num_planets=\"1\"><planet texture=\"green.bmp\" width=\"40\" height=\"40\">"
                       "<point x=\"0.5\" y=\"1\" z=\"-100\"/></planet></planets>" +
                       kNoLightsYet);
    FixedCamera* camera = FixedCamera::getInstance();
    camera->setPosition(0, 0, 0);
    camera->setLookAt(0, 0, -1);
    camera->setUp(0, 1, 0);
    Camera::setCurrent(camera);

    // The buffers are cleared to marker values: blue 0.5, depth 0.25 and stencil 7. The clear
    // values are then changed, so any colour or stencil clear during the draw would show.
    glClearColor(0, 0, 0.5f, 1);
    glClearDepth(0.25);
    glClearStencil(7);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // A clear of anything but depth now shows.
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClearStencil(0);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45, 640.0 / 480.0, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    camera->apply();
    glEnable(GL_DEPTH_TEST);
    // GL_ALWAYS lets the planet draw whatever depth the buffer holds.
    glDepthFunc(GL_ALWAYS);
    sector->draw();
    glDepthFunc(GL_LESS);

    const testsupport::Rgba centre = testsupport::readPixel(320, 240);
    // The green planet at z = -100 covers the centre, while the corner keeps the 0.5 blue, read
    // back as 128, so the colour buffer was not cleared.
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 0);
    const testsupport::Rgba corner = testsupport::readPixel(5, 5);
    EXPECT_EQ(corner[2], 128);
    GLfloat depth[2] = {0, 0};
    GLint stencil = 0;
    glReadPixels(320, 240, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[0]);
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[1]);
    glReadPixels(5, 5, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
    // Depth reads 1.0 even under the planet, so the depth buffer was cleared after the planets
    // were drawn. The stencil still holds 7, so it was not cleared.
    EXPECT_EQ(depth[0], 1.0f);
    EXPECT_EQ(depth[1], 1.0f);
    EXPECT_EQ(stencil, 7);
}

}  // namespace
