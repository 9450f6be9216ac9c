// Loading ahead: once the ship factory has loaded what its craft can need,
// a battle's first shots, missiles, decoys, blasts, shock waves, pods and
// jump holes read no file. The demo set is copied to a scratch folder and
// every picture, model and sound is deleted from it after the loading: a
// late load fails there with FileNotFoundException.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "core/Constants.h"
#include "core/Timer.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"
#include "world/effects/EjectPod.h"
#include "world/effects/Explosion.h"
#include "world/effects/JumpHole.h"
#include "world/effects/Shockwave.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"
#include "world/ship/ShipXmlHandler.h"
#include "world/ship/Turret.h"
#include "world/weapons/Decoy.h"
#include "world/weapons/Missile.h"
#include "world/weapons/Mount.h"
#include "world/weapons/Weapon.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

namespace fs = std::filesystem;

class CombatAssets : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        fs::copy(VORANTIS_DATA_DIR, dir_.path(), fs::copy_options::recursive);
        cwd_ = std::make_unique<testsupport::ScopedWorkingDir>(dir_.path());
        loadGlobalConstants("constants.xml");
        weaponsfactory::destroy();
        Decoy::releaseTextures();
        World::instance()->clear();
    }
    void TearDown() override {
        World* world = World::instance();
        world->clear();
        world->freeDropped();
        ShipFactory::instance()->clearShips();
        ShipFactory::releaseCombatAssets();
        SoundFactory::destroyInstance();
        distanceFactor = angleFactor = timeFactor = 1.0f;
        cwd_.reset();
        GlTest::TearDown();
    }

    // Every weapon id a craft carries, on its own mounts and its turrets'.
    static void weaponsOf(ship* craft, std::vector<int>& ids) {
        for (int k = 0; k < craft->getGunCount(); ++k) ids.push_back(craft->getGunMount(k)->getWeaponId());
        for (int k = 0; k < craft->getMissileLauncherCount(); ++k)
            ids.push_back(craft->getLauncherMount(k)->getWeaponId());
        for (int t = 0; t < craft->getTurretCount(); ++t)
            for (const auto& m : craft->getTurret(t)->getMounts()) ids.push_back(m->getWeaponId());
    }

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd_;
};

TEST_F(CombatAssets, NothingIsReadOnceTheBattleRuns) {
    ShipFactory* factory = ShipFactory::instance();
    for (const char* type : {"kestrel.ship.xml", "wraith.ship.xml", "bastion.ship.xml"}) factory->preload(type);
    factory->loadCombatAssets();
    const size_t meshes = Mesh::all().size();

    // Nothing but the data files is left to read.
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator("."))
        if (e.is_regular_file() && e.path().extension() != ".xml") files.push_back(e.path());
    int deleted = 0;
    for (const fs::path& f : files) deleted += fs::remove(f) ? 1 : 0;
    ASSERT_GT(deleted, 20);

    std::vector<int> ids;
    for (int i = 0; i < factory->getCreatedCount(); ++i) weaponsOf(factory->getCreated(i), ids);
    ASSERT_FALSE(ids.empty());
    weaponsfactory* weapons = weaponsfactory::instance();
    bool fired[2] = {false, false};
    World* world = World::instance();
    const Vec3 at(0, 0, 0), f(0, 0, 1), u(0, 1, 0), r(1, 0, 0);
    for (int id : ids) {
        SCOPED_TRACE("weapon " + std::to_string(id));
        if (weapons->isMissile(id)) {
            EXPECT_NO_THROW(weapons->createMissile(id, at, f, u, r));
            fired[1] = true;
        } else {
            weapon* shot = nullptr;
            EXPECT_NO_THROW(shot = weapons->createGun(id, at, f, u, r));
            world->remove(shot);
            delete shot;
            fired[0] = true;
        }
    }
    EXPECT_TRUE(fired[0] && fired[1]);
    EXPECT_NO_THROW(delete new Explosion(0, 0, 0, 10));
    EXPECT_NO_THROW(delete new Decoy());
    EXPECT_NO_THROW(Shockwave::getMesh());
    EXPECT_NO_THROW(EjectPod::getMesh());
    EXPECT_NO_THROW(JumpHole::getMesh());
    EXPECT_EQ(Mesh::all().size(), meshes);
}

}  // namespace
