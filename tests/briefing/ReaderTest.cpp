// The briefing file as the reader builds it: values that carry over from
// element to element, messages, where points and ships take their points,
// and what is left when reading fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/Exceptions.h"
#include "mission/briefing/Briefing.h"
#include "mission/briefing/BriefingNav.h"
#include "mission/briefing/BriefingShip.h"
#include "mission/briefing/BriefingXmlHandler.h"
#include "tests/briefing/BriefingFixture.h"

namespace {

using briefingtest::briefingXml;
using briefingtest::navXml;
using briefingtest::shipXml;

// The fixture reads a briefing file through BriefingXmlHandler and keeps the reader and the nav
// and ship lists it returns, so each check can index them.
class ReaderTest : public briefingtest::BriefingTest {
public:
    // Each call overwrites r.briefing.xml and replaces the earlier reader and lists. A throw from
    // the constructor leaves the lists as they were.
    void read(const std::string& xml) {
        testsupport::writeFile("r.briefing.xml", xml);
        reader = std::make_unique<BriefingXmlHandler>("r.briefing.xml", true);
        navs = reader->getNavs();
        ships = reader->getShips();
    }
    // Returns nullptr past the end rather than indexing out of range.
    BriefingShip* ship(size_t i) { return i < ships.size() ? ships[i].get() : nullptr; }
    bool onNav(size_t nav, BriefingShip* s) {
        // at() throws std::out_of_range for a nav index past the list. Membership is checked by
        // comparing the ship's pointer.
        const auto& list = navs.at(nav)->getShips();
        return std::find(list.begin(), list.end(), s) != list.end();
    }

    std::unique_ptr<BriefingXmlHandler> reader;
    std::vector<std::unique_ptr<BriefingNav>> navs;
    std::vector<std::unique_ptr<BriefingShip>> ships;

protected:
    // The registry is cleared first, then the lists and the reader are dropped, and the base
    // teardown runs last.
    void TearDown() override {
        Briefing::getInstance()->clear();
        navs.clear();
        ships.clear();
        reader.reset();
        BriefingTest::TearDown();
    }
};

// Compares only r, g and b.
bool sameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// One table row: a name for SCOPED_TRACE, the file text, and the checks run on the fixture after
// reading it.
struct Case {
    const char* name;
    std::string xml;
    std::function<void(ReaderTest&)> check;
};

TEST_F(ReaderTest, FilesAsTheReaderBuildsThem) {
    const Color red(1, 0, 0);
    const Color blue(0, 0, 1);
    const Case cases[] = {
        {"an enemy alignment stays until another alignment",
         briefingXml("", navXml("name=\"A\"",
                                shipXml("alignment=\"enemy\"", Vec3(0, 0, 10)) + shipXml("", Vec3(0, 0, 20)) +
                                    shipXml("alignment=\"friend\"", Vec3(0, 0, 30)) + shipXml("", Vec3(0, 0, 40)),
                                Vec3())),
         [&](ReaderTest& t) {
             // The enemy alignment also colours the second ship, which has none of its own, red.
             // Friend switches to blue, and the fourth ship inherits blue.
             ASSERT_EQ(t.ships.size(), 4u);
             EXPECT_TRUE(sameColor(t.ship(0)->getColor(), red));
             EXPECT_TRUE(sameColor(t.ship(1)->getColor(), red));
             EXPECT_TRUE(sameColor(t.ship(2)->getColor(), blue));
             EXPECT_TRUE(sameColor(t.ship(3)->getColor(), blue));
         }},
        {"a scale holds for its own ship only",
         briefingXml("", navXml("", shipXml("scale=\"2\"", Vec3(0, 0, 10)) + shipXml("", Vec3(0, 0, 20)), Vec3())),
         [](ReaderTest& t) {
             ASSERT_EQ(t.ships.size(), 2u);
             // A ship without a scale attribute gets (1, 1, 1), not the earlier ship's 2.
             EXPECT_EQ(t.ship(0)->getScale(), Vec3(2, 2, 2));
             EXPECT_EQ(t.ship(1)->getScale(), Vec3(1, 1, 1));
         }},
        {"every piece of text starts a line; blank pieces are dropped",
         briefingXml("", navXml("", "<atmessage>Fly to Alpha</atmessage>\n<leavingmessage>\n  First line\n\n  "
                                    "Second line\n</leavingmessage>\n",
                                Vec3())),
         [](ReaderTest& t) {
             ASSERT_EQ(t.navs.size(), 1u);
             // Each text piece gets a leading newline, and its indentation is kept. The blank
             // piece between the two lines adds nothing.
             EXPECT_EQ(t.navs[0]->getAtMessage(), "\nFly to Alpha");
             EXPECT_EQ(t.navs[0]->getLeavingMessage(), "\n  First line\n  Second line");
         }},
        {"a point before the ships: the point takes the last ship's point",
         "<?xml version=\"1.0\"?>\n<briefing>\n<navpoint name=\"A\">\n<point x=\"500\" y=\"0\" z=\"500\"/>\n" +
             shipXml("", Vec3(0, 0, 30)) + shipXml("", Vec3(0, 5, 60)) + "</navpoint>\n</briefing>\n",
         [](ReaderTest& t) {
             ASSERT_EQ(t.navs.size(), 1u);
             // The navpoint's own (500, 0, 500) is replaced by the last ship's point, (0, 5, 60).
             EXPECT_EQ(t.navs[0]->getPosition(), Vec3(0, 5, 60));
         }},
        {"ships stand at their point plus offset and face its centre",
         briefingXml("", navXml("radius=\"80\" name=\"A\"", shipXml("", Vec3(0, 0, 50)) + shipXml("", Vec3(-30, 0, 0)),
                                Vec3(100, 0, 100))),
         [](ReaderTest& t) {
             ASSERT_EQ(t.ships.size(), 2u);
             // (100, 0, 100) plus (0, 0, 50) gives (100, 0, 150), and facing the centre there
             // means forward z of -1. The second ship is at (100 - 30, 0, 100) = (70, 0, 100),
             // facing +x.
             EXPECT_EQ(t.ship(0)->getPosition(), Vec3(100, 0, 150));
             EXPECT_NEAR(t.ship(0)->getForward().z, -1.0f, 1e-3f);
             EXPECT_EQ(t.ship(1)->getPosition(), Vec3(70, 0, 100));
             EXPECT_NEAR(t.ship(1)->getForward().x, 1.0f, 1e-3f);
             EXPECT_TRUE(t.onNav(0, t.ship(0)));
             EXPECT_FLOAT_EQ(t.navs[0]->getRadius(), 80.0f);
         }},
        {"a ship before any point stands with no point",
         briefingXml("", shipXml("scriptid=\"lone\"", Vec3(7, 0, 7)) + navXml("name=\"A\"", "", Vec3(0, 0, 0))),
         [](ReaderTest& t) {
             // With no navpoint yet, the ship stays at the origin and on no list, but it is still
             // registered under its scriptid.
             ASSERT_EQ(t.ships.size(), 1u);
             EXPECT_FALSE(t.onNav(0, t.ship(0)));
             EXPECT_EQ(t.ship(0)->getPosition(), Vec3());
             EXPECT_EQ(Briefing::getInstance()->getShip("lone"), t.ship(0));
         }},
        {"a ship between points joins the earlier point's list unplaced",
         briefingXml("", navXml("name=\"A\"", shipXml("", Vec3(0, 0, 10)), Vec3(300, 0, 0)) +
                             shipXml("scriptid=\"late\"", Vec3(0, 0, 20)) + navXml("name=\"B\"", "", Vec3(600, 0, 0))),
         [](ReaderTest& t) {
             // The late ship is listed on A, not on B, and is not moved from the origin.
             ASSERT_EQ(t.ships.size(), 2u);
             EXPECT_TRUE(t.onNav(0, t.ship(1)));
             EXPECT_FALSE(t.onNav(1, t.ship(1)));
             EXPECT_EQ(t.ship(1)->getPosition(), Vec3());
         }},
        {"autopilot ships fly with the player and join no point",
         briefingXml("playership=\"kestrel.mesh.bin\"",
                     navXml("", shipXml("autopilot=\"true\"", Vec3(20, 0, 0)) + shipXml("autopilot=\"false\"", Vec3()),
                            Vec3())),
         [](ReaderTest& t) {
             // The playership attribute adds a blue ship first, so the file's two ships become
             // ships 1 and 2. The autopilot ship keeps its offset but joins no navpoint;
             // autopilot="false" behaves like a plain ship.
             ASSERT_EQ(t.ships.size(), 3u);
             EXPECT_EQ(t.reader->getPlayerShip(), t.ship(0));
             EXPECT_EQ(t.ship(0)->getModelFile(), "kestrel.mesh.bin");
             EXPECT_TRUE(sameColor(t.ship(0)->getColor(), Color(0, 0, 1)));
             ASSERT_EQ(t.reader->getAutopilotShips().size(), 1u);
             EXPECT_EQ(t.reader->getAutopilotShips()[0], t.ship(1));
             EXPECT_FALSE(t.onNav(0, t.ship(1)));
             EXPECT_TRUE(t.onNav(0, t.ship(2)));
             EXPECT_EQ(t.ship(1)->getOffset(), Vec3(20, 0, 0));
         }},
        {"ids: the player's model is found under the empty id, ids end with their element",
         briefingXml("playership=\"kestrel.mesh.bin\"",
                     navXml("scriptid=\"first\"", shipXml("scriptid=\"x\"", Vec3(0, 0, 10)) + shipXml("", Vec3(0, 0, 20)),
                            Vec3()) +
                         navXml("", "", Vec3(0, 0, 900)) + navXml("scriptid=\"first\"", "", Vec3(0, 0, 1800))),
         [](ReaderTest& t) {
             Briefing* b = Briefing::getInstance();
             ASSERT_EQ(t.ships.size(), 3u);
             // The player's ship has no scriptid and is registered first, so it is what the empty
             // id finds. The later unnamed ship is counted but not found.
             EXPECT_EQ(b->getShip(""), t.ship(0));
             EXPECT_EQ(b->getShip("x"), t.ship(1));
             EXPECT_EQ(b->getShipCount(), 3);
             // The second "first" navpoint does not displace the earlier one. The middle navpoint,
             // without a scriptid, is found under the empty id, so an id does not carry over.
             // Indexes count navpoints from 0.
             EXPECT_EQ(b->getNav("first"), t.navs[0].get());
             EXPECT_EQ(b->getNav(""), t.navs[1].get());
             EXPECT_EQ(t.navs[2]->getIndex(), 2);
         }},
        {"a broken file keeps what came before the fault",
         "<?xml version=\"1.0\"?>\n<briefing>\n" + navXml("name=\"A\"", "", Vec3(1, 2, 3)) +
             "<navpoint name=\"B\">\n<<\n</navpoint>\n</briefing>\n",
         [](ReaderTest& t) {
             // This read must not throw, since it runs outside EXPECT_THROW. Navpoint A, completed
             // before the fault, is kept, and B is dropped.
             ASSERT_EQ(t.navs.size(), 1u);
             EXPECT_EQ(t.navs[0]->getName(), "A");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        read(c.xml);
        c.check(*this);
        // Clearing between rows keeps registry counts and ids from leaking into the next case.
        Briefing::getInstance()->clear();
        navs.clear();
        ships.clear();
        reader.reset();
    }
}

// A model that cannot be read, or a registry that is full, ends the reading
// with nothing left registered and nothing built left behind (the leak
// checker sees the rest).
TEST_F(ReaderTest, AFailedReadLeavesTheRegistryEmpty) {
    // Navpoint "n" and ship "a" are read successfully before the failing ship, so the checks below
    // show that they too are removed.
    const std::string goodShips = navXml("scriptid=\"n\"", shipXml("scriptid=\"a\"", Vec3(0, 0, 10)), Vec3());
    const std::string missingModel =
        briefingXml("playership=\"kestrel.mesh.bin\"",
                    goodShips + navXml("", shipXml("scriptid=\"b\"", Vec3(0, 0, 10), "nothere.mesh.bin"), Vec3()));
    EXPECT_THROW(read(missingModel), FileNotFoundException);
    EXPECT_EQ(Briefing::getInstance()->getShipCount(), 0);
    EXPECT_EQ(Briefing::getInstance()->getNavCount(), 0);
    EXPECT_EQ(Briefing::getInstance()->getShip("a"), nullptr);

    // Almost full: the third ship overflows the table.
    BriefingShip* placeholder = nullptr;
    // The CAPACITY - 2 null placeholders leave room for the player ship and ship "a"; the third
    // ship throws. Afterwards the counts are zero, so the placeholders are gone as well.
    for (int i = 0; i < NameTable::CAPACITY - 2; ++i) Briefing::getInstance()->addShip("old", placeholder);
    EXPECT_THROW(read(briefingXml("playership=\"kestrel.mesh.bin\"", goodShips + navXml("", shipXml("", Vec3()), Vec3()))),
                 OutOfBoundsException);
    EXPECT_EQ(Briefing::getInstance()->getShipCount(), 0);
    EXPECT_EQ(Briefing::getInstance()->getNavCount(), 0);

    // A briefing file that does not exist makes the constructor itself throw.
    EXPECT_THROW(BriefingXmlHandler("none.briefing.xml", true), FileNotFoundException);
}

}  // namespace
