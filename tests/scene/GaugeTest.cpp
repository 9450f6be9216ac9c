/*
 * Checks FacingGauge, a store of current and maximum values for four facings, along with
 * DamageableSystem's hit points and the copying of Sparks. The table tests build a fresh gauge for
 * each case, set its facings, and then compare the results of absorb, recharge or a query with the
 * expected values. recharge reads the frame duration, so the tests that call it set a fake frame
 * first. The fixture restores the real clock after every test so that no fake frame carries into
 * the next one.
 */
#include <gtest/gtest.h>

#include <climits>

#include "tests/scene/FrameClock.h"
#include "world/ship/DamageableSystem.h"
#include "world/ship/FacingGauge.h"
#include "world/ship/Sparks.h"

namespace {

using scenetest::setFrameSeconds;

class GaugeTest : public ::testing::Test {
protected:
    void TearDown() override { scenetest::restoreClock(); }
};

TEST_F(GaugeTest, AbsorbTable) {
    // setTo is written to all four facings. passed is what absorb should return, and left is what
    // the hit facing should hold afterwards.
    struct Case {
        int setTo;  // current of every facing before
        int facing;
        int damage;
        int passed;
        int left;
    } cases[] = {
        {20, 0, 30, 10, 0},   // more than the facing holds
        {20, 1, 20, 0, 0},    // exactly the current
        {40, 2, 15, 0, 25},   // fully absorbed
        {20, 4, 50, 0, 0},    // no such facing: nothing passes, nothing changes
        {20, -1, 50, 0, 0},
        {INT_MIN, 0, 10, INT_MAX, 0},    // the pass-through held within int
        {-5, 2, INT_MAX, INT_MAX, 0},
        {INT_MAX, 1, 10, 0, INT_MAX},    // the largest value reads back whole
    };
    for (const auto& c : cases) {
        FacingGauge g(100, 100, 100, 100);
        for (int f = 0; f < 4; ++f) g.set(f, c.setTo);
        int before[4];
        for (int f = 0; f < 4; ++f) before[f] = g.get(f);
        // For example, 40 absorbing 15 returns 0 and leaves 25, while 20 absorbing 30 returns 10
        // and leaves 0. With a current of INT_MIN and damage of 10, the excess lies outside the
        // int range, and the table expects INT_MAX.
        EXPECT_EQ(g.absorb(c.facing, c.damage), c.passed) << c.facing << " " << c.damage;
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(g.get(f), f == c.facing ? c.left : before[f]) << "facing " << f;
        }
    }
}

TEST_F(GaugeTest, AbsorbTruncatesTheFractionalExcess) {
    // A front at 20.5: recharge at fraction 0.205 of a maximum of 100 cuts it there.
    FacingGauge g(100, 100, 100, 100);
    // A zero frame means recharge can add nothing, so the only effect is the cut of the full front
    // to 0.205 of its maximum.
    setFrameSeconds(0.0f);
    g.recharge(0.205f);
    EXPECT_EQ(g.absorb(FacingGauge::FRONT, 30), 9);  // 9.5 truncated
    EXPECT_EQ(g.get(FacingGauge::FRONT), 0);
}

TEST_F(GaugeTest, RechargeTable) {
    struct Case {
        int rate;
        float frame;
        float fraction;
        int before;
        int after;
    } cases[] = {
        {10, 0.5f, 1.0f, 40, 45},
        {10, 0.5f, 1.0f, 98, 100},
        {0, 0.5f, 0.5f, 80, 50},    // above the cap: cut at once, whatever the rate
        {1000, 1.0f, 0.5f, 80, 50},
        {10, 0.5f, 0.0f, 80, 0},    // a destroyed shield system empties the shields
    };
    // Rate 10 over a 0.5 s frame adds 5, so 40 becomes 45, while 98 stops at the cap of fraction
    // 1.0 times the maximum of 100. A current above that cap is cut down to it, which is why rate
    // 0 and rate 1000 both give 50.
    for (const auto& c : cases) {
        setFrameSeconds(c.frame);
        FacingGauge g(100, 100, 100, 100, c.rate);
        g.set(FacingGauge::REAR, c.before);
        g.recharge(c.fraction);
        EXPECT_EQ(g.get(FacingGauge::REAR), c.after) << c.rate << " " << c.fraction << " " << c.before;
    }
}

// The ends of the int range survive the float they are kept in: INT_MAX
// becomes 2^31 there and reads back as INT_MAX again.
TEST_F(GaugeTest, TheEndsOfTheIntRangeReadBack) {
    // The arguments go FRONT, REAR, LEFT, RIGHT, as the reads after restore show: LEFT returns to
    // the third maximum and RIGHT to the fourth. Each current starts at its maximum.
    FacingGauge g(INT_MAX, INT_MIN, INT_MAX, 0);
    EXPECT_EQ(g.getMax(FacingGauge::FRONT), INT_MAX);
    EXPECT_EQ(g.get(FacingGauge::FRONT), INT_MAX);
    EXPECT_EQ(g.getMax(FacingGauge::REAR), INT_MIN);
    g.set(FacingGauge::RIGHT, INT_MAX);
    EXPECT_EQ(g.get(FacingGauge::RIGHT), INT_MAX);
    g.restore();
    EXPECT_EQ(g.get(FacingGauge::LEFT), INT_MAX);
    EXPECT_EQ(g.get(FacingGauge::RIGHT), 0);
}

// A facing outside 0 to 3 reads 0 from both get and getMax, and set on it changes nothing. set
// also accepts values above the maximum or below zero.
TEST_F(GaugeTest, GettersAndSetterOutsideTheFacings) {
    FacingGauge g(10, 20, 30, 40);
    EXPECT_EQ(g.getMax(0), 10);
    EXPECT_EQ(g.getMax(3), 40);
    EXPECT_EQ(g.get(4), 0);
    EXPECT_EQ(g.getMax(-1), 0);
    g.set(7, 99);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(g.get(f), g.getMax(f));
    g.set(FacingGauge::LEFT, 500);  // not clamped
    EXPECT_EQ(g.get(FacingGauge::LEFT), 500);
    g.set(FacingGauge::RIGHT, -5);
    EXPECT_EQ(g.get(FacingGauge::RIGHT), -5);
    g.restore();
    for (int f = 0; f < 4; ++f) EXPECT_EQ(g.get(f), g.getMax(f));
}

// The default gauge holds 100 per facing at rate 0, so a full second of recharge at fraction 1
// leaves the 50 unchanged.
TEST_F(GaugeTest, DefaultGaugeIsFullHundred) {
    FacingGauge g;
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(g.get(f), 100);
        EXPECT_EQ(g.getMax(f), 100);
    }
    setFrameSeconds(1.0f);
    g.set(0, 50);
    g.recharge(1.0f);  // rate 0
    EXPECT_EQ(g.get(0), 50);
}

// Rows 3 and 4 show that the bound is strict: 29 is below 0.3 × 100 and 30 is not. hasAny follows
// the maxima, not the currents: currents of 5 over maxima of 0 give false, and currents of 0 over
// maxima of 100 give true.
TEST_F(GaugeTest, IsAnyBelowAndHasAny) {
    struct Case {
        int max[4];
        int cur[4];
        float fraction;
        bool below;
        bool hasAny;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0.3f, true, false},       // 0 of 0 counts as below
        {{0, 0, 0, 0}, {5, 5, 5, 5}, 0.3f, false, false},      // positive over 0 does not
        {{100, 100, 100, 100}, {100, 100, 100, 29}, 0.3f, true, true},
        {{100, 100, 100, 100}, {100, 100, 100, 30}, 0.3f, false, true},
        {{100, 0, 100, 100}, {100, 0, 100, 100}, 0.3f, true, true},  // one empty facing
        {{100, 100, 100, 100}, {0, 0, 0, 0}, 0.0f, false, true},     // 0 is not below 0
    };
    for (const auto& c : cases) {
        FacingGauge g(c.max[0], c.max[1], c.max[2], c.max[3]);
        for (int f = 0; f < 4; ++f) g.set(f, c.cur[f]);
        EXPECT_EQ(g.isAnyBelow(c.fraction), c.below) << c.max[0] << "/" << c.cur[3];
        EXPECT_EQ(g.hasAny(), c.hasAny);
    }
}

TEST_F(GaugeTest, CopiesAreIndependentValues) {
    FacingGauge a(10, 20, 30, 40, 5);
    FacingGauge b = a;
    b.set(0, 1);
    EXPECT_EQ(a.get(0), 10);
    EXPECT_EQ(b.get(0), 1);
    EXPECT_EQ(b.getMax(3), 40);
}

// Each row first damages a fresh 50-point system down to start, then damages it, repairs it and
// checks the result. In row one, 20 hit points take 30 and return an excess of 10, and a repair of
// 5 does not revive the destroyed system.
TEST(DamageableSystemTest, DamageAndRepairTable) {
    struct Case {
        float start;
        float damage;
        float repair;
        float excess;
        float end;
        bool destroyed;
    } cases[] = {
        {20, 30, 5, 10, 0, true},     // destroyed stays destroyed
        {50, 40, 100, 0, 50, false},  // 10 of 50 repaired by 100: capped
        {50, 50, 5, 0, 0, true},      // exactly 0 is destroyed
        {50, 10, 5, 0, 45, false},
    };
    for (const auto& c : cases) {
        DamageableSystem s("Engine", 50);
        if (c.start < 50) s.damage(50 - c.start);
        EXPECT_FLOAT_EQ(s.damage(c.damage), c.excess);
        s.repair(c.repair);
        EXPECT_FLOAT_EQ(s.getHitPoints(), c.end);
        EXPECT_EQ(s.isDestroyed(), c.destroyed);
        EXPECT_FLOAT_EQ(s.getFraction(), c.end / 50.0f);
    }
}

TEST(DamageableSystemTest, NameIsKept) {
    DamageableSystem s("Shields", 50);
    EXPECT_EQ(s.getName(), "Shields");
    EXPECT_FLOAT_EQ(s.getFraction(), 1.0f);
    EXPECT_FALSE(s.isDestroyed());
}

// Once b is copied from a, later points, image changes and clear on a must leave b's single point
// and its image intact.
TEST(SparksTest, CopyIsDeep) {
    Sparks a;
    a.setImage("smoke.png");
    a.addPoint(Vec3(1, 2, 3));
    Sparks b(a);
    a.addPoint(Vec3(4, 5, 6));
    a.setImage("other.png");
    ASSERT_EQ(b.getPoints().size(), 1u);
    EXPECT_EQ(b.getPoints()[0], Vec3(1, 2, 3));
    EXPECT_EQ(b.getImage(), "smoke.png");
    a.clear();
    EXPECT_TRUE(a.getImage().empty());
    EXPECT_TRUE(a.getPoints().empty());
    EXPECT_EQ(b.getPoints().size(), 1u);
}

}  // namespace
