/*
 * Table-driven tests of SoundsXmlHandler. Each case wraps a body in an XML declaration and a
 * sounds root with CRLF line ends, writes it to a temporary folder, parses it, and compares the
 * armor, shield and explosion names and the weapon and missile lists in order. The cases pin down
 * how the parser tracks state. A list stays open after its end tag until another list tag appears.
 * A sound name read outside a single-sound tag becomes the current name, which a later empty
 * single-sound tag takes. Unknown elements and extra attributes are ignored. A missing file throws
 * FileNotFoundException carrying the path.
 */
#include <gtest/gtest.h>

#include "audio/SoundsXmlHandler.h"
#include "core/Exceptions.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// One parse's expected result: an empty name means the file set none, and the lists must match in
// order; label names the generated test.
struct SoundsCase {
    const char* label;
    const char* body;
    const char* armor;
    const char* shield;
    const char* explosion;
    std::vector<std::string> weapons;
    std::vector<std::string> missiles;
};

class SoundsXmlTable : public testing::TestWithParam<SoundsCase> {};

TEST_P(SoundsXmlTable, ReadsNamesAndLists) {
    const SoundsCase& c = GetParam();
    TempDir dir;
    // Every case also reads through CRLF line ends and the declaration.
    writeFile(dir.file("sounds.xml"), std::string("<?xml version=\"1.0\"?>\r\n<sounds>\r\n") + c.body +
                                          "\r\n</sounds>\r\n");
    SoundsXmlHandler handler(dir.file("sounds.xml").c_str());

    EXPECT_EQ(handler.getArmorSound(), c.armor);
    EXPECT_EQ(handler.getShieldSound(), c.shield);
    EXPECT_EQ(handler.getExplosionSound(), c.explosion);
    // ASSERT on the counts, so the indexed loops never read past the expected vectors.
    ASSERT_EQ(handler.getWeaponSoundCount(), static_cast<int>(c.weapons.size()));
    for (int i = 0; i < handler.getWeaponSoundCount(); ++i) {
        EXPECT_EQ(handler.getWeaponSound(i), c.weapons[static_cast<size_t>(i)]) << i;
    }
    ASSERT_EQ(handler.getMissileSoundCount(), static_cast<int>(c.missiles.size()));
    for (int i = 0; i < handler.getMissileSoundCount(); ++i) {
        EXPECT_EQ(handler.getMissileSound(i), c.missiles[static_cast<size_t>(i)]) << i;
    }
}

// The last argument names each instance by its label, for example
// Files/SoundsXmlTable.ReadsNamesAndLists/SinglesBeforeLists. In MissilesThenWeaponsSwitchLists
// the bare late.wav still joins the weapon list opened before it, and an empty missilesounds tag
// switches back, so spear.wav joins the missiles.
INSTANTIATE_TEST_SUITE_P(
    Files, SoundsXmlTable,
    testing::Values(
        SoundsCase{"SinglesBeforeLists",
                   "<armorsound><sound name=\"armor.wav\"/></armorsound>\r\n"
                   "<shieldsound><sound name=\"shield.wav\"/></shieldsound>\r\n"
                   "<explosionsound><sound name=\"boom.wav\"/></explosionsound>\r\n"
                   "<weaponsounds><sound name=\"laser.wav\"/><sound name=\"ion.wav\"/></weaponsounds>\r\n"
                   "<missilesounds><sound name=\"dart.wav\"/></missilesounds>",
                   "armor.wav", "shield.wav", "boom.wav", {"laser.wav", "ion.wav"}, {"dart.wav"}},
        // No end tag closes a list: the armor sample joins the weapon list too.
        SoundsCase{"ArmorAfterWeaponList",
                   "<weaponsounds><sound name=\"laser.wav\"/></weaponsounds>\r\n"
                   "<armorsound><sound name=\"armor.wav\"/></armorsound>",
                   "armor.wav", "", "", {"laser.wav", "armor.wav"}, {}},
        SoundsCase{"MissilesThenWeaponsSwitchLists",
                   "<missilesounds><sound name=\"dart.wav\"/></missilesounds>\r\n"
                   "<weaponsounds><sound name=\"laser.wav\"/></weaponsounds>\r\n"
                   "<sound name=\"late.wav\"/>\r\n"
                   "<missilesounds/><sound name=\"spear.wav\"/>",
                   "", "", "", {"laser.wav", "late.wav"}, {"dart.wav", "spear.wav"}},
        // A name outside any list only becomes the current name.
        SoundsCase{"NoArmorSound",
                   "<sound name=\"shield.wav\"/><shieldsound/>\r\n<other name=\"x\"/>\r\n"
                   "<explosionsound><sound name=\"boom.wav\" volume=\"3\"/></explosionsound>",
                   "", "shield.wav", "boom.wav", {}, {}}),
    [](const testing::TestParamInfo<SoundsCase>& info) { return std::string(info.param.label); });

// If the constructor returns, FAIL reports it. Any exception type other than FileNotFoundException
// is not caught here and errors the test.
TEST(SoundsXml, MissingFileThrows) {
    TempDir dir;
    try {
        SoundsXmlHandler handler(dir.file("sounds.xml").c_str());
        FAIL() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), dir.file("sounds.xml"));
    }
}

}  // namespace
