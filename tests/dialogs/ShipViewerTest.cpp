/*
 * Tests the ship viewer dialog on three ship files that SetUp writes over the box mesh and lists
 * in shipviewer.txt. It covers each ship's lines and title, stepping forward and back round the
 * list, browsing versus choosing from a given list, that craft are kept once per file within the
 * factory's capacity, and that the shown craft turns on idle frames. The fixture's fake audio
 * backend and canvas record the sounds played and what is drawn. TearDown empties the world, the
 * ship factory and the sound factory so no craft or sound carries over to the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "core/Constants.h"
#include "shell/dialogs/ShipViewer.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/shipfiles/ShipFileFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"

namespace {

using testsupport::writeFile;

// Ship files over the box mesh: a fighter with two gun types and one
// launcher, a fighter without launchers, a capital ship.
class ShipViewerTest : public shipfiletest::ShipFileTest {
protected:
    // Audio settings and sounds.xml are written before SoundFactory::getInstance(), so the factory
    // that call creates sees them.
    void SetUp() override {
        ShipFileTest::SetUp();
        audiotest::setAudioSettings(true, true);
        writeFile("sounds.xml", audiotest::soundsXml());
        SoundFactory::getInstance();
        // The weapon ids used by the mounts follow file order: 0 is Pulse, 1 Driver, 2 the missile
        // Sting.
        writeFile("weapons.xml",
                  "<?xml version=\"1.0\"?>\n<weaponsfile numweapons=\"3\">\n"
                  "<gun name=\"Pulse\" mesh=\"box.mesh.bin\" range=\"500\" damage=\"5\" refire_delay=\"200\" "
                  "energy=\"1\" sound=\"0\"><speeds velocity=\"300\"/></gun>\n"
                  "<gun name=\"Driver\" mesh=\"box.mesh.bin\" range=\"400\" damage=\"9\" refire_delay=\"300\" "
                  "energy=\"0\" sound=\"0\"><speeds velocity=\"250\"/></gun>\n"
                  "<missile name=\"Sting\" mesh=\"box.mesh.bin\" range=\"800\" damage=\"30\" locktime=\"1000\" "
                  "sound=\"0\" lifetime=\"5000\" viewcone=\"30\"><speeds velocity=\"120\"/></missile>\n"
                  "</weaponsfile>\n");
        // Two gun mounts and a launcher with number_of_shots 4, which gives the "   4 Sting" line.
        writeShip("fighter.ship.xml",
                  "<meshfile name=\"box.mesh.bin\"/>\n"
                  "<mounts number=\"3\" decoys=\"2\">\n"
                  "<mount><weapon id=\"0\"/><point x=\"1\"/></mount>\n"
                  "<mount><weapon id=\"1\"/><point x=\"-1\"/></mount>\n"
                  "<mount number_of_shots=\"4\"><weapon id=\"2\"/><point y=\"-1\"/></mount>\n"
                  "</mounts>\n"
                  "<speeds velocity=\"100\" roll=\"90\" pitch=\"60\" yaw=\"30\" angular_acceleration=\"40\" "
                  "acceleration=\"10\"/>\n",
                  "name=\"Fighter\" image=\"t.bmp\" mass=\"5\" hitpoints=\"40\"");
        writeShip("gunship.ship.xml",
                  "<meshfile name=\"box.mesh.bin\"/>\n"
                  "<mounts number=\"1\" decoys=\"0\"><mount><weapon id=\"1\"/><point x=\"1\"/></mount></mounts>\n",
                  "name=\"Gunship\" image=\"t.bmp\" mass=\"9\" hitpoints=\"60\"");
        // The carrier also has a gun mount, yet its page shows only its name.
        writeShip("carrier.ship.xml",
                  "<meshfile name=\"box.mesh.bin\"/>\n"
                  "<mounts number=\"1\" decoys=\"0\"><mount><weapon id=\"0\"/><point x=\"1\"/></mount></mounts>\n"
                  "<capship num_components=\"1\">\n"
                  "<component type=\"Core\" mesh=\"box.mesh.bin\" hit_points=\"9\"/>\n"
                  "</capship>\n",
                  "name=\"Carrier\" image=\"t.bmp\" mass=\"900\" hitpoints=\"600\"");
        // The first entry ends in "\r\n"; getList shows it without the "\r", so both line endings
        // are read.
        writeFile("shipviewer.txt", "fighter.ship.xml\r\ngunship.ship.xml\ncarrier.ship.xml\n");
        World::instance()->clear();
        audio.played.clear();
    }
    void TearDown() override {
        // The mission cleanup runs before the factory is cleared and the sound factory destroyed,
        // then the base teardown.
        World::instance()->endMissionCleanUp(nullptr);
        ShipFactory::instance()->clearShips();
        SoundFactory::destroyInstance();
        ShipFileTest::TearDown();
    }
    // The lines with "*" before the highlighted ones.
    static std::vector<std::string> page(const ShipViewer& viewer) {
        std::vector<std::string> out;
        for (size_t i = 0; i < viewer.getLines().size(); ++i)
            out.push_back((viewer.getHighlights()[i] ? "*" : "") + viewer.getLines()[i]);
        return out;
    }

    // Members are built in declaration order, so audio and canvas exist before the scoped objects
    // that point at them, and outlive them on destruction.
    menutest::MenuAudio audio;
    audiotest::ScopedBackend useAudio{&audio};
    menutest::RecordingCanvas canvas;
    menutest::ScopedCanvas useCanvas{&canvas};
};

TEST_F(ShipViewerTest, EachShipShowsItsLines) {
    ShipViewer viewer;
    // The list is the file names from shipviewer.txt; loading a ship waits for showShip.
    EXPECT_EQ(viewer.getList(), (std::vector<std::string>{"fighter.ship.xml", "gunship.ship.xml", "carrier.ship.xml"}));
    viewer.showShip();
    EXPECT_EQ(viewer.getTitle(), "Ship 1 of 3");
    // Name and section headings are highlighted; weapons are indented three spaces, with the
    // launcher's shot count before the missile name.
    EXPECT_EQ(page(viewer), (std::vector<std::string>{"*Fighter", "*Guns:", "   Pulse", "   Driver", "*Missiles:",
                                                       "   4 Sting"}));
    viewer.onNext();
    EXPECT_EQ(viewer.getTitle(), "Ship 2 of 3");
    EXPECT_EQ(page(viewer), (std::vector<std::string>{"*Gunship", "*Guns:", "   Driver"}));
    viewer.onNext();
    EXPECT_EQ(page(viewer), std::vector<std::string>{"*Carrier"});
    // Next from ship 3 wraps to ship 1.
    viewer.onNext();
    EXPECT_EQ(viewer.getTitle(), "Ship 1 of 3");
    // Previous from ship 1 wraps to ship 3.
    viewer.onPrevious();
    EXPECT_EQ(viewer.getTitle(), "Ship 3 of 3");
    // Four steps (three next, one previous), each with one beep2.wav.
    EXPECT_EQ(audio.played, std::vector<std::string>(4, "beep2.wav"));
    // The craft is drawn from 2.5 radii along -x, with its own up.
    canvas.beginFrame();
    viewer.draw();
    canvas.endFrame("test");
    ship* shown = viewer.getShip();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(canvas.object, shown);
    // The eye sits 2.5 radii from the craft's position along -x, level with the craft in z.
    EXPECT_FLOAT_EQ(canvas.eye.x, shown->getPosition().x - 2.5f * shown->getRadius());
    EXPECT_FLOAT_EQ(canvas.lookAt.z, shown->getPosition().z);
    // The shown craft does not fly itself.
    EXPECT_FALSE(shown->isAIEnabled());
}

// Browsing never chooses; choosing counts only the given ships and picks
// the one shown; an empty list shows no ship and chooses nothing.
TEST_F(ShipViewerTest, BrowseAndChoose) {
    ShipViewer viewer;
    // With no choices set the viewer only browses, so select closes it (true) without choosing.
    viewer.reset();
    EXPECT_TRUE(viewer.onSelect());
    EXPECT_FALSE(viewer.isChosen());

    // The given list replaces the file list, so the title counts 2.
    viewer.setChoices({"gunship.ship.xml", "fighter.ship.xml"});
    viewer.showShip();
    EXPECT_EQ(viewer.getTitle(), "Ship 1 of 2");
    viewer.onNext();
    EXPECT_TRUE(viewer.onSelect());
    EXPECT_TRUE(viewer.isChosen());
    EXPECT_EQ(viewer.getSelectedFile(), "fighter.ship.xml");

    // Reset drops the choices and the choice, and the full list of three comes back.
    viewer.reset();
    EXPECT_FALSE(viewer.isChosen());
    viewer.showShip();
    EXPECT_EQ(viewer.getTitle(), "Ship 1 of 3");

    viewer.setChoices({});
    // idle shows the empty list without an explicit showShip.
    viewer.idle();
    EXPECT_EQ(viewer.getTitle(), "No ships");
    EXPECT_EQ(viewer.getShip(), nullptr);
    viewer.onNext();
    viewer.onSelect();
    EXPECT_FALSE(viewer.isChosen());
    EXPECT_EQ(viewer.getSelectedFile(), "");

    // One entry: next and previous show it again.
    viewer.setChoices({"gunship.ship.xml"});
    viewer.showShip();
    // The craft object itself is compared, so stepping on a one-entry list must reuse it rather
    // than build a new one.
    ship* only = viewer.getShip();
    viewer.onNext();
    viewer.onPrevious();
    EXPECT_EQ(viewer.getShip(), only);
    EXPECT_EQ(viewer.getTitle(), "Ship 1 of 1");
}

// One craft per file, however often it comes round; a full factory is
// emptied first, so many files never run it over.
TEST_F(ShipViewerTest, CraftAreKeptPerFile) {
    ShipViewer viewer;
    viewer.showShip();
    // 400 presses go round the three files 133 times and one more step, yet only three craft are
    // ever created.
    for (int i = 0; i < 400; ++i) viewer.onNext();
    EXPECT_EQ(ShipFactory::instance()->getCreatedCount(), 3);

    std::vector<std::string> files;
    // One file more than the factory holds, each a copy of the gunship.
    for (int i = 0; i < ShipFactory::CAPACITY + 1; ++i) {
        files.push_back("s" + std::to_string(i) + ".ship.xml");
        writeFile(files.back(), testsupport::readFile("gunship.ship.xml"));
    }
    viewer.setChoices(files);
    viewer.showShip();
    // No step may throw, even when the factory would be full.
    for (int i = 0; i < ShipFactory::CAPACITY + 1; ++i) ASSERT_NO_THROW(viewer.onNext()) << i;
    EXPECT_LE(ShipFactory::instance()->getCreatedCount(), ShipFactory::CAPACITY);
    // With CAPACITY + 1 files and as many presses the viewer is back at the first, and the title
    // shows the list has 301 entries.
    EXPECT_EQ(viewer.getTitle(), "Ship 1 of 301");  // round once
    EXPECT_NE(viewer.getShip(), nullptr);
}

// Without a mission the craft turns about its up axis at 60 degrees a
// second, times the time factor.
TEST_F(ShipViewerTest, TheCraftTurns) {
    // timeFactor is saved so it can be put back after the frames.
    const float factor = timeFactor;
    ShipViewer viewer;
    viewer.showShip();
    ship* craft = viewer.getShip();
    ASSERT_NE(craft, nullptr);
    const Vec3 start = craft->getForward();
    // Fifteen frames of 100 ms at the game's time factor.
    for (uint32_t frame = 1; frame <= 15; ++frame) {
        // Fake frames of 100 ms starting at 1100, 1.5 s in all across the fifteen frames.
        testsupport::startFakeFrame(1000 + 100 * frame, 100);
        viewer.idle();
    }
    const Vec3 end = craft->getForward();
    // The angle between the unit forward vectors; the dot product is clamped to [-1, 1] so
    // rounding cannot push acos out of its domain.
    const float degrees = std::acos(std::max(-1.0f, std::min(1.0f, start.dot(end)))) * 180.0f / 3.14159265f;
    // The time factor and the clock are restored before the checks, so a failing check does not
    // leave them changed for the next test.
    timeFactor = factor;
    testsupport::restoreClock();
    EXPECT_NEAR(degrees, 90.0f, 1.0f);
    // Up stays on +y, so the turn is about the craft's own up axis.
    EXPECT_NEAR(craft->getUp().y, 1.0f, 1e-4f);
    // Negative yaw turns the nose from +z towards -x.
    EXPECT_LT(end.x, -0.99f);
}

}  // namespace
