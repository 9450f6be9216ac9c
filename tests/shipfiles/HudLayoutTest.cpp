/*
 * Tests the HUD layout reader on small files written to a temporary folder. It covers the empty
 * defaults, case-sensitive image attributes where a later element wins, and a single current
 * colour that carries over and is copied when an element closes. It also checks that a syntax
 * error keeps what was read so far, and that a missing file throws with its name. The last two
 * tests cover the installed reader and how a DataFileException is caught and printed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "world/ship/HudLayout.h"
#include "core/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// Each body gets an XML declaration line ending in CRLF. The layout is read before the temporary
// folder is removed on return.
std::unique_ptr<HudLayout> readLayout(const std::string& body) {
    TempDir dir;
    writeFile(dir.file("t.hud.xml"), "<?xml version=\"1.0\"?>\r\n" + body);
    HudXmlHandler handler(dir.file("t.hud.xml"));
    return std::unique_ptr<HudLayout>(handler.getLayout());
}

// Alpha must be 1 and hasAlpha false, since no HUD colour here sets alpha.
void expectColor(const Color& c, float r, float g, float b) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FALSE(c.hasAlpha);
}

TEST(HudLayout, EmptyHudGivesEmptyNamesAndBlackColours) {
    auto layout = readLayout("<hud/>\n");
    for (const std::string* s : {&layout->autopilot, &layout->lock, &layout->oval, &layout->eject,
                                 &layout->leftdecoration, &layout->rightdecoration, &layout->energy,
                                 &layout->fuel})
        EXPECT_EQ(*s, "");
    for (const Color* c : {&layout->textColor, &layout->radarColor, &layout->energyColor,
                           &layout->armorColor, &layout->shieldColor})
        expectColor(*c, 0, 0, 0);
}

TEST(HudLayout, ImageNamesByExactAttributeLaterDuplicateWins) {
    auto layout = readLayout(
        "<layouts>\n"
        "<hud autopilot=\"a.png\" lock=\"l.png\" Oval=\"caps.png\" eject=\"e.png\""
        " leftdecoration=\"ld.png\" rightdecoration=\"rd.png\" energy=\"en.png\" fuel=\"fu.png\" junk=\"x\">\n"
        "</hud>\n"
        "<hud lock=\"l2.png\">\n"
        "</hud>\n"
        "</layouts>\n");
    EXPECT_EQ(layout->autopilot, "a.png");
    // The second hud element overwrites only lock; attributes it doesn't give keep the first
    // element's values.
    EXPECT_EQ(layout->lock, "l2.png");
    EXPECT_EQ(layout->oval, "");  // attribute names compare with case
    EXPECT_EQ(layout->eject, "e.png");
    EXPECT_EQ(layout->leftdecoration, "ld.png");
    EXPECT_EQ(layout->rightdecoration, "rd.png");
    EXPECT_EQ(layout->energy, "en.png");
    EXPECT_EQ(layout->fuel, "fu.png");
}

TEST(HudLayout, OneCurrentColourCarriedOverAndCopiedAtEndTags) {
    auto layout = readLayout(
        "<hud>\n"
        "<radar>\n"
        "<color r=\"0\" g=\"1\" b=\"0\"/>\n"
        "</radar>\n"
        "<text>\n"                            // no colour of its own: keeps green
        "</text>\n"
        "<color r=\"0.5\"/>\n"                // outside: changes only the current colour
        "<energy>\n"
        "<color b=\"0.25\"/>\n"               // g carries over from before
        "</energy>\n"
        "<shield>\n"
        "<color r=\"1\" g=\"0\" b=\"0\"/>\n"
        "<color r=\"0.2\" g=\"0.3\" b=\"0.4\"/>\n"  // the last one wins
        "</shield>\n"
        "<armor>\n"
        "<color r=\"x\" g=\"0.75junk\"/>\n"   // lenient numbers: 0 and 0.75
        "</armor>\n"
        "</hud>\n");
    expectColor(layout->radarColor, 0, 1, 0);
    expectColor(layout->textColor, 0, 1, 0);
    // r is 0.5 from the colour outside any element, g is 1 carried from radar, and b is 0.25 from
    // energy's own colour.
    expectColor(layout->energyColor, 0.5f, 1, 0.25f);
    expectColor(layout->shieldColor, 0.2f, 0.3f, 0.4f);
    // r "x" reads as 0 and g "0.75junk" as 0.75. b is not given, so 0.4 carries over from shield's
    // last colour.
    expectColor(layout->armorColor, 0, 0.75f, 0.4f);
}

TEST(HudLayout, SyntaxErrorKeepsWhatWasRead) {
    auto layout = readLayout(
        "<hud lock=\"l.png\">\n"
        "<radar><color r=\"1\" g=\"1\" b=\"1\"/></radar>\n"
        "<text><<broken\n"
        "</hud>\n");
    EXPECT_EQ(layout->lock, "l.png");
    expectColor(layout->radarColor, 1, 1, 1);
    // Reading stops before text's end tag, so text never gets the current white and stays black.
    expectColor(layout->textColor, 0, 0, 0);
}

TEST(HudLayout, MissingFileThrowsWithItsName) {
    TempDir dir;
    try {
        HudXmlHandler handler(dir.file("none.hud.xml"));
        FAIL() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), dir.file("none.hud.xml"));
    }
}

TEST(HudLayout, TheReaderShipsUseReadsTheFileUnlessATestInstalledOne) {
    TempDir dir;
    writeFile(dir.file("a.hud.xml"), "<hud fuel=\"f.png\">\n<shield><color g=\"1\"/></shield>\n</hud>\n");
    // With no reader installed by a test, the installed reader reads the file itself. A missing
    // file therefore throws as it does with HudXmlHandler.
    std::unique_ptr<HudLayout> layout(HudLayoutReader::installed()->read(dir.file("a.hud.xml")));
    EXPECT_EQ(layout->fuel, "f.png");
    expectColor(layout->shieldColor, 0, 1, 0);
    EXPECT_THROW(HudLayoutReader::installed()->read(dir.file("b.hud.xml")), FileNotFoundException);
}

TEST(DataFileException, IsAFileExceptionAndPrintsItsText) {
    try {
        throw DataFileException("a.ship.xml", "negative count");
    } catch (const FileNotFoundException& e) {
        std::ostringstream out;
        e.print(out);
        EXPECT_EQ(out.str(), "Bad data in a.ship.xml: negative count\n");
        EXPECT_EQ(e.getFileName(), "a.ship.xml");
    }
}

}  // namespace
