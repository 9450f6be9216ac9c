// The running mission on the demo ships: set-up, arrival at navigation
// points, waves, end conditions, script hooks and statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Constants.h"
#include "core/Exceptions.h"
#include "core/GameRandom.h"
#include "core/Timer.h"
#include "mission/CommQueue.h"
#include "mission/MissionStats.h"
#include "mission/RunningMission.h"
#include "mission/script/Script.h"
#include "tests/mission/MissionPlay.h"
#include "tests/mission/MissionTest.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"
#include "world/ship/ShipFactory.h"

namespace {

using missionplay::missionXml;
using missionplay::navpointXml;
using missionplay::ShipLine;
using testsupport::tickAt;

// Attributes that make a record the player's: a friendly ship flown by the player, whose script id
// is "p".
const char* const PLAYER = "pilot=\"player\" alignment=\"friend\" scriptid=\"p\"";

// Searches the World's object list, because a ship can stay in a mission list while it is out of
// the World, so the tests check both.
bool inWorld(Object3d* o) {
    const auto& list = World::instance()->objects();
    return std::find(list.begin(), list.end(), o) != list.end();
}

// Joins log entries with " | " so that a sequence compares as one string: {"a", "b"} gives "a |
// b", and an empty log gives "".
std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " | ") + line;
    return text;
}

class RunningMissionTest : public missionplay::MissionTest {
protected:
    // A mission of one navigation point holding the player and these ships.
    RunningMission& startWith(const std::vector<ShipLine>& ships, const std::string& lua = "", int waves = 1) {
        // The player's kestrel goes first, so ships[0] is the player and the test's own ships
        // start at index 1.
        std::vector<ShipLine> all = {{"kestrel", PLAYER, Vec3(0, 0, 0), ""}};
        all.insert(all.end(), ships.begin(), ships.end());
        return start(missionXml("M", {navpointXml("Alpha", waves, all, Vec3(0, 0, 0))}), lua);
    }
};

// ---- Construction ----

TEST_F(RunningMissionTest, MainChunkSettingsAreUndoneButScriptControlStays) {
    // The main chunk runs while the mission is being built, and every setting it makes is checked
    // below.
    RunningMission& m = startWith({}, R"(
        test_log(tostring(test_isRunning()))
        test_setTotalScore(50)
        test_setOverallPercent(0.25)
        test_setFormation(2)
        test_setPlayerTraitor()
        test_setEnemiesAreAlive(true)
        test_setNextNav(0)
        test_setScriptControl(true)
    )");
    // The script saw the mission as running during construction.
    EXPECT_EQ(join(missionplay::log()), "true");
    EXPECT_EQ(Mission::getInstance(), &m);
    EXPECT_EQ(RunningMission::current(), &m);
    // Score, percent, formation, traitor flag, enemy flag and next navigation point read back as
    // defaults, whatever the main chunk set.
    EXPECT_EQ(m.getTotalScore(), 0);
    EXPECT_EQ(m.getOverallPercent(), 1.0f);
    EXPECT_EQ(m.getFormation(), 0);
    EXPECT_FALSE(m.isPlayerTraitor());
    EXPECT_FALSE(m.areEnemiesAlive());
    EXPECT_EQ(m.getNextScriptNavpoint(), -1);
    // Of the main chunk's settings, only script control survives construction.
    EXPECT_TRUE(m.isScriptControlled());
    EXPECT_EQ(m.getSectorFile(), "none.sector.xml");
    // The start time is the fixture's fake clock value of 5000 ms.
    EXPECT_EQ(m.getStartTime(), 5000u);
}

TEST_F(RunningMissionTest, MainChunkNamingAMissingShipFileLeavesNoMission) {
    // A missing ship file named in the main chunk aborts construction, and neither instance
    // pointer is left set.
    EXPECT_THROW(startWith({}, "test_createShip(\"nosuch\")\n"), FileNotFoundException);
    EXPECT_EQ(Mission::getInstance(), nullptr);
    EXPECT_EQ(RunningMission::current(), nullptr);
}

TEST(RunningMissionScriptName, IsTheFileNameUpToItsFirstDot) {
    const struct {
        const char* missionFile;
        const char* script;
    } cases[] = {
        {"m1.mission.xml", "m1.lua"},
        {"./m1.mission.xml", ".lua"},
        {"m1", "m1.lua"},
        {"dir/a.b.mission.xml", "dir/a.lua"},
    };
    // The cut falls at the first dot anywhere in the path, so "./m1.mission.xml" cuts at its start
    // and gives ".lua", while "m1" has no dot and keeps its whole name.
    for (const auto& c : cases) EXPECT_EQ(RunningMission::scriptFileFor(c.missionFile), c.script) << c.missionFile;
}

TEST_F(RunningMissionTest, PlayerShipFileReplacesOnlyThePlayersRecord) {
    const struct {
        const char* playerShipFile;
        const char* playerName;
    } cases[] = {{"", "Wraith"}, {"kestrel.ship.xml", "Kestrel"}};
    for (const auto& c : cases) {
        const std::string xml = missionXml(
            "M", {navpointXml("Alpha", 1,
                              {{"wraith", PLAYER, Vec3(0, 0, 0), ""},
                               {"wraith", "pilot=\"Bob\" alignment=\"friend\" scriptid=\"bob\"", Vec3(20, 0, 0), ""}},
                              Vec3(0, 0, 0))});
        // Without a player ship file the player flies the record's own wraith. With
        // kestrel.ship.xml only the player changes, and Bob's wraith record stays a Wraith.
        RunningMission& m = start(xml, "", c.playerShipFile);
        m.enterNavpoint();
        ASSERT_NE(m.getPlayer(), nullptr);
        EXPECT_EQ(m.getPlayer()->getName(), c.playerName) << c.playerShipFile;
        EXPECT_EQ(byId("bob")->getName(), "Wraith") << c.playerShipFile;
        // Ends each case's mission so the next start finds the instances free.
        missionplay::endMission(mission_);
    }
}

// The ship factory holds ShipFactory::CAPACITY craft. A mission whose
// records need one craft more is refused when it is built; one that needs
// exactly that many flies its worst case to the last craft: the take-off
// craft, the other types preloaded, every record and a rescue craft of a new
// type.
TEST_F(RunningMissionTest, AMissionNeedingMoreCraftThanTheFactoryHoldsIsRefusedAtSetUp) {
    // The player's kestrel and raiders: two types, one record each, a rescue.
    auto mission = [](int need) {
        // The lambda gives need - 3 records: the player plus need - 4 raiders, spaced 50 apart
        // along z from 400.
        std::vector<ShipLine> ships = {{"kestrel", PLAYER, Vec3(0, 0, 0), ""}};
        for (int i = 0; i < need - 4; ++i) ships.push_back({"wraith", "", Vec3(0, 0, 400.0f + 50.0f * i), ""});
        return missionXml("M", {navpointXml("Alpha", 1, ships, Vec3(0, 0, 0))});
    };
    const int capacity = ShipFactory::CAPACITY;
    try {
        start(mission(capacity + 1));
        FAIL() << "a mission needing " << capacity + 1 << " craft was built";
    } catch (const DataFileException& e) {
        EXPECT_EQ(e.getFileName(), "m.mission.xml");
        // The numbers in this message are fixed text, so this check fits a CAPACITY of 300.
        EXPECT_EQ(e.getText(), "its ship records need 301 craft, more than the 300 the game holds at once");
    }
    // A refused mission leaves no instance behind.
    EXPECT_EQ(Mission::getInstance(), nullptr);

    // At exactly capacity, the records make capacity - 3 craft. The take-off craft, the preload
    // and the pelican made last as the rescue bring the factory's count to capacity.
    RunningMission& m = start(mission(capacity));
    ShipFactory* factory = ShipFactory::instance();
    ASSERT_NE(m.createTakeOffShip(), nullptr);
    m.preloadShipTypes();
    m.enterNavpoint();
    // One ship per record: the player and the raiders.
    EXPECT_EQ(static_cast<int>(m.getShips().size()), capacity - 3);
    EXPECT_NE(factory->createShip("pelican.ship.xml"), nullptr);
    EXPECT_EQ(factory->getCreatedCount(), capacity);
}

// ---- Arrival ----

TEST_F(RunningMissionTest, ArrivalBringsFollowersIntoFormationAndClearsTargets) {
    // After the jump, the checks show the fighter with last_autopilot_nav 0 left at Alpha, while
    // the one without the attribute and the one with 1 arrive at Beta.
    const std::string fighters = "alignment=\"friend\" autopilot=\"true\"";
    const std::string xml = missionXml(
        "M",
        {navpointXml("Alpha", 1,
                     {{"kestrel", PLAYER, Vec3(5, 6, 7), ""},
                      {"kestrel", fighters + " last_autopilot_nav=\"0\" scriptid=\"stay\"", Vec3(40, 0, 0), ""},
                      {"kestrel", fighters + " scriptid=\"always\"", Vec3(60, 0, 0), ""},
                      {"kestrel", fighters + " last_autopilot_nav=\"1\" scriptid=\"one\"", Vec3(80, 0, 0), ""},
                      {"wraith", "scriptid=\"foe\"", Vec3(0, 0, 400), ""}},
                     Vec3(0, 0, 0)),
         navpointXml("Beta", 1, {{"wraith", "scriptid=\"foe2\"", Vec3(0, 0, 600), ""}}, Vec3(0, 0, 5000),
                     "<asteroids number=\"10\" radius=\"100\">\n<point x=\"0\" y=\"0\" z=\"5000\"/>\n</asteroids>\n")});
    RunningMission& m = start(xml);
    m.enterNavpoint();
    ship* player = m.getPlayer();
    ASSERT_NE(player, nullptr);
    // Every target is set before the jump, so the null targets found after arrival show that
    // arrival cleared them.
    for (const char* id : {"stay", "always", "one", "foe"}) byId(id)->setTarget(player);
    player->setTarget(byId("foe"));
    // The player is moved and turned away, so arrival has to restore its start position and its
    // facing along +z.
    player->setPosition(Vec3(900, 900, 900));
    player->rotateBy(0, 90, 0);

    m.setNavpointIndexes(1, 0);
    m.enterNavpoint();

    ship* stay = byId("stay");
    ship* always = byId("always");
    ship* one = byId("one");
    ship* foe2 = byId("foe2");
    const auto& ships = m.getShips();
    // Ships left at Alpha, the enemy foe included, leave both the mission's list and the World.
    EXPECT_EQ(std::count(ships.begin(), ships.end(), stay), 0);
    EXPECT_FALSE(inWorld(stay));
    EXPECT_EQ(std::count(ships.begin(), ships.end(), byId("foe")), 0);
    EXPECT_FALSE(inWorld(byId("foe")));
    // After arrival the order is the player, the followers in record order, then Beta's wave.
    EXPECT_EQ(ships, (std::vector<ship*>{player, always, one, foe2}));

    // The player at its start, facing +z; the followers in the first two
    // slots of formation 0 beside it.
    EXPECT_EQ(player->getPosition(), Vec3(5, 6, 7));
    EXPECT_EQ(player->getForward(), Vec3(0, 0, 1));
    EXPECT_EQ(player->getUp(), Vec3(0, 1, 0));
    // Formation 0's first two slots lie 12 to either side and 10 behind. From (5, 6, 7) that gives
    // (-7, 6, -3) and (17, 6, -3).
    EXPECT_EQ(always->getPosition(), Vec3(5 - 12, 6, 7 - 10));
    EXPECT_EQ(one->getPosition(), Vec3(5 + 12, 6, 7 - 10));
    EXPECT_EQ(always->getForward(), Vec3(0, 0, 1));
    for (ship* s : {always, one}) EXPECT_TRUE(inWorld(s));
    EXPECT_TRUE(inWorld(player));

    // The player's AI is off after arrival, and every other ship's AI is on.
    EXPECT_FALSE(player->isAIEnabled());
    for (ship* s : {always, one, foe2}) EXPECT_TRUE(s->isAIEnabled());
    EXPECT_EQ(World::instance()->asteroids().size(), 512u);
    for (ship* s : ships) EXPECT_EQ(s->getTarget(), nullptr);
    // Only foe2 counts as an enemy at Beta.
    EXPECT_EQ(m.getEnemiesHere(), 1);
    EXPECT_EQ(m.getCurrentNavpoint(), 1);
}

TEST_F(RunningMissionTest, ArrivalHooksRunInOrderAndOnlyOnce) {
    const std::string xml = missionXml(
        "M", {navpointXml("Alpha", 1, {{"kestrel", PLAYER, Vec3(0, 0, 0), ""}}, Vec3(0, 0, 0),
                          "<script oncreate=\"enterA\" ondestroy=\"leaveA\"/>\n"),
              navpointXml("Beta", 1, {}, Vec3(0, 0, 100), "<script oncreate=\"enterB\" ondestroy=\"leaveB\"/>\n")});
    testsupport::writeFile("m.mission.xml", xml);
    RunningMission& m = start(xml, R"(
        function enterA() test_log("enter A") end
        function leaveA() test_log("leave A") end
        function enterB() test_log("enter B") end
        function leaveB() test_log("leave B") end
    )");
    m.enterNavpoint();
    m.setNavpointIndexes(1, 0);
    m.enterNavpoint();
    // Each hook appears once: Alpha's oncreate at the first arrival, Alpha's ondestroy on leaving,
    // then Beta's oncreate.
    EXPECT_EQ(join(missionplay::log()), "enter A | leave A | enter B");
}

TEST_F(RunningMissionTest, ScriptControlledRevisitBringsBackTheWreckWithoutWaveZero) {
    const std::string xml = missionXml(
        "M", {navpointXml("Alpha", 1,
                          {{"kestrel", PLAYER, Vec3(0, 0, 0), ""},
                           {"bastion", "scriptid=\"cap\"", Vec3(0, 0, 2000), ""},
                           {"wraith", "scriptid=\"foe\"", Vec3(0, 0, 600), ""}},
                          Vec3(0, 0, 0)),
              navpointXml("Beta", 1, {}, Vec3(0, 0, 9000))});
    RunningMission& m = start(xml, "test_setScriptControl(true)\n");
    m.enterNavpoint();
    ship* cap = byId("cap");
    cap->destroy();
    // Under script control, a destroyed capital ship stays in its navigation point's spawned list.
    EXPECT_EQ(m.getNavpoint(0)->getSpawned(), std::vector<ship*>{cap});
    const int made = ShipFactory::instance()->getCreatedCount();

    m.setNavpointIndexes(1, 0);
    m.enterNavpoint();
    // Leaving Alpha takes the wreck out of the World.
    EXPECT_FALSE(inWorld(cap));
    m.setNavpointIndexes(0, 1);
    m.enterNavpoint();

    // The revisit makes no craft. The wreck returns, but foe of wave 0 is not spawned again, so no
    // enemy is here.
    EXPECT_EQ(ShipFactory::instance()->getCreatedCount(), made);
    EXPECT_EQ(m.getShips(), (std::vector<ship*>{m.getPlayer(), cap}));
    EXPECT_TRUE(inWorld(cap));
    // The spawned list is empty once the wreck is back among the ships.
    EXPECT_TRUE(m.getNavpoint(0)->getSpawned().empty());
    EXPECT_EQ(m.getEnemiesHere(), 0);
}

TEST_F(RunningMissionTest, MissionWithoutPlayerArrivesWithAsteroidsAroundTheNavigationPoint) {
    const std::string xml = missionXml(
        "M", {navpointXml("Alpha", 1,
                          {{"kestrel", "alignment=\"friend\" autopilot=\"true\" scriptid=\"w\"", Vec3(0, 0, 0), ""}},
                          Vec3(0, 0, 0)),
              navpointXml("Beta", 1, {}, Vec3(100000, 0, 0),
                          "<asteroids number=\"10\" radius=\"100\">\n<point/>\n</asteroids>\n")});
    RunningMission& m = start(xml);
    m.enterNavpoint();
    m.setNavpointIndexes(1, 0);
    m.enterNavpoint();
    // No record is the player's, so getPlayer stays null and the fighter has no one to follow.
    EXPECT_EQ(m.getPlayer(), nullptr);
    EXPECT_EQ(m.getShips(), std::vector<ship*>{byId("w")});
    // With no leader, the fighter keeps its start position and takes no formation slot.
    EXPECT_EQ(byId("w")->getPosition(), Vec3(0, 0, 0)) << "at its start, beside nobody";
    ASSERT_EQ(World::instance()->asteroids().size(), 512u);
    float nearest = 1e30f;
    for (Object3d* rock : World::instance()->asteroids())
        nearest = std::min(nearest, rock->getPosition().distanceTo(Vec3(100000, 0, 0)));
    // The asteroid point gives no coordinates, yet the nearest rock lies within 6000 of Beta at x
    // = 100000, so the field follows the navigation point.
    EXPECT_LT(nearest, 6000.0f);
}

// ---- Waves ----

// Wave make-up as (id, side, wave); the deaths in order. A death launches
// the next wave before its own ondestroy hook runs.
TEST_F(RunningMissionTest, WavesFollowTheEnemiesOfTheWaveBefore) {
    struct Member {
        const char* id;
        int side;
        int wave;
    };
    // In case one, the deaths of f1 and of e1 (while e2 lives) launch nothing, and e2's death
    // launches n1 before "died e2". In case three, n1 dies while x lives, so no wave follows, and
    // x's death relaunches wave 1, the last wave.
    const struct {
        const char* name;
        std::vector<Member> ships;
        int waves;
        const char* extra;  // an enemy made outside the waves
        std::vector<const char*> deaths;
        const char* log;
    } cases[] = {
        {"two enemies, not a friend",
         {{"e1", -1, 0}, {"f1", 1, 0}, {"e2", -1, 0}, {"n1", -1, 1}},
         2,
         nullptr,
         {"f1", "e1", "e2"},
         "made e1 | made f1 | made e2 | died f1 | died e1 | made n1 | died e2"},
        {"an enemy-less wave 0 yields at the first death",
         {{"f1", 1, 0}, {"f2", 0, 0}, {"n1", -1, 1}},
         2,
         nullptr,
         {"f2"},
         "made f1 | made f2 | made n1 | died f2"},
        {"wave 1 again after the last",
         {{"e1", -1, 0}, {"n1", -1, 1}},
         2,
         "x",
         {"e1", "n1", "x"},
         "made e1 | made x | made n1 | died e1 | died n1 | made n1 | died x"},
    };
    // The hooks log each creation and death by script id, so the order of waves and deaths can be
    // read from the log.
    const std::string lua = R"(
        function made(id) test_log("made " .. id) end
        function died(id) test_log("died " .. id) end
    )";
    for (const auto& c : cases) {
        std::vector<ShipLine> lines;
        for (const Member& s : c.ships) {
            // Side 1 is friend, 0 is neutral and any other value is enemy. Each ship sits 50
            // further along x than the one before.
            const char* side = s.side == 1 ? "friend" : s.side == 0 ? "neutral" : "enemy";
            lines.push_back({"wraith",
                             std::string("scriptid=\"") + s.id + "\" alignment=\"" + side + "\" wave=\"" +
                                 std::to_string(s.wave) + "\"",
                             Vec3(static_cast<float>(lines.size()) * 50, 0, 500), "oncreate=\"made\" ondestroy=\"died\""});
        }
        missionplay::log().clear();
        RunningMission& m = start(missionXml("M", {navpointXml("Alpha", c.waves, lines, Vec3(0, 0, 0))}), lua);
        m.enterNavpoint();
        // The extra ship is made from a bare record after arrival, so it belongs to no wave.
        if (c.extra) {
            ShipRecord record;
            record.setShipType("wraith");
            record.scriptId = c.extra;
            record.hooks = ScriptHooks("made", "died", "");
            m.createShip(record);
        }
        for (const char* id : c.deaths) {
            ship* s = byId(id);
            ASSERT_NE(s, nullptr) << c.name << ": " << id;
            s->destroy();
        }
        // The whole log must match, including where each "made" falls among the deaths.
        EXPECT_EQ(join(missionplay::log()), c.log) << c.name;
        missionplay::endMission(mission_);
    }
}

// ---- End conditions ----

TEST_F(RunningMissionTest, EndConditionsAnnounceEachOutcomeOnce) {
    enum Step { KillEnemy, KillEscort, Fail, Accomplish };
    const struct {
        const char* name;
        bool scriptControl;
        std::vector<Step> steps;
        int messages;
        const char* first;  // the front message's caption
        bool failed;
    } cases[] = {
        {"last enemy, then the escort", false, {KillEnemy, KillEscort}, 2, "Mission accomplished", true},
        {"the escort, then the last enemy", false, {KillEscort, KillEnemy}, 1, "Mission failed.", true},
        {"failed twice", false, {Fail, Fail}, 1, "Mission failed.", true},
        {"failed, then accomplished twice", false, {Fail, Accomplish, Accomplish}, 2, "Mission failed.", false},
        {"script control", true, {KillEnemy, KillEscort}, 0, "", false},
    };
    // The first outcome decides the caption, and a second failure adds no message. Accomplishing
    // after a failure clears the failed flag and announces once. Under script control nothing is
    // announced.
    for (const auto& c : cases) {
        CommQueue::clear();
        RunningMission& m = startWith(
            {{"wraith", "scriptid=\"foe\"", Vec3(0, 0, 500), ""},
             {"pelican", "scriptid=\"escort\" alignment=\"friend\" must_survive=\"true\"", Vec3(60, 0, 0), ""},
             {"wraith", "scriptid=\"later\" wave=\"1\"", Vec3(0, 0, 700), ""}},
            c.scriptControl ? "test_setScriptControl(true)\n" : "", 2);
        m.enterNavpoint();
        const int made = ShipFactory::instance()->getCreatedCount();
        bool firstKill = true;
        for (Step step : c.steps) {
            switch (step) {
                case KillEnemy:
                    byId("foe")->destroy();
                    // Killing foe alone would leave wave 1 to come, so the first kill also
                    // destroys "later". Under script control no wave is launched, as the created
                    // count confirms.
                    if (firstKill && !c.scriptControl) {
                        ASSERT_NE(byId("later"), nullptr) << c.name;
                        byId("later")->destroy();
                    }
                    firstKill = false;
                    break;
                case KillEscort: byId("escort")->destroy(); break;
                case Fail: m.setFailed(); break;
                case Accomplish: m.setAccomplished(); break;
            }
        }
        EXPECT_EQ(CommQueue::size(), c.messages) << c.name;
        EXPECT_EQ(CommQueue::getCaption(), c.first) << c.name;
        if (c.messages > 0) {
            EXPECT_EQ(CommQueue::getSpeaker(), "Computer") << c.name;
        }
        EXPECT_EQ(m.isFailed(), c.failed) << c.name;
        if (c.scriptControl) {
            EXPECT_EQ(ShipFactory::instance()->getCreatedCount(), made) << c.name;
        }
        missionplay::endMission(mission_);
    }
}

TEST_F(RunningMissionTest, TraitorTurnsBothWingmenIntoEnemiesCountedAsKills) {
    RunningMission& m = startWith({{"kestrel", "alignment=\"friend\" scriptid=\"w1\"", Vec3(30, 0, 0), ""},
                                   {"kestrel", "alignment=\"friend\" scriptid=\"w2\"", Vec3(-30, 0, 0), ""},
                                   {"wraith", "scriptid=\"foe\"", Vec3(0, 0, 900), ""}});
    m.enterNavpoint();
    ASSERT_EQ(m.getEnemiesHere(), 1);
    m.setPlayerTraitor();
    EXPECT_TRUE(m.isPlayerTraitor());
    // Turning traitor makes both friendly wingmen enemies, so the enemy count rises from 1 to 3,
    // and the player's IFF reads 1.
    EXPECT_EQ(m.getEnemiesHere(), 3);
    EXPECT_EQ(m.getPlayer()->getIff(), 1);
    byId("w1")->destroy();
    byId("w2")->destroy();
    // The wingmen's deaths count as enemy kills, not as losses, and foe keeps enemies alive.
    EXPECT_EQ(m.getEnemiesDestroyedHere(), 2);
    EXPECT_EQ(m.getEnemiesDestroyed(), 2);
    EXPECT_EQ(m.getNonEnemyLosses(), 0);
    EXPECT_TRUE(m.areEnemiesAlive());
}

TEST_F(RunningMissionTest, PlayerDeathMakesTheFixedCameraCurrent) {
    const struct {
        bool ejected;
        bool failed;
        bool endRecorded;
    } cases[] = {{false, false, false}, {true, true, true}};
    // Destroying the player leaves the mission not failed, and the debriefing at 9000 ms measures
    // 9000 - 5000 = 4000 ms. Ejecting fails the mission with its end recorded at 8000 ms, giving
    // 3000 ms.
    for (const auto& c : cases) {
        CommQueue::clear();
        tickAt(5000);
        RunningMission& m = startWith({{"wraith", "scriptid=\"foe\"", Vec3(0, 0, 900), ""}});
        m.enterNavpoint();
        ship* player = m.getPlayer();
        player->setPosition(Vec3(100, 20, 30));
        tickAt(8000);
        if (c.ejected) player->eject();
        else player->destroy();
        EXPECT_EQ(m.getPlayer(), nullptr);
        EXPECT_EQ(Camera::getCurrent(), FixedCamera::getInstance());
        // The fixed camera is placed 15 along -x from the player's last position of (100, 20, 30).
        EXPECT_EQ(FixedCamera::getInstance()->getPosition(), Vec3(85, 20, 30));
        EXPECT_EQ(m.isFailed(), c.failed);
        EXPECT_EQ(CommQueue::size(), 0) << "ejecting fails silently";
        // Either way, the player's ship counts as one non-enemy loss.
        EXPECT_EQ(m.getNonEnemyLosses(), 1);
        // The ejected pilot's rescue follows.
        CutScene* scene = CutScene::getCurrent();
        EXPECT_EQ(scene != nullptr && scene->isA("EjectCutscene"), c.ejected);
        tickAt(9000);
        std::unique_ptr<MissionStats> stats(m.createDebriefing());
        // A lost ship reports full hull damage.
        EXPECT_EQ(stats->getHullDamage(), 1.0f);
        EXPECT_EQ(stats->getMissionTime(), c.endRecorded ? 3000 : 4000);
        missionplay::endMission(mission_);
    }
}

// ---- Script hooks ----

TEST_F(RunningMissionTest, DuringHooksRunMoreThanASecondApartOnlyAfterArrival) {
    const std::string xml = missionXml(
        "M", {navpointXml("Alpha", 1, {{"kestrel", PLAYER, Vec3(0, 0, 0), "during=\"tick\""}}, Vec3(0, 0, 0),
                          "<script during=\"navtick\"/>\n")});
    RunningMission& m = start(xml, R"(
        function navtick() test_log("nav") end
        function tick(id) test_log(id) end
    )");
    std::vector<uint32_t> runs;
    uint32_t t = 5000;
    // Scripts update every 16 ms for two seconds before arrival, and no hook may run during that
    // time.
    for (; t < 7000; t += 16) {
        tickAt(t);
        m.updateScripts();
    }
    EXPECT_TRUE(missionplay::log().empty());
    m.enterNavpoint();
    // After arrival, the navigation point's during hook and the player's ("p") fire together on
    // each run.
    for (; t < 12000; t += 16) {
        tickAt(t);
        const size_t before = missionplay::log().size();
        m.updateScripts();
        if (missionplay::log().size() != before) {
            EXPECT_EQ(join(std::vector<std::string>(missionplay::log().begin() + static_cast<long>(before),
                                                    missionplay::log().end())),
                      "nav | p");
            runs.push_back(t);
        }
    }
    ASSERT_GE(runs.size(), 4u);
    // The first run comes only after arrival, past 7000 ms.
    EXPECT_GT(runs[0], 7000u);
    // In 16 ms steps, the first step more than 1000 ms after a run lands 63 × 16 = 1008 ms later.
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i] - runs[i - 1], 1008u);
}

TEST_F(RunningMissionTest, OndestroyFindsItsOwnShipBeforeTheIdGoes) {
    RunningMission& m = startWith({{"wraith", "scriptid=\"a\"", Vec3(0, 0, 500), "ondestroy=\"gone\""}},
                                  "function gone(id) test_log(id .. \" \" .. tostring(test_shipName(id))) end\n");
    m.enterNavpoint();
    byId("a")->destroy();
    // During ondestroy the id still resolves, so test_shipName returns "Wraith". Afterwards the id
    // answers null.
    EXPECT_EQ(join(missionplay::log()), "a Wraith");
    EXPECT_EQ(byId("a"), nullptr);
}

TEST_F(RunningMissionTest, HooksThatChangeTheShipListMidWalkAreSafe) {
    // The first ship's during hook destroys the next, removes the one after
    // and adds two new ones, every second.
    RunningMission& m = startWith(
        {{"wraith", "scriptid=\"a\"", Vec3(0, 0, 500), "during=\"churn\""},
         {"wraith", "scriptid=\"b\"", Vec3(50, 0, 500), "during=\"tick\" ondestroy=\"gone\""},
         {"wraith", "scriptid=\"c\"", Vec3(100, 0, 500), "during=\"tick\""},
         {"wraith", "scriptid=\"d\"", Vec3(150, 0, 500), "during=\"tick\""}},
        R"(
        test_setScriptControl(true)
        function churn(id)
            test_destroy("b")
            test_remove("c")
            test_addShip("wraith", "b", -1)
            test_addShip("wraith", "c", -1)
            test_log("churn")
        end
        function tick(id) test_log(id) end
        function gone(id) test_destroy(id) test_remove(id) end
    )");
    m.enterNavpoint();
    // Nobody shoots: only the hooks change the list.
    World::instance()->setCollisionsEnabled(false);
    // Three seconds of 16 ms steps from 7000 ms give four runs of churn, one second apart. With
    // collisions off, nothing else dies.
    for (uint32_t t = 7000; t < 10100; t += 16) {
        tickAt(t);
        m.updateScripts();
        World::instance()->update();
    }
    // On each run, b is destroyed and c removed before their turns, so d is the only other ship
    // that logs. The added b and c are given no during hook.
    EXPECT_EQ(join(missionplay::log()), "churn | d | churn | d | churn | d | churn | d");
    // The list stays at five (the player, a, d and the newest b and c), because each run destroys
    // and removes the pair the previous run added.
    EXPECT_EQ(m.getShips().size(), 5u);
}

TEST_F(RunningMissionTest, HookWithoutScriptIdWarnsAndTheDeathStillCounts) {
    RunningMission& m = startWith({{"wraith", "", Vec3(0, 0, 500), "ondestroy=\"boom\""}},
                                  "function boom(id) test_log(\"called\") end\n");
    m.enterNavpoint();
    // The nameless raider is the last ship in the list.
    ship* foe = m.getShips().back();
    testing::internal::CaptureStdout();
    foe->destroy();
    const std::string out = testing::internal::GetCapturedStdout();
    // With no script id, the hook is skipped and a warning is printed instead, and the death still
    // counts as an enemy kill.
    EXPECT_NE(out.find("Warning:  cannot execute boom because shipid is not definied for ship Wraith\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(missionplay::log().empty());
    EXPECT_EQ(m.getEnemiesDestroyed(), 1);
}

TEST_F(RunningMissionTest, AddShipNeedsScriptControl) {
    RunningMission& m = startWith({});
    m.enterNavpoint();
    ShipRecord record;
    record.setShipType("wraith");
    record.scriptId = "new";
    const int made = ShipFactory::instance()->getCreatedCount();
    testing::internal::CaptureStdout();
    // Without script control, addShip refuses, prints this notice, makes no craft and registers no
    // id.
    EXPECT_EQ(m.addShip(record), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Cannot add a new ship unless you have called Mission_setScriptControl(true)\n");
    EXPECT_EQ(ShipFactory::instance()->getCreatedCount(), made);
    EXPECT_EQ(byId("new"), nullptr);

    m.setScriptControl(true);
    record.setAlignment(1);
    ship* added = m.addShip(record);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(byId("new"), added);
    // A friendly ship added under script control takes the first formation slot, (-12, 0, -10)
    // from the leader.
    EXPECT_EQ(added->getFormationOffset(), Vec3(-12, 0, -10));
}

TEST_F(RunningMissionTest, ShipIdsKeepTheEarliestLiveShipAndNeverAnswerTheEmptyId) {
    RunningMission& m = startWith({{"wraith", "scriptid=\"twin\"", Vec3(0, 0, 500), ""},
                                   {"wraith", "scriptid=\"twin\"", Vec3(50, 0, 500), ""},
                                   {"wraith", "", Vec3(100, 0, 500), ""}});
    m.enterNavpoint();
    const auto& ships = m.getShips();
    // Index 0 is the player, so the three raiders sit at 1, 2 and 3 in record order.
    ship* first = ships[1];
    ship* second = ships[2];
    ship* nameless = ships[3];
    EXPECT_EQ(byId("twin"), first);
    second->destroy();
    // Destroying the later twin drops only its own entry, and the earlier twin still answers the
    // id.
    EXPECT_EQ(byId("twin"), first) << "the dead ship's own entry goes";
    nameless->destroy();
    // The empty id answers null even while a nameless ship has lived.
    EXPECT_EQ(byId(""), nullptr);
    first->remove();
    // Removing the last twin leaves the id unanswered, and a removal is not a kill, so the kills
    // stay at 2.
    EXPECT_EQ(byId("twin"), nullptr);
    EXPECT_EQ(m.getEnemiesDestroyed(), 2);
}

// ---- Statistics ----

TEST(MissionStatsAccuracy, IsThePlainQuotientAndZeroWithoutShots) {
    const struct {
        int hits;
        int fired;
        float accuracy;
    } cases[] = {{0, 0, 0.0f}, {4, 10, 0.4f}, {3, 2, 1.5f}};
    for (const auto& c : cases) {
        MissionStats gun(c.fired, 0, c.hits, 0, 0, 0, 0.0f, {}, 0, "M", 0, 1.0f, "m.mission.xml");
        MissionStats missile(0, c.fired, 0, c.hits, 0, 0, 0.0f, {}, 0, "M", 0, 1.0f, "m.mission.xml");
        EXPECT_FLOAT_EQ(gun.getGunAccuracy(), c.accuracy) << c.hits << "/" << c.fired;
        EXPECT_FLOAT_EQ(missile.getMissileAccuracy(), c.accuracy) << c.hits << "/" << c.fired;
        EXPECT_EQ(gun.getMissileAccuracy(), 0.0f);
        EXPECT_EQ(missile.getGunAccuracy(), 0.0f);
    }
}

TEST_F(RunningMissionTest, AbortedMissionTakesTimeAndDamageAtTheDebriefing) {
    RunningMission& m = startWith({});
    m.enterNavpoint();
    ship* player = m.getPlayer();
    player->setHitPointsFraction(0.75f);
    tickAt(9000);
    std::unique_ptr<MissionStats> aborted(m.createDebriefing());
    // With no end recorded, the debriefing measures up to the clock: 9000 - 5000 = 4000 ms, and
    // damage is 1 - 0.75 = 0.25.
    EXPECT_EQ(aborted->getMissionTime(), 4000);
    EXPECT_FLOAT_EQ(aborted->getHullDamage(), 0.25f);
    EXPECT_EQ(aborted->getTotalScore(), 0);
    EXPECT_EQ(aborted->getOverallPerformance(), 1.0f);
    EXPECT_EQ(aborted->getMissionName(), "M");

    // The script's exit fixes both.
    m.exitMission();
    player->setHitPointsFraction(0.5f);
    tickAt(12000);
    std::unique_ptr<MissionStats> exited(m.createDebriefing());
    EXPECT_EQ(exited->getMissionTime(), 4000);
    EXPECT_FLOAT_EQ(exited->getHullDamage(), 0.25f);
}

TEST_F(RunningMissionTest, ObjectivesMoveIntoTheRecordAndAreDeletedOnce) {
    const std::string xml = missionXml(
        "M", {navpointXml("Alpha", 1, {{"kestrel", PLAYER, Vec3(0, 0, 0), ""}}, Vec3(0, 0, 0))},
        "<objective name=\"Win\" category=\"primary\" default=\"incomplete\"/>\n"
        "<objective name=\"Scan\" category=\"secondary\" default=\"complete\"/>\n");
    RunningMission& m = start(xml);
    ASSERT_EQ(m.getObjectiveCount(), 2);
    Objective* win = m.getObjective(0);
    // Indexes outside 0 to count - 1 answer null.
    EXPECT_EQ(m.getObjective(-1), nullptr);
    EXPECT_EQ(m.getObjective(2), nullptr);
    win->setPercent(0.5f);
    std::unique_ptr<MissionStats> stats(m.createDebriefing());
    // createDebriefing moves the objectives into the record, so the mission answers null
    // afterwards while the record holds the same pointers.
    EXPECT_EQ(m.getObjective(0), nullptr);
    ASSERT_EQ(stats->getObjectives().size(), 2u);
    EXPECT_EQ(stats->getObjectives()[0].get(), win);
    EXPECT_EQ(stats->getObjectives()[1]->getName(), "Scan");
    // The mission goes first, then the record; under the address checker a
    // second deletion of either objective fails here.
    missionplay::endMission(mission_);
    stats.reset();
}

}  // namespace

namespace {

// The player's ship flies straight on under the AI and launches a missile
// whenever its lock allows: its guns bring down the fighter ahead, then its
// missiles (made for capital ships) hit the capital ship beyond. Through the
// real weapons and the World's collision pass every shot, launch, hit and
// the kill reach the mission and its debriefing.
TEST_F(RunningMissionTest, PlayersWeaponsReachTheDebriefing) {
    // A fixed seed keeps the flight repeatable.
    seedGameRand(7);
    RunningMission& m = startWith({{"pelican", "scriptid=\"foe\"", Vec3(0, 0, 400), ""},
                                   {"bastion", "scriptid=\"cap\"", Vec3(0, 0, 1800), ""}});
    m.enterNavpoint();
    ShipFactory::instance()->loadCombatAssets();
    ship* player = m.getPlayer();
    player->setAIEnabled(true);
    ship* foe = byId("foe");
    ship* cap = byId("cap");
    // Both targets hold still with their AI off.
    foe->setAIEnabled(false);
    cap->setAIEnabled(false);
    uint32_t t = 5000;
    // Steps 20 ms at a time until done or until 125000 ms. Each step launches a missile when the
    // lock allows and runs the World's update with its collisions.
    auto fly = [&](Targetable* target, const std::function<bool()>& done) {
        player->setTarget(target);
        while (!done() && t < 125000) {
            t += 20;
            tickAt(t);
            if (player->canFireMissile()) player->fireMissile();
            World::instance()->update();
        }
    };
    // The fighter is down once the mission counts one kill.
    fly(foe, [&] { return m.getEnemiesDestroyed() == 1; });
    ASSERT_EQ(m.getEnemiesDestroyed(), 1);
    // Each check builds a fresh debriefing, and the flight stops at the first missile hit.
    fly(cap, [&] {
        std::unique_ptr<MissionStats> now(m.createDebriefing());
        return now->getMissileHits() > 0;
    });
    ASSERT_NE(m.getPlayer(), nullptr);

    std::unique_ptr<MissionStats> stats(m.createDebriefing());
    EXPECT_GT(stats->getGunShots(), 0);
    EXPECT_GT(stats->getGunHits(), 0);
    EXPECT_LE(stats->getGunHits(), stats->getGunShots());
    EXPECT_GT(stats->getMissilesFired(), 0);
    EXPECT_GT(stats->getMissileHits(), 0);
    EXPECT_LE(stats->getMissileHits(), stats->getMissilesFired());
    // The fighter's is the player's only kill, and no friendly ship was lost.
    EXPECT_EQ(stats->getPlayerKills(), 1);
    EXPECT_EQ(stats->getNonEnemyLosses(), 0);
}

}  // namespace
