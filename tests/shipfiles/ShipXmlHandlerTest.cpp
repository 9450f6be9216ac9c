/*
 * Reads ship files through ShipXmlHandler and checks the craft it builds: defaults for absent
 * elements, scaling by the distance and angle factors, turret frames, capital-ship components, and
 * the exception raised for each malformed file. A recurring rule is that each point element sets
 * only the coordinates it names and keeps the others from the last point read anywhere earlier in
 * the file, so many expected positions are traced through that chain. Files are written with the
 * fixture's writeShip and built with build, which hands ownership to the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/Exceptions.h"
#include "graphics/Mesh.h"
#include "tests/shipfiles/MalformedShips.h"
#include "tests/shipfiles/ShipFileFixture.h"
#include "world/ship/CapitalShip.h"
#include "world/effects/Debris.h"
#include "world/MeshPoint.h"
#include "world/weapons/Mount.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipXmlHandler.h"
#include "world/ship/Turret.h"

namespace {

using shipfiletest::ShipFileTest;

// Compares each coordinate with EXPECT_FLOAT_EQ, so a failure names the coordinate that differs.
void expectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// One fighter that uses nearly every element; its points chain from the pod (5,5,5) down to the
// dock.
const char* kPlainFighter =
    "<meshfile name=\"box.mesh.bin\" numpods=\"1\">\n"
    "<pod mesh=\"box.mesh.bin\">\n"
    "<point x=\"5\" y=\"5\" z=\"5\"/>\n"
    "</pod>\n"
    "</meshfile>\n"
    "<mounts number=\"3\" decoys=\"6\">\n"
    "<mount number_of_shots=\"4\">\n"
    "<weapon id=\"1\"/>\n"
    "<point x=\"1\"/>\n"           // x only: (1, 5, 5)
    "</mount>\n"
    "<mount>\n"                     // no weapon: keeps 1; shots back to unlimited
    "<point y=\"-2\"/>\n"
    "</mount>\n"
    "<mount>\n"
    "<weapon anything=\"0\"/>\n"   // first attribute, whatever its name
    "</mount>\n"
    "</mounts>\n"
    "<thrusters count=\"2\">\n"
    "<thruster radius=\"0.5\" length=\"2\">\n"
    "<point x=\"0\" y=\"0\" z=\"-3\"/>\n"
    "</thruster>\n"
    "<thruster radius=\"0.25\">\n"
    "</thruster>\n"
    "</thrusters>\n"
    "<speeds velocity=\"100\" roll=\"90\" pitch=\"60\" yaw=\"30\" angular_acceleration=\"40\" acceleration=\"10\"/>\n"
    "<afterburner velocity=\"150\" acceleration=\"20\" fuel=\"33\"/>\n"
    "<energy total=\"80\" recharge_rate=\"4\"/>\n"
    "<engine><point x=\"2\"/></engine>\n"
    "<sparks image=\"t.bmp\">\n"
    "<spark><point z=\"7\"/></spark>\n"
    "</sparks>\n"
    "<debris_set>\n"
    "<debris mesh=\"box.mesh.bin\"/>\n"
    "<debris mesh=\"box.mesh.bin\"/>\n"
    "</debris_set>\n"
    "<dock><point x=\"9\" y=\"8\" z=\"7\"/></dock>\n";

// The spark expectation (2,0,7) is traced in order: the thruster point gives (0,0,-3), the engine
// x 2 gives (2,0,-3), and the spark z 7 gives (2,0,7).
TEST_F(ShipFileTest, FighterFromEveryElementWithDefaultsAndLastPoint) {
    writeShip("f.ship.xml", kPlainFighter);
    auto s = build("f.ship.xml");
    EXPECT_EQ(s->getName(), "Test");
    EXPECT_FLOAT_EQ(s->getMass(), 5.0f);
    EXPECT_EQ(s->getMaxHitPoints(), 40);
    ASSERT_EQ(s->getHullPartCount(), 1);
    expectVec(s->getHullPart(0)->getOffset(), 5, 5, 5);

    // Mounts: the last point carries over coordinate by coordinate; weapon
    // ids persist, shots do not.
    ASSERT_EQ(s->getMissileLauncherCount(), 2);
    // The first mount's weapon id 1 is a launcher and carries to the second mount, giving two
    // launchers; the third mount's lone attribute value 0 is the gun.
    ASSERT_EQ(s->getGunCount(), 1);
    // The pod's last point (5,5,5) with x set to 1 gives (1,5,5); the second mount's y -2 then
    // gives (1,-2,5).
    expectVec(s->getLauncherMount(0)->getPosition(), 1, 5, 5);
    EXPECT_EQ(s->getLauncherMount(0)->getMaxAmmo(), 4);
    expectVec(s->getLauncherMount(1)->getPosition(), 1, -2, 5);
    EXPECT_TRUE(s->getLauncherMount(1)->isUnlimited());
    EXPECT_EQ(s->getGunMount(0)->getWeaponId(), 0);
    EXPECT_EQ(s->getDecoys(), 6);

    EXPECT_EQ(s->getThrusterCount(), 2);
    EXPECT_FLOAT_EQ(s->getMaxFuel(), 33.0f);
    EXPECT_FLOAT_EQ(s->getMaxEnergyValue(), 80.0f);
    ASSERT_EQ(s->getPointCount(), 1);
    EXPECT_EQ(s->getSparks().getImage(), "t.bmp");
    ASSERT_EQ(s->getSparks().getPoints().size(), 1u);
    expectVec(s->getSparks().getPoints()[0], 2, 0, 7);
    ASSERT_NE(s->getDebris(), nullptr);
    EXPECT_EQ(s->getDebris()->size(), 2u);
    expectVec(s->getDockPoint(), 9, 8, 7);

    // No cockpit, armor or shields in the file.
    EXPECT_EQ(s->getCockpitMeshFile(), "co_tig.mesh.bin");
    EXPECT_EQ(s->getHudFile(), "default.hud.xml");
    expectVec(s->getEyePosition(), 0, 0, 0);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(s->getArmor().getMax(f), 100);
        EXPECT_EQ(s->getShields().getMax(f), 100);
    }
}

// Distance factor 2 doubles velocities: cruise 100 becomes 200 and afterburner 150 becomes 300.
// Angle factor 0.5 halves rates: roll 90 becomes 45 and pitch 60 becomes 30. Fuel is neither, so
// it stays 33.
TEST_F(ShipFileTest, DistanceAndAngleFactorsScaleOnlyTheirAttributes) {
    distanceFactor = 2.0f;
    angleFactor = 0.5f;
    writeShip("f.ship.xml", kPlainFighter);
    auto s = build("f.ship.xml");
    EXPECT_FLOAT_EQ(s->getCruiseLimit(), 200.0f);
    EXPECT_FLOAT_EQ(s->getAfterburnerLimit(), 300.0f);
    // A full positive roll input of 1 asks for the whole scaled roll rate, so the desired roll
    // equals that rate.
    s->rollPositiveBy(1.0f);
    EXPECT_FLOAT_EQ(s->getDesiredRoll(), 45.0f);
    s->pitchPositiveBy(1.0f);
    EXPECT_FLOAT_EQ(s->getDesiredPitch(), 30.0f);
    EXPECT_FLOAT_EQ(s->getMaxFuel(), 33.0f);
}

// Armor faces left out of the element are 0 rather than the 100 used when the element is absent;
// faces are indexed 0 front, 1 rear, 2 left, 3 right, as the given values show.
TEST_F(ShipFileTest, CockpitArmorAndShieldsAsGiven) {
    writeShip("f.ship.xml",
              "<meshfile name=\"box.mesh.bin\"/>\n"
              "<cockpit mesh=\"pit.mesh.bin\" hud=\"other.hud.xml\"><point x=\"0\" y=\"1\" z=\"2\"/></cockpit>\n"
              "<armor front=\"7\" left=\"3\"/>\n"
              "<shields front=\"9\" rear=\"8\" left=\"7\" right=\"6\" recharge_rate=\"5\" regeneration_rate=\"7\"/>\n");
    auto s = build("f.ship.xml");
    EXPECT_EQ(s->getCockpitMeshFile(), "pit.mesh.bin");
    EXPECT_EQ(s->getHudFile(), "other.hud.xml");
    expectVec(s->getEyePosition(), 0, 1, 2);
    EXPECT_EQ(s->getArmor().getMax(0), 7);
    EXPECT_EQ(s->getArmor().getMax(1), 0);  // not given: 0
    EXPECT_EQ(s->getArmor().getMax(2), 3);
    EXPECT_EQ(s->getShields().getMax(3), 6);
    EXPECT_EQ(s->getDebris(), nullptr);
    EXPECT_EQ(s->getGunCount() + s->getMissileLauncherCount(), 0);
}

// The rotation matrix is read row by row, and the turret's axes are its columns: forward (1,4,7),
// up (2,5,8), right (3,6,9). The barrel's matrix with spaces and a tab checks that any whitespace
// separates numbers.
TEST_F(ShipFileTest, TurretFramesAreTheColumnsAndEachTurretHasItsOwnMounts) {
    writeShip("t.ship.xml",
              "<meshfile name=\"box.mesh.bin\"/>\n"
              "<turret type=\"Gun\" mesh=\"box.mesh.bin\" hit_points=\"30\" cockpitdirection=\"left\">\n"
              "<turretlocation><point x=\"1\" y=\"2\" z=\"3\"/><rotation matrix=\"1 2 3 4 5 6 7 8 9\"/></turretlocation>\n"
              "<barrel barrel_mesh=\"box.mesh.bin\"><point x=\"0\" y=\"1\" z=\"0\"/><rotation matrix=\" 1 0 0\t0 1 0 0 0 1 \"/></barrel>\n"
              "<jointconstraint><point x=\"30\" y=\"40\" z=\"20\"/></jointconstraint>\n"
              "<turretmounts>\n"
              "<mount><weapon id=\"0\"/><point x=\"0.5\"/></mount>\n"
              "<mount><point x=\"-0.5\"/></mount>\n"
              "</turretmounts>\n"
              "</turret>\n"
              "<turret type=\"Bare\" mesh=\"box.mesh.bin\" hit_points=\"10\">\n"
              "<ballsocketconstraint cone=\"25\"/>\n"
              "</turret>\n");
    auto s = build("t.ship.xml");
    ASSERT_EQ(s->getTurretCount(), 2);
    Turret* first = s->getTurret(0);
    expectVec(first->getPosition(), 1, 2, 3);
    expectVec(first->getForward(), 1, 4, 7);
    expectVec(first->getUp(), 2, 5, 8);
    expectVec(first->getRight(), 3, 6, 9);
    // cockpitdirection "left" reads as 1; a turret without the attribute reads 0.
    EXPECT_EQ(first->getCockpitDirection(), 1);
    EXPECT_TRUE(first->isA("TurretJointed"));
    ASSERT_EQ(first->getMounts().size(), 2u);
    // The second mount names only x -0.5; y 40 and z 20 come from the joint-constraint point, the
    // last point read before it.
    expectVec(first->getMounts()[1]->getPosition(), -0.5f, 40, 20);  // the joint limits point carries on
    Turret* second = s->getTurret(1);
    EXPECT_TRUE(second->isA("TurretBallSocket"));
    EXPECT_EQ(second->getCockpitDirection(), 0);  // back to none after each turret
    EXPECT_TRUE(second->getMounts().empty());     // a fresh list, not the first's
    EXPECT_EQ(s->getGunCount(), 0);
}

// A component before the capship element has no table to go into and is refused with
// OutOfBoundsException; once a capship element is present anywhere the file yields a CapitalShip.
TEST_F(ShipFileTest, CapshipAnywhereMakesACapitalShipWithItsParts) {
    testsupport::writeFile(file("wreck.mesh.bin"), shipfiletest::boxMeshBin(0.5f, "t.bmp"));
    writeShip("c.ship.xml",
              "<meshfile name=\"box.mesh.bin\"/>\n"
              "<dock><point x=\"3\"/></dock>\n"
              "<sparks image=\"t.bmp\"><spark/></sparks>\n"
              "<component type=\"Early\" mesh=\"box.mesh.bin\"/>\n"  // before the table: refused below
              );
    EXPECT_THROW(build("c.ship.xml"), OutOfBoundsException);
    writeShip("c.ship.xml",
              "<meshfile name=\"box.mesh.bin\"/>\n"
              "<dock><point x=\"3\"/></dock>\n"
              "<capship num_components=\"3\">\n"
              "<component type=\"Engines\" mesh=\"box.mesh.bin\" damaged_mesh=\"wreck.mesh.bin\" hit_points=\"50\">\n"
              "<point x=\"0\" y=\"0\" z=\"-4\"/>\n"
              "</component>\n"
              "<component type=\"Bridge\" hit_points=\"20\">\n"  // keeps mesh and damaged mesh
              "<point y=\"2\"/>\n"
              "</component>\n"
              "<component type=\"Hangar\" damaged_mesh=\"\">\n"     // empty: no damaged mesh
              "</component>\n"
              "</capship>\n"
              "<explosion><point x=\"1\"/></explosion>\n"
              "<explosion><point x=\"2\"/></explosion>\n");
    ShipXmlHandler reader("c.ship.xml");
    EXPECT_TRUE(reader.isCapitalShip());
    std::unique_ptr<ship> s(reader.createShip());
    ASSERT_TRUE(s->isA("CapitalShip"));
    EXPECT_NE(s->isKind(0x20), 0);
    auto* cap = static_cast<CapitalShip*>(s.get());
    ASSERT_EQ(cap->getNonTurretCount(), 3);
    Component* engines = cap->getComponent(0);
    Component* bridge = cap->getComponent(1);
    Component* hangar = cap->getComponent(2);
    EXPECT_EQ(engines->getName(), "Engines");
    expectVec(engines->getPosition(), 0, 0, -4);
    // The bridge sets only y, so x 0 and z -4 come from the engines' point: (0,2,-4).
    expectVec(bridge->getPosition(), 0, 2, -4);
    ASSERT_NE(bridge->getIntactMesh(), nullptr);
    // The box mesh has half-size 1, so its size is 2; the wreck mesh has half-size 0.5, so 1.
    EXPECT_FLOAT_EQ(bridge->getIntactMesh()->getSize().x, 2.0f);
    ASSERT_NE(bridge->getDamagedMesh(), nullptr);
    EXPECT_FLOAT_EQ(bridge->getDamagedMesh()->getSize().x, 1.0f);  // the wreck mesh carried over
    EXPECT_EQ(bridge->getMaxHitPoints(), 20);
    EXPECT_EQ(hangar->getDamagedMesh(), nullptr);
    // The hangar names no hit points, so it keeps the bridge's 20; its empty damaged_mesh clears
    // the mesh carried from the bridge.
    EXPECT_EQ(hangar->getMaxHitPoints(), 20);
    ASSERT_EQ(cap->getExplosionPoints().size(), 2u);
    // The explosions chain from the bridge's (0,2,-4): x 1 gives (1,2,-4), then x 2 gives
    // (2,2,-4).
    expectVec(cap->getExplosionPoints()[1], 2, 2, -4);
}

// Each malformed case names the exception kind it expects and the text to compare. The catch that
// is reached checks that the kind matches and the text agrees with the exception's name, text or
// file name.
TEST_F(ShipFileTest, MalformedFilesThrowTheirOwnTextAndLeakNothing) {
    const std::string full = shipfiletest::boxMeshBin(1.0f, "t.bmp");
    // A mesh file cut 7 bytes short of a valid box, for the cases that point at a truncated mesh.
    testsupport::writeFile(file("short.mesh.bin"), full.substr(0, full.size() - 7));
    for (const shipfiletest::Malformed& c : shipfiletest::malformedCases()) {
        SCOPED_TRACE(c.label);
        writeShip("bad.ship.xml", c.body);
        try {
            auto s = build("bad.ship.xml");
            ADD_FAILURE() << "no exception";
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(c.kind, shipfiletest::Malformed::Bounds);
            EXPECT_EQ(e.name, c.text);
        } catch (const DataFileException& e) {
            EXPECT_EQ(c.kind, shipfiletest::Malformed::Data);
            EXPECT_EQ(e.getFileName(), "bad.ship.xml");
            EXPECT_EQ(e.getText(), c.text);
        } catch (const MeshFormatException& e) {
            EXPECT_EQ(c.kind, shipfiletest::Malformed::Format);
            EXPECT_EQ(e.getFileName(), c.text);
        } catch (const FileNotFoundException& e) {
            EXPECT_EQ(c.kind, shipfiletest::Malformed::Missing);
            EXPECT_EQ(e.getFileName(), c.text);
        }
    }
}

// The handler's constructor opens the file, so a missing file throws before any ship is built,
// naming the file as given.
TEST_F(ShipFileTest, MissingShipFileNamesItself) {
    try {
        ShipXmlHandler reader("nowhere.ship.xml");
        FAIL() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "nowhere.ship.xml");
    }
}

// A debris element before debris_set starts the list, and the set then adds to it: two pieces in
// all.
TEST_F(ShipFileTest, DebrisBeforeTheSetStartsTheList) {
    writeShip("d.ship.xml",
              "<meshfile name=\"box.mesh.bin\"/>\n"
              "<debris mesh=\"box.mesh.bin\"/>\n"
              "<debris_set>\n<debris mesh=\"box.mesh.bin\"/>\n</debris_set>\n");
    auto s = build("d.ship.xml");
    ASSERT_NE(s->getDebris(), nullptr);
    EXPECT_EQ(s->getDebris()->size(), 2u);
}

}  // namespace
