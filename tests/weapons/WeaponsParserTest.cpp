/*
 * Tests for the weapons parser, which reads a weapons XML table into owned gun and missile
 * definitions. Each test writes XML into a temporary folder, or reads the shared fixture, and
 * constructs a `WeaponsParser` on the path. It then checks `getCount()` or the vector handed over
 * by `takeDefinitions()`. `expectGun` and `expectMissile` compare every getter of one definition
 * against a row of expected values. Bad tables show up as an `OutOfBoundsException` thrown from
 * the parser's constructor.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/Exceptions.h"
#include "tests/support/TestSupport.h"
#include "world/Object3d.h"
#include "world/weapons/WeaponDef.h"
#include "world/weapons/WeaponsParser.h"

namespace {

using testsupport::dataPath;
using testsupport::TempDir;
using testsupport::writeFile;

// Each test gets its own `TempDir`, so the `weapons.xml` written by one test never leaks into
// another.
class WeaponsParserTest : public testing::Test {
protected:
    // `distanceFactor` and `angleFactor` are globals that parsing multiplies into lengths and
    // rates. They are set to 1 before every test so expected values equal the numbers in the file,
    // even after a test that changed them.
    void SetUp() override {
        distanceFactor = 1.0f;
        angleFactor = 1.0f;
    }

    // The parser does all its reading in the constructor, and `takeDefinitions` moves the
    // definitions out as `unique_ptr`s. The returned vector therefore owns them after the parser
    // is gone.
    std::vector<std::unique_ptr<WeaponDef>> parse(const std::string& xml) {
        writeFile(dir.file("weapons.xml"), xml);
        WeaponsParser parser(dir.file("weapons.xml").c_str());
        return parser.takeDefinitions();
    }

    TempDir dir;
};

// One expected gun, filled by aggregate initialisation, so the order of values in each brace list
// must follow the field order here.
struct GunValues {
    const char* name;
    float range;
    int damage;
    const char* mesh;
    float velocity, roll, pitch, yaw;
    int energy, refireDelay, sound;
    const char* texture;
    float width, height;
    const char* icon;
    bool capships, turrets;
    float r, g, b;
    int chargeTime;
};

// One expected missile; `acceleration` is compared with `getSpeedValue()`, and `front`, `rear`,
// `left`, `right` are the armor per facing.
struct MissileValues {
    const char* name;
    float range;
    int damage;
    const char* mesh;
    float velocity, roll, pitch, yaw, acceleration;
    const char* image;
    int front, rear, left, right;
    int lockTime;
    bool tracking, capships, turrets;
    int refireDelay;
    float spoof;
    int sound, lifetime;
    bool acquire, enemiesOnly;
    const char* reticleName;
    const char* reticleType;
    const char* icon;
    const char* exhaust;
    float viewCone;
};

// `ASSERT_*` inside this void helper returns only from the helper, so a wrong type skips the
// remaining checks but the calling test goes on.
void expectGun(WeaponDef* def, const GunValues& v) {
    SCOPED_TRACE(v.name);
    ASSERT_FALSE(def->isMissile());
    auto* gun = dynamic_cast<GunDef*>(def);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->getName(), v.name);
    EXPECT_FLOAT_EQ(gun->getRange(), v.range);
    // The squared range is kept alongside the range and must equal it multiplied by itself, e.g.
    // 1234.9 gives about 1524978.
    EXPECT_FLOAT_EQ(gun->getRangeSquared(), v.range * v.range);
    EXPECT_EQ(gun->getDamage(), v.damage);
    EXPECT_EQ(gun->getMeshName(), v.mesh);
    EXPECT_FLOAT_EQ(gun->getVelocity(), v.velocity);
    EXPECT_FLOAT_EQ(gun->getRoll(), v.roll);
    EXPECT_FLOAT_EQ(gun->getPitch(), v.pitch);
    EXPECT_FLOAT_EQ(gun->getYaw(), v.yaw);
    // Guns never carry an acceleration, so their speed value stays 0 whatever the file says.
    EXPECT_FLOAT_EQ(gun->getSpeedValue(), 0.0f);
    EXPECT_EQ(gun->getEnergy(), v.energy);
    EXPECT_EQ(gun->getRefireDelay(), v.refireDelay);
    EXPECT_EQ(gun->getSound(), v.sound);
    EXPECT_EQ(gun->getTextureName(), v.texture);
    EXPECT_FLOAT_EQ(gun->getWidth(), v.width);
    EXPECT_FLOAT_EQ(gun->getHeight(), v.height);
    EXPECT_EQ(gun->getIconName(), v.icon);
    EXPECT_EQ(gun->getDamagesCapships(), v.capships);
    EXPECT_EQ(gun->getDamagesTurrets(), v.turrets);
    EXPECT_FLOAT_EQ(gun->getColor().r, v.r);
    EXPECT_FLOAT_EQ(gun->getColor().g, v.g);
    EXPECT_FLOAT_EQ(gun->getColor().b, v.b);
    EXPECT_EQ(gun->getChargeTime(), v.chargeTime);
    // A gun counts as chargeable exactly when its charge time is non-zero.
    EXPECT_EQ(gun->isChargeable(), v.chargeTime != 0);
}

void expectMissile(WeaponDef* def, const MissileValues& v) {
    SCOPED_TRACE(v.name);
    ASSERT_TRUE(def->isMissile());
    auto* m = dynamic_cast<MissileLauncher*>(def);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getName(), v.name);
    EXPECT_FLOAT_EQ(m->getRange(), v.range);
    EXPECT_EQ(m->getDamage(), v.damage);
    EXPECT_EQ(m->getMeshName(), v.mesh);
    EXPECT_FLOAT_EQ(m->getVelocity(), v.velocity);
    EXPECT_FLOAT_EQ(m->getRoll(), v.roll);
    EXPECT_FLOAT_EQ(m->getPitch(), v.pitch);
    EXPECT_FLOAT_EQ(m->getYaw(), v.yaw);
    EXPECT_FLOAT_EQ(m->getSpeedValue(), v.acceleration);
    EXPECT_EQ(m->getImageName(), v.image);
    FacingGauge armor = m->getArmor();
    EXPECT_EQ(armor.get(FacingGauge::FRONT), v.front);
    EXPECT_EQ(armor.get(FacingGauge::REAR), v.rear);
    EXPECT_EQ(armor.get(FacingGauge::LEFT), v.left);
    EXPECT_EQ(armor.get(FacingGauge::RIGHT), v.right);
    // Only the front facing is checked for its maximum, which must equal its current value on a
    // freshly parsed launcher.
    EXPECT_EQ(armor.getMax(FacingGauge::FRONT), v.front);
    EXPECT_EQ(m->getLockTime(), v.lockTime);
    EXPECT_EQ(m->isTracking(), v.tracking);
    EXPECT_EQ(m->getDamagesCapships(), v.capships);
    EXPECT_EQ(m->getDamagesTurrets(), v.turrets);
    EXPECT_EQ(m->getRefireDelay(), v.refireDelay);
    EXPECT_FLOAT_EQ(m->getSpoofChance(), v.spoof);
    EXPECT_EQ(m->getSound(), v.sound);
    EXPECT_EQ(m->getLifetime(), v.lifetime);
    EXPECT_EQ(m->acquiresNewTarget(), v.acquire);
    EXPECT_EQ(m->attacksEnemiesOnly(), v.enemiesOnly);
    EXPECT_EQ(m->getReticleName(), v.reticleName);
    EXPECT_EQ(m->getReticleType(), v.reticleType);
    EXPECT_EQ(m->getIconName(), v.icon);
    EXPECT_EQ(m->getExhaustName(), v.exhaust);
    EXPECT_FLOAT_EQ(m->getViewConeAngle(), v.viewCone);
}

// The fixture exercises every carried and every reset value: the Ion gun
// gives no speeds, colour, billboard or flags; the Hornet missile gives no
// tracking, view cone, reticle or armor.
TEST_F(WeaponsParserTest, FixtureLoadsIntoTheExpectedDefinitions) {
    WeaponsParser parser(dataPath("weapons/weapons.xml").c_str());
    ASSERT_EQ(parser.getCount(), 4);
    auto defs = parser.takeDefinitions();
    ASSERT_EQ(defs.size(), 4u);

    // The Laser sets every gun value itself, including a charge time of 500, so it is the
    // chargeable row.
    expectGun(defs[0].get(), {"Laser", 1234.9f, 10, "laser.mesh.bin", 200, 1, 2, 3, 3, 250, 1,
                              "shot.bmp", 2, 8, "laser_icon.bmp", true, false, 0.25f, 0.5f,
                              0.75f, 500});
    // The Dart's range reads as 1234.0, not the 1234.9 of the guns, because missile ranges are
    // truncated.
    expectMissile(defs[1].get(), {"Dart", 1234.0f, 40, "dart.mesh.bin", 90, 180, 60, 45, 20,
                                  "dart.bmp", 5, 6, 7, 8, 2000, true, false, true, 1000, 0.5f, 0,
                                  9000, true, true, "reticle/", "border", "dart_icon.bmp",
                                  "smoke.png", 30});
    // The Ion repeats the Dart's mesh and speeds and the Laser's colour, while its billboard
    // texture, icon and flags come out empty or false. Width and height are still 2 and 8.
    expectGun(defs[2].get(), {"Ion", 1234.9f, 7, "dart.mesh.bin", 90, 180, 60, 45, 3, 1000, 0, "",
                              2, 8, "", false, false, 0.25f, 0.5f, 0.75f, 0});
    // The Hornet repeats the Dart's armor, lock time and tracking, has no reticle name but keeps
    // the `border` type, and gets the full 360 degree cone.
    expectMissile(defs[3].get(), {"Hornet", 1234.0f, 30, "dart.mesh.bin", 90, 180, 60, 45, 20,
                                  "dart.bmp", 5, 6, 7, 8, 2000, true, true, false, 1000, 0.5f, 0,
                                  9000, false, false, "", "border", "", "smoke.png", 360});

    // Parsing loads nothing: the graphics come with the first request.
    for (const auto& def : defs) {
        // Parsing alone loads no graphics: meshes, icons, shot models and exhaust textures all
        // stay null until first requested.
        EXPECT_FALSE(def->isLoaded());
        EXPECT_EQ(def->getMesh(), nullptr);
        EXPECT_EQ(def->getIcon(), nullptr);
    }
    EXPECT_EQ(dynamic_cast<GunDef*>(defs[0].get())->getShotModel(), nullptr);
    EXPECT_EQ(dynamic_cast<MissileLauncher*>(defs[1].get())->getExhaustTexture(), nullptr);
}

TEST_F(WeaponsParserTest, ValuesBeforeTheFirstEntryAreZeroWithAFullCone) {
    // Bare entries show the starting state: every number zero, every string empty, every flag
    // false, and a 360 degree view cone.
    auto defs = parse(
        "<weaponsfile numweapons=\"2\">\n<gun/>\n<missile/>\n</weaponsfile>\n");
    ASSERT_EQ(defs.size(), 2u);
    expectGun(defs[0].get(),
              {"", 0, 0, "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, "", false, false, 0, 0, 0, 0});
    auto* gun = dynamic_cast<GunDef*>(defs[0].get());
    // The default colour is opaque (alpha 1) without being marked as having an alpha.
    EXPECT_FLOAT_EQ(gun->getColor().a, 1.0f);
    EXPECT_FALSE(gun->getColor().hasAlpha);
    expectMissile(defs[1].get(), {"", 0, 0, "", 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, false, false,
                                  false, 0, 0, 0, 0, false, false, "", "", "", "", 360});
}

TEST_F(WeaponsParserTest, FactorsScaleLengthsAndRatesAsTheyAreRead) {
    // With distance ×2 and angle ×0.5, range 10.5 becomes 21 and velocity 3 becomes 6. Roll 4,
    // pitch 6 and yaw 8 become 2, 3 and 4, and the missile's acceleration 5 becomes 10.
    distanceFactor = 2.0f;
    angleFactor = 0.5f;
    std::string xml =
        "<weaponsfile numweapons=\"2\">\n"
        "<gun range=\"10.5\"><speeds velocity=\"3\" roll=\"4\" pitch=\"6\" yaw=\"8\"/></gun>\n"
        "<missile range=\"10.75\"><speeds acceleration=\"5\"/></missile>\n"
        "</weaponsfile>\n";
    writeFile(dir.file("weapons.xml"), xml);
    WeaponsParser parser(dir.file("weapons.xml").c_str());
    auto defs = parser.takeDefinitions();
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_FLOAT_EQ(defs[0]->getRange(), 21.0f);
    EXPECT_FLOAT_EQ(defs[0]->getVelocity(), 6.0f);
    EXPECT_FLOAT_EQ(defs[0]->getRoll(), 2.0f);
    EXPECT_FLOAT_EQ(defs[0]->getPitch(), 3.0f);
    EXPECT_FLOAT_EQ(defs[0]->getYaw(), 4.0f);
    // The scaled range is truncated: 21.5 -> 21.
    EXPECT_FLOAT_EQ(defs[1]->getRange(), 21.0f);
    EXPECT_FLOAT_EQ(defs[1]->getSpeedValue(), 10.0f);
    // Guns ignore acceleration; the missile carries the gun's speeds on.
    EXPECT_FLOAT_EQ(defs[0]->getSpeedValue(), 0.0f);
    EXPECT_FLOAT_EQ(defs[1]->getVelocity(), 6.0f);
}

// In the second gun the last billboard has no texture, so the name ends up empty even after
// `b.bmp`. The width of 5 from the first billboard is still there.
TEST_F(WeaponsParserTest, BillboardWithoutTextureMeansNoBillboard) {
    auto defs = parse(
        "<weaponsfile numweapons=\"2\">\n"
        "<gun><billboard texture=\"a.bmp\" width=\"3\"/></gun>\n"
        "<gun><billboard width=\"5\"/><billboard texture=\"b.bmp\"/><billboard/></gun>\n"
        "</weaponsfile>\n");
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(dynamic_cast<GunDef*>(defs[0].get())->getTextureName(), "a.bmp");
    EXPECT_EQ(dynamic_cast<GunDef*>(defs[1].get())->getTextureName(), "");
    EXPECT_FLOAT_EQ(dynamic_cast<GunDef*>(defs[1].get())->getWidth(), 5.0f);
}

// Three launchers: exactly 360, just under 360, and a narrow 10 degree cone.
TEST_F(WeaponsParserTest, ViewConeOfExactly360SkipsTheConeTest) {
    auto defs = parse(
        "<weaponsfile numweapons=\"3\">\n"
        "<missile viewcone=\"360\"/>\n<missile viewcone=\"359.9\"/>\n"
        "<missile viewcone=\"10\"/>\n</weaponsfile>\n");
    ASSERT_EQ(defs.size(), 3u);
    Object3d launcher;  // at the origin facing +z
    struct Case {
        int id;
        Vec3 centre;
        bool inCone;
    };
    const Case cases[] = {
        {0, Vec3(0, 0, -100), true},  // behind: only the full cone takes it
        {1, Vec3(0, 0, -100), false},
        {2, Vec3(0, 0, 100), true},
        {2, Vec3(50, 0, 100), false},  // about 27 degrees off the axis
    };
    // The target at (50, 0, 100) lies atan(50/100), about 26.6 degrees, off the +z axis, outside
    // the 10 degree cone whether that angle is read as full or half width.
    for (const Case& c : cases) {
        auto* m = dynamic_cast<MissileLauncher*>(defs[static_cast<size_t>(c.id)].get());
        EXPECT_EQ(m->isTargetInCone(&launcher, c.centre, 1.0f, 1.0f), c.inCone)
            << "id " << c.id << " at " << c.centre.x << "," << c.centre.z;
    }
}

// `truncateToInt` cuts towards zero and saturates at the int limits: infinity gives `INT_MAX`, NaN
// gives 0. 2147483647.0f is really 2^31, one past `INT_MAX`, so it clamps.
TEST_F(WeaponsParserTest, ConversionsOfOutsideNumbersStayInRange) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {
        {5.9f, 5},
        {-5.9f, -5},
        {3.0e9f, 2147483647},
        {-3.0e9f, -2147483647 - 1},
        {2147483647.0f, 2147483647},  // rounds up to 2^31 as a float
        {std::numeric_limits<float>::infinity(), 2147483647},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncateToInt(c.value), c.expected) << c.value;
    }
    // Armor text `5.9` truncates to 5, `-7` stays negative, and the non-number `x` reads as 0. A
    // range of 1e39 is beyond a float's maximum.
    auto defs = parse(
        "<weaponsfile numweapons=\"2\">\n"
        "<missile range=\"1e39\"><armor front=\"5.9\" rear=\"-7\" left=\"x\"/></missile>\n"
        "<gun range=\"nan\"><speeds velocity=\"-inf\"/></gun>\n"
        "</weaponsfile>\n");
    ASSERT_EQ(defs.size(), 2u);
    auto* m = dynamic_cast<MissileLauncher*>(defs[0].get());
    EXPECT_EQ(m->getArmor().getMax(FacingGauge::FRONT), 5);
    EXPECT_EQ(m->getArmor().getMax(FacingGauge::REAR), -7);
    EXPECT_EQ(m->getArmor().getMax(FacingGauge::LEFT), 0);
    // Numbers beyond a float or not finite read as 0: no endless range.
    EXPECT_EQ(m->getRange(), 0.0f);
    auto* gun = dynamic_cast<GunDef*>(defs[1].get());
    EXPECT_EQ(gun->getRange(), 0.0f);
    EXPECT_EQ(gun->getRangeSquared(), 0.0f);
    EXPECT_EQ(gun->getVelocity(), 0.0f);
}

// Malformed tables: the declared number only caps the table.
TEST_F(WeaponsParserTest, DeclaredCountCapsTheTable) {
    // Three entries under one table; every case below declares or omits a count around them.
    const std::string three = "<gun name=\"a\"/>\n<missile name=\"b\"/>\n<gun name=\"c\"/>\n";
    struct Case {
        const char* what;
        std::string xml;
        // For thrown cases, the exception's name must be the file's base name.
        int count;  // -1: throws
    };
    // Read together: more entries than declared, a count of zero or below, or no count at all
    // throws, while a count far above the entries is fine. A nested second table neither raises
    // the cap (2 then 9 still throws) nor lowers it (3 then 1 still gives 3). An entry before any
    // table throws, and a file with no table and no entries gives an empty list.
    const Case cases[] = {
        {"exactly declared", "<weaponsfile numweapons=\"3\">\n" + three + "</weaponsfile>\n", 3},
        {"one too many", "<weaponsfile numweapons=\"2\">\n" + three + "</weaponsfile>\n", -1},
        {"negative", "<weaponsfile numweapons=\"-3\">\n" + three + "</weaponsfile>\n", -1},
        {"zero", "<weaponsfile numweapons=\"0\">\n" + three + "</weaponsfile>\n", -1},
        {"no count", "<weaponsfile>\n" + three + "</weaponsfile>\n", -1},
        {"huge", "<weaponsfile numweapons=\"2000000000\">\n" + three + "</weaponsfile>\n", 3},
        {"entry before the table",
         "<root>\n<gun/>\n<weaponsfile numweapons=\"5\"/>\n</root>\n", -1},
        {"second table ignored",
         "<weaponsfile numweapons=\"2\">\n<weaponsfile numweapons=\"9\"/>\n" + three +
             "</weaponsfile>\n",
         -1},
        {"second table cannot shrink",
         "<weaponsfile numweapons=\"3\">\n<weaponsfile numweapons=\"1\"/>\n" + three +
             "</weaponsfile>\n",
         3},
        {"no table, no entries", "<root/>\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir.file("weapons.xml"), c.xml);
        if (c.count < 0) {
            try {
                WeaponsParser parser(dir.file("weapons.xml").c_str());
                ADD_FAILURE() << "no exception";
            } catch (const OutOfBoundsException& e) {
                EXPECT_EQ(e.name, "weapons.xml");
            }
        } else {
            WeaponsParser parser(dir.file("weapons.xml").c_str());
            EXPECT_EQ(parser.getCount(), c.count);
            auto defs = parser.takeDefinitions();
            ASSERT_EQ(static_cast<int>(defs.size()), c.count);
            // Nothing is set aside for the declared number.
            EXPECT_LT(defs.capacity(), 100u);
            if (c.count == 3) {
                EXPECT_EQ(defs[0]->getName(), "a");
                EXPECT_TRUE(defs[1]->isMissile());
                EXPECT_EQ(defs[2]->getName(), "c");
            }
        }
    }
}

// The parser accepts a file that stops after a start tag. The count check runs when an entry
// closes, so the unfinished third entry is never counted against the cap of 2.
TEST_F(WeaponsParserTest, OverflowThrowsAtTheEndTagNotTheStartTag) {
    // The third entry's start tag alone does not throw (the file breaks off
    // before its end tag); with the end tag it does.
    const std::string head = "<weaponsfile numweapons=\"2\">\n<gun/>\n<gun/>\n<missile>\n";
    writeFile(dir.file("weapons.xml"), head);
    EXPECT_EQ(WeaponsParser(dir.file("weapons.xml").c_str()).getCount(), 2);
    writeFile(dir.file("weapons.xml"), head + "</missile>\n</weaponsfile>\n");
    EXPECT_THROW(WeaponsParser(dir.file("weapons.xml").c_str()), OutOfBoundsException);
}

}  // namespace
