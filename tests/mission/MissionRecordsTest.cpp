/*
 * Exercises the mission record types directly, without reading any file. It covers Navpoint wave
 * and enemy counts on empty and mixed points, ShipRecord file naming and defaults, Objective
 * percent and category, and ScriptHooks emptiness. It also checks that records copied out of a
 * navpoint do not change it, and that asking for a ship outside its wave throws std::out_of_range.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "mission/Navpoint.h"
#include "mission/Objective.h"
#include "world/ScriptHooks.h"
#include "world/ship/ShipRecord.h"

namespace {

// The side can be any alignment, not only an enemy one; mixed uses it for sides -1, 0 and 1.
ShipRecord enemy(int side, const std::string& type) {
    ShipRecord r;
    r.setAlignment(side);
    r.setShipType(type);
    return r;
}

TEST(MissionRecordsTest, EdgeCases) {
    // A point built from an empty wave list, so every count on it must come out 0, even for wave
    // indexes it does not have.
    const Navpoint bare(std::vector<Wave>{}, Vec3(), "");
    // Waves of sizes 3, 0 and 2, packed as 3*100 + 0*10 + 2 = 302 in the table. Only alignment -1
    // counts as an enemy: one in wave 0 (a) and two in wave 2 (d, e), three in all.
    Navpoint mixed({{enemy(-1, "a"), enemy(0, "b"), enemy(1, "c")}, {}, {enemy(-1, "d"), enemy(-1, "e")}},
                   Vec3(1, 2, 3), "Mixed");
    ShipRecord typed;
    typed.setShipType("fighter");
    ShipRecord named;
    named.setShipFile("odd.name.xml");
    const Objective failed("Hold", Objective::FAILED, Objective::SECONDARY);
    const Objective primary("Win", Objective::COMPLETE, Objective::PRIMARY);
    const ScriptHooks none;
    const ScriptHooks duringOnly("", "", "tick");
    ScriptHooks cleared("a", "b", "c");
    cleared.clear();
    const ShipRecord fresh;

    // got and want are long long so that int, size and bool results fit one table, with true
    // compared as 1. what labels a failing row.
    struct Case {
        const char* what;
        long long got;
        long long want;
    } cases[] = {
        {"waves of a point without waves", bare.getWaveCount(), 0},
        {"wave size without waves", bare.getWaveSize(0), 0},
        {"wave size of a wave asked beyond", bare.getWaveSize(5), 0},
        {"enemies in a wave without waves", bare.countEnemiesInWave(0), 0},
        {"enemies without waves", bare.countEnemies(), 0},
        {"wave sizes", mixed.getWaveSize(0) * 100 + mixed.getWaveSize(1) * 10 + mixed.getWaveSize(2), 302},
        {"only alignment -1 is an enemy", mixed.countEnemiesInWave(0), 1},
        {"enemies in an empty wave", mixed.countEnemiesInWave(1), 0},
        {"enemies of every wave", mixed.countEnemies(), 3},
        {"enemies of a wave it does not have", mixed.countEnemiesInWave(-1), 0},
        {"a type gets the ship-file ending", typed.getShipFile() == "fighter.ship.xml", true},
        {"a file name is kept", named.getShipFile() == "odd.name.xml", true},
        {"a failed objective starts fully met", failed.getPercent() == 1.0f, true},
        {"a secondary objective", failed.isPrimary(), false},
        {"a primary objective", primary.isPrimary(), true},
        {"no names", none.hasAny(), false},
        {"only during", duringOnly.hasAny(), true},
        {"after clear", cleared.hasAny() || !cleared.getOncreate().empty(), false},
        {"default autopilot", fresh.getAutopilot(), false},
        {"default alignment", fresh.getAlignment(), -1},
        {"default last autopilot point", fresh.getLastAutopilotNav(), -1},
        {"default location and rotation", fresh.getLocation() == Vec3() && fresh.getRotation() == Vec3(), true},
        {"default flags", fresh.getLand() || fresh.getMustSurvive() || fresh.getRefueler() || fresh.getJumpIn(), false},
        {"default wave", fresh.getWave(), 0},
        {"a point starts neither visitable nor visited", mixed.isVisitable() || mixed.isVisited(), false},
        {"nor an asteroid field", mixed.isAsteroidField(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(MissionRecordsTest, CopiesOfRecordsAreIndependent) {
    ShipRecord r;
    r.setShipType("a");
    r.scriptId = "first";
    r.hooks = ScriptHooks("made", "lost", "tick");
    Navpoint nav({{r}}, Vec3(), "N");

    // The record comes back as a value. Changing the copy's id, hooks and pilot must leave the
    // record stored in nav as it was, which the second read checks.
    ShipRecord copy = nav.getShipDesc(0, 0);
    EXPECT_EQ(copy.scriptId, "first");
    EXPECT_EQ(copy.hooks.getDuring(), "tick");
    copy.scriptId = "second";
    copy.hooks.clear();
    copy.setPilot("changed");
    const ShipRecord again = nav.getShipDesc(0, 0);
    EXPECT_EQ(again.scriptId, "first");
    EXPECT_EQ(again.hooks.getOncreate(), "made");
    EXPECT_EQ(again.getPilot(), "");
}

TEST(MissionRecordsTest, ARecordOutsideItsWaveIsAnOutOfRangeError) {
    // Wave 0 holds one record and wave 1 holds none. The pairs cover an index past the end, a
    // negative index, an empty wave, a wave past the end and a negative wave.
    Navpoint nav({{ShipRecord()}, {}}, Vec3(), "");
    for (auto [wave, index] : {std::pair{0, 1}, {0, -1}, {1, 0}, {2, 0}, {-1, 0}})
        EXPECT_THROW(nav.getShipDesc(wave, index), std::out_of_range) << wave << "," << index;
}

}  // namespace
