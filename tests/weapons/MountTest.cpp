/*
 * Tests Mount's ammunition rules and the weapons factory that Mount consults for its weapon.
 * Mount's ammunition needs no files. FactoryTest writes weapons.xml, copied from the test data,
 * and a sounds.xml with two weapon sounds and one missile sound into a temporary working folder,
 * then starts the audio service on a counting backend. The factory is built from weapons.xml on
 * its first request and kept until destroy; when building fails it throws and keeps nothing.
 * TearDown destroys both the factory and the audio service, so each test reads the files afresh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundFactory.h"
#include "core/Constants.h"
#include "core/Exceptions.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"
#include "world/weapons/Mount.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

using testsupport::dataPath;
using testsupport::readFile;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

// A limited mount starts full at its maximum of 10, and seven uses leave 3. A copy starts full
// again instead of taking the 3 that are left, and the original keeps its own count.
TEST(MountTest, AmmunitionTable) {
    Mount limited(Vec3(1, 2, 3), 4, 10);
    for (int i = 0; i < 7; ++i) limited.useAmmo();
    EXPECT_EQ(limited.getAmmo(), 3);
    Mount copy(limited);
    EXPECT_EQ(copy.getAmmo(), 10);
    EXPECT_EQ(copy.getMaxAmmo(), 10);
    EXPECT_EQ(copy.getWeaponId(), 4);
    EXPECT_EQ(copy.getPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(limited.getAmmo(), 3);

    Mount last(Vec3(), 0, 1);
    EXPECT_TRUE(last.hasAmmo());
    last.useAmmo();
    EXPECT_EQ(last.getAmmo(), 0);
    EXPECT_FALSE(last.hasAmmo());
    last.reload();
    EXPECT_EQ(last.getAmmo(), 1);

    // With no ammunition argument the mount is unlimited: getAmmo reports -1, useAmmo never runs
    // it out, and copies stay unlimited.
    Mount unlimited(Vec3(), 0);
    EXPECT_TRUE(unlimited.isUnlimited());
    EXPECT_EQ(unlimited.getAmmo(), -1);
    for (int i = 0; i < 5; ++i) unlimited.useAmmo();
    EXPECT_TRUE(unlimited.hasAmmo());
    EXPECT_TRUE(Mount(unlimited).isUnlimited());

    // A maximum of 0 makes an empty limited mount, not an unlimited one.
    Mount empty(Vec3(), 0, 0);
    EXPECT_FALSE(empty.isUnlimited());
    EXPECT_FALSE(empty.hasAmmo());
}

// The factory of one mission, in a folder holding the fixture files.
class FactoryTest : public testing::Test {
protected:
    // Sound is switched on here. Stdout is captured around the audio service's start only to hide
    // its device report.
    void SetUp() override {
        distanceFactor = 1.0f;
        angleFactor = 1.0f;
        writeFile(dir.file("weapons.xml"), readFile(dataPath("weapons/weapons.xml")));
        writeFile(dir.file("sounds.xml"), audiotest::soundsXml({"laser.wav", "ion.wav"}, {"dart.wav"}));
        audiotest::setAudioSettings(true, false);
        // The service prints its device report when it starts.
        testing::internal::CaptureStdout();
        SoundFactory::getInstance();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        weaponsfactory::destroy();
        SoundFactory::destroyInstance();
    }

    // Declaration order matters: inside needs dir.path(), and use installs backend, which must
    // already exist. TearDown runs before these members are destroyed, so the audio service is
    // gone before the backend is uninstalled.
    TempDir dir;
    ScopedWorkingDir inside{dir.path()};
    audiotest::CountingBackend backend;
    audiotest::ScopedBackend use{&backend};
};

// In the fixture's weapons.xml, ids 1 and 3 are missiles and id 0 is not. Ids 4 and -1 fall
// outside its four entries, so no weapon comes back for them.
TEST_F(FactoryTest, MountsAskTheFactoryForTheirWeapon) {
    EXPECT_FALSE(Mount(Vec3(), 0).isMissile());
    EXPECT_TRUE(Mount(Vec3(), 1).isMissile());
    EXPECT_TRUE(Mount(Vec3(), 3, 4).isMissile());
    EXPECT_EQ(Mount(Vec3(), 4).getWeapon(), nullptr);
    EXPECT_EQ(Mount(Vec3(), -1).getWeapon(), nullptr);
}

// For ids outside 0 to 3, getDefinition answers null, while isMissile throws an
// OutOfBoundsException named after the factory, and Mount passes that exception on. The lowest int
// is written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
TEST_F(FactoryTest, UndefinedIdsThrowOrAnswerNull) {
    weaponsfactory* f = weaponsfactory::instance();
    ASSERT_EQ(f->getCount(), 4);
    for (int id : {-1, 4, 5, -2147483647 - 1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(f->getDefinition(id), nullptr);
        try {
            f->isMissile(id);
            ADD_FAILURE() << "no exception";
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.name, "weaponsfactory");
        }
        EXPECT_THROW(Mount(Vec3(), id).isMissile(), OutOfBoundsException);
    }
}

// With weapons.xml removed, instance throws FileNotFoundException naming the file and keeps
// nothing. Once the file is restored, the next call builds a full factory.
TEST_F(FactoryTest, MissingFileThrowsAndLeavesNoFactory) {
    std::remove("weapons.xml");
    try {
        weaponsfactory::instance();
        ADD_FAILURE() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "weapons.xml");
    }
    // Nothing half-made is kept: the next request reads the file again.
    writeFile(dir.file("weapons.xml"), readFile(dataPath("weapons/weapons.xml")));
    EXPECT_EQ(weaponsfactory::instance()->getCount(), 4);
}

// numweapons caps the entries: two guns under numweapons 1 throw and leave no factory, while
// numweapons 2 accepts them.
TEST_F(FactoryTest, TooManyEntriesLeaveNoFactory) {
    writeFile(dir.file("weapons.xml"), "<weaponsfile numweapons=\"1\">\n<gun/><gun/>\n</weaponsfile>\n");
    EXPECT_THROW(weaponsfactory::instance(), OutOfBoundsException);
    writeFile(dir.file("weapons.xml"), "<weaponsfile numweapons=\"2\">\n<gun/><gun/>\n</weaponsfile>\n");
    EXPECT_EQ(weaponsfactory::instance()->getCount(), 2);
}

// Once built, the factory ignores changes to weapons.xml. Only destroy, which may be called twice,
// makes the next instance read the new single-missile file.
TEST_F(FactoryTest, EachMissionReadsTheFileAgain) {
    EXPECT_EQ(weaponsfactory::instance()->getCount(), 4);
    writeFile(dir.file("weapons.xml"), "<weaponsfile numweapons=\"1\">\n<missile/>\n</weaponsfile>\n");
    EXPECT_EQ(weaponsfactory::instance()->getCount(), 4);
    weaponsfactory::destroy();
    weaponsfactory::destroy();  // twice is harmless
    EXPECT_EQ(weaponsfactory::instance()->getCount(), 1);
    EXPECT_TRUE(weaponsfactory::instance()->isMissile(0));
}

// Sound numbers outside the lists of "sounds.xml" (two weapon sounds, one
// missile sound) give silence and one line per weapon per mission.
TEST_F(FactoryTest, SoundNumbersAreCheckedAgainstTheLists) {
    // sounds.xml lists two weapon sounds and one missile sound, so gun sounds 0 and 1 and missile
    // sound 0 are valid. Numbers 99, -1 and 2 for guns, and 1 for a missile, give a silent source
    // and one stdout line.
    writeFile(dir.file("weapons.xml"),
              "<weaponsfile numweapons=\"6\">\n"
              "<gun name=\"Blaster\" sound=\"99\"/>\n<gun name=\"Neg\" sound=\"-1\"/>\n"
              "<gun name=\"Ion\" sound=\"1\"/>\n<gun name=\"Edge\" sound=\"2\"/>\n"
              "<missile name=\"Dart\" sound=\"0\"/>\n<missile name=\"Wasp\" sound=\"1\"/>\n"
              "</weaponsfile>\n");
    struct Case {
        int id;
        bool silent;
        const char* line;
    };
    const Case cases[] = {
        {0, true, "Weapon 0 \"Blaster\": no weapon sound 99 in sounds.xml\n"},
        {1, true, "Weapon 1 \"Neg\": no weapon sound -1 in sounds.xml\n"},
        {2, false, ""},
        {3, true, "Weapon 3 \"Edge\": no weapon sound 2 in sounds.xml\n"},
        {4, false, ""},
        {5, true, "Weapon 5 \"Wasp\": no missile sound 1 in sounds.xml\n"},
    };
    weaponsfactory* f = weaponsfactory::instance();
    // The second round shows that nothing is printed again for a weapon already reported.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            testing::internal::CaptureStdout();
            std::unique_ptr<SoundSource> sound(f->createSound(c.id));
            std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(dynamic_cast<SilentSoundSource*>(sound.get()) != nullptr, c.silent);
            // Reported once per weapon in the factory's life.
            EXPECT_EQ(out, round == 0 ? c.line : "");
        }
    }
    // A factory built after destroy reports weapon 0 once more.
    weaponsfactory::destroy();
    testing::internal::CaptureStdout();
    delete weaponsfactory::instance()->createSound(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), cases[0].line);
}

}  // namespace
