/*
 * Drives ParticleSystem with a fake frame clock and scripted random numbers. Each range is a pair
 * blended as r·first + (1 - r)·second, where r is the random draw over GAME_RAND_MAX, so kOne
 * picks the first end and kZero the second. An update emits at most one particle, and only when
 * the clock is strictly past the next emission; an emission draws five numbers in order: interval,
 * two spreads, lifetime, size. The tests also check expiry, exact 32-bit times, wraparound,
 * farthest-first sorting in draw, and that drawing nothing changes no GL state.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Exceptions.h"
#include "core/GameRandom.h"
#include "core/Timer.h"
#include "graphics/TextureFactory.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "world/effects/Billboard.h"
#include "world/effects/ParticleSystem.h"

namespace {

// Ticks the frame clock so that Timer::now() answers t.
void setNow(uint32_t t) { testsupport::tickAt(t); }

constexpr int kOne = GAME_RAND_MAX;  // r = 1 picks the first of a pair
constexpr int kZero = 0;             // r = 0 picks the second

// Builds a range set from pairs; equal ends make a value fixed whatever is drawn.
ParticleRanges ranges(float spreadA, float spreadB, float sizeA, float sizeB, uint32_t lifeA, uint32_t lifeB,
                      uint32_t intervalA, uint32_t intervalB) {
    ParticleRanges r;
    r.spread[0] = spreadA;
    r.spread[1] = spreadB;
    r.size[0] = sizeA;
    r.size[1] = sizeB;
    r.lifetime[0] = lifeA;
    r.lifetime[1] = lifeB;
    r.interval[0] = intervalA;
    r.interval[1] = intervalB;
    return r;
}

class ParticleSystemTest : public testsupport::GlTest {
protected:
    // A 4 x 4 grey PNG serves as the particle texture; seeding with 1 makes unscripted draws
    // repeat from run to run.
    void SetUp() override {
        GlTest::SetUp();
        testsupport::useTestSettings();
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 4 * 4; ++i) rgba.insert(rgba.end(), {200, 200, 200, 255});
        testsupport::writeRgbaPng(dir.file("smoke.png"), 4, 4, rgba);
        testsupport::useFakeClock();
        seedGameRand(1);
    }
    void TearDown() override {
        testsupport::restoreClock();
        Camera::setCurrent(nullptr);
        freeAllTextures();
        GlTest::TearDown();
    }
    std::string smoke() const { return dir.file("smoke.png"); }
    testsupport::TempDir dir;
};

TEST_F(ParticleSystemTest, EmitsOneParticleOnlyWhenTheClockIsPastTheNextEmission) {
    ParticleSystem system(smoke());
    system.setRanges(ranges(1, 1, 1, 1, 100000, 100000, 100, 100));
    struct Step {
        uint32_t now;
        size_t particles;
        uint32_t next;
    };
    // The first update after construction emits (next emission 0); a long
    // frame still emits only one particle.
    const Step steps[] = {{50, 1, 150}, {150, 1, 150}, {151, 2, 251}, {200, 2, 251}, {1251, 3, 1351}, {1352, 4, 1452}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        setNow(s.now);
        system.update();
        EXPECT_EQ(system.getParticles().size(), s.particles);
        EXPECT_EQ(system.getNextEmission(), s.next);
    }
}

TEST_F(ParticleSystemTest, PicksIntervalSpreadsLifetimeAndSizeInThatOrder) {
    ParticleSystem system(smoke());
    system.setPosition(10, 20, 30);
    system.setVectors(Vec3(100, 100, 100), Vec3(1, 0, 0), Vec3(0, 1, 0));
    system.setRanges(ranges(1, 3, 2, 6, 1000, 2000, 100, 300));
    setNow(500);
    // interval r = 0, s1 r = 1, s2 r = 0, lifetime r = 1, size r = 0.
    scriptGameRand({kZero, kOne, kZero, kOne, kZero});
    system.update();
    ASSERT_EQ(system.getParticles().size(), 1u);
    const auto& p = system.getParticles()[0];
    EXPECT_EQ(system.getNextEmission(), 800u);
    // s2 = 3 along the second vector, s1 = 1 along the third.
    EXPECT_EQ(p.position, Vec3(13, 21, 30));
    EXPECT_EQ(p.expiry, 1500u);
    EXPECT_EQ(p.size, 6.0f);

    // A chance between the ends blends them: r = 8192 / 32767.
    setNow(801);
    scriptGameRand({8192, 8192, 8192, 8192, 8192});
    system.update();
    const float r = 8192.0f / 32767.0f;
    const auto& q = system.getParticles()[1];
    // Times are truncated to whole ticks, so the blended interval becomes an integer before it is
    // added.
    EXPECT_EQ(system.getNextEmission(), 801u + static_cast<uint32_t>(100.0 * r + 300.0 * (1.0 - r)));
    EXPECT_EQ(q.expiry, 801u + static_cast<uint32_t>(1000.0 * r + 2000.0 * (1.0 - r)));
    EXPECT_FLOAT_EQ(q.size, 2 * r + 6 * (1 - r));
    const float s = 1 * r + 3 * (1 - r);
    // With both spreads blended to the same s, x gains s along (1, 0, 0) and y gains s along (0,
    // 1, 0).
    EXPECT_FLOAT_EQ(q.position.x, 10 + s);
    EXPECT_FLOAT_EQ(q.position.y, 20 + s);
}

TEST_F(ParticleSystemTest, ExpiredParticlesGoAndTheRestKeepTheirOrder) {
    ParticleSystem system(smoke());
    // Sizes 1, 2, 3 tell the particles apart; lifetimes 300, 100, 500.
    const struct {
        uint32_t now;
        float size;
        uint32_t life;
    } emissions[] = {{100, 1, 300}, {111, 2, 100}, {122, 3, 500}};
    for (const auto& e : emissions) {
        system.setRanges(ranges(0, 0, e.size, e.size, e.life, e.life, 10, 10));
        setNow(e.now);
        system.update();
    }
    ASSERT_EQ(system.getParticles().size(), 3u);
    // At 211 the second expires exactly; a fourth is emitted.
    system.setRanges(ranges(0, 0, 4, 4, 1000, 1000, 10, 10));
    // Expiry 211 equals now and that particle is removed, so a particle goes once now reaches its
    // expiry; 211 is also past the next stamp 132, so a fourth is emitted.
    setNow(211);
    system.update();
    std::vector<float> sizes;
    for (const auto& p : system.getParticles()) sizes.push_back(p.size);
    EXPECT_EQ(sizes, (std::vector<float>{1, 3, 4}));
    // At 400 the first expires exactly and another is emitted.
    setNow(400);
    system.update();
    sizes.clear();
    for (const auto& p : system.getParticles()) sizes.push_back(p.size);
    EXPECT_EQ(sizes, (std::vector<float>{3, 4, 4}));
}

TEST_F(ParticleSystemTest, ZeroSpreadStartsEveryParticleAtTheOrigin) {
    ParticleSystem system(smoke());
    system.setPosition(5, 6, 7);
    system.setVectors(Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(7, 8, 9));
    system.setRanges(ranges(0, 0, 1, 2, 5000, 5000, 5, 20));
    // Twelve updates 25 ticks apart, each past an interval of at most 20, give twelve emissions.
    for (uint32_t t = 100; t < 400; t += 25) {
        setNow(t);
        system.update();
    }
    ASSERT_GE(system.getParticles().size(), 5u);
    for (const auto& p : system.getParticles()) EXPECT_EQ(p.position, Vec3(5, 6, 7));
}

TEST_F(ParticleSystemTest, TimesStayExactAfterHoursOfUptime) {
    ParticleSystem system(smoke());
    system.setRanges(ranges(0, 0, 1, 1, 250, 250, 100, 100));
    // Equal range ends make the scripted values irrelevant; they only show the results do not
    // depend on them.
    scriptGameRand({12345, 23456, 3456, 456, 56});
    // A float steps by 8 near 1e8, so 100000100 and 100000250 show that times are kept as
    // integers.
    setNow(100000000);
    system.update();
    EXPECT_EQ(system.getNextEmission(), 100000100u);
    ASSERT_EQ(system.getParticles().size(), 1u);
    EXPECT_EQ(system.getParticles()[0].expiry, 100000250u);

    // Near the end of the clock's range the next stamp wraps with the clock.
    ParticleSystem late(smoke());
    late.setRanges(ranges(0, 0, 1, 1, 250, 250, 100, 100));
    setNow(4294967290u);
    late.update();
    // 4294967290 + 100 wraps modulo 2^32: 100 - 6 = 94.
    EXPECT_EQ(late.getNextEmission(), 94u);
}

using GlSnapshot = std::vector<float>;

// Flattens capabilities, the modelview, current colour, bound texture, env mode and blend factors
// into one vector so a single comparison covers them all.
GlSnapshot snapshot() {
    GlSnapshot s;
    for (GLenum cap : {GL_BLEND, GL_LIGHTING, GL_TEXTURE_2D, GL_COLOR_MATERIAL, GL_DEPTH_TEST})
        s.push_back(glIsEnabled(cap));
    const auto m = effectstest::matrix(GL_MODELVIEW_MATRIX);
    s.insert(s.end(), m.begin(), m.end());
    float color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    s.insert(s.end(), color, color + 4);
    GLint value = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    s.push_back(static_cast<float>(value));
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    s.push_back(static_cast<float>(value));
    glGetIntegerv(GL_BLEND_SRC, &value);
    s.push_back(static_cast<float>(value));
    glGetIntegerv(GL_BLEND_DST, &value);
    s.push_back(static_cast<float>(value));
    return s;
}

TEST_F(ParticleSystemTest, DrawingNoParticlesChangesNoState) {
    ParticleSystem system(smoke());
    // An unusual colour and blend function are set so that a draw changing either would show in
    // the snapshot.
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    glBlendFunc(GL_ONE, GL_ZERO);
    const GlSnapshot before = snapshot();
    system.draw();
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(effectstest::lit(testsupport::readPixel(320, 240), 0));
}

TEST_F(ParticleSystemTest, DrawSortsFarthestFirstAndShowsEachAtItsSize) {
    FixedCamera* camera = FixedCamera::getInstance();
    // Camera at z = 10 looking at the origin; the ortho box of 16 x 12 units over 640 x 480 gives
    // 40 pixels per unit.
    camera->setPosition(0, 0, 10);
    camera->setLookAt(0, 0, 0);
    camera->setUp(0, 1, 0);
    Camera::setCurrent(camera);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-8, 8, -6, 6, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera->apply();

    ParticleSystem system(smoke());
    // The second vector is +y and the third +x, so equal spreads s put a particle at (s, s,
    // depth).
    system.setVectors(Vec3(), Vec3(0, 1, 0), Vec3(1, 0, 0));
    // Three particles spread along both vectors (to (s, s)), nearest emitted first.
    const float spreads[] = {0, -4, 4};
    const float sizes[] = {2, 1, 3};
    // The particle at depth 5 is nearest the camera and emitted first; -5 is farthest.
    const float depths[] = {5, -5, 0};
    uint32_t now = 100;
    for (int i = 0; i < 3; ++i) {
        system.setPosition(0, 0, depths[i]);
        system.setRanges(ranges(spreads[i], spreads[i], sizes[i], sizes[i], 100000, 100000, 1, 1));
        setNow(now += 10);
        system.update();
    }
    system.draw();
    std::vector<float> order;
    for (const auto& p : system.getParticles()) order.push_back(p.size);
    // After draw the stored order is farthest first: depth -5 (size 1), 0 (size 3), 5 (size 2).
    EXPECT_EQ(order, (std::vector<float>{1, 3, 2}));
    // Window (320 + 40 x, 240 + 40 y): each particle spans its size around its spot.
    struct Spot {
        float at, halfSize;
    };
    for (const Spot& s : {Spot{0, 1}, Spot{-4, 0.5f}, Spot{4, 1.5f}}) {
        SCOPED_TRACE(s.at);
        const int y = static_cast<int>(240 + 40 * s.at);
        // Worked for the spot at -4 with half size 0.5: x 320 + 40·(-3.6) = 176 must be lit and
        // 320 + 40·(-3.4) = 184 must not.
        EXPECT_TRUE(effectstest::lit(testsupport::readPixel(static_cast<int>(320 + 40 * (s.at + s.halfSize - 0.1f)), y)));
        EXPECT_FALSE(effectstest::lit(testsupport::readPixel(static_cast<int>(320 + 40 * (s.at + s.halfSize + 0.1f)), y)));
    }
    // The billboard's axis equals the second vector given to setVectors.
    EXPECT_EQ(system.getBillboard()->getAxis(), Vec3(0, 1, 0));
}

TEST_F(ParticleSystemTest, MissingTextureThrows) {
    EXPECT_THROW(ParticleSystem system(dir.file("nothing.png")), FileNotFoundException);
}

}  // namespace
