/*
 * GL-backed integration tests with real weapons, OBJ meshes, effects and the World. SetUp writes a
 * weapons file with four ids, sounds, textures and cube meshes into the test folder. fighter()
 * builds ships that the fixture owns and the World references. The tests cover gun cycling and
 * firing rules, AI aiming in all-guns mode, charge sounds, missile locking, targeting capital-ship
 * parts, a seeded AI duel, capital ships drawn with green intact and red lost parts, bounds and
 * explosion places taken from meshes, and shockwaves sharing one ring mesh. TearDown deletes the
 * shots and effects the World would otherwise have owned, then tears the factories down.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "core/Constants.h"
#include "core/GameRandom.h"
#include "graphics/Decoration.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/combat-ai/CombatAiSupport.h"
#include "tests/combat/EffectFixtures.h"
#include "tests/combat/EffectSceneSupport.h"
#include "tests/support/RecordingMission.h"
#include "tests/weapons/WeaponFiles.h"
#include "world/weapons/Missile.h"
#include "world/weapons/Mount.h"
#include "world/weapons/Weapon.h"
#include "world/effects/Shockwave.h"
#include "world/weapons/WeaponsFactory.h"
#include "world/World.h"

namespace {

using combattest::clockAt;
using testsupport::RecordingMission;

// Weapons by id: 0 a plain gun, 1 a chargeable gun, 2 a lock missile, 3 a
// missile without lock.
const char kWeapons[] =
    "<?xml version=\"1.0\"?>\n<weaponsfile numweapons=\"4\">\n"
    "<gun name=\"Laser\" mesh=\"laser.mesh.bin\" range=\"600\" damage=\"10\" refire_delay=\"250\" "
    "energy=\"3\" sound=\"0\" icon=\"laser_icon.bmp\">\n"
    "<speeds velocity=\"400\"/>\n<color r=\"1\" g=\"0\" b=\"0\"/>\n"
    "<billboard texture=\"shot.bmp\" width=\"2\" height=\"8\"/>\n</gun>\n"
    "<gun name=\"Ion\" mesh=\"laser.mesh.bin\" range=\"700\" damage=\"20\" refire_delay=\"500\" "
    "energy=\"10\" sound=\"0\" charge_time=\"1000\" icon=\"laser_icon.bmp\">\n"
    "<speeds velocity=\"300\"/>\n<color r=\"0\" g=\"0\" b=\"1\"/>\n"
    "<billboard texture=\"shot.bmp\" width=\"2\" height=\"8\"/>\n</gun>\n"
    "<missile name=\"Dart\" mesh=\"dart.mesh.bin\" range=\"800\" damage=\"60\" image=\"dart.bmp\" "
    "icon=\"dart_icon.bmp\" locktime=\"1000\" tracking=\"true\" refire_delay=\"1000\" "
    "exhaust=\"smoke.png\" spoof=\"0\" sound=\"0\" lifetime=\"9000\" viewcone=\"30\">\n"
    "<speeds velocity=\"300\" roll=\"180\" pitch=\"90\" yaw=\"90\" acceleration=\"100\"/>\n"
    "<armor front=\"5\" rear=\"5\" left=\"5\" right=\"5\"/>\n"
    "<reticle name=\"reticle/\" type=\"border\"/>\n</missile>\n"
    "<missile name=\"Rocket\" mesh=\"dart.mesh.bin\" range=\"800\" damage=\"30\" image=\"dart.bmp\" "
    "icon=\"dart_icon.bmp\" tracking=\"true\" refire_delay=\"700\" exhaust=\"smoke.png\" "
    "spoof=\"0\" sound=\"0\" lifetime=\"9000\" viewcone=\"30\">\n"
    "<speeds velocity=\"300\" roll=\"180\" pitch=\"90\" yaw=\"90\" acceleration=\"100\"/>\n"
    "<armor front=\"5\" rear=\"5\" left=\"5\" right=\"5\"/>\n"
    "<reticle name=\"reticle/\" type=\"border\"/>\n</missile>\n"
    "</weaponsfile>\n";

// A box between two corners with one texture, as an OBJ model.
std::string boxObj(Vec3 lo, Vec3 hi, const std::string& texture) {
    // Bits 0, 1 and 2 of i pick hi or lo for x, y and z. For example, i = 5 (binary 101) gives
    // (hi.x, lo.y, hi.z). OBJ indices are 1-based, so vertex i is index i + 1, and face "1 3 4 2"
    // is vertices 0, 2, 3 and 1, all at lo.z.
    std::string s;
    for (int i = 0; i < 8; ++i) {
        s += "v " + std::to_string(i & 1 ? hi.x : lo.x) + " " + std::to_string(i & 2 ? hi.y : lo.y) + " " +
             std::to_string(i & 4 ? hi.z : lo.z) + "\n";
    }
    s += "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl " + texture + "\n";
    s += "f 1/1 3/2 4/3 2/4\nf 5/1 6/2 8/3 7/4\nf 1/1 2/2 6/3 5/4\n"
         "f 3/1 7/2 8/3 4/4\nf 1/1 5/2 7/3 3/4\nf 2/1 4/2 8/3 6/4\n";
    return s;
}

// A cube of the given half size with one texture, as an OBJ model.
std::string cubeObj(float h, const std::string& texture) { return boxObj(Vec3(-h, -h, -h), Vec3(h, h, h), texture); }

// Ships with real weapons, meshes and effects in the World; sound off.
class CombatAiGlTest : public combattest::EffectGlTest {
protected:
    void SetUp() override {
        EffectGlTest::SetUp();
        // Both factors are set to 1 for every test.
        distanceFactor = 1.0f;
        angleFactor = 1.0f;
        audiotest::setAudioSettings(false, false);
        testsupport::writeFile(dir.file("sounds.xml"), audiotest::soundsXml({"laser.wav"}, {"dart.wav"}));
        testsupport::writeFile(dir.file("weapons.xml"), kWeapons);
        weapontest::writeWeaponGraphics(dir);
        weapontest::writeSolidPng(dir.file("green.png"), 0, 255, 0, 255);
        weapontest::writeSolidPng(dir.file("red.png"), 255, 0, 0, 255);
        testsupport::writeFile(dir.file("fighter.obj"), cubeObj(4.0f, "white.png"));
        // Intact parts are green and destroyed parts red, so read pixels tell the two apart.
        testsupport::writeFile(dir.file("part_ok.obj"), cubeObj(3.0f, "green.png"));
        testsupport::writeFile(dir.file("part_dead.obj"), cubeObj(3.0f, "red.png"));
        // Setup ends with an empty World.
        World::instance()->clear();
    }
    void TearDown() override {
        World* world = World::instance();
        // What the World would have deleted as it died: shots and effects.
        std::set<Object3d*> left;
        for (Object3d* o : world->objects()) {
            if (o && o->isKind(0x208)) left.insert(o);
        }
        for (Object3d* o : world->effects()) {
            if (o) left.insert(o);
        }
        // The World is cleared before anything is deleted and before the fixture's ships and
        // capitals are freed, so it never holds a freed pointer.
        world->clear();
        for (Object3d* o : left) delete o;
        world->freeDropped();
        ships.clear();
        capitals.clear();
        weaponsfactory::destroy();
        SoundFactory::destroyInstance();
        DecorationFactory::getInstance()->clear();
        EffectGlTest::TearDown();
    }

    // A fighter of the given side with mounts of (weapon id, ammunition;
    // -1 unlimited) at the nose, added to the World.
    ship* fighter(int side, Vec3 at, Vec3 forward, std::vector<std::pair<int, int>> mounts,
                  float turnRate = 0.0f, float speed = 0.0f, int hull = 100) {
        shiptest::ShipValues v;
        v.hitPoints = hull;
        // A turn rate only replaces pitch and yaw when positive. A speed sets velocity, and the
        // afterburner gets twice that.
        if (turnRate > 0.0f) v.pitch = v.yaw = turnRate;
        if (speed > 0.0f) {
            v.velocity = speed;
            v.afterburnerVelocity = 2.0f * speed;
        }
        v.mesh = new Mesh("fighter.obj", false);
        v.shields = FacingGauge(100, 100, 100, 100, 10);  // recharging
        std::vector<Mount*> list;
        for (auto [id, ammo] : mounts) {
            // Every mount sits at the nose (0, 0, 5). A negative ammo count uses the constructor
            // without an ammunition limit.
            list.push_back(ammo < 0 ? new Mount(Vec3(0, 0, 5), id) : new Mount(Vec3(0, 0, 5), id, ammo));
        }
        auto s = std::make_unique<ship>(
            v.mesh, list, v.eyePoint, v.shields, v.armor, v.velocity, v.roll, v.pitch, v.yaw,
            v.acceleration, v.angularAcceleration, v.afterburnerVelocity, v.afterburnerAcceleration,
            v.fuel, v.thrusters, nullptr, v.name, v.energy, v.recharge, v.mass, v.cockpit, 0,
            v.turrets, v.enginePoints, v.hitPoints, v.sparks, v.hullParts, v.debris);
        // The test deletes its Mount objects as soon as the ship is built.
        for (Mount* m : list) delete m;
        s->setIff(side);
        s->setPosition(at);
        Vec3 up(0, 1, 0);
        // The right axis is up × forward; for forward (0, 0, 1) that is (1, 0, 0).
        s->setOrientation(forward, up, up.cross(forward));
        // The World gets a raw pointer while the fixture keeps ownership.
        World::instance()->add(s.get());
        ships.push_back(std::move(s));
        return ships.back().get();
    }

    // Shots and missiles the World holds now, by their owner.
    void collectFire(std::set<Object3d*>& gunOwners, std::set<Object3d*>& missileOwners) {
        // Owners are added to the caller's sets, so calls across frames accumulate. A shot and a
        // missile are tested independently.
        for (Object3d* o : World::instance()->objects()) {
            if (!o) continue;
            if (auto* shot = dynamic_cast<weapon*>(o)) gunOwners.insert(shot->getOwner());
            if (auto* m = dynamic_cast<Missile*>(o)) missileOwners.insert(m->getOwner());
        }
    }

    std::vector<std::unique_ptr<ship>> ships;
    std::vector<std::unique_ptr<CapitalShip>> capitals;
};

TEST_F(CombatAiGlTest, GunsCycleFireOnExactEnergyAndAllGunsSkipChargedAndLimited) {
    aitest::RecordingCombat combat;
    // Mount 0 is an unlimited Laser, mount 1 an unlimited Ion, mount 2 a Laser with 5 rounds.
    ship* s = fighter(1, Vec3(0, 0, 0), Vec3(0, 0, 1), {{0, -1}, {1, -1}, {0, 5}});
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        names.push_back(s->isAllGunsSelected() ? "all" : s->getGunName());
        s->nextGunType();
    }
    // Selection steps through the distinct gun types, then all guns, then wraps back to the Laser.
    EXPECT_EQ(names, (std::vector<std::string>{"Laser", "Ion", "all", "Laser"}));

    // All guns: only the unlimited Laser on mount 0.
    s->setAllGuns(true);
    clockAt(1000);
    s->fireGuns();
    // With the clock at 1000, the firing mount records 2000. The chargeable Ion and the limited
    // Laser are skipped in all-guns mode, so ammo stays at 5.
    EXPECT_EQ(s->getLastFireTimes(), (std::vector<uint32_t>{2000, 0, 0}));
    EXPECT_EQ(s->getGunMount(2)->getAmmo(), 5);

    // Energy exactly the cost fires and leaves nothing.
    s->setAllGuns(false);
    // 3 equals the Laser's energy cost, so one shot fires and leaves exactly 0.
    s->setEnergy(3.0f);
    clockAt(2000);
    EXPECT_NE(s->fireGun(0), nullptr);
    EXPECT_EQ(s->getEnergy(), 0);
    clockAt(3000);
    EXPECT_EQ(s->fireGun(0), nullptr) << "no energy left";
    s->setEnergy(100.0f);
    EXPECT_NE(s->fireGun(2), nullptr);
    EXPECT_EQ(s->getSelectedGunAmmo(), 4);
    // A second shot at the same clock falls inside the Laser's 250 refire delay.
    EXPECT_EQ(s->fireGun(2), nullptr) << "refire delay";
}

TEST_F(CombatAiGlTest, AiInAllGunsModeAimsWithTheFirstMountsGun) {
    // Mount 0 holds the Ion (range 700) and mount 1 the Laser (range 600); the enemy starts 650
    // ahead.
    ship* s = fighter(-1, Vec3(0, 0, 0), Vec3(0, 0, 1), {{1, -1}, {0, -1}});
    ship* enemy = fighter(1, Vec3(0, 0, 650), Vec3(0, 0, 1), {});
    s->setTarget(enemy);
    s->setAllGuns(true);
    ASSERT_EQ(s->getSelectedGunDef()->getName(), "Ion");
    clockAt(1000);
    s->fireGunsAtTarget();
    // Within the first mount's range (700, the Laser's is 600); the
    // chargeable Ion never fires in all-guns mode, the Laser does.
    EXPECT_EQ(s->getLastFireTimes(), (std::vector<uint32_t>{0, 2000}));
    enemy->setPosition(Vec3(0, 0, 750));
    clockAt(2000);
    s->fireGunsAtTarget();
    // At 750 the target is beyond the first mount's range of 700, so nothing fires.
    EXPECT_EQ(s->getLastFireTimes(), (std::vector<uint32_t>{0, 2000})) << "out of range";
}

TEST_F(CombatAiGlTest, ChargedShotPlaysItsSoundsAndScalesItsDamage) {
    aitest::RecordingCombat combat;
    ship* s = fighter(1, Vec3(0, 0, 0), Vec3(0, 0, 1), {{1, -1}});
    ASSERT_TRUE(s->isSelectedGunChargeable());
    clockAt(1000);
    s->startCharging();
    // Starting the charge plays sound 0 at this update.
    s->update();  // sound 0
    const int ends[] = {1200, 1600, 2000, 2400};
    for (int t : ends) {
        clockAt(t);
        // Setting chargePlaying to -1 tells the ship its sound finished, so the next update moves
        // to the next sound. The sequence stops advancing at 3 and repeats it.
        combat.chargePlaying = -1;  // the sound ended
        s->update();
    }
    std::vector<std::string> sounds;
    for (const std::string& c : combat.calls) {
        if (c.rfind("charge", 0) == 0) sounds.push_back(c);
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"charge 0", "charge 1", "charge 2", "charge 3",
                                                "charge 3"}));
    clockAt(2500);
    // 1500 ms after the start, past the Ion's charge_time of 1000, so the charge is full.
    EXPECT_FLOAT_EQ(s->getChargeFraction(), 1.0f);
    s->releaseCharge();
    weapon* shot = nullptr;
    for (Object3d* o : World::instance()->objects()) {
        if (auto* w = dynamic_cast<weapon*>(o)) shot = w;
    }
    ASSERT_NE(shot, nullptr);
    // 20 is the Ion's damage value in kWeapons.
    EXPECT_EQ(shot->getHitDamage(), 20);
    s->update();
    EXPECT_EQ(combat.calls.back(), "stop charge 3");
}

TEST_F(CombatAiGlTest, PlayerLockBuildsWithItsSoundsAndDropsOutsideTheCone) {
    aitest::RecordingCombat combat;
    RecordingMission mission;
    ship* player = fighter(1, Vec3(0, 0, 0), Vec3(0, 0, 1), {{2, -1}});
    player->makePlayer();
    mission.setPlayer(player);
    ship* enemy = fighter(-1, Vec3(0, 0, 300), Vec3(0, 0, 1), {});
    // The enemy's AI is off so it holds its place straight ahead.
    enemy->setAIEnabled(false);
    player->setTarget(enemy);
    player->setKeepTarget(true);
    std::vector<int> states;
    // The Dart has locktime 1000 and refire_delay 1000. States are read at 100, 200, 1099 and
    // 1100; only the last one can fire.
    for (int t : {100, 200, 1099, 1100}) {
        clockAt(t);
        player->updateMissileLock();
        states.push_back(player->getMissileState());
    }
    // 3 until the refire delay after the start (lastMissileTime 0, stamp
    // 1000 + t), then locking for 1000 ms.
    EXPECT_EQ(states, (std::vector<int>{MISSILE_LOCKING, MISSILE_LOCKING, MISSILE_LOCKING,
                                        MISSILE_CAN_FIRE}));
    EXPECT_EQ(combat.count("prelock"), 1);
    EXPECT_EQ(combat.count("lock"), 1);
    EXPECT_NE(player->getMissileReticle(), nullptr);

    Missile* m = player->fireMissile();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getTarget(), enemy);
    EXPECT_EQ(player->getMissileState(), MISSILE_NO_LOCK);
    EXPECT_EQ(combat.count("missile force"), 1);

    // Locking again, then the target slips out of the cone.
    clockAt(2300);
    player->updateMissileLock();
    ASSERT_EQ(player->getMissileState(), MISSILE_LOCKING);
    clockAt(2400);
    player->updateMissileLock();
    EXPECT_TRUE(combat.preLockPlaying);
    // Moved to 90° off the nose, outside the Dart's 30 viewcone. The lock drops and the prelock
    // sound stops.
    enemy->setPosition(Vec3(300, 0, 0));
    clockAt(2500);
    player->updateMissileLock();
    EXPECT_EQ(player->getMissileState(), MISSILE_NO_LOCK);
    EXPECT_FALSE(combat.preLockPlaying);
}

TEST_F(CombatAiGlTest, MissileAtACapitalShipWithAStalePartHomesOnTheShip) {
    RecordingMission mission;
    // Mount 0 holds the Rocket, id 3, which has no locktime.
    ship* s = fighter(1, Vec3(0, 0, 0), Vec3(0, 0, 1), {{3, -1}});
    auto cap = aitest::makeCapital({10, 10});
    cap->setIff(-1);
    cap->setPosition(Vec3(0, 0, 100));
    s->setTarget(cap.get());
    // The capital has only parts 0 and 1, so part 5 names nothing.
    s->setSubTarget(5);
    EXPECT_FALSE(s->hasMissileTarget()) << "no part, no missile target";
    clockAt(800);
    s->updateMissileLock();
    EXPECT_EQ(s->getMissileState(), MISSILE_NO_LOCK);
    EXPECT_NO_THROW(s->distanceToTarget());
    // With no such part, the distance is taken to the ship itself, 100 straight ahead.
    EXPECT_FLOAT_EQ(s->distanceToTarget(), 100.0f);
    s->setSubTarget(1);
    // A rocket that does not damage capital ships is refused at any part.
    EXPECT_FALSE(s->hasMissileTarget());

    // A missile given a part index the ship does not have homes on the ship.
    Missile* m = weaponsfactory::instance()->createMissile(3, Vec3(0, 0, 0), Vec3(0, 0, 1),
                                                           Vec3(0, 1, 0), Vec3(1, 0, 0));
    m->setTarget(cap.get());
    m->setSubTarget(7);
    // Part 7 does not exist; the missile is expected to aim at the ship's own position instead.
    EXPECT_NO_THROW(m->update());
    Vec3 aim = m->getAimPoint();
    EXPECT_FLOAT_EQ(aim.z, cap->getPosition().z);
}

TEST_F(CombatAiGlTest, TwoAiFightersDuelUntilOneIsDestroyed) {
    // A fixed seed makes the duel repeat the same way each run.
    seedGameRand(1234);
    RecordingMission mission;
    World::instance()->setCollisionsEnabled(true);
    // Blue turns fast and red hardly turns and flies slower, so that the two
    // do not circle each other for ever; its hull lasts until the AI's
    // missile delay has passed.
    ship* blue = fighter(1, Vec3(0, 0, -300), Vec3(0, 0, 1), {{0, -1}, {2, -1}}, 120.0f);
    ship* red = fighter(-1, Vec3(20, 0, 300), Vec3(0, 0, -1), {{0, -1}, {2, -1}}, 10.0f, 50.0f,
                        400);
    // Only blue gets AI mode 0; red keeps its default.
    blue->setAIMode(0);
    std::set<Object3d*> gunOwners, missileOwners;
    int destroyedAt = -1;
    // The clock advances in 10 ms steps for up to 180 s, and the loop stops at the first frame
    // that records a shipDestroyed.
    for (int t = 10; t <= 180000 && destroyedAt < 0; t += 10) {
        clockAt(t);
        World::instance()->update();
        collectFire(gunOwners, missileOwners);
        for (const std::string& c : mission.calls()) {
            if (c.rfind("shipDestroyed", 0) == 0) destroyedAt = t;
        }
    }
    EXPECT_GE(destroyedAt, 0) << "no ship destroyed within 180 s";
    EXPECT_TRUE(gunOwners.count(blue)) << "blue fired no gun";
    EXPECT_TRUE(gunOwners.count(red)) << "red fired no gun";
    EXPECT_TRUE(missileOwners.count(blue) || missileOwners.count(red)) << "no missile launched";
}

TEST_F(CombatAiGlTest, CapitalShipShowsLostPartsRedAndStaysAsAWreck) {
    RecordingMission mission;
    std::vector<Component*> parts;
    Mesh* ok = new Mesh("part_ok.obj", false);
    Mesh* dead = new Mesh("part_dead.obj", false);
    for (float x : {-10.0f, 10.0f}) {
        // Each part has 10 hit points, a green intact mesh and a red destroyed mesh. They sit at x
        // = -10 and x = 10.
        auto* c = new Component("Block", ok, dead, 10);
        c->setPosition(Vec3(x, 0, 0));
        parts.push_back(c);
    }
    capitals.push_back(std::make_unique<CapitalShip>(
        nullptr, std::vector<Mount*>{}, Vec3(), FacingGauge(0, 0, 0, 0), FacingGauge(0, 0, 0, 0),
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, std::vector<Thruster*>{}, nullptr,
        "Carrier", 0, 0, 1000.0f, std::vector<Turret*>{}, std::vector<Vec3>{}, parts,
        std::vector<Vec3>{}));
    CapitalShip* cap = capitals.back().get();
    cap->setPosition(Vec3(0, 0, 60));
    // Facing +z with right +x, so ship x equals world x and the parts lie at (±10, 0, 60).
    cap->setOrientation(Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));

    // Each draw starts from reset GL state and a cleared buffer. Stdout is captured to catch
    // printed GL errors. Pixels are read at the projected points of both parts and the ship's
    // centre, and the frame is saved as a PNG.
    auto drawAndRead = [&](std::vector<testsupport::Rgba>& out, const std::string& picture) {
        testsupport::resetGlState();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        viewThroughCamera();
        testing::internal::CaptureStdout();
        cap->draw();
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.find("GL error"), std::string::npos) << printed;
        out.clear();
        for (Vec3 p : {Vec3(-10, 0, 60), Vec3(10, 0, 60), Vec3(0, 0, 60)}) {
            int x, y;
            project(p, x, y);
            out.push_back(testsupport::readPixel(x, y));
        }
        testsupport::writePng(std::string(COMBAT_AI_OUTPUT) + "/" + picture, 0, 0, 640, 480);
    };
    // Each colour test needs a strong channel of its own and a weak opposite channel.
    auto isGreen = [](testsupport::Rgba c) { return c[1] > 200 && c[0] < 50; };
    auto isRed = [](testsupport::Rgba c) { return c[0] > 200 && c[1] < 50; };

    std::vector<testsupport::Rgba> px;
    clockAt(10);
    cap->update();
    drawAndRead(px, "capital_intact.png");
    EXPECT_TRUE(isGreen(px[0]) && isGreen(px[1]));

    // The player's selected part gets its square while the ship is drawn;
    // an index that names no part gets none.
    ship* player = fighter(1, Vec3(0, 0, -50), Vec3(0, 0, 1), {});
    player->makePlayer();
    mission.setPlayer(player);
    player->setTarget(cap);
    // Part 1 exists, so the square is placed on its projection; the test allows 2 pixels of slack.
    player->setSubTarget(1);
    drawAndRead(px, "capital_selected.png");
    ReticleSquare square = cap->getReticle();
    ASSERT_TRUE(square.isVisible());
    int partX, partY;
    project(Vec3(10, 0, 60), partX, partY);
    EXPECT_NEAR(square.getCentreX(), static_cast<float>(partX), 2.0f);
    EXPECT_NEAR(square.getCentreY(), static_cast<float>(partY), 2.0f);
    // Index 9 names no part, so no square is drawn.
    player->setSubTarget(9);
    drawAndRead(px, "capital_selected.png");
    EXPECT_FALSE(cap->getReticle().isVisible());
    player->clearTarget();

    cap->getComponent(1)->damage(50, Vec3(), false);
    clockAt(20);
    cap->update();
    drawAndRead(px, "capital_damaged.png");
    EXPECT_TRUE(isGreen(px[0])) << "component 0 intact";
    // Only part 1 is lost; with part 0 intact the ship lives.
    EXPECT_TRUE(isRed(px[1])) << "component 1 lost";
    EXPECT_FALSE(cap->isDead());

    cap->getComponent(0)->damage(50, Vec3(), false);
    clockAt(30);
    cap->update();
    ASSERT_TRUE(cap->isDead());
    // The World gets the ship only now, just before dead objects are purged, to show a wreck
    // survives the purge. The fixture still owns it.
    World::instance()->add(cap);
    World::instance()->purgeDead();
    bool kept = false;
    for (Object3d* o : World::instance()->objects()) kept = kept || o == cap;
    EXPECT_TRUE(kept) << "the wreck stays in the World";
    drawAndRead(px, "capital_wreck.png");
    // The wreck draws the destroyed meshes about the ship's own origin.
    EXPECT_TRUE(isRed(px[2])) << "the wreck is drawn";
}

// A capital ship of real meshes, its parts modelled about their own origin
// and placed by their points as in the demo ship files: a hull box and two
// parts reaching past it. Facing +x, ship coordinates (x, y, z) lie at
// (z, y, -x) from its position.
TEST_F(CombatAiGlTest, CapitalShipBoundsPartPlacesAndDeathFollowItsMeshes) {
    // Records the explosions from the part losses and the destruction below.
    shiptest::RecordingServices services;
    testsupport::writeFile(dir.file("hull.obj"), boxObj(Vec3(-20, -5, -50), Vec3(20, 5, 50), "white.png"));
    testsupport::writeFile(dir.file("engine.obj"), boxObj(Vec3(-2, -3, -3), Vec3(4, 3, 3), "green.png"));
    testsupport::writeFile(dir.file("bridge.obj"), cubeObj(2.0f, "green.png"));
    auto* engine = new Component("Engines", new Mesh("engine.obj", false), nullptr, 10);
    // The engine box spans x from -2 to 4, so its centre is x = 1 and its far face reaches 25 + 4
    // = 29, the x maximum of the bounds. The bridge's cube top reaches 8 + 2 = 10 in y.
    engine->setPosition(Vec3(25, 0, 10));  // mesh centre (1, 0, 0): the part's centre is (26, 0, 10)
    auto* bridge = new Component("Bridge", new Mesh("bridge.obj", false), nullptr, 10);
    bridge->setPosition(Vec3(0, 8, -40));
    capitals.push_back(std::make_unique<CapitalShip>(
        new Mesh("hull.obj", false), std::vector<Mount*>{}, Vec3(), FacingGauge(0, 0, 0, 0),
        FacingGauge(0, 0, 0, 0), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
        std::vector<Thruster*>{}, nullptr, "Carrier", 0, 0, 1000.0f, std::vector<Turret*>{},
        std::vector<Vec3>{}, std::vector<Component*>{engine, bridge}, std::vector<Vec3>{Vec3(0, 0, 40)}));
    CapitalShip* cap = capitals.back().get();
    const Vec3 at(0, 0, 150);
    cap->setPosition(at);
    cap->setOrientation(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1));
    auto expectAt = [](Vec3 got, Vec3 want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
    };

    // Hull and parts together span (-20, -5, -50) to (29, 10, 50).
    expectAt(cap->getSize(), Vec3(49, 15, 100), "size");
    expectAt(cap->getCenter(), Vec3(4.5f, 2.5f, 0), "centre");
    // About 0.5 × sqrt(12626) ≈ 56.18.
    const float radius = 0.5f * std::sqrt(49.0f * 49.0f + 15.0f * 15.0f + 100.0f * 100.0f);
    EXPECT_NEAR(cap->getRadius(), radius, 0.01f);

    // Each part's world place is where its matrix puts its mesh's centre,
    // and where it is drawn.
    clockAt(10);
    cap->update();
    // The engine's ship centre (26, 0, 10) maps to 26 × (0, 0, -1) + 10 × (1, 0, 0) = (10, 0,
    // -26). The bridge's (0, 8, -40) maps to (-40, 8, 0).
    const Vec3 engineAt = at + Vec3(10, 0, -26);
    const Vec3 bridgeAt = at + Vec3(-40, 8, 0);
    expectAt(cap->getComponentPosition(0), engineAt, "engine");
    expectAt(cap->getComponentPosition(1), bridgeAt, "bridge");
    expectAt(engine->getWorldPosition(), engineAt, "engine's stored place");
    float m[16];
    engine->getTransform(m);
    expectAt(engine->getCenter().transform(m), engineAt, "engine's matrix");
    testsupport::resetGlState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    viewThroughCamera();
    cap->draw();
    int x, y;
    project(engineAt, x, y);
    testsupport::Rgba seen = testsupport::readPixel(x, y);
    // The green engine must show at its projected place.
    EXPECT_TRUE(seen[1] > 200 && seen[0] < 50) << "the engine is drawn at its place";

    // Losing each part explodes there; losing both destroys the ship: an
    // explosion of its whole size at its centre, the ring and the point's.
    engine->damage(50, Vec3(), false);
    clockAt(20);
    cap->update();
    bridge->damage(50, Vec3(), false);
    clockAt(30);
    cap->update();
    ASSERT_TRUE(cap->isDead());
    ASSERT_EQ(services.explosions.size(), 4u);
    expectAt(services.explosions[0].at, engineAt, "engine's explosion");
    EXPECT_FLOAT_EQ(services.explosions[0].size, 50.0f);
    expectAt(services.explosions[1].at, bridgeAt, "bridge's explosion");
    // The ship's centre (4.5, 2.5, 0) maps to 4.5 × (0, 0, -1) plus y 2.5, giving (0, 2.5, -4.5).
    // The explosion point (0, 0, 40) maps to 40 along +x.
    const Vec3 centre = at + Vec3(0, 2.5f, -4.5f);
    expectAt(services.explosions[2].at, centre, "centre explosion");
    EXPECT_NEAR(services.explosions[2].size, 2.0f * radius, 0.02f);
    expectAt(services.explosions[3].at, at + Vec3(40, 0, 0), "explosion point");

    Shockwave* ring = nullptr;
    // The last Shockwave among the World's objects is taken as the ring.
    for (Object3d* o : World::instance()->objects()) {
        if (auto* w = dynamic_cast<Shockwave*>(o)) ring = w;
    }
    ASSERT_NE(ring, nullptr);
    expectAt(ring->getPosition(), centre, "ring");
    expectAt(ring->getForward(), Vec3(1, 0, 0), "ring's frame");
    // Growth radius x 30 / 430: at its start the ring is 1.5 times that.
    EXPECT_NEAR(ring->currentScale(), 1.5f * radius * 30.0f / 430.0f, 1e-3f);
}

TEST_F(CombatAiGlTest, CapitalShockwavesShareTheOneRingMesh) {
    // Three dying capitals make three shockwaves, but the global mesh list grows by one only.
    const std::size_t meshesBefore = Mesh::all().size();
    for (int i = 0; i < 3; ++i) {
        capitals.push_back(aitest::makeCapital({}));
        // Each capital updates at its own clock time and dies at once, having no parts.
        clockAt(10 * (i + 1));
        capitals.back()->update();
        ASSERT_TRUE(capitals.back()->isDead());
    }
    int waves = 0;
    for (Object3d* o : World::instance()->objects()) waves += dynamic_cast<Shockwave*>(o) ? 1 : 0;
    EXPECT_EQ(waves, 3);
    EXPECT_EQ(Mesh::all().size(), meshesBefore + 1);
}

}  // namespace
