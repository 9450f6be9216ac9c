// Wingman orders, status requests, taunts and landing requests on a fixture
// mission, read back from the radio.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mission/CommActions.h"
#include "mission/CommQueue.h"
#include "mission/CommsManager.h"
#include "mission/RunningMission.h"
#include "mission/ShipVoice.h"
#include "mission/VoiceKinds.h"
#include "tests/comms/CommsMission.h"
#include "tests/comms/CommsTestSupport.h"
#include "tests/mission/MissionTest.h"
#include "world/World.h"
#include "world/ship/FacingGauge.h"
#include "world/ship/Ship.h"

namespace {

using commstest::drain;
using commstest::Heard;
using commstest::MissionShips;

// Each test installs its own CommsManager as the global instance and writes the comms files before
// any mission starts; TearDown clears the voices and sets the instance back to null, so no later
// code reaches this fixture's member.
class OrdersTest : public missionplay::MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        CommsManager::setInstance(&comms);
        commstest::writeMissionComms();
    }
    void TearDown() override {
        MissionTest::TearDown();
        comms.clear();
        CommsManager::setInstance(nullptr);
    }

    // A new mission, with the voices of the last one gone as at a mission's
    // end.
    RunningMission& fly(const MissionShips& ships = {}) {
        // Clearing first matters when a test flies several missions: without it, voices from the
        // earlier mission would stay counted.
        comms.clear();
        RunningMission& m = start(commstest::ordersMission(ships));
        m.setPlayerCommName("Ace");
        m.enterNavpoint();
        // Empties whatever starting the mission queued, so each after() hears only the lines its
        // own action causes.
        drain();
        return m;
    }

    // What the radio says after the action, heard in order.
    std::vector<Heard> after(void (CommActions::*action)()) {
        // Refreshing before every action lets CommActions pick up the current player and wingmen
        // after fly() or after a ship was changed.
        actions.refresh();
        (actions.*action)();
        return drain();
    }

    // The player's own lines come with no sender ship and the friendly side 1.
    Heard ace(const std::string& caption) { return {"Ace", caption, 1, nullptr}; }
    Heard from(const char* id, const std::string& speaker, const std::string& caption, int side = 1) {
        return {speaker, caption, side, byId(id)};
    }

    // AI modes in the order player, Vega, Rook, compared as plain numbers.
    std::vector<int> modes() {
        std::vector<int> m;
        for (const char* id : {"p", "vega", "rook"}) m.push_back(byId(id)->getAIMode());
        return m;
    }

    CommsManager comms;
    CommActions actions;
};

using Lines = std::vector<Heard>;

// Checks the voice class and name that each ship's comm record gets.
TEST_F(OrdersTest, EachRecordGetsTheVoiceOfItsRole) {
    fly();
    struct Case {
        const char* id;
        const char* name;
        const char* kind;
    };
    const Case cases[] = {
        {"p", "Ace", "player"}, {"vega", "Vega", "wingman"}, {"rook", "Rook", "wingman"},
        {"krag", "Krag", "ship"}, {"hulk", "Neutral vessel", "status"}, {"base", "Dock", "landing"},
    };
    for (const Case& c : cases) {
        RadioVoice* voice = byId(c.id)->getCommVoice();
        ASSERT_NE(voice, nullptr) << c.id;
        EXPECT_EQ(voice->getName(), c.name) << c.id;
        // The first matching cast decides; a voice matching none of them counts as "ship".
        std::string kind = dynamic_cast<PlayerComms*>(voice)    ? "player"
                           : dynamic_cast<WingmanVoice*>(voice) ? "wingman"
                           : dynamic_cast<StatusVoice*>(voice)  ? "status"
                           : dynamic_cast<LandingComms*>(voice) ? "landing"
                                                                : "ship";
        EXPECT_EQ(kind, c.kind) << c.id;
    }
    // The carrier's record voice and the one setLandOn made; both kept.
    EXPECT_EQ(comms.getVoiceCount(), 7);
}

// Rook flies "mute" comms with no "yes" line, so only Vega answers, yet both wingmen still take
// Krag as their target.
TEST_F(OrdersTest, KeyTwoTwiceSendsTheWingmenInAndBringsThemBack) {
    fly();
    ship* krag = byId("krag");
    EXPECT_EQ(modes(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(after(&CommActions::breakAndAttack),
              (Lines{ace("breakandattack 1"), from("vega", "Vega", "yes 1")}));
    // Breaking and attacking moves the player to mode 0 as well, not just the wingmen.
    EXPECT_EQ(modes(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(byId("vega")->getTarget(), krag);
    EXPECT_EQ(byId("rook")->getTarget(), krag);
    EXPECT_EQ(after(&CommActions::formUp), (Lines{ace("formup 1"), from("vega", "Vega", "yes 1")}));
    EXPECT_EQ(modes(), (std::vector<int>{1, 1, 1}));
}

// With no enemy in the mission, every attack order says nothing and changes no mode, even with the
// neutral targeted; forming up is still answered.
TEST_F(OrdersTest, WithoutEnemiesOnlyFormingUpIsCarriedOut) {
    fly({.enemy = false});
    for (auto attack : {&CommActions::breakAndAttack, &CommActions::attackMyTarget, &CommActions::help}) {
        // Reset each round, since an order could have moved the target on.
        byId("p")->setTarget(byId("hulk"));
        EXPECT_EQ(after(attack), Lines{});
        EXPECT_EQ(modes(), (std::vector<int>{1, 1, 1}));
    }
    EXPECT_EQ(after(&CommActions::formUp), (Lines{ace("formup 1"), from("vega", "Vega", "yes 1")}));
    EXPECT_EQ(after(&CommActions::breakAndAttack), Lines{});
    EXPECT_EQ(modes(), (std::vector<int>{1, 1, 1}));
}

// Vega refuses with "no 1" and keeps her target; Rook has no "no" line, so he stays silent. The
// player's mode still drops to 0.
TEST_F(OrdersTest, AttackMyTargetOnANeutralIsRefusedButThePlayerAttacks) {
    fly();
    ship* player = byId("p");
    player->setTarget(byId("hulk"));
    EXPECT_EQ(after(&CommActions::attackMyTarget), (Lines{ace("attackmytarget 1"), from("vega", "Vega", "no 1")}));
    EXPECT_EQ(modes(), (std::vector<int>{0, 1, 1}));
    EXPECT_NE(byId("vega")->getTarget(), byId("hulk"));

    // Back to mode 1, so the next check shows the order changing it again.
    player->setAIMode(1);
    player->setTarget(byId("krag"));
    EXPECT_EQ(after(&CommActions::attackMyTarget), (Lines{ace("attackmytarget 1"), from("vega", "Vega", "yes 1")}));
    EXPECT_EQ(modes(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(byId("vega")->getTarget(), byId("krag"));
    EXPECT_EQ(byId("rook")->getTarget(), byId("krag"));

    // Without a target the player still attacks; nobody speaks.
    player->setAIMode(1);
    // With no target the player's mode still changes, but neither the player nor the wingmen say
    // anything.
    player->setTarget(nullptr);
    EXPECT_EQ(after(&CommActions::attackMyTarget), Lines{});
    EXPECT_EQ(player->getAIMode(), 0);
}

// Krag is the only enemy, so help points both wingmen at him while every mode stays at 1.
TEST_F(OrdersTest, HelpSetsTheWingmensTargetsAndNoModes) {
    fly();
    EXPECT_EQ(after(&CommActions::help), (Lines{ace("help 1"), from("vega", "Vega", "yes 1")}));
    EXPECT_EQ(modes(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(byId("vega")->getTarget(), byId("krag"));
    EXPECT_EQ(byId("rook")->getTarget(), byId("krag"));
}

// Traced cases: a hull at 0.5 reports bad; a hull at 0.99 with full armor reports good; one facing
// at 70 % reports medium and at 80 % reports good, so the medium threshold lies between these two.
TEST_F(OrdersTest, StatusFollowsHullArmorAndKind) {
    fly();
    struct Case {
        const char* what;
        float hull;
        float leftArmor;  // fraction of the facing's maximum
        const char* line;
    };
    const Case cases[] = {
        {"half the hull", 0.5f, 1.0f, "statusbad 1"},
        {"one point lost", 0.99f, 1.0f, "statusgood 1"},
        {"a facing at 70 %", 0.9f, 0.7f, "statusmedium 1"},
        {"a facing at 80 %", 0.9f, 0.8f, "statusgood 1"},
    };
    ship* vega = byId("vega");
    // The full armor is kept so that each case starts from full before only the left facing is
    // lowered.
    const FacingGauge full = vega->getArmor();
    for (const Case& c : cases) {
        vega->setHitPointsFraction(c.hull);
        *vega->armorGauge() = full;
        vega->armorGauge()->set(FacingGauge::LEFT, static_cast<int>(full.getMax(FacingGauge::LEFT) * c.leftArmor));
        // The hundred ship has 100 hit points, so 0.99 gives 99.5, which truncates to 99; this
        // shows the fraction is rounded to the nearest point.
        EXPECT_EQ(vega->getHitPoints(), static_cast<int>(c.hull * 100.0f + 0.5f)) << c.what;
        // Rook gets the same hull and armor, so both wingmen give the same line.
        byId("rook")->setHitPointsFraction(c.hull);
        *byId("rook")->armorGauge() = *vega->armorGauge();
        EXPECT_EQ(after(&CommActions::askWingmenStatus),
                  (Lines{ace("askstatus 1"), from("vega", "Vega", c.line), from("rook", "Rook", c.line)}))
            << c.what;
    }

    // A capital ship is always fine.
    ship* hulk = byId("hulk");
    // Even at 10 % hull the capital ship reports good, under the speaker name "Neutral vessel" and
    // on the neutral side 0.
    hulk->setHitPointsFraction(0.1f);
    byId("p")->setTarget(hulk);
    EXPECT_EQ(after(&CommActions::askTargetStatus),
              (Lines{ace("askstatus 1"), from("hulk", "Neutral vessel", "statusgood 1", 0)}));
}

TEST_F(OrdersTest, TauntAndLandingRequests) {
    RunningMission& m = fly();
    byId("p")->setTarget(byId("krag"));
    // The enemy answers the taunt on side -1.
    EXPECT_EQ(after(&CommActions::taunt), (Lines{ace("insult 1"), from("krag", "Krag", "insult 1", -1)}));

    // Enemies left: the mission is not complete.
    byId("p")->setTarget(byId("base"));
    // A refused landing request says nothing at all, not even the player's line.
    EXPECT_EQ(after(&CommActions::requestLanding), Lines{});
    m.setScriptControl(true);
    m.setComplete();
    EXPECT_EQ(after(&CommActions::requestLanding), (Lines{ace("requestland 1"), from("base", "Dock", "landing 1")}));
    m.setFailed();
    // Empties the queue so that only the lines of the next request are compared.
    CommQueue::clear();
    EXPECT_EQ(after(&CommActions::requestLanding),
              (Lines{ace("requestland 1"), from("base", "Dock", "landing_bad 1")}));
}

using Action = void (CommActions::*)();

// The order matters: each case's heard list is indexed by position in this table.
const std::vector<std::pair<const char*, Action>> kActions = {
    {"taunt", &CommActions::taunt},
    {"requestLanding", &CommActions::requestLanding},
    {"askTargetStatus", &CommActions::askTargetStatus},
    {"formUp", &CommActions::formUp},
    {"breakAndAttack", &CommActions::breakAndAttack},
    {"attackMyTarget", &CommActions::attackMyTarget},
    {"askWingmenStatus", &CommActions::askWingmenStatus},
    {"help", &CommActions::help},
};

// A line as the cases write it: speaker, caption and the sender's script id
// (none for the player's own voice); the side is the sender's.
struct Said {
    const char* speaker;
    const char* caption;
    // Null for the player's own voice; the expected side is then 1, otherwise the sender's IFF.
    const char* id;
};

// Missing ships and voices: every action says only the lines that exist.
TEST_F(OrdersTest, MissingPlayerShipsAndVoicesLeaveOnlyTheLinesThatExist) {
    using Said3 = std::vector<Said>;
    const Said3 none;
    const Said yes{"Vega", "yes 1", "vega"};
    const Said3 wingmenFine = {{"Vega", "statusgood 1", "vega"}, {"Rook", "statusgood 1", "rook"}};
    // The player's status question followed by both wingmen answering "statusgood 1".
    Said3 askedFine = {{"Ace", "askstatus 1", nullptr}};
    askedFine.insert(askedFine.end(), wingmenFine.begin(), wingmenFine.end());
    struct Case {
        const char* what;
        MissionShips ships;
        std::function<void(RunningMission&)> change;
        const char* targetId;
        std::vector<Said3> heard;  // per action, in kActions order
    };
    // For example, with no player voice the wingmen still answer orders, but the requests aimed at
    // Krag for landing or status give nothing; with no landing ship, requestLanding gets only the
    // player's line and no reply.
    const std::vector<Case> cases = {
        {"no player", {.player = false}, nullptr, nullptr, {none, none, none, none, none, none, none, none}},
        {"no player voice",
         {},
         [](RunningMission& m) { m.getShipById("p")->setComm(nullptr, "hero"); },
         "krag",
         {{{"Krag", "insult 1", "krag"}}, none, none, {yes}, {yes}, {yes}, wingmenFine, {yes}}},
        {"the player turned wingman",
         {},
         [](RunningMission& m) {
             // Turning the player hostile and then friendly again makes the player's taunt arrive
             // with the player's ship as sender, as the expected lines with id "p" show.
             m.getShipById("p")->setIff(-1);
             m.getShipById("p")->setIff(1);
         },
         "krag",
         {{{"Ace", "insult 1", "p"}, {"Krag", "insult 1", "krag"}}, none, none, {yes}, {yes}, {yes}, wingmenFine, {yes}}},
        {"voiceless enemy",
         {},
         [](RunningMission& m) { m.getShipById("krag")->setComm(nullptr, "foe"); },
         "krag",
         {{{"Ace", "insult 1", nullptr}},
          none,
          {{"Ace", "askstatus 1", nullptr}},
          {{"Ace", "formup 1", nullptr}, yes},
          {{"Ace", "breakandattack 1", nullptr}, yes},
          {{"Ace", "attackmytarget 1", nullptr}, yes},
          askedFine,
          {{"Ace", "help 1", nullptr}, yes}}},
        {"no landing ship, mission complete and failed",
         {.enemy = false, .carrier = false},
         [](RunningMission& m) { m.setFailed(); },
         "hulk",
         {none,
          {{"Ace", "requestland 1", nullptr}},
          {{"Ace", "askstatus 1", nullptr}, {"Neutral vessel", "statusgood 1", "hulk"}},
          {{"Ace", "formup 1", nullptr}, yes},
          none,
          none,
          askedFine,
          none}},
        {"voiceless carrier, mission complete",
         {.enemy = false},
         [](RunningMission& m) { m.getShipById("base")->setComm(nullptr, "base"); },
         "base",
         {none,
          {{"Ace", "requestland 1", nullptr}},
          {{"Ace", "askstatus 1", nullptr}},
          {{"Ace", "formup 1", nullptr}, yes},
          none,
          none,
          askedFine,
          none}},
    };
    for (const Case& c : cases) {
        RunningMission& m = fly(c.ships);
        // The change is applied after the mission starts, and the queue is then cleared, so no
        // line that the change queued is counted.
        if (c.change) c.change(m);
        CommQueue::clear();
        for (size_t i = 0; i < kActions.size(); ++i) {
            // Skipped in the "no player" case, where byId returns null. Otherwise targets and
            // modes are reset before each action, so the previous action's results do not carry
            // over.
            if (ship* player = byId("p")) {
                player->setTarget(c.targetId ? byId(c.targetId) : nullptr);
                player->setAIMode(1);
                for (const char* id : {"vega", "rook"}) byId(id)->setAIMode(1);
            }
            Lines expected;
            for (const Said& said : c.heard[i]) {
                ship* sender = said.id ? byId(said.id) : nullptr;
                // Lines with no sender take side 1, matching what front() records for the player's
                // own voice.
                expected.push_back({said.speaker, said.caption, sender ? sender->getIff() : 1, sender});
            }
            EXPECT_EQ(after(kActions[i].second), expected) << c.what << ": " << kActions[i].first;
        }
    }
}

// Without a running mission nothing happens at all.
TEST(CommActionsAlone, WithoutAMissionEveryActionDoesNothing) {
    // Cleared first so that lines left over from an earlier test cannot make the queue size
    // nonzero.
    CommQueue::clear();
    CommActions actions;
    actions.refresh();
    for (const auto& [name, action] : kActions) {
        (actions.*action)();
        EXPECT_EQ(CommQueue::size(), 0) << name;
    }
    // With no mission running, refresh finds neither a player nor wingmen.
    EXPECT_EQ(actions.getPlayer(), nullptr);
    EXPECT_TRUE(actions.getWingmen().empty());
}

}  // namespace
