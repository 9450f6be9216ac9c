// The running mission's travel on the demo ships: when the autopilot may
// start and who follows it, the next destination, refuelling, landing, the
// take-off ship and the preloading of ship types.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/cutscenes/AutoPilotCutScene.h"
#include "cockpit/cutscenes/LandingCutScene.h"
#include "cockpit/cutscenes/RefuelCutScene.h"
#include "core/Constants.h"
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

const char* const PLAYER = "pilot=\"player\" alignment=\"friend\" scriptid=\"p\"";
const char* const WINGMAN = "alignment=\"friend\" autopilot=\"true\"";

bool contains(const std::vector<ship*>& list, ship* s) { return std::find(list.begin(), list.end(), s) != list.end(); }

class TravelTest : public missionplay::MissionTest {
protected:
    // Four navigation points, the third one unnamed. At the first: the
    // player, a wingman "w", an enemy "foe", a tanker and the carrier the
    // player lands on; the mission has arrived there.
    RunningMission& startFour(const std::vector<ShipLine>& more = {}) {
        std::vector<ShipLine> first = {
            {"kestrel", PLAYER, Vec3(0, 0, 0), ""},
            {"kestrel", std::string(WINGMAN) + " scriptid=\"w\"", Vec3(20, 0, 0), ""},
            {"wraith", "scriptid=\"foe\"", Vec3(0, 0, 900), ""},
            {"pelican", "alignment=\"friend\" refueler=\"true\" scriptid=\"tanker\"", Vec3(0, 200, 0), ""},
            {"bastion", "alignment=\"friend\" land=\"true\" scriptid=\"carrier\"", Vec3(0, -600, 0), ""}};
        first.insert(first.end(), more.begin(), more.end());
        RunningMission& m = start(missionXml(
            "M", {navpointXml("Alpha", 1, first, Vec3(0, 0, 0)), navpointXml("Beta", 1, {}, Vec3(0, 0, 3000)),
                  navpointXml("", 1, {}, Vec3(3000, 0, 3000)), navpointXml("Delta", 1, {}, Vec3(3000, 4000, 3000))}));
        m.enterNavpoint();
        return m;
    }
};

TEST_F(TravelTest, AutopilotIsAllowedOnlyWhereTheRulesSay) {
    const struct Case {
        const char* what;
        bool foeDestroyed;
        int at;  // current navigation point
        bool traitor;
        bool scriptControl;
        bool autopilotEnabled;
        int destination;
        bool allowed;
    } cases[] = {
        {"an enemy alive", false, 0, false, false, false, -1, false},
        {"enemies gone", true, 0, false, false, false, -1, true},
        {"enemies gone at the last point", true, 3, false, false, false, -1, false},
        {"traitor", true, 0, true, false, false, -1, false},
        {"script: enabled with a destination, enemy alive", false, 0, false, true, true, 2, true},
        {"script: enabled without a destination", true, 0, false, true, true, -1, false},
        {"script: a destination but not enabled", true, 0, false, true, false, 2, false},
        {"script: traitor", true, 0, true, true, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningMission& m = startFour();
        if (c.foeDestroyed) byId("foe")->destroy();
        m.setNavpointIndexes(c.at, c.at - 1);
        if (c.traitor) m.setPlayerTraitor();
        m.setScriptControl(c.scriptControl);
        m.setAutopilotEnabled(c.autopilotEnabled);
        m.setNextScriptNavpoint(c.destination);
        EXPECT_EQ(m.canAutopilot(), c.allowed);
    }
}

TEST_F(TravelTest, TheNextVisitableDestinationIsNeverItsStart) {
    RunningMission& m = startFour();
    m.setNavpointIndexes(1, 0);
    m.setNavpointVisitable(0, true);
    m.setNavpointVisitable(3, true);
    m.selectNextVisitableNav();  // without script control: nothing
    EXPECT_EQ(m.getNextScriptNavpoint(), -1);

    m.setScriptControl(true);
    m.setNavpointVisitable(-1, false);  // outside: ignored
    m.setNavpointVisitable(4, false);
    std::vector<int> picked;
    for (int i = 0; i < 3; ++i) {
        m.selectNextVisitableNav();
        picked.push_back(m.getNextScriptNavpoint());
    }
    EXPECT_EQ(picked, (std::vector<int>{3, 0, 3}));

    // Only the start itself is visitable: no destination, no autopilot.
    m.setNavpointVisitable(0, false);
    m.selectNextVisitableNav();
    EXPECT_EQ(m.getNextScriptNavpoint(), -1);
    m.setAutopilotEnabled(true);
    EXPECT_FALSE(m.canAutopilot());

    m.setAllNavpointsVisitable();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.getNavpoint(i)->isVisitable(), i != 1) << i;
}

TEST_F(TravelTest, TheNextDestinationIsNamedAndPointedAt) {
    RunningMission& m = startFour();
    EXPECT_EQ(m.getNextNavName(), "Beta");
    m.setNavpointIndexes(1, 0);
    EXPECT_EQ(m.getNextNavName(), "Nav 3");

    Vec3 direction;
    ASSERT_TRUE(m.getNextNavDirection(direction));
    EXPECT_NEAR(direction.x, 1000000.0f, 10.0f);
    EXPECT_NEAR(direction.y, 0.0f, 10.0f);
    EXPECT_NEAR(direction.z, 0.0f, 10.0f);

    m.setNavpointName(2, "Gamma");
    m.setNavpointName(-1, "nowhere");  // outside: ignored
    m.setNavpointName(4, "nowhere");
    EXPECT_EQ(m.getNextNavName(), "Gamma");

    m.setNavpointIndexes(3, 2);
    EXPECT_EQ(m.getNextNavName(), "Delta");  // the last one names itself
    const Vec3 untouched(1, 2, 3);
    direction = untouched;
    EXPECT_FALSE(m.getNextNavDirection(direction));
    EXPECT_EQ(direction, untouched);

    // Under script control the script's destination counts, even behind.
    m.setScriptControl(true);
    m.setNextScriptNavpoint(-1);
    EXPECT_EQ(m.getNextNavName(), "");
    EXPECT_FALSE(m.getNextNavDirection(direction));
    EXPECT_EQ(direction, untouched);
    m.setNextScriptNavpoint(1);
    EXPECT_EQ(m.getNextNavName(), "Beta");
    ASSERT_TRUE(m.getNextNavDirection(direction));
    const Vec3 expected = Vec3(-3000, -4000, 0) * 200.0f;  // (-0.6, -0.8, 0) x 1,000,000
    EXPECT_NEAR(direction.x, expected.x, 100.0f);
    EXPECT_NEAR(direction.y, expected.y, 100.0f);
    EXPECT_NEAR(direction.z, expected.z, 100.0f);
    m.setNextScriptNavpoint(2);
    EXPECT_EQ(m.getNextNavName(), "Gamma");
}

TEST_F(TravelTest, FriendliesAreFriendsOtherThanThePlayer) {
    const struct {
        const char* what;
        std::vector<ShipLine> ships;
        bool friendlies;
    } cases[] = {
        {"the player alone", {{"kestrel", PLAYER, Vec3(0, 0, 0), ""}}, false},
        {"the player and an enemy",
         {{"kestrel", PLAYER, Vec3(0, 0, 0), ""}, {"wraith", "", Vec3(0, 0, 900), ""}},
         false},
        {"the player and a neutral",
         {{"kestrel", PLAYER, Vec3(0, 0, 0), ""}, {"wraith", "alignment=\"neutral\"", Vec3(0, 0, 900), ""}},
         false},
        {"a wingman", {{"kestrel", PLAYER, Vec3(0, 0, 0), ""}, {"kestrel", WINGMAN, Vec3(20, 0, 0), ""}}, true},
        {"a friend and no player", {{"kestrel", WINGMAN, Vec3(20, 0, 0), ""}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunningMission& m = start(missionXml("M", {navpointXml("Alpha", 1, c.ships, Vec3(0, 0, 0))}));
        m.enterNavpoint();
        EXPECT_EQ(m.hasFriendlies(), c.friendlies);
    }
}

// A wingman whose last autopilot point is the current one stays behind with
// its AI off; the other follows in the fly-by and arrives with the player.
TEST_F(TravelTest, TheFlyByTakesTheFollowersAndLeavesTheOthersBehind) {
    RunningMission& m = startFour(
        {{"kestrel", std::string(WINGMAN) + " last_autopilot_nav=\"0\" scriptid=\"stay\"", Vec3(-20, 0, 0), ""},
         {"kestrel", std::string(WINGMAN) + " scriptid=\"w2\"", Vec3(-40, 0, 0), ""}});
    byId("foe")->destroy();
    ship* player = m.getPlayer();
    ship* follower = byId("w");
    ship* second = byId("w2");
    ship* stay = byId("stay");
    // Neither the one that stays nor the tanker and carrier without autopilot.
    EXPECT_EQ(m.countAutopilotFollowers(), 2);
    ASSERT_TRUE(m.canAutopilot());
    stay->setAIEnabled(true);
    m.startAutopilot();

    auto* scene = dynamic_cast<AutoPilotCutScene*>(CutScene::getCurrent());
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isStarted());
    EXPECT_EQ(scene->getWingmen(), (std::vector<ship*>{follower, second}));
    EXPECT_FALSE(stay->isAIEnabled());
    EXPECT_FALSE(byId("tanker")->isAIEnabled());
    EXPECT_FALSE(follower->isAIEnabled());
    EXPECT_EQ(Camera::getCurrent(), AutoPilotCamera::getInstance());
    // Formation slots given before the scene placed them beside the player.
    EXPECT_LT(follower->getPosition().distanceTo(player->getPosition()), 60.0f);
    EXPECT_LT(second->getPosition().distanceTo(player->getPosition()), 60.0f);
    EXPECT_GT(follower->getPosition().distanceTo(second->getPosition()), 1.0f);

    tickAt(5000 + 9000);
    EXPECT_FALSE(scene->isFinished());
    tickAt(5000 + 9001);
    ASSERT_TRUE(scene->isFinished());
    m.jumpToNextNavpoint();
    CutScene::deleteCurrent();
    EXPECT_EQ(m.getCurrentNavpoint(), 1);
    EXPECT_EQ(m.getPreviousNavpoint(), 0);
    EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
    const auto& ships = m.getShips();
    EXPECT_TRUE(contains(ships, follower));
    EXPECT_TRUE(contains(ships, second));
    EXPECT_TRUE(follower->isAIEnabled());
    EXPECT_FALSE(contains(ships, stay));
    EXPECT_FALSE(stay->isAIEnabled());
}

// Under script control the ships that do not follow wait at the point the
// player leaves; the destination itself stays chosen.
TEST_F(TravelTest, UnderScriptControlTheShipsLeftBehindWaitForTheReturn) {
    RunningMission& m = startFour({{"kestrel", "alignment=\"friend\" scriptid=\"guard\"", Vec3(-20, 0, 0), ""}});
    m.setScriptControl(true);
    m.setNextScriptNavpoint(2);
    m.advanceNavpoint();
    EXPECT_EQ(m.getCurrentNavpoint(), 2);
    EXPECT_EQ(m.getPreviousNavpoint(), 0);
    EXPECT_EQ(m.getNextScriptNavpoint(), 2);
    const std::vector<ship*>& waiting = m.getNavpoint(0)->getSpawned();
    for (const char* id : {"guard", "foe", "tanker", "carrier"}) EXPECT_TRUE(contains(waiting, byId(id))) << id;
    EXPECT_FALSE(contains(waiting, byId("w")));
    EXPECT_FALSE(contains(waiting, m.getPlayer()));

    // Without a destination nobody moves on, yet the others still wait.
    m.setNextScriptNavpoint(-1);
    m.advanceNavpoint();
    EXPECT_EQ(m.getCurrentNavpoint(), 2);
    EXPECT_EQ(m.getPreviousNavpoint(), 0);
    EXPECT_TRUE(contains(m.getNavpoint(2)->getSpawned(), byId("guard")));
}

TEST_F(TravelTest, RefuellingHappensOncePerPointOnlyWhenTheAutopilotMayStart) {
    const struct {
        const char* what;
        bool foeAlive;
        bool traitor;
        bool flyBy;
    } refused[] = {
        {"an enemy alive", true, false, false},
        {"a traitor", false, true, false},
        {"during the fly-by", false, false, true},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        RunningMission& m = startFour();
        if (!c.foeAlive) byId("foe")->destroy();
        if (c.traitor) m.setPlayerTraitor();
        if (c.flyBy) m.startAutopilot();
        m.getPlayer()->setFuelFraction(0.0f);
        CutScene* before = CutScene::getCurrent();
        m.startRefuel(byId("tanker"));
        EXPECT_EQ(CutScene::getCurrent(), before);
        EXPECT_FALSE(m.hasRefuelledHere());
        EXPECT_EQ(m.getPlayer()->getFuel(), 0.0f);
        if (c.flyBy) {
            // The fly-by goes on to its jump, the wingman with it.
            tickAt(5000 + 9001);
            ASSERT_TRUE(CutScene::getCurrent()->isFinished());
            EXPECT_TRUE(CutScene::getCurrent()->isA("AutoPilotCutScene"));
        }
    }

    RunningMission& m = startFour();
    byId("foe")->destroy();
    ship* player = m.getPlayer();
    player->setFuelFraction(0.0f);
    m.startRefuel(byId("tanker"));
    auto* refuel = dynamic_cast<RefuelCutScene*>(CutScene::getCurrent());
    ASSERT_NE(refuel, nullptr);
    EXPECT_TRUE(m.hasRefuelledHere());
    EXPECT_EQ(player->getFuel(), player->getMaxFuel());
    refuel->skip();
    ASSERT_TRUE(refuel->isFinished());
    CutScene::deleteCurrent();
    m.resetCamera();
    EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());

    player->setFuelFraction(0.0f);
    m.startRefuel(byId("tanker"));  // a second touch at the same point
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    EXPECT_EQ(player->getFuel(), 0.0f);

    // The next point allows it again.
    m.jumpToNextNavpoint();
    EXPECT_FALSE(m.hasRefuelledHere());
}

TEST_F(TravelTest, LandingEndsTheClockWithThePlayersDamageAndHidesTheCarrier) {
    RunningMission& m = startFour();
    ship* player = m.getPlayer();
    ship* carrier = byId("carrier");
    ASSERT_EQ(m.getLandingShip(), carrier);
    player->setHitPointsFraction(0.75f);
    player->setVisible(false);
    const float damage = player->getDamage();
    ASSERT_GT(damage, 0.2f);
    tickAt(8000);
    m.doLanding();

    auto* landing = dynamic_cast<LandingCutScene*>(CutScene::getCurrent());
    ASSERT_NE(landing, nullptr);
    EXPECT_TRUE(landing->isStarted());
    EXPECT_TRUE(player->isVisible());
    EXPECT_FALSE(carrier->isVisible());
    EXPECT_FALSE(World::instance()->isCollisionsEnabled());
    EXPECT_EQ(Camera::getCurrent(), FixedCamera::getInstance());  // the scene's own camera
    for (ship* s : m.getShips()) EXPECT_FALSE(s->isAIEnabled()) << s->getName();

    // What happens during the landing changes neither the time nor the damage.
    player->setHitPointsFraction(0.1f);
    tickAt(20000);
    std::unique_ptr<MissionStats> stats(m.createDebriefing());
    EXPECT_EQ(stats->getMissionTime(), 3000);
    EXPECT_FLOAT_EQ(stats->getHullDamage(), damage);
}

// A scene whose own update lands the player: the landing is current at once;
// the scene that made it lives until its update has returned and is deleted
// once, at the start of the next frame.
class LandingFromUpdate : public CutScene {
public:
    explicit LandingFromUpdate(int& deleted) : deleted_(deleted) {}
    ~LandingFromUpdate() override { ++deleted_; }
    void start() override {}
    void update() override {
        RunningMission::current()->doLanding();
        updatedAfterLanding = deleted_ == 0;  // this object is still alive here
    }
    bool updatedAfterLanding = false;

protected:
    bool hasEnded() override { return false; }

private:
    int& deleted_;
};

TEST_F(TravelTest, ALandingStartedInsideAnotherScenesUpdateReplacesItSafely) {
    RunningMission& m = startFour();
    int deleted = 0;
    auto* fake = new LandingFromUpdate(deleted);
    // One mission frame: the current scene is unfinished, so it is updated.
    CutScene::reapRetired();
    ASSERT_FALSE(CutScene::getCurrent()->isFinished());
    CutScene::getCurrent()->update();
    EXPECT_TRUE(fake->updatedAfterLanding);
    EXPECT_EQ(deleted, 0);
    auto* landing = dynamic_cast<LandingCutScene*>(CutScene::getCurrent());
    ASSERT_NE(landing, nullptr);
    EXPECT_TRUE(landing->isStarted());
    EXPECT_TRUE(m.getPlayer()->isVisible());

    CutScene::reapRetired();  // the next frame
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(CutScene::getCurrent(), landing);
    CutScene::deleteCurrent();
    EXPECT_EQ(deleted, 1);
}

TEST_F(TravelTest, WithoutAPlayerNothingTakesOffLandsOrFliesBy) {
    RunningMission& m =
        start(missionXml("M", {navpointXml("Alpha", 1, {{"kestrel", WINGMAN, Vec3(0, 0, 0), ""}}, Vec3(0, 0, 0)),
                               navpointXml("Beta", 1, {}, Vec3(0, 0, 3000))}));
    EXPECT_EQ(m.createTakeOffShip(), nullptr);
    m.enterNavpoint();
    ASSERT_TRUE(m.canAutopilot());
    m.startAutopilot();
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    m.doLanding();
    EXPECT_EQ(CutScene::getCurrent(), nullptr);
    EXPECT_TRUE(World::instance()->isCollisionsEnabled());
}

// The take-off ship is made from the player's record, with the player ship
// file, and stays out of the mission; preloading reads each record's own
// file, not the player ship file.
TEST_F(TravelTest, TheTakeOffShipStaysOutOfTheMissionAndPreloadingReadsTheRecordsFiles) {
    const std::vector<ShipLine> ships = {{"kestrel", PLAYER, Vec3(0, 0, 0), ""},
                                         {"wraith", WINGMAN, Vec3(20, 0, 0), ""}};
    RunningMission& m = start(missionXml("M", {navpointXml("Alpha", 1, ships, Vec3(0, 0, 0)),
                                               navpointXml("Beta", 1, {{"kestrel", "", Vec3(0, 0, 9), ""}},
                                                           Vec3(0, 0, 3000))}),
                              "", "pelican.ship.xml");
    ShipFactory* factory = ShipFactory::instance();
    const int read = factory->getFilesRead();
    m.preloadShipTypes();
    EXPECT_EQ(factory->getFilesRead(), read + 2);  // kestrel and wraith, each once
    m.preloadShipTypes();
    EXPECT_EQ(factory->getFilesRead(), read + 2);

    ship* takeOff = m.createTakeOffShip();
    ASSERT_NE(takeOff, nullptr);
    EXPECT_EQ(takeOff->getName(), "Pelican");
    EXPECT_EQ(factory->getFilesRead(), read + 3);
    EXPECT_EQ(m.getPlayer(), nullptr);
    EXPECT_TRUE(m.getShips().empty());
    EXPECT_EQ(m.getShipById("p"), nullptr);

    // Without a player record in wave 0 of the first point there is none.
    RunningMission& none = start(missionXml(
        "M", {navpointXml("Alpha", 2,
                          {{"kestrel", WINGMAN, Vec3(0, 0, 0), ""},
                           {"kestrel", std::string(PLAYER) + " wave=\"1\"", Vec3(0, 0, 0), ""}},
                          Vec3(0, 0, 0)),
              navpointXml("Beta", 1, {{"kestrel", PLAYER, Vec3(0, 0, 0), ""}}, Vec3(0, 0, 3000))}));
    EXPECT_EQ(none.createTakeOffShip(), nullptr);
}

}  // namespace
