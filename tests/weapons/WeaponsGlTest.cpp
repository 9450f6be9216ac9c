#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Constants.h"
#include "core/Exceptions.h"
#include "graphics/Decoration.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "tests/weapons/WeaponClock.h"
#include "tests/weapons/WeaponFiles.h"
#include "world/effects/Billboard.h"
#include "world/weapons/Missile.h"
#include "world/weapons/Weapon.h"
#include "world/weapons/WeaponsFactory.h"
#include "world/World.h"

namespace {

using testsupport::dataPath;
using testsupport::readFile;
using testsupport::writeFile;
using namespace weapontest;

// One mission's weapons in a folder with every file they name, sound on
// through a device that needs no sound card.
class WeaponsGlTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        buildSqrtTables();
        distanceFactor = 1.0f;
        angleFactor = 1.0f;
        setClock(100000, 100);
        cwd_ = std::make_unique<testsupport::ScopedWorkingDir>(dir.path());
        writeFile(dir.file("weapons.xml"), readFile(dataPath("weapons/weapons.xml")));
        writeFile(dir.file("sounds.xml"), audiotest::soundsXml({"laser.wav", "ion.wav"}, {"dart.wav"}));
        writeWeaponGraphics(dir);
        audiotest::setAudioSettings(true, false);
        testsupport::useTestSettings();
        testing::internal::CaptureStdout();
        audio = SoundFactory::getInstance();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        World* world = World::instance();
        world->clear();
        world->freeDropped();
        for (weapon* shot : shots) delete shot;
        weaponsfactory::destroy();
        SoundFactory::destroyInstance();
        Camera::setTarget(nullptr);
        Camera::setCurrent(nullptr);
        DecorationFactory::getInstance()->clear();
        Mesh::deleteAll();
        freeAllTextures();
        restoreClock();
        cwd_.reset();
        GlTest::TearDown();
    }

    // Shots stay in the World until it is cleared; the test deletes them.
    weapon* fire(int id, Vec3 at, Vec3 forward = Vec3(0, 0, 1), Vec3 up = Vec3(0, 1, 0),
                 Vec3 right = Vec3(1, 0, 0)) {
        weapon* shot = weaponsfactory::instance()->createGun(id, at, forward, up, right);
        shots.push_back(shot);
        return shot;
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd_;
    audiotest::CountingBackend backend;
    audiotest::ScopedBackend use{&backend};
    SoundFactory* audio = nullptr;
    std::vector<weapon*> shots;
};

TEST_F(WeaponsGlTest, GraphicsLoadOnTheFirstRequest) {
    weaponsfactory* f = weaponsfactory::instance();
    EXPECT_TRUE(Mesh::all().empty());
    EXPECT_EQ(f->getDefinition(f->getCount()), nullptr);

    // The last entry (Hornet): mesh, target image and smoke; no reticle, no icon.
    auto* hornet = dynamic_cast<MissileLauncher*>(f->getDefinition(f->getCount() - 1));
    ASSERT_NE(hornet, nullptr);
    EXPECT_EQ(hornet->getName(), "Hornet");
    EXPECT_TRUE(hornet->isLoaded());
    ASSERT_NE(hornet->getMesh(), nullptr);
    EXPECT_FLOAT_EQ(hornet->getMesh()->getRadius(), 1.75f);
    EXPECT_EQ(Mesh::all().size(), 1u);
    EXPECT_NE(hornet->getImage(), nullptr);
    EXPECT_NE(hornet->getExhaustTexture(), nullptr);
    EXPECT_EQ(hornet->getReticle(), nullptr);
    EXPECT_EQ(hornet->getIcon(), nullptr);
    Mesh* mesh = hornet->getMesh();
    EXPECT_EQ(f->getDefinition(f->getCount() - 1), hornet);
    EXPECT_EQ(hornet->getMesh(), mesh);
    EXPECT_EQ(Mesh::all().size(), 1u);

    auto* laser = dynamic_cast<GunDef*>(f->getDefinition(0));
    ASSERT_NE(laser, nullptr);
    ASSERT_NE(laser->getShotModel(), nullptr);
    EXPECT_FLOAT_EQ(laser->getShotModel()->getWidth(), 2.0f);
    EXPECT_FLOAT_EQ(laser->getShotModel()->getHeight(), 8.0f);
    EXPECT_NE(laser->getIcon(), nullptr);
    EXPECT_FLOAT_EQ(laser->getMesh()->getRadius(), 1.5f);

    auto* dart = dynamic_cast<MissileLauncher*>(f->getDefinition(1));
    ASSERT_NE(dart, nullptr);
    EXPECT_NE(dart->getReticle(), nullptr);
    EXPECT_NE(dart->getIcon(), nullptr);

    // A gun without a billboard texture is drawn as its mesh.
    auto* ion = dynamic_cast<GunDef*>(f->getDefinition(2));
    EXPECT_EQ(ion->getShotModel(), nullptr);
    EXPECT_NE(ion->getMesh(), nullptr);
    EXPECT_EQ(Mesh::all().size(), 4u);
}

// Shot meshes always come from the binary reader, whatever the file is called.
TEST_F(WeaponsGlTest, GunMeshesAlwaysUseTheBinaryReader) {
    writeSquareMesh(dir.file("bolt.obj"), "grey.bmp", 2.25f);
    writeFile(dir.file("weapons.xml"),
              "<weaponsfile numweapons=\"1\">\n<gun name=\"Bolt\" mesh=\"bolt.obj\"/>\n</weaponsfile>\n");
    WeaponDef* bolt = weaponsfactory::instance()->getDefinition(0);
    ASSERT_NE(bolt->getMesh(), nullptr);
    EXPECT_FLOAT_EQ(bolt->getMesh()->getRadius(), 2.25f);
}

TEST_F(WeaponsGlTest, CreatedObjectsAreInTheWorldOnReturn) {
    World* world = World::instance();
    weapon* shot = fire(0, Vec3(1, 2, 3), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1));
    ASSERT_FALSE(world->objects().empty());
    EXPECT_EQ(world->objects().front(), shot);
    EXPECT_EQ(shot->getPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(shot->getForward(), Vec3(1, 0, 0));
    EXPECT_EQ(shot->getRight(), Vec3(0, 0, -1));
    EXPECT_FLOAT_EQ(shot->getSpeed(), 200.0f);
    EXPECT_EQ(shot->getDefinition(), weaponsfactory::instance()->getDefinition(0));
    // Its firing sound plays at the muzzle.
    ASSERT_NE(shot->getSound(), nullptr);
    EXPECT_TRUE(shot->getSound()->isPlaying());
    Vec3 p, front, velocity;
    shot->getSound()->getValues(p, front, velocity);
    EXPECT_EQ(p, Vec3(1, 2, 3));

    Missile* missile = weaponsfactory::instance()->createMissile(1, Vec3(4, 5, 6), Vec3(0, 0, 1),
                                                                 Vec3(0, 1, 0), Vec3(1, 0, 0));
    EXPECT_EQ(world->objects().front(), missile);
    EXPECT_NE(std::find(world->targets().begin(), world->targets().end(), missile),
              world->targets().end());
    EXPECT_NE(std::find(world->dropped().begin(), world->dropped().end(), missile),
              world->dropped().end());
    EXPECT_FLOAT_EQ(missile->getSpeed(), 90.0f);
    EXPECT_EQ(missile->getHitDamage(), 40);
    EXPECT_EQ(missile->getArmor().get(FacingGauge::RIGHT), 8);
    EXPECT_TRUE(missile->isTracking());
    EXPECT_FLOAT_EQ(missile->getSpoofChance(), 0.5f);
    EXPECT_EQ(missile->getEndTime(), 109000u);
    EXPECT_EQ(missile->getName(), "Dart");
    EXPECT_TRUE(missile->getEngineSound()->isPlaying());
    ASSERT_NE(missile->getExhaust(), nullptr);
    EXPECT_EQ(missile->getEngineGlow()->getTexture(),
              weaponsfactory::instance()->getEngineGlowTexture());
}

TEST_F(WeaponsGlTest, EngineGlowIsLoadedOncePerFactory) {
    weaponsfactory* f = weaponsfactory::instance();
    EXPECT_EQ(f->getEngineGlowTexture(), nullptr);
    f->createMissile(1, Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
    Texture* glow = f->getEngineGlowTexture();
    ASSERT_NE(glow, nullptr);
    std::remove("missileengineglow.png");
    f->createMissile(3, Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
    EXPECT_EQ(f->getEngineGlowTexture(), glow);

    // The next mission's factory looks the texture up again.
    World::instance()->clear();
    World::instance()->freeDropped();
    weaponsfactory::destroy();
    freeAllTextures();
    f = weaponsfactory::instance();
    EXPECT_EQ(f->getEngineGlowTexture(), nullptr);
    try {
        f->createMissile(1, Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
        ADD_FAILURE() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "missileengineglow.png");
    }
    // Nothing was left half-made in the World.
    EXPECT_TRUE(World::instance()->objects().empty());
}

TEST_F(WeaponsGlTest, DestroyLeavesShotsAndMissilesAlone) {
    weapon* shot = fire(0, Vec3());
    Missile* missile = weaponsfactory::instance()->createMissile(1, Vec3(), Vec3(0, 0, 1),
                                                                 Vec3(0, 1, 0), Vec3(1, 0, 0));
    weaponsfactory::destroy();
    shot->update();
    missile->update();
    EXPECT_FALSE(shot->isDead());
    EXPECT_FALSE(missile->isDead());
    EXPECT_EQ(World::instance()->objects().size(), 2u);
}

TEST_F(WeaponsGlTest, WrongIdsThrowBeforeAnythingIsMade) {
    weaponsfactory* f = weaponsfactory::instance();
    int count = f->getCount();
    for (int id : {-1, count, 1, 3}) {
        SCOPED_TRACE(id);
        try {
            f->createGun(id, Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
            ADD_FAILURE() << "no exception";
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.name, "weaponsfactory");
        }
    }
    for (int id : {-1, count, 0, 2}) {
        SCOPED_TRACE(id);
        try {
            f->createMissile(id, Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
            ADD_FAILURE() << "no exception";
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.name, "weaponsfactory");
        }
    }
    EXPECT_TRUE(World::instance()->objects().empty());
    EXPECT_TRUE(Mesh::all().empty());
    EXPECT_TRUE(backend.channels.empty());
}

TEST_F(WeaponsGlTest, GunWithAnUnlistedSoundIsReportedOnceAndSilent) {
    writeFile(dir.file("weapons.xml"),
              "<weaponsfile numweapons=\"1\">\n<gun name=\"Blaster\" mesh=\"laser.mesh.bin\" "
              "sound=\"99\"/>\n</weaponsfile>\n");
    testing::internal::CaptureStdout();
    for (int i = 0; i < 10; ++i) {
        weapon* shot = fire(0, Vec3(0, 0, static_cast<float>(i)));
        EXPECT_FALSE(shot->getSound()->isPlaying());
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Weapon 0 \"Blaster\": no weapon sound 99 in sounds.xml\n");
    EXPECT_TRUE(backend.channels.empty());
}

// A burst through the factory and the World: the audio service keeps only
// the firing sounds that still play after their shots are gone.
TEST_F(WeaponsGlTest, BurstThroughTheWorldKeepsOnlyPlayingSounds) {
    World* world = World::instance();
    world->setCollisionsEnabled(false);
    for (int frame = 0; frame < 100; ++frame) {
        for (int i = 0; i < 10; ++i) {
            // The World deletes these itself once they are dead.
            weaponsfactory::instance()->createGun(0, Vec3(static_cast<float>(i) * 100, 0, 0),
                                                  Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
        }
        setClock(100000 + static_cast<uint32_t>(frame) * 4000, 4000);  // 800 of 1234.9 a frame
        world->update();
        // Each firing sound lasts three frames.
        for (auto& entry : backend.channels) {
            if (entry.first + 30 <= backend.channels.size()) {
                entry.second = audioplatform::ChannelState::Stopped;
            }
        }
        audio->reapFinished();
    }
    world->setCollisionsEnabled(true);
    int playing = 0;
    for (const auto& entry : backend.channels) {
        if (entry.second == audioplatform::ChannelState::Playing) ++playing;
    }
    EXPECT_EQ(backend.channels.size(), 1000u);
    EXPECT_EQ(playing, 30);
    // Ten shots of the last frame still fly with their sounds.
    EXPECT_EQ(world->objects().size(), 10u);
    EXPECT_EQ(audio->trackedCount(), 20u);
    // Clearing the World forgets the shots still flying; the test deletes them.
    std::vector<Object3d*> left(world->objects().begin(), world->objects().end());
    world->clear();
    for (Object3d* o : left) delete o;
    EXPECT_EQ(audio->trackedCount(), 30u);
}

// Where a world point lands in the window with the matrices in force.
Vec3 toWindow(const Vec3& p) {
    double model[16], projection[16];
    int viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double x = 0, y = 0, z = 0;
    gluProject(p.x, p.y, p.z, model, projection, viewport, &x, &y, &z);
    return Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

testsupport::Rgba pixelAt(const Vec3& world) {
    Vec3 w = toWindow(world);
    return testsupport::readPixel(static_cast<int>(w.x), static_cast<int>(w.y));
}

// Looking down -z from (0, 0, 100): three shots of the laser fired along +x
// at y = 10, and a missile that has flown eight frames along +x at y = -15,
// its smoke trail behind it.
TEST_F(WeaponsGlTest, ShotsAndAFadingMissileTrailOnScreen) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 640.0 / 480.0, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    FixedCamera* camera = FixedCamera::getInstance();
    camera->setPosition(0, 0, 100);
    camera->setLookAt(0, 0, 0);
    camera->setUp(0, 1, 0);
    Camera::setCurrent(camera);
    camera->apply();

    const Vec3 forward(1, 0, 0), up(0, 1, 0), right(0, 0, -1);
    const float shotX[3] = {-30, -10, 10};
    for (float x : shotX) fire(0, Vec3(x, 10, 0), forward, up, right);
    Missile* missile =
        weaponsfactory::instance()->createMissile(1, Vec3(-40, -15, 0), forward, up, right);
    for (int i = 0; i < 8; ++i) missile->update();  // 9 units a frame
    // A short frame moves the missile (and its glow) on by less than the
    // trail's spacing, so the glow no longer covers the newest puff.
    setClock(100000, 10);
    missile->update();
    ASSERT_EQ(missile->getTrail()->count(), 8);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (weapon* shot : shots) shot->draw();
    missile->draw();
    EXPECT_TRUE(testsupport::writePng(WEAPONS_SCREENSHOT, 0, 0, 640, 480));

    auto bright = [](testsupport::Rgba c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
    auto dark = [](testsupport::Rgba c) { return c[0] < 30 && c[1] < 30 && c[2] < 30; };
    // Each shot is a quad eight long along the gun's axis, two across.
    for (float x : shotX) {
        EXPECT_TRUE(bright(pixelAt(Vec3(x, 10, 0)))) << x;
        EXPECT_TRUE(bright(pixelAt(Vec3(x - 3, 10, 0)))) << x;
        EXPECT_TRUE(bright(pixelAt(Vec3(x + 3, 10, 0)))) << x;
        EXPECT_TRUE(dark(pixelAt(Vec3(x, 13, 0)))) << x;
        EXPECT_TRUE(dark(pixelAt(Vec3(x + 10, 10, 0)))) << x;
    }
    // Trail puffs from the oldest (clear) to the second newest: the grey of
    // white at alpha i / 7 over black.
    const PositionTrail* trail = missile->getTrail();
    int previous = -1;
    for (int i = 0; i < 7; ++i) {
        testsupport::Rgba c = pixelAt(trail->get(i));
        int expected = static_cast<int>(255.0f * static_cast<float>(i) / 7.0f + 0.5f);
        EXPECT_NEAR(c[0], expected, 6) << "puff " << i;
        EXPECT_NEAR(c[1], expected, 6) << "puff " << i;
        EXPECT_GT(static_cast<int>(c[0]), previous) << "puff " << i;
        previous = c[0];
    }
    // The newest puff is opaque; the red engine glow lies just ahead of its
    // centre, behind the tail.
    EXPECT_TRUE(bright(pixelAt(trail->get(7) + Vec3(-1.4f, 0, 0))));
    testsupport::Rgba glow = pixelAt(missile->getEngineGlow()->getPosition());
    EXPECT_GT(glow[0], 200);
    EXPECT_LT(glow[1], 40);
    // Nothing between the puffs.
    EXPECT_TRUE(dark(pixelAt((trail->get(2) + trail->get(3)) * 0.5f)));
}

}  // namespace
