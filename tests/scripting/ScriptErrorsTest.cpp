// Failed argument checks, the faults settled earlier and pinned here from
// Lua, and C++ exceptions under a binding.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cockpit/CommMenu.h"
#include "cockpit/cutscenes/CutScene.h"
#include "cockpit/cutscenes/EjectCutscene.h"
#include "core/Exceptions.h"
#include "mission/RunningMission.h"
#include "mission/script/Script.h"
#include "tests/scripting/ScriptingFixture.h"
#include "world/World.h"
#include "shell/GameEngine.h"
#include "world/ship/ShipFactory.h"

namespace {

using missionplay::ShipLine;

class ScriptErrors : public scriptingtest::ScriptingTest {
protected:
    // Calls the function with standard output captured; answers what it printed.
    std::string callCapturing(const std::string& function) {
        testing::internal::CaptureStdout();
        call(function);
        return testing::internal::GetCapturedStdout();
    }
};

// A check reads an argument only where the function needs it: for an
// unknown ship the bad flag or the missing offset is never read, for a known
// one it is a Lua error that ends the game (the exit hook here returns).
TEST_F(ScriptErrors, ArgumentsReadOnlyForKnownShipsFailOnlyThen) {
    const struct {
        const char* lua;
        const char* error;  // empty: no error
    } cases[] = {
        {"Ship_setAIEnabled('nope', 5)", ""},
        {"Ship_setVisible('nope', 'yes')", ""},
        {"Ship_setScanAllowed('nope', nil)", ""},
        {"Ship_setLandOn('w1', 5)", ""},
        {"Camera_setLocationRelative('nope')", ""},
        {"Camera_setLocationRelativeObject('nope', 'x')", ""},
        {"Camera_setLookAtInterpolatedShips('nope', 'p')", ""},
        {"Ship_setAIEnabled('e2', 5)", "bad argument #2 to 'Ship_setAIEnabled' (boolean expected, got number)"},
        {"Ship_setVisible('e2', 'yes')", "bad argument #2 to 'Ship_setVisible' (boolean expected, got string)"},
        {"Ship_setLandOn('cap', 5)", "bad argument #2 to 'Ship_setLandOn' (boolean expected, got number)"},
        {"Camera_setLocationRelative('e2')",
         "bad argument #2 to 'Camera_setLocationRelative' (number expected, got no value)"},
        {"Camera_setLookAtInterpolatedShips('p', 'w1')",
         "bad argument #3 to 'Camera_setLookAtInterpolatedShips' (number expected, got no value)"},
        {"Ship_setAIEnabled(nil, true)", "bad argument #1 to 'Ship_setAIEnabled' (string expected, got nil)"},
        {"Mission_addShip('wraith', '', '', true, 'Ace', 1, 0, 0, 0, 'x', '', '')",
         "bad argument #13 to 'Mission_addShip' (string expected, got no value)"},
        {"Ship_setIff('nope', true)", "bad argument #2 to 'Ship_setIff' (number expected, got boolean)"},
    };
    std::string lua = "Mission_setScriptControl(true)\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        lua += "function case" + std::to_string(i) + "() " + cases[i].lua + " end\n";
    RunningMission& m = start(lua);
    const int made = ShipFactory::instance()->getCreatedCount();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].lua);
        exits().clear();
        const std::string printed = callCapturing("case" + std::to_string(i));
        if (cases[i].error[0] == '\0') {
            EXPECT_TRUE(exits().empty());
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(exits(), std::vector<int>{1});
            EXPECT_NE(printed.find(cases[i].error), std::string::npos) << printed;
        }
    }
    // Nothing changed on any ship.
    EXPECT_TRUE(byId("e2")->isAIEnabled());
    EXPECT_TRUE(byId("e2")->isVisible());
    EXPECT_EQ(m.getLandingShip(), nullptr);
    EXPECT_EQ(byId("x"), nullptr);
    EXPECT_EQ(ShipFactory::instance()->getCreatedCount(), made);
}

// The empty id never names a ship, not even one that had no id and is gone.
TEST_F(ScriptErrors, TheEmptyIdAnswersNoShipAfterADestruction) {
    RunningMission& m = start(R"(
        Mission_setScriptControl(true)
        function addNameless() Mission_addShip('wraith', '', '', false, 'Nobody', -1, 0, 0, 900, '', '', '', '') end
        function ask() record(Ship_isActive(''), Ship_getIff('')) end
        function destroyNameless() Ship_destroy('') end
    )");
    call("addNameless");
    ship* nameless = m.getShips().back();
    ASSERT_EQ(nameless->getPilot(), "Nobody");
    nameless->destroy();
    const int destroyed = m.getEnemiesDestroyed();
    const int losses = m.getNonEnemyLosses();
    call("ask");
    EXPECT_EQ(recorded(), "n=1 v1=false");
    call("destroyNameless");
    EXPECT_EQ(m.getEnemiesDestroyed(), destroyed);
    EXPECT_EQ(m.getNonEnemyLosses(), losses);
    EXPECT_EQ(m.getShips().size(), 7u);
}

// Ids come and go with their ships: after as many add-and-remove cycles as
// a script may add ships, the last id added is the one active.
TEST_F(ScriptErrors, AddAndRemoveCyclesLeaveTheLastIdActive) {
    RunningMission& m = start(R"(
        Mission_setScriptControl(true)
        function cycle(count)
            for i = 1, count do
                Mission_addShip('wraith', '', '', false, 'Temp', -1, 0, 0, 900, 'temp' .. i, '', '', '')
                Ship_remove('temp' .. i)
            end
            Mission_addShip('wraith', '', '', false, 'Last', -1, 0, 0, 900, 'last', '', '', '')
            record(Ship_isActive('last'), Ship_isActive('temp1'), Ship_isActive('temp' .. count))
        end
        function run() cycle(tonumber(savedvars.count)) end
    )");
    const int made = ShipFactory::instance()->getCreatedCount();
    const int room = ShipFactory::CAPACITY - m.getOwnCraft();
    std::vector<Variable> vars = {Variable("count", std::to_string(room - 1), Variable::NUMBER)};
    m.getScript()->restoreSavedVars("savedvars", &vars);
    call("run");
    EXPECT_EQ(recorded(), "n=3 v1=true v2=false v3=false");
    EXPECT_TRUE(exits().empty());
    EXPECT_EQ(ShipFactory::instance()->getCreatedCount(), made + room);
}

// A script adds ships until the game has no room for another: the refusal
// is the script's own error, and the game goes on. The room the mission's
// own records were counted to need stays free for them: the player's
// ejection still gets its rescue craft, the next navigation point its wave.
TEST_F(ScriptErrors, AddedShipsStopShortOfTheRoomTheMissionsOwnShipsNeed) {
    const std::string lua = R"(
        Mission_setScriptControl(true)
        function fill()
            local added = 0
            while true do
                local ok, e = pcall(Mission_addShip, 'wraith', '', '', false, 'Extra', -1, 0, 0, 900, 'x' .. added,
                                    '', '', '')
                if not ok then record(added, e) return end
                added = added + 1
            end
        end
        function fine() record(Ship_isActive('e2'), Ship_isActive('x0'), Ship_isActive('x284')) end
    )";
    // A new type at the second point: its first craft is its template.
    const std::vector<ShipLine> beta = {{"pelican", "scriptid=\"b1\"", Vec3(0, 0, 5400), ""},
                                        {"wraith", "scriptid=\"b2\"", Vec3(100, 0, 5400), ""}};
    const struct {
        const char* route;
        std::function<void(RunningMission&)> run;
        int craft;  // the craft the route makes
    } routes[] = {
        {"the player ejects",
         [](RunningMission& m) {
             m.getShipById("p")->eject();
             ASSERT_NE(CutScene::getCurrent(), nullptr);
             ASSERT_TRUE(CutScene::getCurrent()->isA("EjectCutscene"));
             scriptingtest::clockAt(5000 + EjectCutscene::RESCUE_DELAY + 100);
             CutScene::getCurrent()->update();
         },
         1},
        {"the autopilot reaches the next navigation point",
         [](RunningMission& m) {
             m.setNextScriptNavpoint(1);
             m.jumpToNextNavpoint();
             EXPECT_EQ(m.getCurrentNavpoint(), 1);
             EXPECT_NE(m.getShipById("b1"), nullptr);
             EXPECT_NE(m.getShipById("b2"), nullptr);
         },
         2},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        RunningMission& m = start(lua, beta);
        ShipFactory* factory = ShipFactory::instance();
        // Kestrel, wraith75, wraith, bastion, pelican; 9 records; a rescue.
        ASSERT_EQ(m.getOwnCraft(), 15);
        const int made = factory->getCreatedCount();
        exits().clear();
        call("fill");
        EXPECT_EQ(recorded(), "n=2 v1=285 v2=no room for another ship: a mission holds at most 300 craft, 15 of them "
                              "kept for its own ships and a rescue");
        EXPECT_TRUE(exits().empty());
        EXPECT_EQ(factory->getCreatedCount(), made + 285);
        call("fine");
        EXPECT_EQ(recorded(), "n=3 v1=true v2=true v3=true");

        const int before = factory->getCreatedCount();
        EXPECT_NO_THROW(r.run(m));
        EXPECT_EQ(factory->getCreatedCount(), before + r.craft);
        EXPECT_TRUE(exits().empty());
        endMission();
    }
}

// A number whose "%lf" text is longer than 100 characters comes back whole.
TEST_F(ScriptErrors, AHugeSavedNumberReturnsWhole) {
    RunningMission& m = start("savedvars.x = 1e300\nsavedvars.y = -2.5e120\n");
    const std::vector<Variable> vars = m.getSavedVars();
    for (const auto& [name, value] : {std::pair{"x", 1e300}, std::pair{"y", -2.5e120}}) {
        SCOPED_TRACE(name);
        char expected[400];
        std::snprintf(expected, sizeof expected, "%lf", value);
        auto it = std::find_if(vars.begin(), vars.end(), [n = name](const Variable& v) { return v.getName() == n; });
        ASSERT_NE(it, vars.end());
        EXPECT_GT(it->getValue().size(), 100u);
        EXPECT_EQ(it->getValue(), expected);
        EXPECT_EQ(it->getType(), Variable::NUMBER);
    }
}

TEST_F(ScriptErrors, LandingWithoutAPlayerDoesNothing) {
    RunningMission& m = start("function land() Mission_doLanding() end\n");
    byId("p")->destroy();
    ASSERT_EQ(m.getPlayer() == nullptr || m.getPlayer()->isDead(), true);
    CutScene* before = CutScene::getCurrent();
    call("land");
    EXPECT_EQ(CutScene::getCurrent(), before);
    EXPECT_TRUE(exits().empty());
}

// An exception under a binding leaves Script::call as itself; the script
// and the game stay usable.
TEST_F(ScriptErrors, ExceptionsUnderABindingReachTheCaller) {
    RunningMission& m = start(R"(
        function menu() Comm_setMenuText(6, 'x') end
        function formation()
            Mission_setScriptControl(true)
            Mission_setFormation(99)
            Mission_addShip('wraith', '', '', false, 'Friend', 1, 0, 0, 50, 'f1', '', '', '')
        end
        function fine() record(Ship_isActive('e2'), Comm_getLastChoice()) end
    )");
    CommMenu::getInstance()->setText(1, "kept");
    std::vector<std::string> lines;
    for (int i = 0; i < CommMenu::LINES; ++i) lines.push_back(CommMenu::getInstance()->getText(i));

    const struct {
        const char* function;
        const char* name;  // the overflow's name
    } cases[] = {{"menu", "comm menu set text"}, {"formation", "Formation index out of bounds in your script."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        try {
            call(c.function);
            ADD_FAILURE() << "no exception";
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.name, c.name);
        }
        EXPECT_TRUE(exits().empty());
        call("fine");
        EXPECT_EQ(recorded(), "n=2 v1=true v2=0");
    }
    for (int i = 0; i < CommMenu::LINES; ++i) EXPECT_EQ(CommMenu::getInstance()->getText(i), lines[i]) << i;
    EXPECT_EQ(m.getFormation(), 99);
}

// A sector file that is not there: the reader's exception, and the game
// goes on without a sky.
TEST_F(ScriptErrors, AMissingSectorFileReachesTheCaller) {
    GameEngine engine;
    start("function sky() Sector_change('none.sector.xml') end\nfunction fine() record(Ship_isActive('p')) end\n");
    EXPECT_THROW(call("sky"), FileNotFoundException);
    EXPECT_TRUE(exits().empty());
    EXPECT_EQ(engine.getSector(), nullptr);
    call("fine");
    EXPECT_EQ(recorded(), "n=1 v1=true");
}

}  // namespace
