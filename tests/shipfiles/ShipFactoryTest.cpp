/*
 * Checks how the ship factory turns a ship file into craft: the first craft made from a file
 * becomes its template and is entered in the world, later craft from the same file are copies, and
 * a preloaded template is kept out of the world. Each test starts from the minimal file
 * "a.ship.xml" and an empty world. TearDown empties the world before the factory's ship list, so
 * both singletons are clean for the next test. Creation from a ShipRecord is checked through a
 * comms double that registers itself as the comms manager and names each voice it hands out, so a
 * test can read which kind of voice the factory chose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "core/Exceptions.h"
#include "mission/CommsManager.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/ShipRecord.h"
#include "mission/ShipVoice.h"
#include "tests/shipfiles/ShipFileFixture.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"
#include "world/World.h"

namespace {

// Adds to the ship-file fixture one shared ship file, helpers that reach the factory and world
// singletons, and a clean world around every test.
class FactoryTest : public shipfiletest::ShipFileTest {
protected:
    void SetUp() override {
        ShipFileTest::SetUp();
        // The file body has only a mesh, so the ship attributes come from writeShip's default,
        // which names the craft "Test".
        writeShip("a.ship.xml", "<meshfile name=\"box.mesh.bin\"/>\n");
        World::instance()->clear();
    }
    void TearDown() override {
        // The world is cleared before the factory forgets its ships, the same order the ClearShips
        // test uses.
        World::instance()->clear();
        factory()->clearShips();
        ShipFileTest::TearDown();
    }
    static ShipFactory* factory() { return ShipFactory::instance(); }
    // Tests membership by pointer identity in the world's object list, which tells an entered
    // craft from a template that is held only by the factory.
    static bool inWorld(Object3d* o) {
        const auto& list = World::instance()->objects();
        return std::find(list.begin(), list.end(), o) != list.end();
    }
};

TEST_F(FactoryTest, SecondCraftIsACopyOfTheFirstWhichIsTheTemplate) {
    // getFilesRead is a running count kept across tests, so each test compares against the value
    // read at its start rather than against zero.
    const int read = factory()->getFilesRead();
    ship* first = factory()->createShip("a.ship.xml");
    first->setPosition(Vec3(10, 0, 0));
    ship* second = factory()->createShip("a.ship.xml");
    // Only one read for two craft: the second is built from the first, which acts as the template,
    // even after the first has been moved.
    EXPECT_EQ(factory()->getFilesRead(), read + 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->getName(), "Test");
    EXPECT_TRUE(inWorld(first));
    EXPECT_TRUE(inWorld(second));
    EXPECT_EQ(factory()->getCreatedCount(), 2);
}

// Two preloads and two creations give one file read and three created craft: the preloaded
// template plus a and b. Only a and b are entered in the world.
TEST_F(FactoryTest, PreloadedTemplateStaysOutOfTheWorldAndIsReadOnce) {
    const int read = factory()->getFilesRead();
    factory()->preload("a.ship.xml");
    factory()->preload("a.ship.xml");
    ship* a = factory()->createShip("a.ship.xml");
    ship* b = factory()->createShip("a.ship.xml");
    EXPECT_EQ(factory()->getFilesRead(), read + 1);
    EXPECT_EQ(factory()->getCreatedCount(), 3);
    // Index 0 is the template made by the first preload, so it is the one craft missing from the
    // world.
    ship* model = factory()->getCreated(0);
    EXPECT_FALSE(inWorld(model));
    EXPECT_TRUE(inWorld(a));
    EXPECT_TRUE(inWorld(b));
    EXPECT_EQ(World::instance()->objects().size(), 2u);
}

// After clearShips, the camera no longer points at a cleared craft, the created count is back to
// 0, and the next creation has to read the file again.
TEST_F(FactoryTest, ClearShipsForgetsTemplatesAndTheCamerasTarget) {
    ship* s = factory()->createShip("a.ship.xml");
    Camera::setTarget(s);
    World::instance()->clear();
    factory()->clearShips();
    EXPECT_EQ(Camera::getTarget(), nullptr);
    EXPECT_EQ(factory()->getCreatedCount(), 0);
    const int read = factory()->getFilesRead();
    factory()->createShip("a.ship.xml");
    EXPECT_EQ(factory()->getFilesRead(), read + 1);
}

TEST_F(FactoryTest, FailedReadEntersNothing) {
    // numpods="1" announces a pod that the body never supplies, so reading it raises a
    // DataFileException.
    writeShip("bad.ship.xml", "<meshfile name=\"box.mesh.bin\" numpods=\"1\"/>\n");
    EXPECT_THROW(factory()->createShip("bad.ship.xml"), DataFileException);
    // A missing file raises FileNotFoundException from preload as well. After both failures
    // neither the factory nor the world holds anything.
    EXPECT_THROW(factory()->preload("gone.ship.xml"), FileNotFoundException);
    EXPECT_EQ(factory()->getCreatedCount(), 0);
    EXPECT_TRUE(World::instance()->objects().empty());
}

// Fills the factory to CAPACITY craft; one more must throw OutOfBoundsException naming
// "ShipFactory" and leave the count at CAPACITY.
TEST_F(FactoryTest, ThreeHundredAndFirstCraftIsRefused) {
    for (int i = 0; i < ShipFactory::CAPACITY; ++i) factory()->createShip("a.ship.xml");
    try {
        factory()->createShip("a.ship.xml");
        FAIL() << "no exception";
    } catch (const OutOfBoundsException& e) {
        EXPECT_EQ(e.name, "ShipFactory");
    }
    EXPECT_EQ(factory()->getCreatedCount(), ShipFactory::CAPACITY);
    // Empties the world before TearDown so the many craft made here are gone before the factory
    // clears its list.
    World::instance()->clear();
}

// A voice that does nothing except report the kind string it was made with, so tests can compare
// getName against the expected choice.
class VoiceLog : public ShipVoice {
public:
    explicit VoiceLog(std::string kind) : kind(std::move(kind)) {}
    void sayDead() override {}
    void sayEject() override {}
    void sayWatchIt() override {}
    void sayTraitor() override {}
    void setSide(int) override {}
    std::string getName() override { return kind; }
    std::string kind;
};

class CommsDouble : public CommsManager {
public:
    // Registering in the constructor makes the factory's comms lookups reach this double for as
    // long as the test's local object lives.
    CommsDouble() { setInstance(this); }
    ShipVoice* createPlayerVoice(const std::string& comm) override { return make("player " + comm); }
    ShipVoice* createShipVoice(const std::string& comm, const std::string& pilot, int side, ship*) override {
        return make("ship " + comm + " " + pilot + " " + std::to_string(side));
    }
    ShipVoice* createWingmanVoice(const std::string& comm, const std::string& pilot, ship*) override {
        return make("wingman " + comm + " " + pilot);
    }
    ShipVoice* createLandingVoice(const std::string& comm, const std::string& pilot, ship*) override {
        return make("landing " + comm + " " + pilot);
    }
    // The double owns each voice through unique_ptr and returns a raw pointer, so every voice
    // handed to a ship stays valid until the double is destroyed.
    ShipVoice* make(const std::string& kind) {
        voices.push_back(std::make_unique<VoiceLog>(kind));
        return voices.back().get();
    }
    std::vector<std::unique_ptr<VoiceLog>> voices;
};

// Each case sets every record field and then checks which voice the factory picked and that the
// other fields reached the craft.
TEST_F(FactoryTest, RecordChoosesTheVoiceAndSetsUpTheCraft) {
    CommsDouble comms;
    struct Case {
        const char* pilot;
        int side;
        bool land;
        const char* voice;
    } cases[] = {
        {"player", 1, true, "player base"},
        {"Vega", 1, true, "landing base Vega"},
        {"Vega", 1, false, "wingman base Vega"},
        {"Orn", -1, true, "ship base Orn -1"},
        {"", 0, false, "ship base  0"},
    };
    // Read from the cases: pilot "player" gets the player voice; side 1 gets a landing voice when
    // land is set and a wingman voice otherwise; side -1 with land and side 0 both get a ship
    // voice. An empty pilot leaves two spaces in "ship base  0".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice);
        ShipRecord r;
        r.setShipFile("a.ship.xml");
        r.setPilot(c.pilot);
        r.setAlignment(c.side);
        r.setLand(c.land);
        r.setComm("base");
        r.setLocation(Vec3(1, 2, 3));
        r.setLastAutopilotNav(2);
        r.setMustSurvive(true);
        r.setRefueler(true);
        r.scriptId = "s1";
        // The middle argument of ScriptHooks is the one read back by getOndestroy, so "gone" must
        // come back unchanged.
        r.hooks = ScriptHooks("", "gone", "");
        ship* s = factory()->createShipFromRecord(r);
        ASSERT_NE(s->getCommVoice(), nullptr);
        EXPECT_EQ(s->getCommVoice()->getName(), c.voice);
        EXPECT_EQ(s->getIff(), c.side);
        EXPECT_FLOAT_EQ(s->getPosition().x, 1);
        // The record's location sets both the current position and the start location: x 1 on one,
        // z 3 on the other.
        EXPECT_FLOAT_EQ(s->getStartLocation().z, 3);
        EXPECT_EQ(s->getPilot(), c.pilot);
        EXPECT_TRUE(s->isMustSurvive());
        EXPECT_TRUE(s->isRefueler());
        EXPECT_EQ(s->getScriptId(), "s1");
        EXPECT_EQ(s->getScripts().getOndestroy(), "gone");
    }
}

// A record with land set on a capital-ship file gives a CapitalShip with landing enabled, for the
// template and for its copy alike. The same record on a fighter file still gets a landing voice
// but no capital class.
TEST_F(FactoryTest, LandingOnlyOnACapitalShipAndCopiesKeepTheirClass) {
    CommsDouble comms;
    writeShip("cap.ship.xml",
              "<meshfile name=\"box.mesh.bin\"/>\n"
              "<capship num_components=\"1\">\n"
              "<component type=\"Core\" mesh=\"box.mesh.bin\" hit_points=\"9\"/>\n"
              "</capship>\n");
    ShipRecord r;
    r.setShipFile("cap.ship.xml");
    r.setAlignment(1);
    r.setLand(true);
    r.setPilot("Dock");
    r.setComm("base");
    ship* first = factory()->createShipFromRecord(r);
    ship* copy = factory()->createShipFromRecord(r);
    for (ship* s : {first, copy}) {
        ASSERT_TRUE(s->isA("CapitalShip"));
        EXPECT_TRUE(static_cast<CapitalShip*>(s)->isLandOn());
        EXPECT_EQ(static_cast<CapitalShip*>(s)->getNonTurretCount(), 1);
    }
    // The copy owns its own component rather than sharing the template's: the two component
    // pointers differ.
    EXPECT_NE(static_cast<CapitalShip*>(copy)->getComponent(0), static_cast<CapitalShip*>(first)->getComponent(0));
    // Reuses the same record and changes only the ship file, so pilot, side, land and comm stay as
    // set above.
    r.setShipFile("a.ship.xml");
    ship* fighter = factory()->createShipFromRecord(r);
    EXPECT_FALSE(fighter->isA("CapitalShip"));
    EXPECT_EQ(fighter->getCommVoice()->getName(), "landing base Dock");
}

// Record rotation is read as (pitch, yaw, roll) in degrees; the expected forward vectors come from
// the comments on the two setRotation calls.
TEST_F(FactoryTest, RecordRotationIsPitchYawRoll) {
    ShipRecord r;
    r.setShipFile("a.ship.xml");
    r.setRotation(Vec3(0, 90, 0));  // a quarter yaw turns forward toward right
    ship* s = factory()->createShipFromRecord(r);
    EXPECT_NEAR(s->getForward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(s->getForward().z, 0.0f, 1e-4f);
    // p is a copy of r with only the rotation changed; r itself still has mustSurvive at its
    // default, false, and so does the craft made from it.
    ShipRecord p = r;
    p.setRotation(Vec3(90, 0, 0));  // a quarter pitch turns forward away from up
    ship* t = factory()->createShipFromRecord(p);
    EXPECT_NEAR(t->getForward().y, -1.0f, 1e-4f);
    EXPECT_FALSE(r.getMustSurvive());
    EXPECT_FALSE(s->isMustSurvive());
}

}  // namespace
