/*
 * Tests how a ship is built from ShipValues and what a copy keeps or resets. The fixture writes
 * weapons.xml into a temporary working folder before each test and destroys the weapons factory
 * afterwards, so every test sees the same ids: 0 to 59 are guns, 60 and 61 are missiles. The cases
 * cover how mounts split into guns and launchers, kind tests, IFF colours, bounds taken from hull
 * parts, a copy made from a damaged template, the eject tendency drawn for each ship, turret
 * ownership and direction, and the caching of the HUD layout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Constants.h"
#include "core/GameRandom.h"
#include "world/ship/HudLayout.h"
#include "core/Exceptions.h"
#include "core/Sax.h"
#include "graphics/Mesh.h"
#include "tests/ship/ShipTestSupport.h"
#include "world/weapons/Mount.h"
#include "world/ship/Turret.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

using shiptest::makeShip;
using shiptest::ShipValues;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;

class ShipConstruction : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before any ship is made, so makeShip finds the weapons file in the working
        // folder.
        testsupport::writeFile(dir.file("weapons.xml"), shiptest::weaponsXml(kinds()));
    }
    // Destroys the weapons factory built from this test's folder, which is deleted along with dir.
    void TearDown() override { weaponsfactory::destroy(); }
    // Ids 0..59 guns, 60 and 61 missiles.
    static std::string kinds() { return std::string(60, 'g') + "mm"; }

    // dir is declared before inside, so inside is destroyed first and leaves the folder before the
    // folder is deleted.
    TempDir dir;
    ScopedWorkingDir inside{dir.path()};
};

TEST_F(ShipConstruction, MountsSplitIntoGunsAndLaunchersWithDistinctGunTypes) {
    struct Case {
        std::vector<int> weapons;
        int guns, launchers;
        std::vector<int> types;
    };
    // In the third case the guns 5, 2, 5, 2 make four gun mounts but only two distinct types, kept
    // in the order first seen, while 60 and 61 make two launchers.
    const Case cases[] = {
        {{}, 0, 0, {}},
        {{3, 3}, 2, 0, {3}},
        {{5, 60, 2, 5, 61, 2}, 4, 2, {5, 2}},
        {{60}, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.weapons));
        ShipValues v;
        v.mountWeapons = c.weapons;
        auto s = makeShip(v);
        EXPECT_EQ(s->getGunCount(), c.guns);
        EXPECT_EQ(s->getMissileLauncherCount(), c.launchers);
        ASSERT_EQ(s->getGunTypeCount(), static_cast<int>(c.types.size()));
        for (std::size_t i = 0; i < c.types.size(); ++i) EXPECT_EQ(s->getGunType(i), c.types[i]);
        // The selected gun type index starts at 0, even when there are no gun types.
        EXPECT_EQ(s->getSelectedGunType(), 0);
        // There is one last-fire time per gun mount.
        EXPECT_EQ(s->getLastFireTimes().size(), static_cast<std::size_t>(c.guns));
    }
}

TEST_F(ShipConstruction, SixtyDistinctGunIdsAllKept) {
    ShipValues v;
    // Uses every gun id; all 60 types are kept in order, by the ship and by its copy.
    for (int i = 0; i < 60; ++i) v.mountWeapons.push_back(i);
    auto s = makeShip(v);
    ASSERT_EQ(s->getGunTypeCount(), 60);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(s->getGunType(i), i);
    ship copy(*s);
    EXPECT_EQ(copy.getGunTypeCount(), 60);
    EXPECT_EQ(copy.getGunType(59), 59);
}

TEST_F(ShipConstruction, KindAndName) {
    auto s = makeShip(ShipValues());
    EXPECT_TRUE(s->isA("ship"));
    EXPECT_TRUE(s->isA("Targetable"));
    EXPECT_FALSE(s->isA("CapitalShip"));
    // isKind returns the bits of the mask that the ship matches: 0x10 and 0x3 come back whole, and
    // the mask 0x20|0x100|0x4 gives 0.
    EXPECT_EQ(s->isKind(0x10), 0x10);
    EXPECT_EQ(s->isKind(0x3), 0x3);
    EXPECT_EQ(s->isKind(0x20 | 0x100 | 0x4), 0);
    EXPECT_EQ(s->getIff(), 0);
    EXPECT_EQ(s->getAIMode(), 1);
    EXPECT_EQ(s->getMissileState(), 3);
    EXPECT_EQ(s->getSubTarget(), -1);  // no capital-ship target
}

TEST_F(ShipConstruction, IffColours) {
    auto s = makeShip(ShipValues());
    const struct {
        int side;
        float r, g, b;
    } cases[] = {{1, 0, 0, 1}, {0, 0.5f, 0.5f, 0.5f}, {-1, 1, 0, 0}, {7, 1, 0, 0}};
    for (const auto& c : cases) {
        s->setIff(c.side);
        Color col = s->getIffColor(nullptr);
        EXPECT_EQ(col.r, c.r);
        EXPECT_EQ(col.g, c.g);
        EXPECT_EQ(col.b, c.b);
    }
}

TEST_F(ShipConstruction, BoundsTakeInEveryHullPart) {
    ShipValues v;
    auto* a = new MeshPoint(nullptr);
    a->setOffset(4.0f, -1.0f, 2.0f);
    auto* b = new MeshPoint(nullptr);
    b->setOffset(-2.0f, 3.0f, -6.0f);
    // The offsets span x from -2 to 4, y from -1 to 3 and z from -6 to 2, giving a size of 6,4,8,
    // a centre of 1,1,-2 and a radius of half the diagonal, about 5.39.
    v.hullParts = {a, b};
    auto s = makeShip(v);
    Vec3 size = s->getSize();
    EXPECT_EQ(size.x, 6.0f);
    EXPECT_EQ(size.y, 4.0f);
    EXPECT_EQ(size.z, 8.0f);
    Vec3 c = s->getCenter();
    EXPECT_EQ(c.x, 1.0f);
    EXPECT_EQ(c.y, 1.0f);
    EXPECT_EQ(c.z, -2.0f);
    EXPECT_NEAR(s->getRadius(), 0.5f * std::sqrt(36.0f + 16.0f + 64.0f), 0.01f);
}

TEST_F(ShipConstruction, CopyOfDamagedTemplateIsFullAndFresh) {
    ShipValues v;
    v.mountWeapons = {0, 60};
    auto* part = new MeshPoint(nullptr);
    part->setOffset(1.0f, 2.0f, 3.0f);
    v.hullParts = {part};
    auto t = makeShip(v);
    t->setIff(-1);
    t->setPilot("Ace");
    t->setCargo("Ore");
    t->setMustSurvive(true);
    t->setRefueler(true);
    t->setForceEject(true);
    t->setHudFile("fighter.hud.xml");
    t->setDockPoint(Vec3(0, -2, 0));
    t->setEnergy(3.0f);
    t->setFuelFraction(0.5f);
    t->setHitPointsFraction(0.25f);
    t->getEngineSystem().damage(20.0f);
    t->shieldsGauge()->absorb(ship::FRONT, 70);
    t->setAIMode(0);

    // The copy starts fresh: hit points, energy, fuel, decoys, shields and engine are full, and
    // IFF, AI mode, pilot, cargo, must-survive and refueler are back to their defaults, while the
    // HUD file and dock point carry over.
    ship c(*t);
    EXPECT_EQ(c.getHitPoints(), 100);
    EXPECT_EQ(c.getEnergyValue(), 100.0f);
    EXPECT_EQ(c.getFuel(), 30.0f);
    EXPECT_EQ(c.getDecoys(), 4);
    EXPECT_EQ(c.getShields().get(ship::FRONT), 100);
    EXPECT_EQ(c.getEngineSystem().getFraction(), 1.0f);
    EXPECT_EQ(c.getIff(), 0);
    EXPECT_EQ(c.getAIMode(), 1);
    EXPECT_EQ(c.getPilot(), "");
    EXPECT_FALSE(c.hasCargoAboard());
    EXPECT_FALSE(c.isMustSurvive());
    EXPECT_FALSE(c.isRefueler());
    EXPECT_EQ(c.getHudFile(), "fighter.hud.xml");
    EXPECT_EQ(c.getDockPoint().y, -2.0f);
    // Its own mounts and hull parts, equal to the template's.
    ASSERT_EQ(c.getGunCount(), 1);
    // Mounts and hull parts are new objects with equal values, not shared pointers.
    EXPECT_NE(c.getGunMount(0), t->getGunMount(0));
    EXPECT_EQ(c.getGunMount(0)->getWeaponId(), 0);
    ASSERT_EQ(c.getHullPartCount(), 1);
    EXPECT_NE(c.getHullPart(0), t->getHullPart(0));
    EXPECT_EQ(c.getHullPart(0)->getOffset().z, 3.0f);
    // Shared shield sphere; the selected part starts at the first, not -1.
    EXPECT_EQ(c.getShieldQuadric(), t->getShieldQuadric());
    EXPECT_NE(c.getShieldQuadric(), nullptr);
    // Both the template and the copy report part 0 as selected.
    EXPECT_EQ(c.getSelectedPart(), 0);
    EXPECT_EQ(t->getSelectedPart(), 0);
}

TEST_F(ShipConstruction, EjectTendencyIsDrawnPerShip) {
    ShipValues v;
    // 16384 / 32767 is just above one half; 16383 just below.
    scriptGameRand({16384});
    // A draw just above one half gives a true tendency.
    EXPECT_TRUE(makeShip(v)->getEjectTendency());
    scriptGameRand({16383});
    auto t = makeShip(v);
    EXPECT_FALSE(t->getEjectTendency());
    scriptGameRand({30000});
    // The copy makes its own draw: 30000 gives true, although the template drew false.
    ship c(*t);
    EXPECT_TRUE(c.getEjectTendency());
}

// A jointed turret with the given direction, placed at x on the x axis; the copy test compares
// that position.
Turret* jointed(int direction, float x) {
    return new TurretJointed("gun", nullptr, nullptr, nullptr, 10, Vec3(x, 0, 0), Vec3(0, 0, 1),
                             Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1),
                             Vec3(0, 1, 0), Vec3(1, 0, 0), TurretMounts(), Vec3(90, 90, 45),
                             direction);
}

// A ball-socket turret with the same layout, so a ship can carry both kinds.
Turret* ballSocket(int direction, float x) {
    return new TurretBallSocket("gun", nullptr, nullptr, nullptr, 10, Vec3(x, 0, 0),
                                Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 1, 0),
                                Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0), TurretMounts(),
                                60.0f, direction);
}

TEST_F(ShipConstruction, TurretsKnowTheirShipAndTheLastOfEachDirectionIsManned) {
    ShipValues v;
    Turret* left1 = jointed(1, 1);
    Turret* left2 = ballSocket(1, 2);
    Turret* rear = jointed(3, 3);
    Turret* none = ballSocket(0, 4);
    v.turrets = {left1, left2, rear, none};
    auto s = makeShip(v);
    // Two turrets face direction 1, and the later one, left2, is the one returned; no turret faces
    // direction 2.
    EXPECT_EQ(s->getDirectionalTurret(1), left2);
    EXPECT_EQ(s->getDirectionalTurret(2), nullptr);
    EXPECT_EQ(s->getDirectionalTurret(3), rear);
    for (Turret* t : v.turrets) EXPECT_EQ(t->getOwnerShip(), s.get());

    ship c(*s);
    ASSERT_EQ(c.getTurretCount(), 4);
    for (int i = 0; i < 4; ++i) {
        Turret* mine = c.getTurret(i);
        // The copy clones each turret with the same kind and position, points each clone's owner
        // at itself, and rebuilds the direction lookup from its own turrets.
        EXPECT_NE(mine, s->getTurret(i));
        EXPECT_EQ(mine->getOwnerShip(), &c);
        EXPECT_EQ(mine->isA("TurretJointed"), s->getTurret(i)->isA("TurretJointed"));
        EXPECT_EQ(mine->isA("TurretBallSocket"), s->getTurret(i)->isA("TurretBallSocket"));
        EXPECT_EQ(mine->getPosition().x, s->getTurret(i)->getPosition().x);
    }
    EXPECT_EQ(c.getDirectionalTurret(1), c.getTurret(1));
    EXPECT_EQ(c.getDirectionalTurret(3), c.getTurret(2));
}

// Reads nothing but counts what it is asked, as the cockpit's reader would
// be asked.
class CountingHudReader : public HudLayoutReader {
public:
    // Installs itself as the HUD reader while it is alive; the destructor uninstalls it.
    CountingHudReader() { install(this); }
    ~CountingHudReader() override { install(nullptr); }
    HudLayout* read(const std::string& fileName) override {
        // Throws for a missing file before recording the name, so failed reads are not counted.
        checkFileExists(fileName.c_str());
        files.push_back(fileName);
        return new HudLayout;
    }
    std::vector<std::string> files;
};

TEST_F(ShipConstruction, HudLayoutIsReadOnceAndKeptPerShip) {
    auto s = makeShip(ShipValues());
    s->setHudFile("fighter.hud.xml");
    // Before the counting reader is installed, the default reader also throws for the missing
    // file.
    EXPECT_THROW(s->getHudLayout(), FileNotFoundException);  // the file reader: no file yet
    CountingHudReader reader;
    EXPECT_THROW(s->getHudLayout(), FileNotFoundException);
    testsupport::writeFile(dir.file("fighter.hud.xml"), "<hud/>\n");
    HudLayout* layout = s->getHudLayout();
    ASSERT_NE(layout, nullptr);
    // A second call returns the cached layout without reading the file again.
    EXPECT_EQ(s->getHudLayout(), layout);
    ship c(*s);
    HudLayout* own = c.getHudLayout();
    EXPECT_NE(own, layout);
    // Two reads in total: one for the template and one for the copy, which does not share the
    // template's layout.
    EXPECT_EQ(reader.files, (std::vector<std::string>{"fighter.hud.xml", "fighter.hud.xml"}));
}

TEST_F(ShipConstruction, DirectionalTurretsRequireKnownDirection) {
    auto s = makeShip(ShipValues());
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(s->getDirectionalTurret(d), nullptr);
    // Direction 0 aborts through an assertion whose message names the ship source file.
    EXPECT_DEATH(s->getDirectionalTurret(0), "Assertion failed: false, file ship");
}

}  // namespace
