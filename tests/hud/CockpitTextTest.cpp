// The texts of the head-up display: what is written where and in which
// colour, read from a recording font. The window measures 800 x 600 and the
// configured mode is 800x600 (s = 1) unless a test says otherwise; the font
// is 10 pixels a character and 12 a line.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "audio/Sound.h"
#include "cockpit/CommMenu.h"
#include "core/Constants.h"
#include "core/Settings.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "mission/CommQueue.h"
#include "tests/hud/CockpitFixture.h"
#include "tests/support/FakeClock.h"
#include "world/World.h"
#include "world/effects/EjectPod.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/Ship.h"
#include "world/ship/Turret.h"

namespace {

using hudtest::CockpitGlTest;
using hudtest::DrawnText;

// Positions are compared to a hundredth of a pixel, which leaves room for the float arithmetic of
// fractions such as W/64 = 12.5 or W/3.
constexpr float kEps = 0.01f;

// Colours are compared channel by channel to 0.002; alpha is not checked. The text goes into each
// failure message so the failing line can be told apart.
void expectColor(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 0.002f) << what;
    EXPECT_NEAR(actual.g, expected.g, 0.002f) << what;
    EXPECT_NEAR(actual.b, expected.b, 0.002f) << what;
}

// One expected text: the text, where it starts and its colour.
struct Line {
    std::string text;
    float x, y;
    Color color;
};

// The font drew exactly these texts, in this order.
void expectLines(const hudtest::RecordingFont& font, const std::vector<Line>& lines) {
    // An ASSERT here returns from this helper only, so on a count mismatch no line is compared;
    // the message prints every text drawn so the stray or missing one can be seen.
    ASSERT_EQ(font.drawn.size(), lines.size()) << testing::PrintToString(font.texts());
    for (size_t i = 0; i < lines.size(); ++i) {
        const DrawnText& d = font.drawn[i];
        EXPECT_EQ(d.text, lines[i].text) << "line " << i;
        EXPECT_NEAR(d.x, lines[i].x, kEps) << lines[i].text;
        EXPECT_NEAR(d.y, lines[i].y, kEps) << lines[i].text;
        expectColor(d.color, lines[i].color, lines[i].text);
    }
}

// kSoftGreen and kYellow are the damage report's colours, kGrey marks neutral targets and
// destroyed systems, and kBlue marks friends and the wing commands.
const Color kGreen(0, 1, 0), kRed(1, 0, 0), kBlue(0, 0, 1), kGrey(0.5f, 0.5f, 0.5f);
const Color kSoftGreen(0.1f, 0.86f, 0.4f), kYellow(0.86f, 0.9f, 0.06f);
// A reference to the fixture's text colour, which the layout file sets and the cockpit takes over
// as the HUD colour, as the test at 530 checks.
const Color& kText = hudtest::kFixtureTextColor;

using CockpitConstruction = CockpitGlTest;

TEST_F(CockpitConstruction, ScaleFollowsTheConfiguredModeAndTheRadarTheWindow) {
    struct Case {
        const char* mode;
        int width, height;
        float cx, cy, outer, middle;
    };
    // The expected values fit a scale s = mode width / 800 for the rings and the window for the
    // centre: 800x600 mode in a 1024x768 window gives cx = 1024/2 = 512, cy = 0.15 × 768 = 115.2
    // and outer 40; the 1024x768 mode gives s = 1.28, so outer = 51.2 and middle = 0.75 × 51.2 =
    // 38.4, centred at 320, 72 in a 640x480 window.
    const Case cases[] = {
        {"800x600:32", 1024, 768, 512.0f, 115.2f, 40.0f, 30.0f},
        {"1024x768:32", 640, 480, 320.0f, 72.0f, 51.2f, 38.4f},
    };
    makePlayer();
    for (const Case& c : cases) {
        Settings::instance()->setResolution(c.mode);
        setWindow(c.width, c.height);
        // The scale and radar are checked on a freshly made cockpit, so the old one is dropped
        // after the mode and window change.
        dropCockpit();
        const RadarRings& radar = cockpit().getRadar();
        EXPECT_NEAR(radar.cx, c.cx, kEps) << c.mode;
        EXPECT_NEAR(radar.cy, c.cy, kEps) << c.mode;
        EXPECT_NEAR(radar.outer, c.outer, kEps) << c.mode;
        EXPECT_NEAR(radar.middle, c.middle, kEps) << c.mode;
    }
}

TEST_F(CockpitConstruction, AWindowWiderThan800PixelsTakesTheLargeFont) {
    makePlayer();
    // 800 and 801 bracket the limit: only a width strictly above 800 picks the large font. 640
    // checks that a narrow window falls back to the small one.
    for (const auto& [width, large] : {std::pair{800, false}, std::pair{801, true}, std::pair{640, false}}) {
        setWindow(width, 600);
        dropCockpit();
        Cockpit made(player);
        Font* expected = large ? FontSet::getInstance()->getLargeFont() : FontSet::getInstance()->getSmallFont();
        EXPECT_EQ(made.getFont(), expected) << width;
    }
}

// A display made at one size and shown at others, as the window is
// resized (the window's size and, from the mission screen's reshape, the
// shown mode), is laid out at each as a display made there: the scale, the
// radar, the font and every line and picture it places; its pictures and
// the radar cross's list are the ones it was made with.
TEST_F(CockpitConstruction, AResizedDisplayIsLaidOutAsOneMadeAtItsSizeAndLoadsNoPictureAgain) {
    makePlayer();
    Settings::instance()->setCockpitDetails(true);
    // Cockpit details are switched on before this cockpit is made, so it has crosshairs and the
    // radar cross list to compare after each resize.
    Cockpit resized(player);
    resized.setCommMenuVisible(true);
    TransparentImage* crosshairs[4];
    for (int k = 0; k < 4; ++k) crosshairs[k] = resized.getCrosshair(static_cast<CrosshairKind>(k));
    const unsigned int cross = resized.getRadarCrossList();
    ASSERT_NE(cross, 0u);
    for (const auto& [w, h] : {std::pair{1280, 360}, std::pair{640, 360}, std::pair{480, 900},
                               std::pair{1920, 1080}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        setWindow(w, h);
        // The shown mode follows the window here, so both the window and the mode a reshape would
        // set change together; the reference cockpit is built after both are set.
        Settings::instance()->setShownMode(DisplayMode(w, h, 32));
        const std::vector<Cockpit::Part> parts = resized.shipHudParts();
        Cockpit made(player);
        made.setCommMenuVisible(true);
        const std::vector<Cockpit::Part> expected = made.shipHudParts();
        EXPECT_FLOAT_EQ(resized.getScale(), made.getScale());
        EXPECT_FLOAT_EQ(resized.getRadar().cx, made.getRadar().cx);
        EXPECT_FLOAT_EQ(resized.getRadar().cy, made.getRadar().cy);
        EXPECT_FLOAT_EQ(resized.getRadar().outer, made.getRadar().outer);
        EXPECT_EQ(resized.getFont(), made.getFont());
        ASSERT_EQ(parts.size(), expected.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].name, expected[i].name);
            ASSERT_EQ(parts[i].boxes.size(), expected[i].boxes.size()) << parts[i].name;
            // Every box of every part must match edge by edge, not just the part names, so a
            // picture placed from the old size fails here.
            for (size_t b = 0; b < parts[i].boxes.size(); ++b) {
                EXPECT_FLOAT_EQ(parts[i].boxes[b].left, expected[i].boxes[b].left) << parts[i].name << " " << b;
                EXPECT_FLOAT_EQ(parts[i].boxes[b].bottom, expected[i].boxes[b].bottom) << parts[i].name << " " << b;
                EXPECT_FLOAT_EQ(parts[i].boxes[b].right, expected[i].boxes[b].right) << parts[i].name << " " << b;
                EXPECT_FLOAT_EQ(parts[i].boxes[b].top, expected[i].boxes[b].top) << parts[i].name << " " << b;
            }
        }
        // Same pointers and the same list name: resizing must relayout without loading the
        // crosshair pictures again or rebuilding the display list.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(resized.getCrosshair(static_cast<CrosshairKind>(k)), crosshairs[k]);
        EXPECT_EQ(resized.getRadarCrossList(), cross);
    }
}

TEST_F(CockpitConstruction, TheLayoutsTextColourBecomesTheHudColour) {
    // hudColor starts out set to another colour so the check proves that making the cockpit
    // overwrites it from the layout.
    hudColor = Color(0.5f, 0.5f, 0.97f);
    makePlayer();
    cockpit();
    expectColor(hudColor, kText, "hud colour");
}

// ------------------------------------------------------------ weapons block

TEST_F(CockpitGlTest, TheGunLineNamesAllGunsAnUnlimitedGunOrTheAmmunitionLeft) {
    struct Case {
        const char* what;
        std::vector<hudtest::MountSpec> mounts;
        bool allGuns;
        std::string gunLine;
    };
    // Ammunition of the same gun adds up: 7 + 5 = 12 rounds in the limited case. With allGuns on,
    // the line reads "Full Guns" whatever the mounts are.
    const Case cases[] = {
        {"all guns", {{1}, {2, 4}}, true, "Full Guns"},
        {"unlimited", {{1}, {1}, {2, 4}}, false, "Mass Driver"},
        {"limited", {{1, 7}, {1, 5}, {2, 4}}, false, "Mass Driver : 12"},
    };
    for (const Case& c : cases) {
        makePlayer(c.mounts, 6);
        player->setAllGuns(c.allGuns);
        dropCockpit();
        font.drawn.clear();
        cockpit().drawWeaponsBlock();
        // gx = 0.82 W, gy = 0.15 H; the decoy picture is 16 pixels wide. A
        // line that would pass the right edge (the limited gun's, 160
        // pixels wide in this font) moves the block left.
        const float gx = std::min(656.0f, 800.0f - 10.0f * static_cast<float>(c.gunLine.size()));
        expectLines(font, {{c.gunLine, gx, 90, kText}, {"4 Hawk", gx, 30, kText}, {"6 Decoys", gx + 16, 5, kText}});
        // Built whole and drawn as it is: a '%' in a gun's name is a
        // character like any other.
        EXPECT_FALSE(font.drawn[0].formatted) << c.what;
        World::instance()->clear();
    }
}

TEST_F(CockpitGlTest, SpeedsAndTimeSitAboveTheView) {
    makePlayer();
    // With the factor at 2, shown speeds are doubled: a desired speed of 250 shows as "Set:500"
    // and a raw speed of 30 as "Vel: 60", padded to the three-digit width of "Vel:999".
    inverseDistanceFactor = 2.0f;  // distance_factor 0.5
    player->setThrottle(0.5f);
    ASSERT_FLOAT_EQ(player->getDesiredSpeed(), 250.0f);
    player->setSpeedRaw(30.0f);
    mission.setStartTime(1000);
    // 3 723 900 ms after the start is 3723.9 s, which is 1 h 2 min 3 s and shows as "Time
    // 1:02:03"; the tenths are dropped.
    testsupport::tickAt(1000 + 3723900);
    cockpit().drawSpeedsAndTime();
    // wv = 70 ("Vel:999"), wq = 10, wt = 120 ("Time 0:00:00").
    expectLines(font, {{"Set:500", 285, 535, kText}, {"Vel: 60", 445, 535, kText}, {"Time 1:02:03", 340, 567, kText}});
}

TEST_F(CockpitGlTest, TheNavigationLineNamesTheNextPointInGreen) {
    makePlayer();
    // The name holds '%' sequences to show it is written as given, not used as a format string.
    mission.setNextNavName("Nav %d 100%");
    cockpit().drawNavigationLine();
    // The heading sits at gx = 0.82 × 800 = 656, y = H/2 = 300; the name is one character (10
    // pixels) further right and one line (12 pixels) lower.
    expectLines(font, {{"Nav Selected", 656, 300, kText}, {"Nav %d 100%", 666, 288, kGreen}});
}

TEST_F(CockpitGlTest, FrameRateAndDebugTextAreDrawnAsWritten) {
    makePlayer();
    mission.setDebugText("ai 50% %s");
    cockpit().toggleFrameRate();
    cockpit().drawShipHud();
    // The last frame-rate line found is kept, since its text carries a changing number and cannot
    // be looked up by whole text.
    const DrawnText* fps = nullptr;
    for (const DrawnText& d : font.drawn) {
        if (d.text.find("frames per second") != std::string::npos) fps = &d;
    }
    ASSERT_NE(fps, nullptr);
    // 12.5 = W/64 and 480 = 0.8 H; the debug text shares that height at W/3.
    EXPECT_NEAR(fps->x, 12.5f, kEps);
    EXPECT_NEAR(fps->y, 480.0f, kEps);
    const DrawnText* debug = font.find("ai 50% %s");
    ASSERT_NE(debug, nullptr);
    EXPECT_NEAR(debug->x, 800.0f / 3.0f, kEps);
    EXPECT_NEAR(debug->y, 480.0f, kEps);
    EXPECT_FALSE(debug->formatted);
}

// ------------------------------------------------------------ target block

TEST_F(CockpitGlTest, AFighterTargetShowsPilotNameDistanceAndCargo) {
    makePlayer();
    // 1234.4 units ahead; a picture 30 pixels high.
    ship* target = addFighter(-1, Vec3(0, 0, 1234.4f));
    player->setTarget(target);
    // x = 0.71 W - ih/2 - d, y = 0.15 H + 3 lh + ih/2 + 2 d with d = 12.
    const float x = 568.0f - 15.0f - 12.0f;
    const float y = 90.0f + 36.0f + 15.0f + 24.0f;
    cockpit().drawTargetTexts(target);
    // The distance 1234.4 is shown without its fraction as "Dist: 1234"; an enemy fighter's texts
    // are red.
    expectLines(font, {{"Vex", x, y, kRed}, {"Wraith", x, y - 13, kRed}, {"Dist: 1234", x, y - 26, kRed}});

    // Cargo only shows once identified; it is a fourth line, another 13 pixels down.
    target->setCargo("Medical supplies");
    target->identifyCargo();
    font.drawn.clear();
    cockpit().drawTargetTexts(target);
    ASSERT_EQ(font.drawn.size(), 4u) << testing::PrintToString(font.texts());
    EXPECT_EQ(font.drawn[3].text, "Cargo: Medical supplies");
    EXPECT_NEAR(font.drawn[3].y, y - 39, kEps);
}

TEST_F(CockpitGlTest, ACapitalTargetShowsItsSelectedPart) {
    makePlayer();
    ship* capital = addShipFile("bastion.ship.xml", -1, Vec3(0, 0, 800));
    auto* parts = dynamic_cast<CapitalShip*>(capital);
    ASSERT_NE(parts, nullptr);
    player->setTarget(capital);
    // Targeting a capital ship selects a part of it, whose name becomes the first line.
    Component* part = player->getSubTargetComponent();
    ASSERT_NE(part, nullptr);
    const std::string name = part->getName();

    cockpit().drawTargetTexts(capital);
    ASSERT_EQ(font.drawn.size(), 3u) << testing::PrintToString(font.texts());
    EXPECT_EQ(font.drawn[0].text, name);
    // An enemy capital ship's own colour.
    expectColor(font.drawn[0].color, Color(1, 0.5f, 0), "part name in the side colour");
    EXPECT_EQ(font.drawn[1].text, "Bastion");

    // A damage far above any part's strength destroys the part; the line then gets " destroyed"
    // and turns red.
    part->damage(100000, part->getPosition(), false);
    ASSERT_TRUE(part->isDestroyed());
    font.drawn.clear();
    cockpit().drawTargetTexts(capital);
    EXPECT_EQ(font.drawn[0].text, name + " destroyed");
    expectColor(font.drawn[0].color, kRed, "destroyed part");

    // No part selected: no part line at all.
    player->setSubTarget(-1);
    // With no part selected, only the ship's name and distance remain, "Dist:  800" padded to the
    // width used for longer distances.
    ASSERT_EQ(player->getSubTargetComponent(), nullptr);
    font.drawn.clear();
    cockpit().drawTargetTexts(capital);
    EXPECT_EQ(font.texts(), (std::vector<std::string>{"Bastion", "Dist:  800"}));
}

// ------------------------------------------------------------ damage report

TEST_F(CockpitGlTest, TheDamageReportListsHullAndDamagedSystemsInRepairOrder) {
    struct Case {
        const char* what;
        float hull;           // hit point fraction
        float gunsDamage;     // of 50
        float missilesDamage; // of 50
        std::vector<Line> lines;
    };
    // x0 = W/64, y0 = H/5 + 20; lines are one "W" (10 pixels) apart.
    const Line heading{"Damage report", 12.5f, 140, kText};
    // The lines step 10 pixels down from y0 = 600/5 + 20 = 140, with entries indented one "W" to
    // 22.5. Core shows hull damage in percent: a hit point fraction of 0.25 gives "Core: 75" in
    // yellow; 25 of 50 guns damage gives "Guns: 50"; missiles at 50 of 50 read "destroyed" in
    // grey.
    const Case cases[] = {
        {"undamaged", 1.0f, 0, 0, {heading, {"No Damage", 22.5f, 130, kSoftGreen}}},
        {"guns at half", 1.0f, 25, 0, {heading, {"Core: 0", 22.5f, 130, kSoftGreen}, {"Guns: 50", 22.5f, 120, kSoftGreen}}},
        {"missiles gone, hull at a quarter",
         0.25f,
         0,
         50,
         {heading, {"Core: 75", 22.5f, 130, kYellow}, {"Missiles: destroyed", 22.5f, 120, kGrey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makePlayer();
        // The cockpit is dropped after the damage is set so each case starts from a new cockpit
        // and an empty recording.
        player->setHitPointsFraction(c.hull);
        if (c.gunsDamage > 0) player->getGunsSystem().damage(c.gunsDamage);
        if (c.missilesDamage > 0) player->getMissilesSystem().damage(c.missilesDamage);
        dropCockpit();
        font.drawn.clear();
        cockpit().drawDamageReport();
        expectLines(font, c.lines);
        World::instance()->clear();
    }
}

// ---------------------------------------------------------------- comm menu

TEST_F(CockpitGlTest, TheBuiltInMenuOffersCommandsByTargetAndSituation) {
    // x0 = W/64, heading at H/2, rows 12 apart, entries indented by "WW",
    // the target's name by "Target:  ".
    const float x0 = 12.5f, x1 = 32.5f, xt = 102.5f;
    // Row k sits 12k pixels below H/2 = 300. x1 = 12.5 + 20 for "WW" and xt = 12.5 + 90 for
    // "Target:  ", nine characters.
    auto row = [](int k) { return 300.0f - 12.0f * static_cast<float>(k); };
    struct Case {
        const char* what;
        int side;             // of the target; 2: no target
        bool landingShip;
        bool friendlies;
        bool enemiesAlive;
        int aiMode;
        std::vector<Line> lines;
    };
    // The wing section takes rows 2 to 5 and the broadcast section rows 6 and 7, following the
    // target's two rows.
    const std::vector<Line> wing0 = {{"Alpha Wing:", x0, row(2), kGreen}, {"2)", x0, row(3), kGreen},
                                     {"Form on my wing", x1, row(3), kBlue}, {"3)", x0, row(4), kGreen},
                                     {"Attack my target", x1, row(4), kBlue}, {"4)", x0, row(5), kGreen},
                                     {"Status", x1, row(5), kBlue}};
    const std::vector<Line> broadcast = {{"Broadcast:", x0, row(6), kGreen}, {"5)", x0, row(7), kGreen},
                                         {"Help", x1, row(7), kBlue}};
    auto target = [&](const Color& side, const char* command) {
        return std::vector<Line>{{"Target: ", x0, row(0), kGreen}, {"Vex", xt, row(0), side},
                                 {"1)", x0, row(1), kGreen}, {command, x1, row(1), side}};
    };
    auto join = [](std::vector<Line> a, const std::vector<Line>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // In AI mode 1 the wing's first command changes from forming up to "Break and attack"; without
    // a target the wing section keeps its rows 2 to 5 and nothing sits above it.
    std::vector<Line> wing1 = wing0;
    wing1[2].text = "Break and attack";
    // The first command depends on the target: Taunt for an enemy, Status for neutrals and
    // friends, and Request landing when the friend is the mission's landing ship. The wing and
    // broadcast sections appear only in the cases with friendlies; broadcast also needs enemies
    // alive.
    const Case cases[] = {
        {"enemy, alone", -1, false, false, true, 0, target(kRed, "Taunt")},
        {"neutral, alone", 0, false, false, true, 0, target(kGrey, "Status")},
        {"friend", 1, false, false, true, 0, target(kBlue, "Status")},
        {"friendly landing ship", 1, true, false, true, 0, target(kBlue, "Request landing")},
        {"enemy, with a wing", -1, false, true, true, 0, join(join(target(kRed, "Taunt"), wing0), broadcast)},
        {"no target, wing in formation", 2, false, true, false, 1, wing1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makePlayer();
        // Side 2 stands for no target in these cases, so no fighter is added and the landing ship
        // is left as it was.
        if (c.side != 2) {
            ship* t = addFighter(c.side, Vec3(0, 0, 300));
            player->setTarget(t);
            mission.setLandingShip(c.landingShip ? t : nullptr);
        }
        player->setAIMode(c.aiMode);
        mission.setHasFriendlies(c.friendlies);
        mission.setEnemiesAlive(c.enemiesAlive);
        dropCockpit();
        font.drawn.clear();
        cockpit().drawCommMenu();
        expectLines(font, c.lines);
        World::instance()->clear();
    }
}

TEST_F(CockpitGlTest, TheTargetSectionNeedsALiveShip) {
    makePlayer();
    mission.setHasFriendlies(false);
    // An empty pilot name makes the menu fall back to the ship's name.
    ship* wreck = addFighter(-1, Vec3(0, 0, 300), "Wraith", "");
    player->setTarget(wreck);
    cockpit().drawCommMenu();
    // A pilot without a name is shown by the ship's name.
    ASSERT_NE(font.find("Wraith"), nullptr);

    // A killed ship and an eject pod both leave the menu empty, since friendlies are off and the
    // target section needs a live ship.
    wreck->kill();
    font.drawn.clear();
    cockpit().drawCommMenu();
    EXPECT_TRUE(font.drawn.empty()) << testing::PrintToString(font.texts());

    EjectPod pod("Pilot", Vec3(0, 0, 50), Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0));
    player->setTarget(&pod);
    font.drawn.clear();
    cockpit().drawCommMenu();
    EXPECT_TRUE(font.drawn.empty()) << testing::PrintToString(font.texts());
    player->setTarget(nullptr);
}

TEST_F(CockpitGlTest, AScriptMenuShowsItsHeadingAndTheEntriesItSet) {
    makePlayer();
    CommMenu* menu = CommMenu::getInstance();
    // The comm menu is a shared instance, so all its lines are blanked before and after the test
    // to keep other tests from seeing these entries.
    for (int i = 0; i < CommMenu::LINES; ++i) menu->setText(i, "");
    menu->setText(0, "Orders %s");
    menu->setText(3, "Hold 100%");
    menu->setOverride(true);
    cockpit().drawShipHud();
    std::vector<DrawnText> menuLines;
    for (const DrawnText& d : font.drawn) {
        // This box (x under 40, y from just above 250 to 300) holds only the menu's rows, so the
        // other display texts are filtered out.
        if (d.x < 40.0f && d.y > 250.0f && d.y <= 300.0f) menuLines.push_back(d);
    }
    ASSERT_EQ(menuLines.size(), 3u);
    EXPECT_EQ(menuLines[0].text, "Orders %s");
    EXPECT_NEAR(menuLines[0].y, 300, kEps);
    EXPECT_EQ(menuLines[1].text, "3)");
    // Entry 3 lands three rows below the heading: 300 − 3 × 12 = 264. Empty entries draw no
    // number, so only three texts show.
    EXPECT_NEAR(menuLines[1].y, 264, kEps);
    EXPECT_EQ(menuLines[2].text, "Hold 100%");
    EXPECT_NEAR(menuLines[2].x, 32.5f, kEps);
    EXPECT_NEAR(menuLines[2].y, 264, kEps);
    for (const DrawnText& d : menuLines) expectColor(d.color, kGreen, d.text);
    menu->setOverride(false);
    for (int i = 0; i < CommMenu::LINES; ++i) menu->setText(i, "");
}

// --------------------------------------------------------------- radio

TEST_F(CockpitGlTest, TheCaptionIsWrappedAtWordsUnderTheSpeakersName) {
    makePlayer();
    TimedSound sound;
    CommQueue::push(&sound, nullptr, "Alpha 1", 1, "Hello there pilot, stay on my wing", nullptr);
    // Ship display: from 0.4 W - 64 to 0.6 W + 64 (288 pixels) without an
    // oval picture.
    cockpit().drawRadioCaption(256.0f);
    // The wrap follows from the width: "[Alpha 1] Hello there " is 22 characters, 220 pixels;
    // adding "pilot, " would make 29 characters, 290 pixels, past the 288 available. Each piece
    // keeps its trailing space, starting at 0.65 H = 390 and moving down 12.
    expectLines(font,
                {{"[Alpha 1] Hello there ", 256, 390, kGreen}, {"pilot, stay on my wing ", 256, 378, kGreen}});
    // The caption text is drawn as plain text, so a '%' in it would not be read as a format.
    for (const DrawnText& d : font.drawn) EXPECT_FALSE(d.formatted);
}

TEST_F(CockpitGlTest, NoCaptionWithCaptionsOffOrWithoutText) {
    makePlayer();
    TimedSound sound;
    CommQueue::push(&sound, nullptr, "Alpha 1", 1, "Hello", nullptr);
    Settings::instance()->setCaptions(false);
    cockpit().drawRadioCaption(256.0f);
    EXPECT_TRUE(font.drawn.empty());

    Settings::instance()->setCaptions(true);
    CommQueue::clear();
    CommQueue::push(&sound, nullptr, "Alpha 1", 1, "", nullptr);
    cockpit().drawRadioCaption(256.0f);
    EXPECT_TRUE(font.drawn.empty());
}

TEST_F(CockpitGlTest, ALongCaptionIsDrawnWhole) {
    makePlayer();
    std::string caption;
    // The caption is built past 5000 characters to check that a long text is drawn in full, with
    // no length cap dropping its end.
    for (int i = 0; caption.size() < 5000; ++i) caption += "w" + std::to_string(i) + " ";
    TimedSound sound;
    CommQueue::push(&sound, nullptr, "Alpha 1", 1, caption, nullptr);
    cockpit().drawCommCaption(0, 500, 300);
    std::string joined;
    for (const DrawnText& d : font.drawn) {
        EXPECT_FALSE(d.formatted);
        joined += d.text;
    }
    EXPECT_EQ(joined, "[Alpha 1] " + caption);
}

// A caption at the script text limit in the turret's display, which places
// nothing: its first lines, down to the window's bottom, and none below.
TEST_F(CockpitGlTest, InTheTurretACaptionAtTheTextLimitShowsItsFirstLinesInsideTheWindow) {
    makePlayer({{1}, {1}, {2, 4}}, 6, true);
    Turret* turret = player->getDirectionalTurret(3);
    ASSERT_NE(turret, nullptr);
    std::string caption;
    while (caption.size() + 8 <= 4096) caption += "Mayday! ";
    TimedSound sound;
    CommQueue::push(&sound, nullptr, "Alpha 1", 1, caption, nullptr);
    Cockpit& c = cockpit();
    c.setTurretView(true, turret);
    c.draw();
    std::string joined;
    int lines = 0;
    for (const DrawnText& d : font.drawn) {
        if (d.text == "6 Decoys") continue;
        ++lines;
        joined += d.text;
        // Each line must start inside the window: its y less 2 pixels may not go below 0, and its
        // full width of 10 pixels a character may not pass the right edge. The decoy line is
        // skipped because it is not part of the caption.
        EXPECT_GE(d.y - 2.0f, 0.0f) << d.text;
        EXPECT_GE(d.x, 0.0f);
        EXPECT_LE(d.x + 10.0f * static_cast<float>(d.text.size()), 800.0f) << d.text;
    }
    // 0.65 H = 390 down to the bottom in lines of 12: 33 of them.
    EXPECT_EQ(lines, 33);
    // rfind(joined, 0) == 0 checks that the drawn lines, joined, form the start of the caption in
    // order, with no gap.
    EXPECT_EQ(("[Alpha 1] " + caption).rfind(joined, 0), 0u);
}

// ------------------------------------------------------------ turret view

TEST_F(CockpitGlTest, TheTurretViewIsAReducedDisplayAndTogglingRebuildsNothing) {
    makePlayer({{1}, {1}, {2, 4}}, 6, true);
    Turret* turret = player->getDirectionalTurret(3);
    ASSERT_NE(turret, nullptr);
    // The turrets are updated so the rear turret is manned before the cockpit is made and switched
    // to it.
    player->updateTurrets();
    Cockpit& c = cockpit();
    TransparentImage* crosshairs[4];
    for (int k = 0; k < 4; ++k) crosshairs[k] = c.getCrosshair(static_cast<CrosshairKind>(k));
    const unsigned int cross = c.getRadarCrossList();

    // Entering the turret view must not rebuild the crosshairs or the radar cross list, which are
    // compared after leaving it.
    c.setTurretView(true, turret);
    c.draw();
    // Decoys at x = 30 (plus the 16-pixel picture), H/5 - 85; nothing else
    // of the ship's display.
    expectLines(font, {{"6 Decoys", 46, 35, kText}});

    c.setTurretView(false, nullptr);
    font.drawn.clear();
    c.draw();
    const DrawnText* decoys = font.find("6 Decoys");
    ASSERT_NE(decoys, nullptr);
    // Back in the ship's display the decoy text is at 656 + 16 = 672, as in the weapons block, and
    // the gun line and damage report return.
    EXPECT_NEAR(decoys->x, 672, kEps);
    EXPECT_NE(font.find("Mass Driver"), nullptr);
    EXPECT_NE(font.find("Damage report"), nullptr);

    for (int k = 0; k < 4; ++k) EXPECT_EQ(c.getCrosshair(static_cast<CrosshairKind>(k)), crosshairs[k]);
    EXPECT_EQ(c.getRadarCrossList(), cross);
    EXPECT_NE(cross, 0u);
}

}  // namespace
