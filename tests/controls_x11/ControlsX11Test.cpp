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
            line.rfind("lag ", 0) == 0 || line.rfind("presses ", 0) == 0 || line.rfind("event-", 0) == 0)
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

    // Every press a key makes reaches the screen once: a second key of the
    // character of a key held (the first one's release just before it, the
    // last release once both are up), a double tap whose first press is on
    // its way as the frame's look finds its key down, a digit tapped within
    // one frame beside the pad's arrow on its key (it gives the order and
    // shuts the orders menu), a tap in slow frames; and none a key held
    // does not make: its last repeat read with its release as the frame's
    // look finds it up (Tab's release under Shift gives nothing, and a tap
    // after it is a press).
    for (const char* row : {"minus-beside-pad-minus 45 45 releases 45 45",
                            "minus-beside-pad-minus-within-a-frame 45 45 releases 45 45",
                            "return-beside-pad-enter 13 13 releases 13 13", "one-beside-pad-one 49 49 releases 49 49",
                            "d-tapped-twice-as-the-look-finds-it-on-its-way 100 100 releases 100 100",
                            "digit-tapped-beside-its-pad-arrow 99 50 releases 99 50 orders-menu shut",
                            "tab-repeating-under-shift-then-alone 9 releases 9",
                            "d-tapped-in-slow-frames 100 100 releases 100 100",
                            "d-let-go-from-a-timer-behind-its-last-repeat 100 100 100 100 releases 100 100 100 100",
                            "tab-let-go-under-shift-behind-its-last-repeat-then-tapped 9 120 9 releases 9 120 9"}) {
        const std::string expected = std::string("presses ") + row;
        const std::string name = expected.substr(0, expected.find(' ', 8) + 1);
        EXPECT_EQ(lineStarting(out, name), expected) << out;
    }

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
    EXPECT_EQ(lookupRequests, 0) << out;
    // The key of every event handed over is known, without a request (nor
    // does asking which releases are on their way cost one); no key event
    // costs a request, the toolkit's included.
    std::istringstream eventKeys(lineStarting(out, "event-keys"));
    int asked = -1, unknown = -1, keyRequests = -1;
    eventKeys >> word >> word >> asked >> word >> unknown >> word >> keyRequests;
    EXPECT_GT(asked, 100) << out;
    EXPECT_EQ(unknown, 0) << out;
    EXPECT_EQ(keyRequests, 0) << out;
    // No request at a press or a release, by the dispatch; nor by the
    // toolkit at a release (it no longer asks the display whether the key
    // is down). The toolkit's most at a press is printed only: at the
    // run's first press the display's library fetches the keyboard's map.
    std::istringstream eventRequests(lineStarting(out, "event-requests"));
    int presses = -1, pressToolkit = -1, pressDispatch = -1, releases = -1, releaseToolkit = -1,
        releaseDispatch = -1;
    eventRequests >> word >> word >> presses >> word >> pressToolkit >> word >> pressDispatch >> word >> releases >>
        word >> releaseToolkit >> word >> releaseDispatch;
    EXPECT_GT(presses, 100) << out;
    EXPECT_GT(releases, 50) << out;
    EXPECT_EQ(pressDispatch, 0) << out;
    EXPECT_EQ(releaseDispatch, 0) << out;
    EXPECT_EQ(releaseToolkit, 0) << out;
}

}  // namespace
