/*
 * Tests MusicParser, which reads an XML file into a MusicList, and MusicManager's shared instance,
 * which loads music.xml from the working directory on first use. A helper writes the XML into a
 * temporary directory and parses it from there.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Exceptions.h"
#include "mission/MusicManager.h"
#include "mission/MusicParser.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

// The directory lives until the parse has returned its list, and it is removed afterwards.
MusicList parse(const std::string& xml) {
    TempDir dir;
    writeFile(dir.file("music.xml"), xml);
    return MusicParser(dir.file("music.xml").c_str()).getMusicList();
}

TEST(MusicParser, EveryMusicElementSetsThePiecesItNames) {
    const MusicList list = parse(
        "<?xml version=\"1.0\"?>\n<config>\n"
        "<music briefing=\"b.mp3\" combat1=\"c1.mp3\" combat2=\"c2.mp3\" death=\"d.wav\" eject=\"e.mp3\"\n"
        " killed_an_enemy=\"k.mp3\" landing=\"l.mp3\" missionend_bad=\"bad.mp3\" missionend_good=\"good.mp3\"\n"
        " noenemies=\"n.mp3\" takeoff=\"t.mp3\" wingman_died=\"w.mp3\" volume=\"7\"/>\n"
        "<deep><music combat1=\"later.mp3\">text</music></deep>\n"
        "<other death=\"ignored.mp3\"/>\n"
        "</config>\n");
    EXPECT_EQ(list.briefing, "b.mp3");
    // A later music element, even a nested one, overrides an attribute set by an earlier element.
    // Elements with other names, such as other, are not read.
    EXPECT_EQ(list.combat1, "later.mp3");
    EXPECT_EQ(list.combat2, "c2.mp3");
    EXPECT_EQ(list.death, "d.wav");
    EXPECT_EQ(list.eject, "e.mp3");
    EXPECT_EQ(list.killedAnEnemy, "k.mp3");
    EXPECT_EQ(list.landing, "l.mp3");
    EXPECT_EQ(list.missionEndBad, "bad.mp3");
    EXPECT_EQ(list.missionEndGood, "good.mp3");
    EXPECT_EQ(list.noEnemies, "n.mp3");
    EXPECT_EQ(list.takeoff, "t.mp3");
    EXPECT_EQ(list.wingmanDied, "w.mp3");
}

TEST(MusicParser, UnnamedPiecesStayEmptyAndABrokenFileKeepsWhatCameFirst) {
    // The second element is malformed, so only the first one's values survive. The third element,
    // after the break, is never applied.
    const MusicList list = parse("<music combat1=\"c1.mp3\"/>\n<music takeoff=\"t.mp3\" <broken\n<music death=\"d.mp3\"/>\n");
    EXPECT_EQ(list.combat1, "c1.mp3");
    EXPECT_EQ(list.takeoff, "");
    EXPECT_EQ(list.death, "");
    EXPECT_EQ(list.briefing, "");
}

TEST(MusicManager, TheGamesManagerReadsMusicXmlOnFirstUse) {
    TempDir dir;
    ScopedWorkingDir inside(dir.path());
    // With no music.xml in the working directory, getInstance throws and names the missing file.
    try {
        MusicManager::getInstance();
        FAIL() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "music.xml");
    }
    // The failed first call must not leave an instance behind, so writing the file now lets the
    // next call succeed.
    writeFile(dir.file("music.xml"), "<music combat2=\"two.mp3\"/>\n");
    MusicManager* manager = MusicManager::getInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getTrackNames().combat2, "two.mp3");
    // Later calls return the same instance rather than reading the file again.
    EXPECT_EQ(MusicManager::getInstance(), manager);
}

}  // namespace
