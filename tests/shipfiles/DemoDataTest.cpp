/*
 * Checks the demo data set in the data directory. Every ship file must build, and every weapon
 * must load with sound indices inside the sound lists and view cones in range. Every file named by
 * the data files, the models or a fixed list must exist under exactly that name. Before each test
 * the fixture makes the data directory the working directory and loads the constants. After each
 * test it frees weapons, images, meshes and textures and resets the three scale factors, so tests
 * don't share loaded state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundsXmlHandler.h"
#include "world/ship/HudLayout.h"
#include "core/Constants.h"
#include "core/Exceptions.h"
#include "core/Sax.h"
#include "graphics/Mesh.h"
#include "graphics/MeshBinFormat.h"
#include "graphics/ObjReader.h"
#include "graphics/TextureFactory.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipXmlHandler.h"
#include "world/weapons/WeaponDef.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

namespace fs = std::filesystem;

// Every attribute value of a file that names a file of ours.
class FileNameCollector : public SAX::HandlerBase {
public:
    // Each attribute value is checked against every ending. It is kept as a file name only when it
    // is longer than the ending and ends with it, so a bare ".png" is skipped. A value may match
    // more than one ending, such as "a.mesh.bin" with ".mesh.bin".
    void startElement(const std::string&, SAX::AttributeList* a) override {
        for (int i = 0; i < a->getLength(); ++i) {
            const std::string& v = a->getValue(i);
            for (const char* ext : {".bmp", ".png", ".jpg", ".wav", ".mp3", ".avi", ".mesh.bin", ".obj", ".xml"})
                if (v.size() > std::string(ext).size() && v.compare(v.size() - std::string(ext).size(), std::string::npos, ext) == 0)
                    names.insert(v);
            // A value ending in '/' is kept as a folder; four sky pictures are added for it later.
            if (!v.empty() && v.back() == '/') directories.insert(v);
        }
    }
    // Sets merge the same name from many elements and files into one entry.
    std::set<std::string> names;
    std::set<std::string> directories;
};

class DemoData : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        cwd_ = std::make_unique<testsupport::ScopedWorkingDir>(VORANTIS_DATA_DIR);
        loadGlobalConstants("constants.xml");
        weaponsfactory::destroy();
    }
    void TearDown() override {
        weaponsfactory::destroy();
        ShipFileAssets::freeImages();
        Mesh::deleteAll();
        freeAllTextures();
        distanceFactor = angleFactor = timeFactor = 1.0f;
        cwd_.reset();
        GlTest::TearDown();
    }
    // Looks only at the top level of the working directory. A name exactly equal to the ending is
    // left out, and the list is sorted so runs go in the same order.
    static std::vector<std::string> filesEnding(const std::string& ending) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename().string().size() > ending.size() &&
                e.path().filename().string().compare(e.path().filename().string().size() - ending.size(), std::string::npos, ending) == 0)
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd_;
};

// Non-capital ships must each have a gun, a loadable HUD and a cockpit mesh on disk. Capital ships
// only add their turret counts.
TEST_F(DemoData, EveryShipBuildsAndTheSetHasEachKind) {
    const auto ships = filesEnding(".ship.xml");
    ASSERT_GE(ships.size(), 4u);
    int fighters = 0, docks = 0, turrets = 0;
    for (const std::string& name : ships) {
        SCOPED_TRACE(name);
        ShipXmlHandler reader(name);
        std::unique_ptr<ship> s(reader.createShip());
        EXPECT_FALSE(s->getName().empty());
        if (reader.isCapitalShip()) {
            turrets += s->getTurretCount();
        } else {
            ++fighters;
            EXPECT_GT(s->getGunCount(), 0);
            // A dock point of (0, 0, 0) is taken to mean the ship has no dock.
            if (s->getDockPoint().x != 0 || s->getDockPoint().y != 0 || s->getDockPoint().z != 0) ++docks;
            // The HUD file must parse. The layout is freed right away.
            EXPECT_NO_THROW(std::unique_ptr<HudLayout>(HudXmlHandler(s->getHudFile()).getLayout()));
            EXPECT_TRUE(fileExists(s->getCockpitMeshFile().c_str()));
        }
    }
    EXPECT_GE(fighters, 3);
    EXPECT_GE(docks, 1);
    EXPECT_GE(turrets, 2);
}

TEST_F(DemoData, EveryWeaponLoadsWithSoundsInRangeAndSaneViewCones) {
    weaponsfactory* weapons = weaponsfactory::instance();
    SoundsXmlHandler sounds("sounds.xml");
    ASSERT_GE(weapons->getCount(), 4);
    bool charging = false, capships = false, lockTracking = false, spoofable = false;
    for (int id = 0; id < weapons->getCount(); ++id) {
        SCOPED_TRACE(id);
        WeaponDef* w = weapons->getDefinition(id);  // loads every picture and mesh it names
        ASSERT_NE(w, nullptr);
        EXPECT_GE(w->getSound(), 0);
        if (w->isMissile()) {
            // The cast relies on isMissile being true. The gun branch below relies on it being
            // false.
            auto* m = static_cast<MissileLauncher*>(w);
            // Missile sound indices point into the missile list, and gun indices into the weapon
            // list.
            EXPECT_LT(w->getSound(), sounds.getMissileSoundCount());
            const float cone = m->getViewConeAngle();
            // Allowed cones: 30 and 90 pass, 0 and 120 fail, and exactly 360 also passes.
            EXPECT_TRUE((cone > 0 && cone <= 90) || cone == 360) << cone;
            // Tracking alone does not count here; the launcher also needs a lock time above zero.
            lockTracking = lockTracking || (m->isTracking() && m->getLockTime() > 0);
            spoofable = spoofable || m->getSpoofChance() >= 0.5f;
        } else {
            auto* g = static_cast<GunDef*>(w);
            EXPECT_LT(w->getSound(), sounds.getWeaponSoundCount());
            charging = charging || g->getChargeTime() > 0;
            capships = capships || g->getDamagesCapships();
        }
    }
    // The set must show each feature at least once: a charging gun, a gun that hurts capital
    // ships, a locking tracker and a launcher with spoof chance of 0.5 or more.
    EXPECT_TRUE(charging && capships && lockTracking && spoofable);
    for (int i = 0; i < sounds.getWeaponSoundCount(); ++i) EXPECT_TRUE(fileExists(sounds.getWeaponSound(i).c_str()));
    for (int i = 0; i < sounds.getMissileSoundCount(); ++i) EXPECT_TRUE(fileExists(sounds.getMissileSound(i).c_str()));
    for (const std::string& s : {sounds.getArmorSound(), sounds.getShieldSound(), sounds.getExplosionSound()})
        EXPECT_TRUE(fileExists(s.c_str())) << s;
}

TEST_F(DemoData, EveryNamedFileExistsWithItsExactName) {
    // These names are used without appearing in any attribute of the XML files, so they are listed
    // here.
    std::set<std::string> named = {
        "constants.xml", "settings.xml", "weapons.xml", "sounds.xml", "formations.xml", "default.hud.xml",
        "explode.force.xml", "missile.force.xml", "collision.force.xml", "shieldhit.force.xml", "armorhit.force.xml",
        "thruster.bmp", "thrusterp.bmp", "smoke.png", "stars_sides.png", "stars_top.png", "stars_bottom.png",
        "shockwave.obj", "jumphole2.obj", "ejectpod.mesh.bin", "ejectpod2d.png", "asteroid_g_01.mesh.bin",
        "asteroid_g_02.mesh.bin", "missileengineglow.png", "co_tig.mesh.bin",
        "afterburner.wav", "autopilot.wav", "beep.wav", "beep2.wav", "cargoid.wav", "changeguns.wav",
        "changemissiles.wav", "charge1.wav", "charge2.wav", "charge3.wav", "charge4.wav", "decoy.wav",
        "ejectsound.wav", "jumpsound.wav", "landing.wav", "missile lock.wav", "missilealert.wav",
        "missileexplosion.wav", "missionaccomplished.wav", "missionfailed.wav", "premissilelock.wav",
        "refuel.wav", "takeoff.wav", "tractorbeam.wav",
        // The cockpit's own pictures.
        "crosshair1.png", "crosshair2.png", "crosshair3.png", "crosshair4.png", "greenarrow.png", "ittsarrow.png",
        "navindicator.png", "decoy2d.png", "fullguns2d.bmp", "cursor.bmp",
        // The menus, the mission screen and the missions' own fixed names.
        "splashscreen2.png", "openingtheme.mp3", "simulator.mp3", "console.jpg", "computerscreen.jpg",
        "callsignlogin.png", "killboard.png", "debriefpanel.png", "gameflow.xml", "music.xml", "savegames.xml",
        "simulator.xml", "shipviewer.txt", "default.gameflow.lua", "hangerc.mesh.bin"};
    // Adds explosion0.png to explosion18.png (19 names) and then decoy0.png to decoy6.png (7
    // names).
    for (int i = 0; i <= 18; ++i) named.insert("explosion" + std::to_string(i) + ".png");
    for (int i = 0; i <= 6; ++i) named.insert("decoy" + std::to_string(i) + ".png");

    std::set<std::string> directories;
    for (const std::string& xml : filesEnding(".xml")) {
        FileNameCollector names;
        parseXmlFile(xml.c_str(), &names);
        named.insert(names.names.begin(), names.names.end());
        directories.insert(names.directories.begin(), names.directories.end());
    }
    // For a folder value such as "sky/", this adds "sky/left.bmp", "sky/right.bmp", "sky/top.bmp"
    // and "sky/bottom.bmp".
    for (const std::string& dir : directories)
        for (const char* piece : {"left.bmp", "right.bmp", "top.bmp", "bottom.bmp"}) named.insert(dir + piece);
    // The pictures every model names.
    for (const std::string& mesh : filesEnding(".mesh.bin"))
        for (const std::string& t : readMeshBinFile(mesh).textures) named.insert(t);
    // Only material entries of an OBJ file name a file to check.
    for (const std::string& obj : filesEnding(".obj"))
        for (const ObjElement& e : readObjFile(obj).elements)
            if (e.isMaterial) named.insert(e.material);

    // Paths are made relative with forward slashes, so a picture in a subfolder matches a name
    // like "sky/left.bmp".
    std::set<std::string> present;
    for (const auto& e : fs::recursive_directory_iterator("."))
        present.insert(fs::relative(e.path(), ".").generic_string());
    // The set lookup is exact, so a name differing only in case still fails.
    for (const std::string& name : named) EXPECT_TRUE(present.count(name)) << name;
}

}  // namespace
