// The head-up display's arithmetic, without drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cockpit/HudGeometry.h"
#include "core/Vec3.h"

namespace {

class HudGeometry : public testing::Test {
protected:
    static void SetUpTestSuite() { buildSqrtTables(); }
};

void expectColor(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
}

// ------------------------------------------------------------------ scale

// Modes of 4:3, 5:4, 16:10 and 16:9, and the laptop modes a little wider
// than 16:9, keep the width's scale exactly, as they always had; wider
// ones take the scale of a 25:14 mode of their height, portrait ones the
// width's.
TEST_F(HudGeometry, TheScaleFollowsTheWidthUpTo16To9AndTheHeightBeyond) {
    struct Case {
        int width, height;
        float s, s2;
    };
    const Case cases[] = {
        {640, 480, 640 / 800.0f, 640 / 1024.0f},      {800, 600, 1.0f, 800 / 1024.0f},
        {1024, 768, 1024 / 800.0f, 1.0f},             {1280, 1024, 1280 / 800.0f, 1280 / 1024.0f},
        {1280, 800, 1280 / 800.0f, 1280 / 1024.0f},   {1920, 1200, 1920 / 800.0f, 1920 / 1024.0f},
        {1280, 720, 1280 / 800.0f, 1280 / 1024.0f},   {1920, 1080, 1920 / 800.0f, 1920 / 1024.0f},
        {3840, 2160, 3840 / 800.0f, 3840 / 1024.0f},  {1366, 768, 1366 / 800.0f, 1366 / 1024.0f},
        {854, 480, 854 / 800.0f, 854 / 1024.0f},      {600, 800, 600 / 800.0f, 600 / 1024.0f},
        {3840, 1080, 1080 / 448.0f, 1080 / 573.44f},  {2560, 1080, 1080 / 448.0f, 1080 / 573.44f},
        {1280, 360, 360 / 448.0f, 360 / 573.44f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const HudScale scale = hudScale(c.width, c.height);
        EXPECT_FLOAT_EQ(scale.s, c.s);
        EXPECT_FLOAT_EQ(scale.s2, c.s2);
        if (c.width * 14 <= c.height * 25) {
            EXPECT_EQ(scale.s, c.s) << "exactly as before";
            EXPECT_EQ(scale.s2, c.s2) << "exactly as before";
        }
    }
}

// ------------------------------------------------------------------ radar

TEST_F(HudGeometry, RadarPointsAheadInsideTheMiddleRingBehindInTheOuterBand) {
    // A 1024 x 768 window with s = 1: centre (512, 115.2), rings 30 and 40.
    const RadarRings rings = radarRings(1024.0f, 768.0f, 1.0f);
    EXPECT_FLOAT_EQ(rings.cx, 512.0f);
    EXPECT_FLOAT_EQ(rings.cy, 115.2f);
    EXPECT_FLOAT_EQ(rings.inner, 10.0f);
    EXPECT_FLOAT_EQ(rings.middle, 30.0f);
    EXPECT_FLOAT_EQ(rings.outer, 40.0f);

    struct Case {
        const char* what;
        Vec3 offset, forward, up, side;
        float x, y;
    };
    // A viewer looking along +z (side +x is the screen's left), and one
    // looking along +x (side -z).
    const Vec3 z(0, 0, 1), y(0, 1, 0), x(1, 0, 0), minusZ(0, 0, -1);
    const Case cases[] = {
        {"straight ahead", Vec3(0, 0, 100), z, y, x, 512.0f, 115.2f},
        {"ahead and up", Vec3(0, 100, 100), z, y, x, 512.0f, 115.2f + 30.0f * 0.70710678f},
        {"ahead, screen right", Vec3(-100, 0, 100), z, y, x, 512.0f + 30.0f * 0.70710678f, 115.2f},
        {"abeam on the left", Vec3(250, 0, 0), z, y, x, 482.0f, 115.2f},
        {"abeam above", Vec3(0, 50, 0), z, y, x, 512.0f, 145.2f},
        {"behind and left", Vec3(100, 0, -100), z, y, x, 512.0f - 40.0f + 10.0f * 0.70710678f, 115.2f},
        {"nearly behind", Vec3(0, 1, -1000), z, y, x, 512.0f, 155.19f},
        {"straight behind", Vec3(0, 0, -500), z, y, x, 512.0f, 75.2f},
        {"ahead of a viewer facing +x", Vec3(100, 0, 0), x, y, minusZ, 512.0f, 115.2f},
        {"abeam of a viewer facing +x", Vec3(0, 0, 100), x, y, minusZ, 542.0f, 115.2f},
    };
    for (const Case& c : cases) {
        HudPoint p;
        ASSERT_TRUE(radarPoint(c.offset, c.forward, c.up, c.side, rings, &p)) << c.what;
        EXPECT_NEAR(p.x, c.x, 0.02f) << c.what;
        EXPECT_NEAR(p.y, c.y, 0.02f) << c.what;
    }
}

TEST_F(HudGeometry, NoRadarPointForAnObjectAtTheViewersPlace) {
    HudPoint p{-1.0f, -1.0f};
    EXPECT_FALSE(radarPoint(Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0), radarRings(800, 600, 1), &p));
    EXPECT_EQ(p.x, -1.0f);
    EXPECT_EQ(p.y, -1.0f);
}

// ------------------------------------------------------ off-screen arrow

TEST_F(HudGeometry, OffscreenArrowPointsFromTheCentreTowardTheTarget) {
    struct Case {
        const char* what;
        Vec3 toTarget;
        float x, y, rotation;
    };
    // W = 800: the arrow sits 48 pixels from the centre; x counts to the
    // screen's left (the side axis).
    const Case cases[] = {
        {"left", Vec3(100, 0, 0), 48.0f, 0.0f, 0.0f},
        {"above", Vec3(0, 100, 50), 0.0f, 48.0f, -90.0f},
        {"below right", Vec3(-100, -100, 0), -33.941f, -33.941f, 135.0f},
        {"straight behind", Vec3(0, 0, -100), 0.0f, -48.0f, 90.0f},
    };
    for (const Case& c : cases) {
        const OffscreenArrow a = offscreenArrow(c.toTarget, Vec3(1, 0, 0), Vec3(0, 1, 0), 800.0f);
        EXPECT_NEAR(a.offset.x, c.x, 0.05f) << c.what;
        EXPECT_NEAR(a.offset.y, c.y, 0.05f) << c.what;
        EXPECT_NEAR(a.rotation, c.rotation, 0.01f) << c.what;
    }
}

// -------------------------------------------------------------- crosshair

TEST_F(HudGeometry, CrosshairAllGunsOrTurretThenChargeableThenUnlimited) {
    struct Case {
        bool allGuns, turret, chargeable, unlimited;
        const char* file;
    };
    const Case cases[] = {
        {true, false, false, false, "crosshair3.png"},  {false, true, true, false, "crosshair3.png"},
        {true, false, true, true, "crosshair3.png"},    {false, false, true, true, "crosshair4.png"},
        {false, false, true, false, "crosshair4.png"},  {false, false, false, true, "crosshair1.png"},
        {false, false, false, false, "crosshair2.png"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(CROSSHAIR_FILES[chooseCrosshair(c.allGuns, c.turret, c.chargeable, c.unlimited)], c.file)
            << c.allGuns << c.turret << c.chargeable << c.unlimited;
    }
}

// ------------------------------------------------------------------- time

TEST_F(HudGeometry, MissionTimeInHoursMinutesAndWholeSeconds) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0u, "Time 0:00:00"},
        {59999u, "Time 0:00:59"},
        {3723900u, "Time 1:02:03"},
        {36000000u, "Time 10:00:00"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(missionTimeText(ms), text) << ms;
}

// ------------------------------------------------------------------ bars

TEST_F(HudGeometry, TheEightBarsOfAStatusDisplayAtHalf) {
    // A 40 x 40 picture with its lower-left corner at (100, 200), bars 12
    // thick, every facing at 30 of 60.
    const Color armor(1.0f, 0.5f, 0.0f), shield(0.0f, 0.5f, 1.0f);
    const Color armorMix(0.5f, 0.5f, 0.5f), shieldMix(0.5f, 0.75f, 1.0f);
    FacingGauge gauge(60, 60, 60, 60);
    for (int facing = 0; facing < 4; ++facing) gauge.set(facing, 30);
    const auto bars = statusBars(100, 140, 200, 240, 12, gauge, gauge, armor, shield);

    struct Row {
        const char* what;
        bool vertical;
        HudPoint corner[4];
        Color color[4];
    };
    const Row rows[8] = {
        {"armor rear", true, {{110, 200}, {100, 194}, {140, 194}, {130, 200}}, {armor, armorMix, armorMix, armor}},
        {"armor front", true, {{100, 252}, {110, 246}, {130, 246}, {140, 252}}, {armorMix, armor, armor, armorMix}},
        {"armor right", false, {{140, 230}, {140, 210}, {146, 200}, {146, 240}}, {armor, armor, armorMix, armorMix}},
        {"armor left", false, {{88, 240}, {88, 200}, {94, 210}, {94, 230}}, {armorMix, armorMix, armor, armor}},
        {"shields rear", true, {{100, 188}, {100, 182}, {140, 182}, {140, 188}}, {shield, shieldMix, shieldMix, shield}},
        {"shields front", true, {{100, 252}, {100, 258}, {140, 258}, {140, 252}}, {shield, shieldMix, shieldMix, shield}},
        {"shields right", false, {{164, 240}, {164, 200}, {158, 200}, {158, 240}}, {shieldMix, shieldMix, shield, shield}},
        {"shields left", false, {{76, 240}, {76, 200}, {82, 200}, {82, 240}}, {shieldMix, shieldMix, shield, shield}},
    };
    for (int i = 0; i < 8; ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(bars[i].vertical, row.vertical) << row.what;
        GaugeQuad quad;
        const bool drawn = row.vertical ? verticalGaugeQuad(bars[i].bar, 1.0f, &quad)
                                        : horizontalGaugeQuad(bars[i].bar, &quad);
        ASSERT_TRUE(drawn) << row.what;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(quad.corner[k].x, row.corner[k].x, 1e-4f) << row.what << " corner " << k;
            EXPECT_NEAR(quad.corner[k].y, row.corner[k].y, 1e-4f) << row.what << " corner " << k;
            expectColor(quad.color[k], row.color[k], std::string(row.what) + " colour " + std::to_string(k));
        }
    }
}

TEST_F(HudGeometry, ABarIsEmptyAtZeroOrWithoutAMaximumAndFullAtMost) {
    struct Case {
        float value, maximum;
        bool drawn;
        float fraction;
    };
    const Case cases[] = {
        {30, 60, true, 0.5f},
        {1, 3, true, 1.0f / 3.0f},  // a float quotient, not a whole-number one
        {0, 60, false, 0},
        {-5, 60, false, 0},
        {0, 0, false, 0},           // the demo fighters carry no shields
        {10, 0, false, 0},
        {90, 60, true, 1.0f},
    };
    for (const Case& c : cases) {
        float f = -1.0f;
        EXPECT_EQ(gaugeFraction(c.value, c.maximum, &f), c.drawn) << c.value << " of " << c.maximum;
        if (c.drawn) EXPECT_FLOAT_EQ(f, c.fraction) << c.value << " of " << c.maximum;
        GaugeQuad quad;
        EXPECT_EQ(verticalGaugeQuad(GaugeBar{c.value, c.maximum, 0, 0, 10, 100}, 1.0f, &quad), c.drawn);
        EXPECT_EQ(horizontalGaugeQuad(GaugeBar{c.value, c.maximum, 0, 100, 100, 0}, &quad), c.drawn);
    }

    // A status display of a ship without shields draws only its armor bars.
    const FacingGauge noShields(0, 0, 0, 0);
    const FacingGauge armor(40, 30, 30, 30);
    const auto bars = statusBars(0, 40, 0, 40, 12, armor, noShields, Color(), Color());
    for (int i = 0; i < 8; ++i) {
        GaugeQuad quad;
        const bool drawn = bars[i].vertical ? verticalGaugeQuad(bars[i].bar, 1.0f, &quad)
                                            : horizontalGaugeQuad(bars[i].bar, &quad);
        EXPECT_EQ(drawn, i < 4) << "bar " << i;
    }
}

TEST_F(HudGeometry, DamageColoursChangeStrictlyAboveTheirThresholds) {
    const Color green(0.1f, 0.86f, 0.4f), yellow(0.86f, 0.9f, 0.06f), red(0.89f, 0.0f, 0.16f);
    const std::pair<float, Color> cases[] = {
        {0.0f, green}, {0.5f, green}, {0.5001f, yellow}, {0.75f, yellow}, {0.7501f, red}, {1.0f, red},
    };
    for (const auto& [damage, color] : cases) expectColor(damageColorOf(damage), color, std::to_string(damage));
}

// --------------------------------------------------------- caption lines

std::vector<std::string> wrap(const std::string& text, float width) {
    return wrapWords(text, width, [](const std::string& s) { return 10 * static_cast<int>(s.size()); });
}

TEST_F(HudGeometry, CaptionsWrapAtWordsInsideTheBox) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"[Alpha 1] Hello there pilot", 1000, {"[Alpha 1] Hello there pilot "}},
        {"[Alpha 1] Hello there pilot", 200, {"[Alpha 1] Hello ", "there pilot "}},
        // A piece that reaches the edge exactly still fits.
        {"[Alpha 1] Hello there pilot", 100, {"[Alpha 1] ", "Hello ", "there ", "pilot "}},
        // A first word wider than the box leaves the first line empty.
        {"Supercalifragilistic is long", 100, {"", "Supercalifragilistic ", "is long "}},
        // Tabs, line ends and runs of blanks separate as one.
        {"a\tb\n\nc   d", 1000, {"a b c d "}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

TEST_F(HudGeometry, ALongCaptionLosesNothing) {
    std::string text;
    std::string expected;
    for (int i = 0; text.size() < 5000; ++i) {
        const std::string word = "word" + std::to_string(i);
        text += word + (i % 7 == 0 ? "\n" : " ");
        expected += word + " ";
    }
    const std::vector<std::string> lines = wrap(text, 300);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size() * 10, 300u) << line;
        joined += line;
    }
    EXPECT_EQ(joined, expected);
    EXPECT_GT(lines.size(), 100u);
}

// Lines inside the box: only a line that holds a single word wider than
// the box is cut, where the word passes it. Widths as the game's fonts
// give them: each character's advance, less the space after the last one
// (here 10 and 2), so a line of several words is wider than its words
// measured one by one, and is never cut for that.
TEST_F(HudGeometry, CaptionLinesStayInsideTheBoxAndLoseOnlyWhatALoneWordPassesItBy) {
    auto width = [](const std::string& s) { return s.empty() ? 0 : 10 * static_cast<int>(s.size()) - 2; };
    struct Case {
        std::string text;
        float box;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // "[Alpha 1] Hello " measures 98 + 58 = 156 word by word, 158 whole.
        {"[Alpha 1] Hello there pilot", 157, {"[Alpha 1] Hello ", "there pilot "}},
        {"[WWWWWWWWWWWWWWWWWWWWWWWWWWW] Break off", 100, {"", "[WWWWWWWWW", "Break off "}},
        {"Mayday", 40, {"", "Mayd"}},
        {"a b", 5, {"", "", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapWordsWithin(c.text, c.box, width), c.lines) << c.text << " in " << c.box;
        for (const std::string& line : wrapWordsWithin(c.text, c.box, width))
            if (line.find(' ') + 1 == line.size()) EXPECT_LE(width(line), c.box) << line;
    }
}

TEST_F(HudGeometry, ATextIsCutToTheLongestStartThatFits) {
    // Widths as the game's fonts give them (see above), and one whose
    // characters differ.
    auto even = [](const std::string& s) { return s.empty() ? 0.0f : 10.0f * static_cast<float>(s.size()) - 2.0f; };
    auto uneven = [](const std::string& s) {
        float w = 0.0f;
        for (char c : s) w += c == 'i' ? 3.0f : 12.0f;
        return w;
    };
    struct Case {
        std::string text;
        float room;
        bool unevenWidths;
        size_t fits;
    };
    const Case cases[] = {
        {"Mayday", 1000, false, 6}, {"Mayday", 58, false, 6}, {"Mayday", 57, false, 5}, {"Mayday", 8, false, 1},
        {"Mayday", 7, false, 0},    {"", 0, false, 0},        {"iiWii", 20, true, 3},   {"iiWii", 17, true, 2},
        {std::string(4096, 'W'), 800, false, 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.unevenWidths ? fittingLength(c.text, c.room, uneven) : fittingLength(c.text, c.room, even),
                  c.fits)
            << c.text.substr(0, 8) << " in " << c.room;
}

}  // namespace

namespace {

// The large font where the window, counted as 25:14 of its height when
// wider, is wider than 800 pixels: the common modes keep their font, short
// wide windows take the small one.
TEST_F(HudGeometry, TheLargeFontNeedsTheWidthAndTheHeightForIt) {
    struct Case {
        float w, h;
        bool large;
    } cases[] = {{800, 600, false},  {801, 600, true},   {640, 480, false},  {1280, 720, true}, {854, 480, true},
                 {1366, 768, true},  {1280, 360, false}, {1920, 540, true},  {3840, 1080, true}, {480, 900, false},
                 {2560, 1080, true}, {1432, 448, false}, {1434, 449, true}};
    for (const Case& c : cases) EXPECT_EQ(largeHudFont(c.w, c.h), c.large) << c.w << "x" << c.h;
}

TEST_F(HudGeometry, LinesKeepInsideTheTopAndTheRightEdge) {
    // A line's box: the whole pixels of 0.21 of the line height below its
    // anchor (3 and 5 for the game fonts' 15 and 24), 0.75 of it above.
    const HudBox box = textLineBox(10, 100, 50, 20);
    EXPECT_FLOAT_EQ(box.bottom, 96);
    EXPECT_FLOAT_EQ(textLineBox(0, 100, 10, 15).bottom, 97);
    EXPECT_FLOAT_EQ(textLineBox(0, 100, 10, 24).bottom, 95);
    EXPECT_FLOAT_EQ(box.top, 115);
    EXPECT_FLOAT_EQ(box.right, 60);
    EXPECT_FLOAT_EQ(lineBelowTop(459, 15, 480), 459);  // 640x480: as it was
    EXPECT_FLOAT_EQ(lineBelowTop(351, 15, 360), 348.75f);
    EXPECT_FLOAT_EQ(blockLeftOfRightEdge(524.8f, 93, 640), 524.8f);
    EXPECT_FLOAT_EQ(blockLeftOfRightEdge(393.6f, 93, 480), 387);
}

// A block stays where it is when it is inside and clear; else it goes to
// the nearest clear place in its own column, else to the nearest clear
// place elsewhere, or (Nearest) to the nearest clear place of all; where
// nothing is clear it stays. It keeps 2 pixels from pictures, a character
// (here 8) from text beside it and the gap between blocks (here 2, or a
// line of 15) from text above or below it.
TEST_F(HudGeometry, ATextBlockMovesOnlyAsFarAsItMust) {
    const HudBox area{0, 0, 400, 300};
    const std::vector<HudBox> block{{10, 100, 110, 115, true}, {10, 85, 90, 100, true}};  // two lines, 85 to 115
    struct Case {
        const char* what;
        std::vector<HudBox> keepApart;
        float dx, dy;
        BlockOrder order = BlockOrder::OwnColumnFirst;
        BlockGaps gaps{8, 2};
    } cases[] = {
        {"clear", {{200, 0, 300, 300}}, 0, 0},
        {"a picture just below: up above it", {{0, 0, 400, 90}}, 0, 7},
        {"a picture just above: down below it", {{0, 112, 400, 300}}, 0, -5},
        {"no room in its column: right of the picture", {{0, 0, 150, 120}, {0, 120, 150, 300}}, 142, 0},
        {"no room in its column: a character right of the text", {{0, 0, 150, 300, true}}, 148, 0},
        {"text above it: 2 pixels below, as from a picture", {{0, 112, 400, 300, true}}, 0, -5},
        {"text beside it less than a character away: moved", {{115, 90, 200, 110, true}}, 0, 27},
        {"a picture beside it 3 pixels away: stays", {{113, 90, 200, 110}}, 0, 0},
        {"its own column first: up rather than just right", {{0, 60, 30, 140}}, 0, 57},
        {"no room in its own column: the nearest place elsewhere, not the nearest column",
         {{0, 0, 400, 80}, {0, 160, 400, 300}, {0, 80, 20, 160, true}, {20, 80, 40, 125}},
         32, 0},
        {"the nearest place: just right rather than up", {{0, 60, 30, 140}}, 22, 0, BlockOrder::Nearest},
        {"the nearest place: down rather than far right", {{0, 112, 200, 300}}, 0, -5, BlockOrder::Nearest},
        {"nothing clear anywhere", {{0, 0, 400, 300}}, 0, 0},
        {"text just above it: a line's gap below it", {{0, 112, 400, 300, true}}, 0, -18, BlockOrder::OwnColumnFirst,
         {8, 15}},
        {"text just below it: a line's gap above it", {{0, 0, 400, 88, true}}, 0, 18, BlockOrder::OwnColumnFirst,
         {8, 15}},
        {"text a line below it already: stays", {{0, 0, 400, 70, true}}, 0, 0, BlockOrder::OwnColumnFirst, {8, 15}},
        {"a picture just below: still 2 pixels", {{0, 0, 400, 84}}, 0, 1, BlockOrder::OwnColumnFirst, {8, 15}},
        {"text beside it a character away keeps no line's gap: stays", {{119, 90, 200, 110, true}}, 0, 0,
         BlockOrder::OwnColumnFirst, {8, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HudPoint at = placeTextBlock(block, c.keepApart, area, c.gaps, c.order);
        EXPECT_FLOAT_EQ(at.x, c.dx);
        EXPECT_FLOAT_EQ(at.y, c.dy);
        // Staying for want of room is told apart from staying where it is
        // clear.
        const bool nowhere = std::string(c.what) == "nothing clear anywhere";
        EXPECT_EQ(clearPlaceOfBlock(block, c.keepApart, area, c.gaps, c.order).has_value(), !nowhere);
    }
    // A block past the top comes down inside.
    const HudPoint in =
        placeTextBlock({{10, 290, 110, 310, true}}, {}, area, BlockGaps{8, 2}, BlockOrder::OwnColumnFirst);
    EXPECT_FLOAT_EQ(in.x, 0);
    EXPECT_FLOAT_EQ(in.y, -10);
}

// A picture of the top row moves left just as far as it must to keep 2
// pixels clear of what it would meet, its left edge no further than the
// limit; where that is not enough, it comes down from there just below.
TEST_F(HudGeometry, APictureMovesLeftThenDownJustClearOfWhatItWouldMeet) {
    const std::vector<HudBox> picture{{20, 100, 70, 150}, {70, 110, 80, 140}};  // a box and a bracket
    struct Case {
        const char* what;
        std::vector<HudBox> boxes;
        float dx, dy;
    } cases[] = {
        {"nothing in the way", {{90, 140, 120, 160, true}}, 0, 0},
        {"a line over its corner: left", {{60, 145, 100, 160, true}}, -12, 0},
        {"over its corner and bracket: to the edge, then down", {{60, 140, 100, 160, true}}, -18, -2},
        {"a line beside its bracket: left of it", {{72, 135, 120, 160, true}}, -10, 0},
        {"a line 2 pixels beside it: stays", {{82, 100, 120, 160, true}}, 0, 0},
        {"too far to go left: to the edge, then down", {{30, 140, 100, 160, true}}, -18, -12},
        {"below one, it meets the next: below both", {{30, 140, 100, 160, true}, {0, 120, 15, 139}}, -18, -32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HudPoint at = moveClearOf(picture, c.boxes, 2);
        EXPECT_FLOAT_EQ(at.x, c.dx);
        EXPECT_FLOAT_EQ(at.y, c.dy);
    }
    // At the edge already: only down.
    const HudPoint down = moveClearOf({{2, 100, 52, 150}}, {{40, 140, 80, 160}}, 2);
    EXPECT_FLOAT_EQ(down.x, 0);
    EXPECT_FLOAT_EQ(down.y, -12);
}

// Two boxes hold a ring: every point of it lies in one of them.
TEST_F(HudGeometry, TwoBoxesHoldARing) {
    const std::vector<HudBox> ring = ringBoxes(HudPoint{100, 100}, 76);
    ASSERT_EQ(ring.size(), 2u);
    for (int degrees = 0; degrees < 360; ++degrees) {
        const float a = static_cast<float>(degrees) * 3.14159265f / 180.0f;
        const float x = 100 + 76 * std::cos(a), y = 100 + 76 * std::sin(a);
        bool held = false;
        for (const HudBox& box : ring)
            held = held || (x >= box.left - 0.01f && x <= box.right + 0.01f && y >= box.bottom - 0.01f &&
                            y <= box.top + 0.01f);
        EXPECT_TRUE(held) << degrees;
    }
    // And not much more: each reaches 76 · cos 45° across.
    EXPECT_NEAR(ring[0].top - ring[0].bottom, 107.48f, 0.01f);
    EXPECT_NEAR(ring[1].right - ring[1].left, 107.48f, 0.01f);
}

// The target view is a quarter of the height, as in every window of 5:4
// and wider; where that would reach the speed display at its left (a
// narrow window) it is as large as the room right of it allows.
TEST_F(HudGeometry, TheTargetViewFitsRightOfTheSpeedDisplay) {
    // Brackets 0.025·W out; the speed display ends at 0.6·W + 24.5.
    auto side = [](float w, float h) { return targetViewSide(w, h, 0.025f * w, 0.6f * w + 24.5f); };
    EXPECT_FLOAT_EQ(side(640, 480), 120);
    EXPECT_FLOAT_EQ(side(600, 400), 100);
    EXPECT_FLOAT_EQ(side(1280, 1024), 256);
    EXPECT_FLOAT_EQ(side(1280, 360), 90);
    // 480x900: 0.9·480 - 12 - (288 + 24.5) - 2, not 225.
    EXPECT_FLOAT_EQ(side(480, 900), 105.5f);
    // The ellipse, 0.1·a left of the box, where it reaches further than
    // the brackets: (432 - 312.5 - 2) / 1.1.
    EXPECT_NEAR(targetViewSide(480, 900, 0, 312.5f), 106.818f, 0.001f);
    EXPECT_FLOAT_EQ(targetViewSide(200, 400, 5, 200), 0);
}

}  // namespace
