/*
 * Provides the GL fixture for cockpit tests: a data folder built once per suite, and per-test
 * ships, window size, settings and clock. Suite setup copies the demo data into a temporary
 * folder, adds fixture pictures, a HUD layout and a settings file, and makes it the working
 * directory, so relative names such as fixture.hud.xml and fx_autopilot.png resolve there. Suite
 * teardown releases the mission caches, restores the working directory and deletes the folder.
 * makePlayer must run before cockpit(), which builds the cockpit from the current player and the
 * fixture font.
 */
#include "tests/hud/CockpitFixture.h"

#include <filesystem>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/CommMenu.h"
#include "core/Constants.h"
#include "core/Settings.h"
#include "graphics/Decoration.h"
#include "graphics/Font.h"
#include "graphics/Mesh.h"
#include "graphics/ScreenImage.h"
#include "graphics/TextureFactory.h"
#include "graphics/Thruster.h"
#include "mission/CommQueue.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/FakeClock.h"
#include "world/World.h"
#include "world/effects/EjectPod.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"
#include "world/ship/ShipXmlHandler.h"
#include "world/ship/Turret.h"
#include "world/weapons/WeaponsFactory.h"

namespace hudtest {

void prepareHudFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    // Overwriting lets the fixture layout, pictures and settings written next replace any demo
    // file of the same name.
    fs::copy(VORANTIS_DEMO_DATA, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    writeFixturePictures(folder);
    testsupport::writeFile(folder + "/fixture.hud.xml", fixtureLayoutXml());
    testsupport::writeFile(folder + "/settings.xml",
                           "<settings resolution=\"800x600:32\" cockpitdetails=\"false\" sound=\"false\" "
                           "music=\"false\" mouse=\"false\" captions=\"true\" mipmap=\"false\" anisotropy=\"1\"/>\n");
}

void releaseMissionCaches() {
    // The world and ships are cleared before the weapon, mesh, texture and font caches are
    // released.
    World::instance()->clear();
    ShipFactory::instance()->clearShips();
    weaponsfactory::destroy();
    Thruster::releaseTextures();
    DecorationFactory::getInstance()->clear();
    Mesh::deleteAll();
    EjectPod::releaseMesh();
    freeAllTextures();
    ShipFileAssets::freeImages();
    FontSet::destroy();
}

void CockpitGlTest::SetUpTestSuite() {
    dir_ = new testsupport::TempDir;
    folder_ = dir_->path();
    prepareHudFolder(folder_);
    previousDir_ = std::filesystem::current_path().string();
    // From here on, relative file names resolve inside the fixture folder.
    std::filesystem::current_path(folder_);
    buildSqrtTables();
}

void CockpitGlTest::TearDownTestSuite() {
    releaseMissionCaches();
    std::filesystem::current_path(previousDir_);
    delete dir_;
    dir_ = nullptr;
}

void CockpitGlTest::setWindow(int width, int height) {
    window_ = WindowSize{width, height};
    // The lambda captures nothing and reads window_ when called, so a later setWindow changes what
    // every query answers.
    setWindowSizeQuery([] { return window_; });
}

void CockpitGlTest::resetSettings() {
    Settings* settings = Settings::instance();
    settings->setResolution("800x600:32");
    settings->setCockpitDetails(false);
    settings->setMouse(false);
    settings->setCaptions(true);
}

void CockpitGlTest::SetUp() {
    GlTest::SetUp();
    setWindow(800, 600);
    resetSettings();
    // Saved here and put back in TearDown, so a test's change does not leak into the next.
    savedInverseDistance_ = inverseDistanceFactor;
    inverseDistanceFactor = 1.0f;
    testsupport::useFakeClock();
    // Two ticks 16 apart on the fake clock before any test code runs.
    testsupport::tickAt(1000);
    testsupport::tickAt(1016);
    CommMenu::getInstance()->reset();
}

void CockpitGlTest::TearDown() {
    // The cockpit is built from the player, which ships_ owns, so it goes first. The world and
    // camera are cleared before ships_, so neither keeps a pointer to a ship being destroyed.
    cockpit_.reset();
    CommQueue::clear();
    World::instance()->clear();
    Camera::setTarget(nullptr);
    Camera::setCurrent(nullptr);
    ships_.clear();
    ShipFactory::instance()->clearShips();
    // The shared fighter picture is freed only after the ships that point at it.
    picture_.reset();
    inverseDistanceFactor = savedInverseDistance_;
    testsupport::restoreClock();
    setWindowSizeQuery(nullptr);
    GlTest::TearDown();
}

ship* CockpitGlTest::makePlayer(const std::vector<MountSpec>& mounts, int decoys, bool rearTurret) {
    shiptest::ShipValues v;
    if (rearTurret) {
        // Placed as a ship file places a turret turned to look back (the
        // demo capital ship's rear turret), its barrel unturned.
        v.turrets.push_back(new TurretBallSocket("Tail gun", nullptr, nullptr, nullptr, 100, Vec3(0, 0.5f, -2),
                                                 Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(-1, 0, 0), Vec3(0, 0.5f, 0.8f),
                                                 Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), {}, 60, 3));
    }
    // Weapons and ammo are paired by position, one MountSpec per mount.
    for (const MountSpec& m : mounts) {
        v.mountWeapons.push_back(m.weapon);
        v.mountAmmo.push_back(m.ammo);
    }
    v.decoys = decoys;
    v.name = "Kestrel";
    v.velocity = 500.0f;
    ships_.push_back(shiptest::makeShip(v));
    // The fixture owns the player through ships_; the pointer lives until TearDown.
    player = ships_.back().get();
    player->setHudFile("fixture.hud.xml");
    player->setPosition(0, 0, 0);
    player->makePlayer();
    player->setIff(1);
    World::instance()->add(player);
    // The player is registered with the world, the mission and the camera, which the cockpit's
    // drawing reads.
    mission.setPlayer(player);
    Camera::setTarget(player);
    Camera::setCurrent(CockpitCamera::getInstance());
    return player;
}

ship* CockpitGlTest::addFighter(int side, const Vec3& at, const std::string& name, const std::string& pilot) {
    // One picture is made on first use and shared by every fighter.
    if (!picture_) picture_ = std::make_unique<BmpImage>("fx_autopilot.png", 40, 30);
    shiptest::ShipValues v;
    v.name = name;
    v.image = picture_.get();
    ships_.push_back(shiptest::makeShip(v));
    ship* s = ships_.back().get();
    s->setPilot(pilot);
    s->setIff(side);
    s->setPosition(at);
    World::instance()->add(s);
    return s;
}

ship* CockpitGlTest::addShipFile(const std::string& file, int side, const Vec3& at) {
    // This ship is kept neither in ships_ nor, here, in the world.
    ship* s = ShipFactory::instance()->createShip(file);
    s->setIff(side);
    s->setPosition(at);
    return s;
}

// Built on first use from the current player; dropCockpit forces a fresh one on the next call.
Cockpit& CockpitGlTest::cockpit() {
    if (!cockpit_) {
        cockpit_ = std::make_unique<Cockpit>(player);
        cockpit_->setFont(&font);
    }
    return *cockpit_;
}

void CockpitGlTest::dropCockpit() { cockpit_.reset(); }

}  // namespace hudtest
