// Drawing through the World: culling, the order of solid and blended
// objects, and a picture of the result.

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "WorldDoubles.h"
#include "cockpit/Cameras.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

using namespace worldtest;

namespace {

// A Thing that also paints a rectangle in window pixels.
class Painted : public Thing {
public:
    Painted(std::string name, int kind, Vec3 p, float r, std::vector<std::string>* log, float x0,
            float y0, float x1, float y1, float red, float green, float blue, float alpha)
        : Thing(std::move(name), kind, p, r, log), rect_{x0, y0, x1, y1}, rgba_{red, green, blue, alpha} {}
    void draw() override {
        Thing::draw();
        if (rgba_[3] < 1.0f) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glColor4f(rgba_[0], rgba_[1], rgba_[2], rgba_[3]);
        glRectf(rect_[0], rect_[1], rect_[2], rect_[3]);
        glDisable(GL_BLEND);
    }

private:
    float rect_[4];
    float rgba_[4];
};

class WorldDraw : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        buildSqrtTables();
        Camera::setCurrent(&camera);
        testsupport::setPixelProjection();
    }
    void TearDown() override {
        Camera::setCurrent(CockpitCamera::getInstance());
        world.clear();
        GlTest::TearDown();
    }
    FixedTestCamera camera{Vec3(0, 0, 0), Vec3(0, 0, 1)};
    std::vector<std::string> log;
    World world;
};

TEST_F(WorldDraw, SolidsThenShotsThenMissilesThenEffects) {
    // Listed newest first: effect-kind object, missile, shot, then the ship.
    Painted ship("ship", SHIP, Vec3(0, 0, 300), 10, &log, 100, 100, 300, 300, 1, 0, 0, 1);
    Painted shot("shot", SHOT, Vec3(0, 0, 200), 1, &log, 150, 150, 250, 250, 0, 1, 0, 0.5f);
    Painted missile("missile", MISSILE, Vec3(0, 0, -50), 1, &log, 0, 0, 0, 0, 1, 1, 1, 1);
    Painted flash("flash", EFFECT, Vec3(0, 0, 100), 5, &log, 0, 0, 0, 0, 1, 1, 1, 1);
    Painted smoke("smoke", EFFECT, Vec3(), 5, &log, 200, 200, 280, 280, 0, 0, 1, 0.5f);
    world.add(&ship);
    world.add(&shot);
    world.add(&missile);
    world.add(&flash);  // an effect kind in the object list: drawn whatever the cone says
    world.addEffect(&smoke);
    world.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"draw flash", "draw ship", "draw shot", "draw missile",
                                             "draw smoke"}));
    // The shot and the effect (drawn last, from the effect list) blend over
    // the solid ship behind them.
    testsupport::Rgba onlyShip = testsupport::readPixel(120, 120);
    testsupport::Rgba shotOverShip = testsupport::readPixel(170, 170);
    testsupport::Rgba allThree = testsupport::readPixel(220, 220);
    EXPECT_EQ(onlyShip[0], 255);
    EXPECT_NEAR(shotOverShip[0], 128, 2);
    EXPECT_NEAR(shotOverShip[1], 128, 2);
    EXPECT_NEAR(allThree[0], 64, 2);
    EXPECT_NEAR(allThree[1], 64, 2);
    EXPECT_NEAR(allThree[2], 128, 2);
    // The picture stays in the build folder for a look.
    ASSERT_TRUE(testsupport::writePng(WORLD_DRAW_SCREENSHOT, 0, 0, 640, 480));
    EXPECT_GT(testsupport::readFile(WORLD_DRAW_SCREENSHOT).size(), 100u);
}

TEST_F(WorldDraw, CullingByConeVisibilityAndAsteroidDistance) {
    Thing ahead("ahead", SHIP, Vec3(0, 0, 50), 1, &log);
    Thing behind("behind", SHIP, Vec3(0, 0, -50), 1, &log);
    Thing hidden("hidden", SHIP, Vec3(0, 0, 60), 1, &log);
    Thing capital("capital", CAPITAL, Vec3(0, 0, -500), 1, &log);
    hidden.setVisible(false);
    capital.setVisible(false);
    world.add(&ahead);
    world.add(&behind);
    world.add(&hidden);
    world.add(&capital);
    auto* nearRock = new Thing("near", 0x41, Vec3(0, 0, 9999), 1, &log);
    auto* farRock = new Thing("far", 0x41, Vec3(0, 0, 10001), 1, &log);
    auto* behindRock = new Thing("back", 0x41, Vec3(0, 0, -100), 1, &log);
    world.addAsteroid(nearRock);
    world.addAsteroid(farRock);
    world.addAsteroid(behindRock);
    world.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"draw capital", "draw ahead", "draw near"}));
}

}  // namespace
