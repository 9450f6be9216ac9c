/*
 * Exercises CapitalShip with recording doubles for services, combat effects, mission and voice.
 * Covered: part loss and its explosions, the rule that the ship dies when its plain components are
 * gone, the two-step friendly-fire escalation, the landing conditions and the landing voice, part
 * world matrices, IFF colours, and copying. makeCapital(components, turrets) numbers its parts
 * components first, then turrets; the tests rely on that order. The fixture runs each test inside
 * a temporary working folder that holds a sounds.xml, with sound turned off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/combat-ai/CombatAiSupport.h"
#include "tests/support/RecordingMission.h"
#include "tests/world/WorldDoubles.h"
#include "world/World.h"

namespace {

using namespace shiptest;
using aitest::makeCapital;
using aitest::RecordingCombat;
using testsupport::RecordingMission;

// Parts play their hit sounds through the audio service: sound is off,
// with a "sounds.xml" in a working folder of its own.
class CapitalShipTest : public testing::Test {
protected:
    void SetUp() override {
        // The working folder is entered first, so the relative sounds.xml written next lands in
        // the temporary folder.
        cwd = std::make_unique<testsupport::ScopedWorkingDir>(dir.path());
        testsupport::writeFile("sounds.xml", audiotest::soundsXml());
        audiotest::setAudioSettings(false, false);
    }
    // The World is cleared and the sound factory destroyed while still inside the temporary
    // folder; the old working folder is restored last.
    void TearDown() override {
        World::instance()->clear();
        SoundFactory::destroyInstance();
        cwd.reset();
    }

    // dir is declared before cwd, so members are destroyed in reverse order: the working folder is
    // left before the temporary folder is removed.
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;

    // These are built fresh for each test. The tests read services and combat for the explosions,
    // sounds and shockwaves the ship produces.
    FakeClock clock;
    RecordingServices services;
    RecordingCombat combat;
};

TEST_F(CapitalShipTest, EachLostPartExplodesOnceAtTheNextUpdate) {
    RecordingMission mission;
    // Parts 0 to 2 are plain components of 10 hit points each and part 3 is the turret, so 20
    // damage destroys each part hit.
    auto cap = makeCapital({10, 10, 10}, 1);
    cap->getComponent(0)->damage(20, Vec3(), false);
    cap->getComponent(1)->damage(20, Vec3(), false);
    cap->getComponent(3)->damage(20, Vec3(), false);  // the turret
    EXPECT_EQ(services.count("explosion"), 0) << "not before the update";
    cap->update();
    // Each lost part yields one size-50 explosion and one explosion sound, and only at the update.
    EXPECT_EQ(services.count("explosion 50"), 3);
    EXPECT_EQ(services.count("sound explosion"), 3);
    ASSERT_EQ(services.explosions.size(), 3u);
    // At the parts' world places, the turret's last.
    for (int i : {0, 1}) {
        EXPECT_FLOAT_EQ(services.explosions[static_cast<std::size_t>(i)].at.z,
                        cap->getComponentPosition(i).z);
    }
    EXPECT_FLOAT_EQ(services.explosions[2].at.y, cap->getComponentPosition(3).y);
    EXPECT_FALSE(cap->isDead()) << "one plain component stands";
    cap->update();
    EXPECT_EQ(services.count("explosion"), 3) << "reported once";
    EXPECT_EQ(cap->getLiveNonTurretCount(), 1);
    EXPECT_EQ(cap->getLiveTurretCount(), 0);
}

TEST_F(CapitalShipTest, DiesWhenEveryPlainComponentIsGoneWhateverTheTurrets) {
    struct Case {
        const char* what;
        std::vector<int> components;
        int turrets;
        std::vector<int> destroy;  // part indexes
        bool dies;
    };
    // The third case destroys parts 0 and 1, both plain components, leaving two turrets. With one
    // component, the turrets are parts 1 and 2. Damage of 50 exceeds each part's 10 hit points.
    const Case cases[] = {
        {"no plain components: first update", {}, 1, {}, true},
        {"every turret but no component", {10}, 2, {1, 2}, false},
        {"last component with turrets left", {10, 10}, 2, {0, 1}, true},
    };
    for (const Case& c : cases) {
        RecordingMission mission;
        // combat lives in the fixture and is shared by the loop, so it is cleared per case;
        // mission and voice are rebuilt each time.
        combat.calls.clear();
        auto cap = makeCapital(c.components, c.turrets);
        RecordingVoice voice;
        cap->setComm(&voice, "carrier");
        for (int i : c.destroy) cap->getComponent(i)->damage(50, Vec3(), false);
        cap->update();
        EXPECT_EQ(cap->isDead(), c.dies) << c.what;
        int reports = 0;
        for (const std::string& call : mission.calls()) {
            // rfind with position 0 is a starts-with test.
            if (call.rfind("shipDestroyed", 0) == 0) {
                ++reports;
                EXPECT_EQ(call, "shipDestroyed " + RecordingMission::shipText(cap.get()) +
                                    " destroyed")
                    << c.what;
            }
        }
        EXPECT_EQ(reports, c.dies ? 1 : 0) << c.what;
        EXPECT_EQ(combat.count("shockwave"), c.dies ? 1 : 0) << c.what;
        EXPECT_EQ(voice.lines.empty() ? "" : voice.lines.back(), c.dies ? "dead" : "") << c.what;
        // A second update must not repeat the shockwave: destruction is handled once, and the
        // wreck is not marked for removal.
        cap->update();
        EXPECT_EQ(combat.count("shockwave"), c.dies ? 1 : 0) << c.what << ": destroyed once";
        EXPECT_FALSE(cap->readyForRemoval()) << c.what << ": a wreck stays";
    }
}

TEST_F(CapitalShipTest, DestructionLeavesItsExplosionsAndAWideShockwave) {
    // No parts at all, so the first update destroys the ship. With no mission there is nothing to
    // report.
    auto cap = makeCapital({});
    cap->update();  // no mission: nothing reported, still destroyed
    ASSERT_TRUE(cap->isDead());
    // This ship has no meshes: bounds radius 0, so the centre explosion has
    // size 0; the two explosion points give size 50 each.
    EXPECT_EQ(services.count("explosion 0"), 1);
    EXPECT_EQ(services.count("explosion 50"), 2);
    ASSERT_EQ(services.explosions.size(), 3u);
    Vec3 at = cap->getPosition();
    // The two explosion points lie 40 ahead of and 40 behind the ship's position along z.
    EXPECT_FLOAT_EQ(services.explosions[1].at.z, at.z + 40.0f);
    EXPECT_FLOAT_EQ(services.explosions[2].at.z, at.z - 40.0f);
    EXPECT_FLOAT_EQ(combat.shockwaveDuration, 2.0f);
    EXPECT_EQ(combat.count("explosion sound"), 1);
}

TEST_F(CapitalShipTest, FriendlyFireWarnsAtSixtyAndTurnsTraitorAtTwoHundredALaterFrame) {
    RecordingMission mission;
    // Parts 0 and 1 are plain with 1000 hit points and part 2 is the turret, so no hit here
    // destroys a part.
    auto cap = makeCapital({1000, 1000}, 1);
    RecordingVoice voice;
    cap->setComm(&voice, "carrier");
    cap->setIff(1);
    // Lines recorded while setting up are dropped, so the check sees only the warnings.
    voice.lines.clear();
    cap->getComponent(0)->damage(59, Vec3(), true);
    cap->update();
    EXPECT_EQ(cap->getFriendlyFireWarning(), 0);
    // 59 + 1 = 60 from the player across parts reaches the warning. The 5 not from the player is
    // not counted.
    cap->getComponent(2)->damage(1, Vec3(), true);  // the turret's count adds in
    cap->getComponent(1)->damage(5, Vec3(), false); // not the player's
    cap->update();
    EXPECT_EQ(cap->getFriendlyFireWarning(), 1);
    EXPECT_EQ(voice.lines, std::vector<std::string>{"watchit"});

    mission.clearCalls();
    // The tally passes 200 with the warning already given, so this frame moves to traitor and
    // calls setPlayerTraitor once.
    cap->getComponent(1)->damage(500, Vec3(), true);  // far past 200 in one hit
    cap->update();
    EXPECT_EQ(cap->getFriendlyFireWarning(), 2);
    EXPECT_EQ(voice.lines, (std::vector<std::string>{"watchit", "traitor"}));
    int traitor = 0;
    for (const std::string& c : mission.calls()) traitor += c == "setPlayerTraitor" ? 1 : 0;
    EXPECT_EQ(traitor, 1);

    // Both steps in one frame are not possible: the second waits a frame.
    auto other = makeCapital({1000});
    other->setIff(1);
    // One hit of 300 passes both thresholds, yet each update advances the warning by one step
    // only.
    other->getComponent(0)->damage(300, Vec3(), true);
    other->update();
    EXPECT_EQ(other->getFriendlyFireWarning(), 1);
    other->update();
    EXPECT_EQ(other->getFriendlyFireWarning(), 2);

    // A side change clears every part's tally.
    other->setIff(-1);
    EXPECT_EQ(other->getComponent(0)->getDamageCounter(), 0);
}

TEST_F(CapitalShipTest, LandingNeedsPermissionThePlayerACompleteMissionAndAWholeShip) {
    struct Case {
        const char* what;
        bool allowed, byPlayer, complete, dead;
        bool lands;
    };
    const Case cases[] = {
        {"all four", true, true, true, false, true},
        {"not allowed", false, true, true, false, false},
        {"another ship", true, false, true, false, false},
        {"mission not complete", true, true, false, false, false},
        {"a wreck", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        RecordingMission mission;
        auto player = makeShip(ShipValues());
        player->makePlayer();
        auto stranger = makeShip(ShipValues());
        mission.setPlayer(player.get());
        mission.setComplete(c.complete);
        auto cap = makeCapital({10});
        cap->setLandOn(c.allowed);
        if (c.dead) cap->kill();
        // Landing is attempted through collide. Only the player's ship can trigger doLanding, and
        // only when all the other conditions hold.
        cap->collide(c.byPlayer ? player.get() : stranger.get());
        int landings = 0;
        for (const std::string& call : mission.calls()) landings += call == "doLanding" ? 1 : 0;
        EXPECT_EQ(landings, c.lands ? 1 : 0) << c.what;
    }
    // Without a mission a touch is a plain collision.
    auto player = makeShip(ShipValues());
    auto cap = makeCapital({10});
    cap->setLandOn(true);
    // With no RecordingMission alive, the touch must not throw.
    EXPECT_NO_THROW(cap->collide(player.get()));
}

TEST_F(CapitalShipTest, LandingPermissionChangesTheVoiceOnlyOnAChange) {
    aitest::RecordingComms comms;
    RecordingVoice voice;
    auto cap = makeCapital({10});
    cap->setComm(&voice, "carrier");
    cap->setIff(1);
    // Comms made during setComm and setIff are dropped, so only setLandOn's effect is checked.
    comms.made.clear();
    // Landing is already off, so setting it off again creates no voice.
    cap->setLandOn(false);
    EXPECT_TRUE(comms.made.empty());
    cap->setLandOn(true);
    ASSERT_EQ(comms.made, std::vector<std::string>{"landing carrier Voice"});
    EXPECT_EQ(cap->getCommVoice(), comms.voices.back().get());
    EXPECT_EQ(comms.voices.back()->lines, std::vector<std::string>{"side 1"});
    cap->setLandOn(true);
    EXPECT_EQ(comms.made.size(), 1u);
    EXPECT_TRUE(cap->isLandOn());
    // Clears the global CommsManager instance before the local comms object goes out of scope.
    CommsManager::setInstance(nullptr);
}

TEST_F(CapitalShipTest, UpdateGivesThePartsTheirWorldMatricesWithoutDrawing) {
    auto cap = makeCapital({10, 10});
    cap->setPosition(Vec3(100, 0, 0));
    // Facing +x: the part at (10, 0, 5) in ship coordinates lies at
    // (100 + 5, 0, -10) in the world.
    cap->setOrientation(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1));
    cap->update();
    // The position is read after update because the frame's motion may move the ship.
    Vec3 at = cap->getPosition();  // after the frame's motion
    float m[16];
    cap->getComponent(0)->getTransform(m);
    EXPECT_NEAR(m[12], at.x + 5.0f, 1e-4f);
    EXPECT_NEAR(m[13], at.y, 1e-4f);
    EXPECT_NEAR(m[14], at.z - 10.0f, 1e-4f);
    // The part's x axis is the ship's right.
    EXPECT_NEAR(m[2], -1.0f, 1e-5f);
    cap->getComponent(1)->getTransform(m);
    // The second part is expected 20 to the ship's right, which is z - 20 in the world.
    EXPECT_NEAR(m[14], at.z - 20.0f, 1e-4f);
    Vec3 w = cap->getComponent(1)->getWorldPosition();
    Vec3 p = cap->getComponentPosition(1);
    EXPECT_FLOAT_EQ(w.x, p.x);
    EXPECT_FLOAT_EQ(w.z, p.z);
}

TEST_F(CapitalShipTest, ColoursAndKinds) {
    auto cap = makeCapital({10});
    EXPECT_EQ(cap->isKind(0xFFFF), 0x33);
    EXPECT_TRUE(cap->isA("CapitalShip"));
    EXPECT_TRUE(cap->isA("ship"));
    struct Case {
        int side;
        bool dead;
        float r, g, b;
    };
    // Colours by side: 1, -1 and 0 each have their own colour, any other side such as 5 gets red,
    // and a dead ship is grey whatever its side.
    const Case cases[] = {{1, false, 0.0f, 0.70196f, 1.0f}, {-1, false, 1.0f, 0.5f, 0.0f},
                          {0, false, 0.6f, 0.6f, 0.6f},     {5, false, 1.0f, 0.0f, 0.0f},
                          {1, true, 0.6f, 0.6f, 0.6f}};
    for (const Case& c : cases) {
        auto s = makeCapital({10});
        s->setIff(c.side);
        if (c.dead) s->kill();
        Color col = s->getIffColor(nullptr);
        EXPECT_FLOAT_EQ(col.r, c.r) << c.side;
        EXPECT_FLOAT_EQ(col.g, c.g) << c.side;
        EXPECT_FLOAT_EQ(col.b, c.b) << c.side;
    }
    // The hull ignores every hit.
    cap->damage(1000, Vec3(), true);
    EXPECT_FALSE(cap->isDead());
    EXPECT_FALSE(cap->isAIEnabled());
}

TEST_F(CapitalShipTest, CopyHasIntactPartsOfItsOwn) {
    auto cap = makeCapital({10, 20}, 1);
    cap->getComponent(0)->damage(50, Vec3(), false);
    cap->setLandOn(true);
    // The copy gets fresh parts: it shares no Component with the original and has none destroyed,
    // while keeping their maximum hit points and the explosion points. Landing permission and AI
    // are not carried over.
    CapitalShip copy(*cap);
    ASSERT_EQ(copy.getComponentCount(), 3);
    EXPECT_NE(copy.getComponent(0), cap->getComponent(0));
    EXPECT_FALSE(copy.getComponent(0)->isDestroyed());
    EXPECT_EQ(copy.getComponent(1)->getMaxHitPoints(), 20);
    EXPECT_FALSE(copy.isLandOn());
    EXPECT_FALSE(copy.isAIEnabled());
    EXPECT_EQ(copy.getExplosionPoints().size(), 2u);
}

}  // namespace
