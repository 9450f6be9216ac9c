#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "audio/SoundFactory.h"
#include "core/Exceptions.h"
#include "shell/GameEnd.h"
#include "shell/menus/FrameAnimation.h"
#include "shell/menus/GameFlow.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/shell/RecordingDialogs.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"

#include <GL/freeglut.h>

namespace {

using menutest::MenuAudio;
using menutest::RecordingCanvas;
using menutest::RecordingDialogFactory;
using menutest::ScopedCanvas;
using menutest::ScopedDialogs;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

// Room 0: the door (animated, with a sound) and the console (animated, with
// a sound) overlap on [150, 200] x [150, 200]; launch has neither, save a
// sound only; mail and quit. Room 1 leads back, and has changerooms to -1
// and to the room count.
const char* const kGameflow =
    "<?xml version=\"1.0\"?>\n"
    "<gameflow>\n"
    "<music default_music=\"menu.mp3\" background_sound=\"hum.wav\"/>\n"
    "<color r=\"0.2\" g=\"0.4\" b=\"0.6\"/>\n"
    "<room background=\"bridge.png\">\n"
    "<hotspot mouseovertext=\"Door\" sound=\"door.wav\"><rect x=\"100\" y=\"100\" width=\"100\" height=\"100\"/>\n"
    "<animation filebase=\"door\" numframes=\"4\" fps=\"10\" x=\"100\" y=\"280\"/>\n"
    "<command id=\"changeroom\" param=\"1\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Console\" sound=\"console.wav\"><rect x=\"150\" y=\"150\"/>\n"
    "<animation filebase=\"console\" numframes=\"2\" fps=\"10\" x=\"150\" y=\"230\"/>\n"
    "<command id=\"settings\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Launch\"><rect x=\"300\" y=\"300\" width=\"50\" height=\"50\"/>\n"
    "<command id=\"startmission\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Save\" sound=\"save.wav\"><rect x=\"400\"/><command id=\"save\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Mail\"><rect x=\"500\"/><command id=\"email\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Quit\"><rect x=\"560\" y=\"400\" width=\"40\" height=\"40\"/>\n"
    "<command id=\"exit\"/></hotspot>\n"
    "</room>\n"
    "<room background=\"hangar.png\">\n"
    "<hotspot mouseovertext=\"Back\"><rect x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>\n"
    "<command id=\"changeroom\" param=\"0\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Nowhere\"><rect x=\"100\"/><command id=\"changeroom\" param=\" -1\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Beyond\"><rect x=\"200\"/><command id=\"changeroom\" param=\"2\"/></hotspot>\n"
    "</room>\n"
    "</gameflow>\n";

enum { DOOR, CONSOLE, LAUNCH, SAVE, MAIL, QUIT };

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        audiotest::setAudioSettings(true, true);
        testsupport::useFakeClock();
        testsupport::tickAt(1000);
        writeFile("gameflow.xml", kGameflow);
        writeFile("sounds.xml", audiotest::soundsXml());
        writeFile("iron.campaign.xml",
                  "<campaign name=\"Iron\" playername=\"Name?\">\n"
                  "<mission file=\"..first.mission.xml\" win=\"second.mission.xml\"/>\n</campaign>\n");
        canvas.sizes["cursor.bmp"] = {16, 24};
    }
    void TearDown() override {
        menu.reset();
        gameend::reset();
        SoundFactory::destroyInstance();
        testsupport::restoreClock();
    }

    GameFlow& make() {
        menu = std::make_unique<GameFlow>();
        audio.played.clear();
        return *menu;
    }
    FrameAnimation* animation(int hotspot) const { return menu->getCurrentRoom()->getHotspot(hotspot)->getAnimation(); }
    // Window coordinates of a point inside a hotspot's rectangle.
    void hover(int x, int y) { menu->motion(x, y); }
    void click(int x, int y, int button = 0) { menu->mouseDown(button, 0, x, y); }
    int count(const std::string& stream) const {
        return static_cast<int>(std::count(audio.streamEvents.begin(), audio.streamEvents.end(), stream));
    }

    TempDir dir;
    ScopedWorkingDir inside{dir.path()};
    MenuAudio audio;
    audiotest::ScopedBackend useAudio{&audio};
    RecordingCanvas canvas;
    ScopedCanvas useCanvas{&canvas};
    RecordingDialogFactory dialogs;
    ScopedDialogs useDialogs{&dialogs};
    shelltest::FakeManager flow;
    std::unique_ptr<GameFlow> menu;
};

TEST_F(GameFlowTest, ConstructionReadsTheRoomsAndHidesTheSystemCursor) {
    GameFlow& m = make();
    EXPECT_EQ(m.getRoomCount(), 2);
    EXPECT_EQ(m.getCurrentRoomIndex(), 0);
    EXPECT_EQ(m.getStartingRoom(), 0);
    EXPECT_EQ(dialogs.made.size(), 10u);
    EXPECT_FALSE(canvas.cursorShown);
    Color text = OverlayScreen::getTextColor();
    EXPECT_EQ(text.r, 0.2f);
    EXPECT_EQ(text.b, 0.6f);
    menu.reset();
    EXPECT_TRUE(canvas.cursorShown);
}

// Overlapping hotspots: the hover ends on the later one, a click runs the
// earlier one (which has a sound of its own, so no click sound).
TEST_F(GameFlowTest, OverlapHoversTheLastAndClicksTheFirst) {
    make();
    hover(120, 120);
    EXPECT_EQ(menu->getHoveredIndex(), DOOR);
    hover(175, 175);
    EXPECT_EQ(menu->getHoveredIndex(), CONSOLE);
    EXPECT_EQ(canvas.find("text:Console")->x, 320);
    EXPECT_EQ(canvas.find("text:Console")->y, 20);
    click(175, 175);
    EXPECT_EQ(menu->getCurrentRoomIndex(), 1);
    EXPECT_EQ(menu->getHoveredHotspot(), nullptr);
    EXPECT_EQ(std::count(audio.played.begin(), audio.played.end(), "beep.wav"), 0);
    EXPECT_FALSE(menu->isDialogActive());
}

// From the door straight to the console: the door runs backward with its
// sound, then the console forward with its own; leaving runs it backward.
TEST_F(GameFlowTest, MovingFromOneAnimatedHotspotToAnother) {
    make();
    hover(120, 120);
    EXPECT_EQ(menu->getHoveredIndex(), DOOR);
    EXPECT_EQ(animation(DOOR)->getMode(), FrameAnimation::FORWARD);
    EXPECT_EQ(audio.played, (std::vector<std::string>{"door.wav"}));
    testsupport::tickAt(1300);
    hover(130, 130);
    EXPECT_EQ(audio.played.size(), 1u);  // no change, no sound
    EXPECT_NE(canvas.find("door3.png"), nullptr);

    hover(220, 220);
    EXPECT_EQ(menu->getHoveredIndex(), CONSOLE);
    EXPECT_EQ(animation(DOOR)->getMode(), FrameAnimation::BACKWARD);
    EXPECT_EQ(animation(CONSOLE)->getMode(), FrameAnimation::FORWARD);
    EXPECT_EQ(audio.played, (std::vector<std::string>{"door.wav", "door.wav", "console.wav"}));

    testsupport::tickAt(1400);
    hover(10, 10);
    EXPECT_EQ(menu->getHoveredHotspot(), nullptr);
    EXPECT_EQ(animation(CONSOLE)->getMode(), FrameAnimation::BACKWARD);
    EXPECT_EQ(audio.played.back(), "console.wav");
    // The door runs back from the frame it had reached.
    EXPECT_EQ(canvas.lastFrameNames(),
              (std::vector<std::string>{"bridge.png", "door2.png", "console0.png", "cursor.bmp"}));
}

// A hover sound belongs to the animation: a hotspot with a sound and no
// animation is silent when hovered, and its click makes no click sound.
TEST_F(GameFlowTest, HoverSoundsOnlyForAnimatedHotspotsAndClickSoundsOnlyWithoutOne) {
    make();
    hover(425, 325);
    EXPECT_EQ(menu->getHoveredIndex(), SAVE);
    hover(325, 325);
    EXPECT_EQ(menu->getHoveredIndex(), LAUNCH);
    EXPECT_TRUE(audio.played.empty());
    click(425, 325);
    EXPECT_TRUE(audio.played.empty());
    click(325, 325);
    EXPECT_EQ(audio.played, (std::vector<std::string>{"beep.wav"}));
    click(10, 10);  // no hotspot: nothing
    EXPECT_EQ(audio.played.size(), 1u);
}

// Every edge of a rectangle is inside it.
TEST_F(GameFlowTest, EdgesAreInclusive) {
    make();
    struct Case {
        int x, y, hovered;
    } cases[] = {
        {100, 100, DOOR}, {99, 100, -1}, {100, 99, -1}, {300, 300, LAUNCH}, {350, 350, LAUNCH},
        {351, 350, -1},   {350, 351, -1}, {250, 250, CONSOLE}, {200, 200, CONSOLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        hover(c.x, c.y);
        EXPECT_EQ(menu->getHoveredHotspot() ? menu->getHoveredIndex() : -1, c.hovered);
    }
}

// Without a campaign, startmission, save and email do nothing, and the first
// two say how to get one; with one, save and email open their dialogs.
TEST_F(GameFlowTest, CampaignCommandsNeedACampaign) {
    make();
    struct Case {
        int x, y;
        const char* text;
    } cases[] = {
        {325, 325, GameFlow::kNoCampaignText},
        {425, 325, GameFlow::kNoCampaignText},
        {525, 325, "Mail"},
    };
    for (const Case& c : cases) {
        hover(c.x, c.y);
        EXPECT_NE(canvas.find(std::string("text:") + c.text), nullptr) << c.text;
        click(c.x, c.y);
        EXPECT_FALSE(menu->isDialogActive()) << c.text;
    }
    EXPECT_TRUE(dialogs.log.empty());

    menu->loadCampaign("iron.campaign.xml");
    EXPECT_EQ(menu->getCurrentMission(), "..first.mission.xml");
    EXPECT_EQ(menu->getMissionBase(), "first");
    hover(325, 325);
    EXPECT_NE(canvas.find("text:Launch"), nullptr);

    click(425, 325);
    EXPECT_EQ(menu->getOpenDialog(), static_cast<SaveGameDialog*>(dialogs.made["save"]));
    const SaveGame& game = dialogs.made["save"]->current;
    EXPECT_EQ(game.name, "");
    EXPECT_EQ(game.campaign, "iron.campaign.xml");
    EXPECT_EQ(game.mission, "..first.mission.xml");

    menu->doCommand(Hotspot::EMAIL, 0, "");
    EXPECT_EQ(menu->getOpenDialog(), static_cast<MessageDialog*>(dialogs.made["messages"]));
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"save.setCurrentGame", "save.refresh",
                                                       "messages.open first.messages.xml"}));
}

// The dialog commands open their dialog after its preparation; a dialog
// the game does not have yet leaves its command without effect.
TEST_F(GameFlowTest, DialogCommands) {
    dialogs.absent = {"killboard"};
    make();
    struct Case {
        int code;
        const char* dialog;
        std::vector<std::string> calls;
    } cases[] = {
        {Hotspot::SETTINGS, "settings", {}},
        {Hotspot::CAMPAIGN, "campaign", {}},
        {Hotspot::LOAD, "load", {"load.fillList"}},
        {Hotspot::SHIP_VIEWER, "shipviewer", {"shipviewer.reset"}},
        {Hotspot::SIMULATOR, "simulator", {"simulator.reset"}},
        {Hotspot::KILL_BOARD, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs.log.clear();
        menu->doCommand(c.code, 0, "");
        EXPECT_EQ(dialogs.log, c.calls);
        if (c.dialog) {
            EXPECT_TRUE(menu->isDialogActive());
            EXPECT_EQ(dynamic_cast<menutest::RecordingDialog*>(menu->getOpenDialog()), dialogs.made[c.dialog]);
            dialogs.made[c.dialog]->closeOnMouse = true;
            click(1, 1);
            EXPECT_FALSE(menu->isDialogActive());
        } else {
            EXPECT_FALSE(menu->isDialogActive());
        }
    }
}

// An open dialog draws in place of the room and its animations, takes the
// presses and keys, and leaves the hover as it was.
TEST_F(GameFlowTest, AnOpenDialogTakesTheInputAndTheDrawing) {
    make();
    hover(120, 120);
    menu->doCommand(Hotspot::SETTINGS, 0, "");
    dialogs.log.clear();
    hover(325, 325);
    EXPECT_EQ(menu->getHoveredIndex(), DOOR);
    EXPECT_EQ(canvas.lastFrameNames(), (std::vector<std::string>{"cursor.bmp"}));
    EXPECT_EQ(menu->getPointerY(), 480 - 325);
    click(325, 325);
    menu->keyboard('x', 0, 0);
    menu->idle();
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"settings.idle", "settings.draw", "settings.draw",
                                                       "settings.mouse 0 325,325", "settings.key 120",
                                                       "settings.draw", "settings.idle", "settings.draw"}));
    EXPECT_EQ(menu->getCurrentRoomIndex(), 0);
}

// Closed by a click the dialog leaves the room's animations on their first
// frame; closed by a key it leaves them as they were.
TEST_F(GameFlowTest, ADialogClosedByMouseResetsTheAnimationsByKeyNot) {
    make();
    hover(120, 120);
    menu->doCommand(Hotspot::SETTINGS, 0, "");
    dialogs.made["settings"]->closeOnKey = true;
    menu->keyboard(27, 0, 0);
    EXPECT_FALSE(menu->isDialogActive());
    EXPECT_EQ(animation(DOOR)->getMode(), FrameAnimation::FORWARD);

    menu->doCommand(Hotspot::SETTINGS, 0, "");
    dialogs.made["settings"]->closeOnMouse = true;
    click(5, 5);
    EXPECT_FALSE(menu->isDialogActive());
    EXPECT_EQ(animation(DOOR)->getMode(), FrameAnimation::HOLD);
    EXPECT_EQ(animation(DOOR)->getCurrentFrame(), 0);
}

// The pointer arrives in window pixels and is drawn in drawing coordinates,
// the cursor centred on it.
TEST_F(GameFlowTest, TheCursorIsDrawnAtThePointer) {
    make();
    struct Case {
        int windowWidth, windowHeight, x, y;
    } cases[] = {
        {640, 480, 100, 30},
        {1280, 960, 200, 60},  // a window the window manager made larger
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        canvas.width = c.windowWidth;
        canvas.height = c.windowHeight;
        hover(c.x, c.y);
        const menutest::Drawn* cursor = canvas.find("cursor.bmp");
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->x, 100 - 8);
        EXPECT_EQ(cursor->y, 450 - 12);
        EXPECT_TRUE(cursor->blended);
        EXPECT_EQ(canvas.lastFrameNames().back(), "cursor.bmp");
    }
}

// Tab and the right button move the pointer to the next hotspot's centre:
// the first when none is hovered, the first again after the last; the
// right button also while a dialog is open, which it does not reach.
TEST_F(GameFlowTest, TabAndTheRightButtonWarpToTheNextHotspot) {
    make();
    menu->keyboard('\t', 0, 0);
    hover(345, 345);
    menu->keyboard('\t', 0, 0);
    hover(570, 410);
    menu->keyboard('\t', 0, 0);
    menu->keyboard('a', 0, 0);
    click(570, 410, 2);
    EXPECT_EQ(canvas.warps, (std::vector<std::pair<int, int>>{{150, 150}, {425, 325}, {150, 150}, {150, 150}}));
    EXPECT_EQ(menu->getCurrentRoomIndex(), 0);

    menu->doCommand(Hotspot::SETTINGS, 0, "");
    dialogs.log.clear();
    canvas.width = 1280;
    canvas.height = 960;
    click(0, 0, 2);
    // The middle of the two window pixels a menu pixel covers.
    EXPECT_EQ(canvas.warps.back(), (std::pair<int, int>{301, 301}));
    EXPECT_TRUE(menu->isDialogActive());
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"settings.draw"}));
}

// A panel in the menu and a hotspot in each of its corners, all leading to
// room 1.
const char* const kEdgeRooms =
    "<?xml version=\"1.0\"?>\n"
    "<gameflow>\n"
    "<music default_music=\"menu.mp3\" background_sound=\"hum.wav\"/>\n"
    "<room background=\"bridge.png\">\n"
    "<hotspot mouseovertext=\"Panel\"><rect x=\"100\" y=\"60\" width=\"50\" height=\"40\"/>\n"
    "<command id=\"changeroom\" param=\"1\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Top left\"><rect x=\"0\" y=\"0\" width=\"20\" height=\"20\"/>\n"
    "<command id=\"changeroom\" param=\"1\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Top right\"><rect x=\"620\" y=\"0\" width=\"20\" height=\"20\"/>\n"
    "<command id=\"changeroom\" param=\"1\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Bottom left\"><rect x=\"0\" y=\"460\" width=\"20\" height=\"20\"/>\n"
    "<command id=\"changeroom\" param=\"1\"/></hotspot>\n"
    "<hotspot mouseovertext=\"Bottom right\"><rect x=\"620\" y=\"460\" width=\"20\" height=\"20\"/>\n"
    "<command id=\"changeroom\" param=\"1\"/></hotspot>\n"
    "</room>\n"
    "<room background=\"hangar.png\">\n"
    "<hotspot mouseovertext=\"Back\"><rect x=\"300\" y=\"200\" width=\"10\" height=\"10\"/>\n"
    "<command id=\"changeroom\" param=\"0\"/></hotspot>\n"
    "</room>\n"
    "</gameflow>\n";

// A window of any size shows the 640 x 480 menu as large as it fits with
// its aspect kept, centred between bars. The pointer's window pixels map
// into the menu and Tab's warp back out; a hotspot hits on the window
// pixels over each of its corners and not on those just beyond; a click on
// a bar hits nothing, not even an open dialog, and the pointer on a bar
// hovers nothing.
TEST_F(GameFlowTest, AnyWindowShowsTheMenuScaledBetweenBarsAndMapsThePointerBothWays) {
    writeFile("gameflow.xml", kEdgeRooms);
    make();
    struct Case {
        int width, height;
        int left, bottom, w, h;  // the menu's viewport
        int warpX, warpY;        // the panel's centre, (125, 80), in the window
    } cases[] = {
        {640, 480, 0, 0, 640, 480, 125, 80},          {800, 600, 0, 0, 800, 600, 156, 100},
        {1024, 768, 0, 0, 1024, 768, 200, 128},       {1280, 1024, 0, 32, 1280, 960, 251, 193},
        {1920, 1080, 240, 0, 1440, 1080, 522, 181},   {768, 1024, 0, 224, 768, 576, 150, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        canvas.width = c.width;
        canvas.height = c.height;
        const ScreenSpace space = canvas.screenSpace();
        EXPECT_EQ(space.viewportX(), c.left);
        EXPECT_EQ(space.viewportY(), c.bottom);
        EXPECT_EQ(space.viewportWidth(), c.w);
        EXPECT_EQ(space.viewportHeight(), c.h);
        const int top = c.height - c.bottom - c.h;  // the top bar's height
        const int right = c.left + c.w - 1, lowest = top + c.h - 1;

        // The picture's corner pixels and the window's middle.
        int x = 0, y = 0;
        EXPECT_TRUE(space.toScreen(c.left, top, x, y));
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
        EXPECT_TRUE(space.toScreen(right, lowest, x, y));
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(639, 479));
        EXPECT_TRUE(space.toScreen(c.width / 2, c.height / 2, x, y));
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(320, 240));

        // Tab warps the pointer to the panel's centre; the toolkit's motion
        // from there hovers the panel.
        menu->changeRoom(0);
        hover(-1000, -1000);
        menu->keyboard('\t', 0, 0);
        ASSERT_FALSE(canvas.warps.empty());
        EXPECT_EQ(canvas.warps.back(), std::make_pair(c.warpX, c.warpY));
        hover(c.warpX, c.warpY);
        ASSERT_NE(menu->getHoveredHotspot(), nullptr);
        EXPECT_EQ(menu->getHoveredHotspot()->getMouseOverText(), "Panel");

        auto hits = [&](int wx, int wy) {
            menu->changeRoom(0);
            click(wx, wy);
            return menu->getCurrentRoomIndex() == 1;
        };
        // Each corner of the panel (edges included): the outermost window
        // pixel over it hits, the next one outward misses.
        for (const auto& [cx, cy] : {std::make_pair(100, 60), std::make_pair(150, 60), std::make_pair(100, 100),
                                     std::make_pair(150, 100)}) {
            SCOPED_TRACE("corner " + std::to_string(cx) + "," + std::to_string(cy));
            const int dx = cx == 100 ? -1 : 1, dy = cy == 60 ? -1 : 1;
            int wx = 0, wy = 0;
            space.toWindow(cx, cy, wx, wy);
            auto mapsTo = [&](int px, int py) {
                int mx = 0, my = 0;
                space.toScreen(px, py, mx, my);
                return std::make_pair(mx, my);
            };
            ASSERT_EQ(mapsTo(wx, wy), std::make_pair(cx, cy));
            while (mapsTo(wx + dx, wy) == std::make_pair(cx, cy)) wx += dx;
            while (mapsTo(wx, wy + dy) == std::make_pair(cx, cy)) wy += dy;
            EXPECT_TRUE(hits(wx, wy));
            EXPECT_FALSE(hits(wx + dx, wy));
            EXPECT_FALSE(hits(wx, wy + dy));
            EXPECT_FALSE(hits(wx + dx, wy + dy));
        }

        // The hotspots in the menu's corners reach its edges; the bars
        // beyond them hit nothing.
        EXPECT_TRUE(hits(c.left, top));
        EXPECT_TRUE(hits(right, top));
        EXPECT_TRUE(hits(c.left, lowest));
        EXPECT_TRUE(hits(right, lowest));
        std::vector<std::pair<int, int>> bars;
        if (top > 0) {
            bars.insert(bars.end(), {{c.left, top - 1}, {right, top - 1}, {c.width / 2, top / 2}, {c.left, lowest + 1},
                                     {right, lowest + 1}, {c.width / 2, (lowest + c.height) / 2}, {0, 0}});
        }
        if (c.left > 0) {
            bars.insert(bars.end(), {{c.left - 1, top}, {c.left - 1, lowest}, {c.left / 2, c.height / 2},
                                     {right + 1, top}, {right + 1, lowest}, {(right + c.width) / 2, c.height / 2},
                                     {c.width - 1, c.height - 1}});
        }
        EXPECT_EQ(bars.empty(), c.width * 3 == c.height * 4);
        for (const auto& [bx, by] : bars) {
            SCOPED_TRACE("bar " + std::to_string(bx) + "," + std::to_string(by));
            EXPECT_FALSE(hits(bx, by));
            hover(c.left, top);
            ASSERT_NE(menu->getHoveredHotspot(), nullptr);
            hover(bx, by);
            EXPECT_EQ(menu->getHoveredHotspot(), nullptr);
        }

        // A dialog gets presses in menu pixels, and none from a bar.
        menu->changeRoom(0);
        menu->doCommand(Hotspot::SETTINGS, 0, "");
        dialogs.log.clear();
        for (const auto& [bx, by] : bars) click(bx, by);
        click(right, lowest);
        EXPECT_EQ(shelltest::entriesStartingWith(dialogs.log, "settings.mouse"),
                  (std::vector<std::string>{"settings.mouse 0 639,479"}));
        dialogs.made["settings"]->closeOnMouse = true;
        click(c.left, top);
        dialogs.made["settings"]->closeOnMouse = false;
        EXPECT_FALSE(menu->isDialogActive());
    }
}

// Only a room index names a room; the starting room refuses any other.
TEST_F(GameFlowTest, RoomIndicesOutOfRange) {
    make();
    click(120, 120);  // the door: to room 1
    ASSERT_EQ(menu->getCurrentRoomIndex(), 1);
    click(125, 25);  // " -1"
    EXPECT_EQ(menu->getCurrentRoomIndex(), 1);
    click(225, 25);  // 2, the room count
    EXPECT_EQ(menu->getCurrentRoomIndex(), 1);
    EXPECT_EQ(canvas.lastFrameNames().front(), "hangar.png");
    click(25, 25);
    EXPECT_EQ(menu->getCurrentRoomIndex(), 0);

    for (int index : {-1, 2}) {
        try {
            menu->setStartingRoom(index);
            ADD_FAILURE() << "no exception for " << index;
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.name, "Invalid room index passed to setStartingRoom");
        }
    }
    menu->setStartingRoom(1);
    EXPECT_EQ(menu->getStartingRoom(), 1);
}

// A room change puts the new room's animations on their first frame.
TEST_F(GameFlowTest, ChangingRoomResetsItsAnimations) {
    make();
    hover(120, 120);
    menu->changeRoom(1);
    menu->changeRoom(0);
    EXPECT_EQ(animation(DOOR)->getMode(), FrameAnimation::HOLD);
}

// The menu music starts with the first frame drawn, once; the background
// sound plays only with a campaign, the script's name before the file's.
TEST_F(GameFlowTest, RoomMusic) {
    make();
    EXPECT_EQ(count("play menu.mp3"), 0);
    menu->display();
    menu->display();
    EXPECT_EQ(count("play menu.mp3"), 1);

    menu->playBackgroundSound();
    EXPECT_EQ(count("play hum.wav"), 0);
    menu->loadCampaign("iron.campaign.xml");
    menu->playBackgroundSound();
    EXPECT_EQ(count("play hum.wav"), 1);
    menu->setBackgroundSound("storm.mp3");
    menu->playBackgroundSound();
    EXPECT_EQ(count("stop hum.wav"), 1);
    EXPECT_EQ(count("free hum.wav"), 1);
    EXPECT_EQ(count("play storm.mp3"), 1);

    menu->stopMusic();
    EXPECT_EQ(count("stop menu.mp3"), 1);
    EXPECT_EQ(count("stop storm.mp3"), 1);
    menu->onMovieDone();
    EXPECT_EQ(count("play menu.mp3"), 2);
    EXPECT_EQ(count("play storm.mp3"), 2);
}

TEST_F(GameFlowTest, ReshapeGoesToTheCanvas) {
    make();
    menu->reshape(800, 600);
    EXPECT_EQ(canvas.reshapes, (std::vector<std::pair<int, int>>{{800, 600}}));
}

// The exit hotspot ends the game with status 0, as closing its window
// does: the menu only asks for the end, which the event dispatch carries
// out once the click is done (the main loop leaves, the desktop comes back,
// the start path lets go of the window and the audio service).
TEST_F(GameFlowTest, TheExitHotspotEndsTheGameWithStatusZero) {
    shelltest::Log windowLog;
    shelltest::RecordingWindow window(windowLog);
    shelltest::ScopedWindow useWindow(window);
    make();
    click(300, 300);  // launch: no end
    EXPECT_FALSE(gameend::ending());
    windowLog.clear();
    click(570, 410);
    EXPECT_TRUE(windowLog.empty()) << windowLog.front();
    EXPECT_TRUE(gameend::ending());
    EXPECT_EQ(gameend::status(), 0);
    EXPECT_EQ(windowLog, shelltest::Log{"window leave"});
}

// The game's canvas hides and shows the system cursor through the window,
// which keeps it for a window made anew at a mode switch.
TEST(GlMenuCanvasCursor, GoesThroughTheWindow) {
    shelltest::Log log;
    shelltest::RecordingWindow window(log);
    shelltest::ScopedWindow useWindow(window);
    GlMenuCanvas canvas;
    canvas.showSystemCursor(false);
    canvas.showSystemCursor(true);
    EXPECT_EQ(log, (shelltest::Log{"window cursor " + std::to_string(GLUT_CURSOR_NONE),
                                   "window cursor " + std::to_string(GLUT_CURSOR_INHERIT)}));
}

}  // namespace
