/*
 * Sets up and tears down the game state a cut-scene test needs, and supplies a fake music player.
 * SetUp links the demo data into a temporary folder and makes it the working directory before
 * reading constants. It then starts the fake clock at 0, clears the World, lights and cameras, and
 * routes the music manager's piece creation to the shared FakeMusicBox. TearDown releases the
 * scene, ships, weapons, music, meshes and textures, then undoes the clock and folder changes. The
 * box keeps each piece it made in live_ until that piece is destroyed, so plays and stopAll only
 * reach pieces that still exist.
 */
#include "tests/cutscene/SceneFixture.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>

#include "audio/Music.h"
#include "world/Camera.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Constants.h"
#include "core/Settings.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "graphics/Thruster.h"
#include "mission/MusicManager.h"
#include "tests/cutscene/DemoFolder.h"
#include "tests/support/FakeClock.h"
#include "world/World.h"
#include "world/effects/EjectPod.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"
#include "world/weapons/WeaponsFactory.h"

namespace cutscenetest {

namespace {

// A piece that only records whether it plays; volume is ignored, and its name is what plays()
// matches against.
class FakePiece : public Music {
public:
    FakePiece(FakeMusicBox& box, std::string name) : box_(box), name_(std::move(name)) {}
    // Leaving the box's set on destruction keeps live_ free of dangling pointers, which plays and
    // stopAll dereference.
    ~FakePiece() override { box_.forget(this); }
    void setVolume(int) override {}
    bool isPlaying() override { return playing_; }
    void stop() override { playing_ = false; }
    void play() override { playing_ = true; }
    const std::string& name() const { return name_; }

private:
    FakeMusicBox& box_;
    std::string name_;
    bool playing_ = false;
};

}  // namespace

FakeMusicBox& FakeMusicBox::shared() {
    // Allocated once and never deleted, so a piece the music manager keeps past a test can still
    // call forget on a box that exists.
    static auto* box = new FakeMusicBox;
    return *box;
}

void FakeMusicBox::install() {
    // The maker's bool argument is ignored; every piece made is tracked in live_ until its
    // destructor removes it.
    MusicManager::getInstance()->setMaker([this](const std::string& name, bool) -> Music* {
        auto* piece = new FakePiece(*this, name);
        live_.insert(piece);
        return piece;
    });
}

bool FakeMusicBox::plays(const std::string& name) const {
    for (Music* m : live_) {
        // The cast holds because live_ is filled only by the maker above, which inserts FakePiece
        // objects.
        auto* piece = static_cast<FakePiece*>(m);
        if (piece->name() == name && piece->isPlaying()) return true;
    }
    return false;
}

void FakeMusicBox::stopAll() {
    for (Music* m : live_) m->stop();
}

void SceneTest::SetUp() {
    GlTest::SetUp();
    buildSqrtTables();
    dir = std::make_unique<testsupport::TempDir>();
    // The data is linked before the working directory changes, and constants.xml is then read
    // relative to the new folder, so this order is needed.
    linkDemoData(dir->path());
    cwd = std::make_unique<testsupport::ScopedWorkingDir>(dir->path());
    loadGlobalConstants("constants.xml");
    testsupport::useFakeClock();
    clockAt(0);
    Settings::instance()->setDynamicLights(true);
    Settings::instance()->setShadows(false);
    LightManager::getInstance().clear();
    World::instance()->clear();
    World::instance()->setCollisionsEnabled(true);
    Camera::setTarget(nullptr);
    Camera::setCurrent(nullptr);
    music.install();
    MusicManager::getInstance()->setMission(&mission);
}

void SceneTest::TearDown() {
    CutScene::deleteCurrent();
    World::instance()->endMissionCleanUp(nullptr);
    ShipFactory::instance()->clearShips();
    weaponsfactory::destroy();
    MusicManager::getInstance()->reset();
    // An empty maker stops later code from creating FakePieces that refer to this box's test
    // state.
    MusicManager::getInstance()->setMaker({});
    MusicManager::getInstance()->setMission(nullptr);
    Mesh::deleteAll();
    EjectPod::releaseMesh();
    Thruster::releaseTextures();
    freeAllTextures();
    LightManager::getInstance().clear();
    Camera::setTarget(nullptr);
    Camera::setCurrent(nullptr);
    testsupport::restoreClock();
    // The working directory is restored before the temporary folder is removed, mirroring the
    // order of SetUp.
    cwd.reset();
    dir.reset();
    GlTest::TearDown();
}

void SceneTest::clockAt(uint32_t ms) { testsupport::tickAt(ms); }

ship* SceneTest::makeShip(const std::string& file, const Vec3& at) {
    ship* s = ShipFactory::instance()->createShip(file);
    s->setPosition(at);
    return s;
}

bool SceneTest::inWorld(Object3d* o) {
    const auto& list = World::instance()->objects();
    return std::find(list.begin(), list.end(), o) != list.end();
}

void SceneTest::viewThroughCamera() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 45 degree vertical field, 4:3 aspect (640/480), near plane 0.5, far plane 5000.
    gluPerspective(45.0, 640.0 / 480.0, 0.5, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Needs a current camera: SetUp sets it to null, so a test must choose one before calling
    // this.
    Camera::getCurrent()->apply();
}

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance) {
    const Vec3 d = actual - expected;
    // Each axis is tested on its own, a box rather than a sphere: a difference of (0.01, 0.01,
    // 0.01) passes at tolerance 0.01 although its length is about 0.017.
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    // snprintf cuts the message at 159 characters, so very long numbers cannot overrun the buffer.
    char text[160];
    std::snprintf(text, sizeof text, "(%g, %g, %g) is not (%g, %g, %g)", actual.x, actual.y, actual.z, expected.x,
                  expected.y, expected.z);
    return ::testing::AssertionFailure() << text;
}

}  // namespace cutscenetest
