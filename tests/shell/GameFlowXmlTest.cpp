/*
 * Tests the game-flow reader. Each test writes an XML file into a temporary working folder, builds
 * a GameFlowXmlHandler on it, and compares the rooms it yields, flattened to text by describe,
 * with an expected text. The fixture puts a recording canvas and a fake audio backend in place, so
 * the tests can count images still alive and samples loaded against samples freed. That shows that
 * parts the file made but no room kept are released. Further tests cover the music and colour
 * elements, the data error when no room is completed, a missing file, and Hotspot's parameter
 * parsing and geometry.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/Exceptions.h"
#include "shell/menus/FrameAnimation.h"
#include "shell/menus/GameFlowXmlHandler.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using menutest::FakeImage;
using menutest::MenuAudio;
using menutest::RecordingCanvas;
using menutest::ScopedCanvas;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

// Rooms, hotspots and their parts as one text.
std::string describe(const std::vector<std::unique_ptr<Room>>& rooms) {
    // Writes one line per room, with its index and background, then one indented line per hotspot:
    // the rectangle, quoted mouse-over text, command number and quoted parameter. Then comes "
    // sound" if a sound is set and " anim N at x,y mode M" if an animation is. The case table's
    // expected texts must match this byte for byte, including each trailing newline.
    std::ostringstream out;
    for (size_t r = 0; r < rooms.size(); ++r) {
        out << "room " << r << " " << rooms[r]->getBackground() << "\n";
        for (int h = 0; h < rooms[r]->getHotspotCount(); ++h) {
            const Hotspot* s = rooms[r]->getHotspot(h);
            const Rect& q = s->getRect();
            out << "  [" << q.x << " " << q.y << " " << q.width << " " << q.height << "] '" << s->getMouseOverText()
                << "' " << s->getCommand() << " '" << s->getParam() << "'";
            if (s->getSound()) out << " sound";
            if (const FrameAnimation* a = s->getAnimation())
                out << " anim " << a->getFrameCount() << " at " << a->getX() << "," << a->getY() << " mode "
                    << a->getMode();
            out << "\n";
        }
    }
    return out.str();
}

class GameFlowXmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        audiotest::setAudioSettings(true, true);
        // Reset before every test because the counter is static: after the reader and rooms are
        // gone, the tests expect it back at zero.
        FakeImage::live = 0;
    }
    // Members are built in this order and destroyed in reverse. The temporary folder exists before
    // the working directory moves into it and is removed only after that scope ends. Each backend
    // or canvas exists before its scope installs it and outlives that scope.
    TempDir dir;
    ScopedWorkingDir inside{dir.path()};
    MenuAudio audio;
    audiotest::ScopedBackend useAudio{&audio};
    RecordingCanvas canvas;
    ScopedCanvas useCanvas{&canvas};

    std::vector<std::string> freedSamples() const {
        std::vector<std::string> names;
        // Handles are one-based indices into audio.loaded, so the first sample loaded has handle 1
        // and name loaded[0]. The result lists freed names in the order they were freed.
        for (auto handle : audio.freed) names.push_back(audio.loaded[handle - 1]);
        return names;
    }
};

// Each row is a whole file and what the reader makes of it. Hotspots take
// the rectangle and mouse-over text of the one before them; command,
// parameter, sound and animation start afresh.
TEST_F(GameFlowXmlTest, FilesAndTheRoomsTheyGive) {
    // The rows also pin down edge cases. "Exit" in capitals leaves command 0, while "exit" gives
    // 1. An unknown id after "playmovie" keeps 12 and 'intro'. Only lowercase "true" for loop
    // moves the mode from 2 to 3.
    struct Case {
        const char* name;
        const char* body;
        const char* rooms;
    } cases[] = {
        {"keywords are exact",
         "<gameflow><room background=\"a.png\">\n"
         "<hotspot><rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/><command id=\"Exit\"/></hotspot>\n"
         "<hotspot><command id=\"exit\"/></hotspot>\n"
         "<hotspot><command id=\"playmovie\" param=\"intro\"/><command id=\"nosuch\"/></hotspot>\n"
         "</room></gameflow>\n",
         "room 0 a.png\n"
         "  [1 2 3 4] '' 0 ''\n"
         "  [1 2 3 4] '' 1 ''\n"
         "  [1 2 3 4] '' 12 'intro'\n"},
        {"carry-over and reset",
         "<gameflow><room background=\"a.png\">\n"
         "<hotspot mouseovertext=\"Door\" sound=\"door.wav\">\n"
         "<rect x=\"10\" y=\"20\" width=\"30\" height=\"40\"/>\n"
         "<animation filebase=\"door\" numframes=\"3\" fps=\"10\" x=\"5\" y=\"6\"/>\n"
         "<command id=\"changeroom\" param=\"1\"/>\n"
         "</hotspot>\n"
         "<hotspot><rect x=\"50\"/></hotspot>\n"
         "<hotspot mouseovertext=\"Quit\"><rect width=\"7\"/><command id=\"exit\"/></hotspot>\n"
         "</room></gameflow>\n",
         "room 0 a.png\n"
         "  [10 20 30 40] 'Door' 11 '1' sound anim 3 at 5,6 mode 2\n"
         "  [50 20 30 40] 'Door' 0 ''\n"
         "  [50 20 7 40] 'Quit' 1 ''\n"},
        {"rooms are numbered by their end tags",
         "<gameflow><room background=\"never.png\">\n"
         "<hotspot><command id=\"exit\"/></hotspot>\n"
         "<room background=\"inner.png\"></room>\n"
         "</room>\n"
         "<hotspot><command id=\"settings\"/></hotspot>\n"
         "<room background=\"last.png\"></room></gameflow>\n",
         "room 0 inner.png\n"
         "  [0 0 0 0] '' 3 ''\n"
         "room 1 last.png\n"},
        {"loop is exactly true",
         "<gameflow><room background=\"a.png\">\n"
         "<hotspot><animation filebase=\"lamp\" numframes=\"3\" fps=\"10\" x=\"5\" y=\"6\" loop=\"TRUE\"/></hotspot>\n"
         "<hotspot><animation filebase=\"sign\" numframes=\"2\" fps=\"4\" loop=\"true\"/></hotspot>\n"
         "</room></gameflow>\n",
         "room 0 a.png\n"
         "  [0 0 0 0] '' 0 '' anim 3 at 5,6 mode 2\n"
         "  [0 0 0 0] '' 0 '' anim 2 at 0,0 mode 3\n"},
        {"a hotspot before any room is dropped",
         "<gameflow><hotspot mouseovertext=\"Lost\" sound=\"lost.wav\"><rect x=\"9\"/>\n"
         "<animation filebase=\"lost\" numframes=\"2\" fps=\"1\"/><command id=\"exit\"/></hotspot>\n"
         "<room background=\"a.png\"><hotspot/></room></gameflow>\n",
         "room 0 a.png\n"
         "  [9 0 0 0] 'Lost' 0 ''\n"},
        {"a second sound or animation replaces the first",
         "<gameflow><room background=\"a.png\">\n"
         "<hotspot sound=\"one.wav\"><animation filebase=\"one\" numframes=\"2\" fps=\"1\"/>\n"
         "<animation filebase=\"two\" numframes=\"4\" fps=\"1\"/>\n"
         "<hotspot sound=\"two.wav\"></hotspot></hotspot>\n"
         "</room></gameflow>\n",
         "room 0 a.png\n"
         "  [0 0 0 0] '' 0 '' sound anim 4 at 0,0 mode 2\n"
         "  [0 0 0 0] '' 0 ''\n"},
        {"a file cut inside a room keeps the rooms before it",
         "<gameflow><room background=\"a.png\"></room>\n"
         "<room background=\"b.png\">\n"
         "<hotspot sound=\"cut.wav\"><animation filebase=\"cut\" numframes=\"2\" fps=\"1\"/>\n",
         "room 0 a.png\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same XML declaration is put in front of every body, so each row holds only the
        // document itself.
        writeFile("gameflow.xml", std::string("<?xml version=\"1.0\"?>\n") + c.body);
        {
            // Reader and rooms live only inside this block, so the counts below check what remains
            // once both are destroyed.
            GameFlowXmlHandler reader("gameflow.xml");
            auto rooms = reader.getRooms();
            EXPECT_EQ(describe(rooms), c.rooms);
        }
        // Nothing the file made outlives the rooms.
        EXPECT_EQ(FakeImage::live, 0);
        // Equal sizes mean every loaded sample was freed by then.
        EXPECT_EQ(audio.freed.size(), audio.loaded.size());
    }
}

// What the file made and nobody took is freed while it is read: the
// hotspot outside a room, the first of two sounds or animations.
TEST_F(GameFlowXmlTest, UnownedPartsAreFreedWhileReading) {
    writeFile("gameflow.xml",
              "<gameflow>\n"
              "<hotspot sound=\"lost.wav\"><animation filebase=\"lost\" numframes=\"2\" fps=\"1\"/></hotspot>\n"
              "<room background=\"a.png\">\n"
              "<hotspot sound=\"one.wav\"><animation filebase=\"one\" numframes=\"3\" fps=\"1\"/>\n"
              "<animation filebase=\"two\" numframes=\"1\" fps=\"1\"/><hotspot sound=\"two.wav\"/></hotspot>\n"
              "</room>\n</gameflow>\n");
    GameFlowXmlHandler reader("gameflow.xml");
    // Rooms are kept alive through the checks, so only parts nobody took have been freed yet.
    auto rooms = reader.getRooms();
    // The hotspot before any room frees lost.wav first. one.wav is freed when two.wav takes its
    // place, and two.wav stays with the kept hotspot.
    EXPECT_EQ(freedSamples(), (std::vector<std::string>{"lost.wav", "one.wav"}));
    // The kept "two" animation has one frame, so one image stays alive. The three "one" frames and
    // two "lost" frames are gone.
    EXPECT_EQ(FakeImage::live, 1);  // two0.png
}

TEST_F(GameFlowXmlTest, MusicAndTextColour) {
    writeFile("gameflow.xml",
              "<gameflow>\n"
              "<music debriefing_good_music=\"good.mp3\" debriefing_bad_music=\"bad.mp3\" background_sound=\"hum.wav\" "
              "default_music=\"menu.mp3\"/>\n"
              "<color r=\"0.5\" g=\"1x\" b=\"nope\"/>\n"
              "<room background=\"a.png\"></room>\n</gameflow>\n");
    GameFlowXmlHandler reader("gameflow.xml");
    GameFlowMusic music = reader.getMusic();
    EXPECT_EQ(music.debriefingGoodMusic, "good.mp3");
    EXPECT_EQ(music.debriefingBadMusic, "bad.mp3");
    EXPECT_EQ(music.backgroundSound, "hum.wav");
    EXPECT_EQ(music.defaultMusic, "menu.mp3");
    Color color = reader.getTextColor();
    // Each channel reads its leading number: "1x" gives 1.0 and "nope", having none, gives 0.0.
    // Alpha is 1.0 though the element names none.
    EXPECT_EQ(color.r, 0.5f);
    EXPECT_EQ(color.g, 1.0f);
    EXPECT_EQ(color.b, 0.0f);
    EXPECT_EQ(color.a, 1.0f);
}

TEST_F(GameFlowXmlTest, WithoutColourTheTextIsBlack) {
    writeFile("gameflow.xml", "<gameflow><room background=\"a.png\"></room></gameflow>\n");
    GameFlowXmlHandler reader("gameflow.xml");
    Color color = reader.getTextColor();
    EXPECT_EQ(color.r + color.g + color.b, 0.0f);
}

// The menu cannot show a room that is not there.
TEST_F(GameFlowXmlTest, NoCompleteRoomIsADataError) {
    // None of these bodies completes a room: an empty flow, a hotspot with no room, a room cut
    // before its end tag, and text that is not XML. Each must throw the same "no room" data error.
    const char* files[] = {
        "<gameflow></gameflow>\n",
        "<gameflow><hotspot sound=\"a.wav\"><animation filebase=\"x\" numframes=\"2\" fps=\"1\"/></hotspot>",
        "<gameflow><room background=\"a.png\"><hotspot sound=\"a.wav\"/>",
        "not xml at all",
    };
    for (const char* body : files) {
        SCOPED_TRACE(body);
        writeFile("gameflow.xml", body);
        try {
            GameFlowXmlHandler reader("gameflow.xml");
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining bodies are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const DataFileException& e) {
            EXPECT_EQ(e.getFileName(), "gameflow.xml");
            EXPECT_EQ(e.getText(), "no room");
        }
        // Parts made before the throw must be gone once the constructor has thrown.
        EXPECT_EQ(FakeImage::live, 0);
        EXPECT_EQ(audio.freed.size(), audio.loaded.size());
    }
}

TEST_F(GameFlowXmlTest, AMissingFileThrowsItsName) {
    try {
        GameFlowXmlHandler reader("gameflow.xml");
        FAIL() << "no exception";
    } catch (const DataFileException&) {
        FAIL() << "not a missing file";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "gameflow.xml");
    }
}

TEST(HotspotTest, TheParameterAsANumber) {
    struct Case {
        const char* param;
        int number;
    } cases[] = {
        {"2", 2}, {" -1", -1}, {"+3", 3}, {"2abc", 2}, {"abc", 0}, {"", 0}, {"\t 7 8", 7},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        Hotspot hotspot(Rect(), "", Hotspot::CHANGE_ROOM, c.param, nullptr, nullptr);
        EXPECT_EQ(hotspot.getParamInt(), c.number);
        // The text parameter is kept exactly as given, whatever its number reads as.
        EXPECT_EQ(hotspot.getParam(), c.param);
    }
}

TEST(HotspotTest, EveryEdgeIsInsideAndTheCentreIsWhole) {
    // Both edges count, so x from 10 to 15 and y from 20 to 27 are inside. The centre uses whole
    // division: 10 + 5/2 = 12 and 20 + 7/2 = 23.
    Hotspot hotspot(Rect(10, 20, 5, 7), "", 0, "", nullptr, nullptr);
    EXPECT_TRUE(hotspot.contains(10, 20));
    EXPECT_TRUE(hotspot.contains(15, 27));
    EXPECT_FALSE(hotspot.contains(9, 20));
    EXPECT_FALSE(hotspot.contains(16, 27));
    EXPECT_FALSE(hotspot.contains(15, 28));
    int x = 0;
    int y = 0;
    hotspot.getCenter(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 23);
}

}  // namespace
