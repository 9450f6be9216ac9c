// Real key and pointer events through the display reach the controls of the
// mission screen in the game's own window. The display's key auto-repeat is
// shared by every program on it: this test runs while no other test runs.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "tests/controls/ControlsFixture.h"
#include "tests/shell/GameFolder.h"
#include "tests/support/TestSupport.h"

namespace {

// The line of the output that starts with the prefix; empty when none.
std::string lineStarting(const std::string& out, const std::string& prefix) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

TEST(ControlsThroughTheDisplay, KeysWheelAndPointerReachTheShip) {
    shelltest::GameFolder folder("800x600:16");
    controlstest::writeControlsFolder(folder, "fighter.ship.xml", false);
    std::string settings = testsupport::readFile(folder.file("settings.xml"));
    settings.replace(settings.find("mouse=\"false\""), 13, "mouse=\"true\"");
    folder.write("settings.xml", settings);

    const testsupport::ProgramRun run = testsupport::runInFolder({CONTROLS_X11_RUN}, folder.path());
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out << run.err;
    EXPECT_EQ(lineStarting(out, "auto-repeat"), "auto-repeat on") << out;
    // The rows of keys and the display's cost, for the log.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("release ", 0) == 0 || line.rfind("keymap ", 0) == 0 || line.rfind("double-tap ", 0) == 0 ||
            line.rfind("lag ", 0) == 0)
            std::cout << line << std::endl;

    // Space held past the charge time: one salvo of the two chargeable guns, at full
    // charge, nothing while held (the display's repeats are not presses).
    std::istringstream charge(lineStarting(out, "charge"));
    std::string word, silent;
    int shots = -1;
    float multiplier = -1.0f;
    charge >> word >> word >> shots >> word >> multiplier >> word >> silent;
    EXPECT_EQ(shots, 2) << out;
    EXPECT_NEAR(multiplier, 1.0f, 1e-3f) << out;
    EXPECT_EQ(silent, "yes") << out;

    // Space tapped twice within one frame: two salvos.
    EXPECT_EQ(lineStarting(out, "double-tap"), "double-tap shots 4") << out;

    // Tab held a second: burning on every frame from the first, off after.
    std::istringstream burn(lineStarting(out, "afterburner"));
    int held = -1, offWhileHeld = -1;
    std::string after;
    burn >> word >> word >> held >> word >> offWhileHeld >> word >> after;
    EXPECT_GT(held, 3) << out;
    EXPECT_EQ(offWhileHeld, 0) << out;
    EXPECT_EQ(after, "off") << out;

    // Keys held over the display's repeats while the game runs slow
    // frames: one press and one release each. 'e' launches one decoy; the
    // afterburner burns from Tab's press to its release and goes out once;
    // Ctrl down while 'e' is held makes no Ctrl+E of its repeats.
    EXPECT_EQ(lineStarting(out, "lag e decoys"), "lag e decoys 1") << out;
    EXPECT_EQ(lineStarting(out, "lag tab"), "lag tab presses 9 releases 9 off-while-held 0 after-release off") << out;
    EXPECT_EQ(lineStarting(out, "lag e-with-ctrl"), "lag e-with-ctrl presses 101 releases 101") << out;
    // Space held over its repeats is one press and one release, though
    // '2' let go under Ctrl meanwhile comes up as space does with Ctrl.
    EXPECT_EQ(lineStarting(out, "repeat space-beside-ctrl-2"), "repeat space-beside-ctrl-2 presses 32 releases 32")
        << out;

    // Keys let go with Shift or Ctrl down (the display then gives them
    // another character, or for Tab none at all), after another key was
    // tapped, on the number pad after Shift or with Ctrl, or with the focus
    // on another window, stop what they started; keys that give the same
    // character as a held key come and go without stopping it.
    for (const char* name : {"tab-while-i-tapped", "tab-with-shift", "q-with-shift", "w-with-ctrl", "space-with-ctrl",
                             "pad-page-up-shift-first", "ctrl-tab-then-shift", "tab-with-ctrl-while-i-held",
                             "space-with-ctrl-while-2-held", "pad-8-with-ctrl", "pad-7-with-ctrl",
                             "tab-focus-elsewhere", "left-focus-elsewhere"}) {
        const std::string prefix = std::string("release ") + name + " ";
        EXPECT_EQ(lineStarting(out, prefix), prefix + "held yes stopped yes") << out;
    }
    for (const char* name : {"left-while-shift-4", "tab-beside-ctrl-i", "left-beside-pad-4", "pad-left-while-stray-4",
                             "q-while-the-layout-changes"}) {
        const std::string prefix = std::string("release ") + name + " ";
        EXPECT_EQ(lineStarting(out, prefix), prefix + "held yes kept yes stopped yes") << out;
    }

    EXPECT_EQ(lineStarting(out, "navigation label"), "navigation label before 1 after 0 cockpit 0") << out;
    EXPECT_EQ(lineStarting(out, "order log"), "order log <comm refresh> <comm attackMyTarget>") << out;
    EXPECT_EQ(lineStarting(out, "wheel"), "wheel changed nothing yes") << out;
    // The cockpit's pointer where the display's went: a quarter across and a
    // third down the window, which fills the screen, in the cockpit's
    // y-up pixels.
    std::istringstream cursor(lineStarting(out, "cursor"));
    int x = -1, y = -1, expectedX = -2, expectedY = -2;
    cursor >> word >> x >> y >> word >> expectedX >> expectedY;
    EXPECT_GT(x, 0) << out;
    EXPECT_EQ(x, expectedX) << out;
    EXPECT_EQ(y, expectedY) << out;
    EXPECT_EQ(lineStarting(out, "ejected"), "ejected yes") << out;
    EXPECT_EQ(lineStarting(out, "Mission ended"), "Mission ended with status 0") << out;

    // The display is asked which keys are down at most once a frame, never
    // in the frames well after every key was let go, with one request; a
    // key's codes are looked up without any.
    std::istringstream keymap(lineStarting(out, "keymap"));
    int looks = -1, perFrame = -1, quietFrames = -1, quietLooks = -1, lookups = -1, lookupRequests = -1;
    std::string requests;
    keymap >> word >> word >> looks >> word >> perFrame >> word >> quietFrames >> word >> quietLooks >> word >>
        requests >> word >> lookups >> word >> lookupRequests;
    EXPECT_GT(looks, 0) << out;
    EXPECT_EQ(perFrame, 1) << out;
    EXPECT_GT(quietFrames, 20) << out;
    EXPECT_EQ(quietLooks, 0) << out;
    EXPECT_EQ(requests, "1-1") << out;
    EXPECT_GT(lookups, 0) << out;
    EXPECT_EQ(lookupRequests, 0) << out;
}

}  // namespace
