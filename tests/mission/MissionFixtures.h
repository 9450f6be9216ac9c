/*
 * Builds a fixed table of small mission files, each paired with what reading it must give: either
 * ordered fragments of the mission dump or the exact error output. The helpers missionXml and
 * oneNavpoint wrap a body in a mission root, or in a one-point navpoints list, so each case spells
 * out only the part it tests. outOfBounds formats the "too many elements" message for a named
 * table. missionFixtures builds the error strings and the table once, on its first call, and every
 * caller gets a reference to the same table.
 */
#pragma once

// Small mission files and what reading them gives: the lines of the mission
// dump (MissionDump.h) that must appear, in order, or the exact error the
// game stops with. The mission-file tests check them and the fuzzer starts
// from them.

#include <string>
#include <vector>

namespace missiontest {

// One case. The meaning of expected depends on fails: true means expected holds a single string
// that must equal the whole output; false means its fragments are matched in order.
struct MissionFixture {
    // A plain pointer, so it must point at storage that outlives the table; every case here uses a
    // string literal.
    const char* name;
    std::string xml;
    // Error cases: the whole output. Others: fragments that must appear in
    // this order; one starting with '!' must not appear at all.
    std::vector<std::string> expected;
    // Defaults to false, so the success cases in the table can leave it out and stop after
    // expected.
    bool fails = false;
};

// Every fixture is read from a file of this name.
inline const char* const FIXTURE_FILE = "test.mission.xml";

// The body is inserted as given between the open and close tags. A body that leaves an element
// open therefore gives a file cut short, as the "cut short" case uses. The fixed name "M" and
// sector "s" are why success fragments read mission "M" sector "s".
inline std::string missionXml(const std::string& body) {
    // No can_eject attribute is written, so cases built this way expect "eject no" in the dump.
    return "<?xml version=\"1.0\"?>\n<mission name=\"M\" sector=\"s\">\n" + body + "</mission>\n";
}

// Declares number="1", so the list expects exactly one navpoint element. navpoint must be the
// whole element, closing tag included.
inline std::string oneNavpoint(const std::string& navpoint) {
    return missionXml("<navpoints number=\"1\">\n" + navpoint + "</navpoints>\n");
}

// The space before the comma and the trailing newline belong to the game's message. Error cases
// compare whole output, so both must stay; for example, outOfBounds("X") gives "You used too many
// elements in X , please declare more\n".
inline std::string outOfBounds(const std::string& table) {
    return "You used too many elements in " + table + " , please declare more\n";
}

// Static locals are initialised in the order control reaches them. So waveError, shipError and
// navError already hold their text when the fixtures initialiser copies them into expected.
inline const std::vector<MissionFixture>& missionFixtures() {
    static const std::string waveError = outOfBounds("Wave out of bounds in your mission file");
    static const std::string shipError = outOfBounds("*.mission.xml (ship elements)");
    static const std::string navError = outOfBounds("*.mission.xml (nav elements)");
    // Worked cases: an out-of-range last_autopilot_nav is clamped to 2147483647 or -2147483648.
    // numwaves="3" allows waves 0 to 2, so wave 3 fails. numwaves="0" still yields one wave.
    // numwaves above 1000 stops with a "Bad data" message. A numships of 1 accepts three ships and
    // carries over to the next point. Only the exact lower-case words "friend" and "true" count. A
    // ship without a location keeps the previous one, while rotation changes only the coordinates
    // given.
    static const std::vector<MissionFixture> fixtures = {
        {"every attribute",
         "<?xml version=\"1.0\"?>\n"
         "<mission name=\"Ambush\" sector=\"vega\" can_eject=\"true\">\n"
         "<briefing>Fly safe</briefing>\n"
         "<navpoints number=\"1\">\n"
         "<navpoint name=\"Alpha\" numships=\"2\">\n"
         "<ship name=\"fighter\" pilot=\"player\" scriptid=\"p\" alignment=\"friend\" comm=\"hero\" autopilot=\"true\""
         " last_autopilot_nav=\"2\" must_survive=\"true\" refueler=\"true\" jumpin=\"true\" land=\"true\"/>\n"
         "<ship name=\"raider\" alignment=\"neutral\" must_survive=\"yes\"/>\n"
         "<location><point x=\"1\" y=\"2\" z=\"3\"/></location>\n"
         "</navpoint>\n"
         "</navpoints>\n"
         "<objective name=\"Win\" category=\"primary\" default=\"incomplete\"/>\n"
         "<objective name=\"Scan\" category=\"secondary\" default=\"complete\"/>\n"
         "<objective name=\"Spare\" default=\"failed\"/>\n"
         "<objective name=\"Bare\"/>\n"
         "</mission>\n",
         {"mission \"Ambush\" sector \"vega\" eject yes\n",
          "navpoint 0 \"Alpha\" at (1, 2, 3) waves 1 enemies 0 hooks (\"\", \"\", \"\")\n",
          "  wave 0 ship 0 \"fighter.ship.xml\" pilot \"player\" id \"p\" side 1 at (0, 0, 0) rotation (0, 0, 0)"
          " comm \"hero\" autopilot yes last_nav 2 land yes must_survive yes refueler yes jumpin yes"
          " hooks (\"\", \"\", \"\")\n",
          "  wave 0 ship 1 \"raider.ship.xml\" pilot \"\" id \"\" side 0 at (0, 0, 0) rotation (0, 0, 0)"
          " comm \"\" autopilot no last_nav -1 land no must_survive no refueler no jumpin no",
          "objective \"Win\" primary incomplete 1\n", "objective \"Scan\" secondary complete 1\n",
          "objective \"Spare\" secondary failed 1\n", "objective \"Bare\" secondary failed 1\n"}},
        {"a number beyond an int's range is held at the range's end",
         oneNavpoint("<navpoint numships=\"2\">\n"
                     "<ship name=\"a\" alignment=\"friend\" last_autopilot_nav=\"66666666666666666662\"/>\n"
                     "<ship name=\"b\" last_autopilot_nav=\"-66666666666666666662\"/>\n"
                     "</navpoint>\n"),
         {"ship 0 \"a.ship.xml\"", "last_nav 2147483647", "ship 1 \"b.ship.xml\"", "last_nav -2147483648"}},
        {"only the exact words count",
         oneNavpoint("<navpoint numships=\"1\">\n"
                     "<ship name=\"a\" alignment=\"Friend\" autopilot=\"TRUE\" jumpin=\"True\"/>\n"
                     "<ship name=\"b\"/>\n"
                     "</navpoint>\n"),
         {"mission \"M\" sector \"s\" eject no\n", "waves 1 enemies 2",
          "ship 0 \"a.ship.xml\" pilot \"\" id \"\" side -1", "autopilot no", "jumpin no",
          "ship 1 \"b.ship.xml\" pilot \"\" id \"\" side -1"}},
        {"numwaves 0 gives one wave",
         oneNavpoint("<navpoint numships=\"1\" numwaves=\"0\">\n<ship name=\"a\"/>\n</navpoint>\n"),
         {"waves 1 enemies 1", "  wave 0 ship 0 \"a.ship.xml\""}},
        {"numwaves 3 takes wave 2", oneNavpoint("<navpoint numships=\"1\" numwaves=\"3\">\n<ship name=\"a\" wave=\"2\"/>\n</navpoint>\n"),
         {"waves 3 enemies 1", "  wave 2 ship 0 \"a.ship.xml\""}},
        {"numwaves 3 refuses wave 3",
         oneNavpoint("<navpoint numships=\"1\" numwaves=\"3\">\n<ship name=\"a\" wave=\"3\"/>\n</navpoint>\n"),
         {waveError}, true},
        {"wave -1", oneNavpoint("<navpoint numships=\"1\">\n<ship name=\"a\" wave=\"-1\"/>\n</navpoint>\n"), {waveError}, true},
        {"numwaves -1 without ships", oneNavpoint("<navpoint numships=\"1\" numwaves=\"-1\" name=\"Empty\">\n</navpoint>\n"),
         {"navpoint 0 \"Empty\" at (0, 0, 0) waves 0 enemies 0"}},
        {"numwaves -1 refuses every ship",
         oneNavpoint("<navpoint numships=\"1\" numwaves=\"-1\">\n<ship name=\"a\"/>\n</navpoint>\n"), {waveError}, true},
        {"numwaves 1000", oneNavpoint("<navpoint numships=\"1\" numwaves=\"1000\">\n<ship name=\"a\" wave=\"999\"/>\n</navpoint>\n"),
         {"waves 1000 enemies 1", "  wave 999 ship 0"}},
        {"numwaves 2e9",
         oneNavpoint("<navpoint numships=\"1\" numwaves=\"2000000000\">\n</navpoint>\n"),
         {"Bad data in test.mission.xml: \"numwaves\" must be at most 1000, not 2000000000\n"}, true},
        {"numships 0 refuses a ship", oneNavpoint("<navpoint numships=\"0\">\n<ship name=\"a\"/>\n</navpoint>\n"),
         {shipError}, true},
        {"no numships before the first ship", oneNavpoint("<navpoint>\n<ship name=\"a\"/>\n</navpoint>\n"), {shipError}, true},
        {"numships 1 takes three ships and stays for the next point",
         missionXml("<navpoints number=\"2\">\n"
                    "<navpoint numships=\"1\" name=\"A\">\n"
                    "<ship name=\"a\"/>\n<ship name=\"b\" land=\"false\"/>\n<ship name=\"c\"/>\n"
                    "</navpoint>\n"
                    "<navpoint name=\"B\">\n<ship name=\"d\" alignment=\"friend\"/>\n</navpoint>\n"
                    "</navpoints>\n"),
         {"navpoint 0 \"A\" at (0, 0, 0) waves 1 enemies 3", "  wave 0 ship 2 \"c.ship.xml\"",
          "navpoint 1 \"B\" at (0, 0, 0) waves 1 enemies 0", "  wave 0 ship 0 \"d.ship.xml\""}},
        {"two landing ships",
         missionXml("<navpoints number=\"2\">\n"
                    "<navpoint numships=\"2\">\n<ship name=\"a\" land=\"true\"/>\n<ship name=\"b\" land=\"false\"/>\n</navpoint>\n"
                    "<navpoint>\n<ship name=\"c\" land=\"true\"/>\n</navpoint>\n"
                    "</navpoints>\n"),
         {outOfBounds("too many landing ships assigned in mission")}, true},
        {"two points declared, one given",
         missionXml("<navpoints number=\"2\">\n<navpoint/>\n</navpoints>\n"), {navError}, true},
        {"two points declared, three given",
         missionXml("<navpoints number=\"2\">\n<navpoint/>\n<navpoint/>\n<navpoint/>\n</navpoints>\n"), {navError}, true},
        {"location carried, rotation reset, points changed coordinate by coordinate",
         oneNavpoint("<navpoint numships=\"3\">\n"
                     "<ship name=\"a\"><location><point x=\"5\" y=\"6\" z=\"7\"/></location>"
                     "<rotation><point x=\"0\" y=\"90\" z=\"0\"/></rotation></ship>\n"
                     "<ship name=\"b\"/>\n"
                     "<ship name=\"c\"><rotation><point x=\"10\"/></rotation></ship>\n"
                     "</navpoint>\n"),
         {"navpoint 0 \"\" at (5, 6, 7)", "ship 0 \"a.ship.xml\" pilot \"\" id \"\" side -1 at (5, 6, 7) rotation (0, 90, 0)",
          "ship 1 \"b.ship.xml\" pilot \"\" id \"\" side -1 at (5, 6, 7) rotation (0, 0, 0)",
          "ship 2 \"c.ship.xml\" pilot \"\" id \"\" side -1 at (5, 6, 7) rotation (10, 90, 0)"}},
        {"a point's script follows its last ship",
         oneNavpoint("<navpoint numships=\"1\" name=\"N\">\n"
                     "<script oncreate=\"made\" ondestroy=\"lost\"/>\n"
                     "<ship name=\"a\"/>\n"
                     "<ship name=\"b\"/>\n"
                     "<script oncreate=\"enter\" during=\"tick\"/>\n"
                     "<location><point x=\"9\"/></location>\n"
                     "</navpoint>\n"),
         {"navpoint 0 \"N\" at (9, 0, 0) waves 1 enemies 2 hooks (\"enter\", \"\", \"tick\")\n",
          "ship 0 \"a.ship.xml\"", "hooks (\"made\", \"lost\", \"\")\n", "ship 1 \"b.ship.xml\"",
          "hooks (\"\", \"\", \"\")\n"}},
        {"asteroids kept with their point only",
         missionXml("<navpoints number=\"2\">\n"
                    "<navpoint>\n<asteroids number=\"40\" radius=\"500.5\"><point x=\"1\" y=\"2\" z=\"3\"/></asteroids>\n"
                    "<location><point x=\"7\" y=\"8\" z=\"9\"/></location>\n</navpoint>\n"
                    "<navpoint>\n</navpoint>\n"
                    "</navpoints>\n"),
         {"navpoint 0 \"\" at (7, 8, 9) waves 1 enemies 0 hooks (\"\", \"\", \"\") asteroids 40 radius 500.5 centre (1, 2, 3)\n",
          "navpoint 1 \"\" at (7, 8, 9) waves 1 enemies 0 hooks (\"\", \"\", \"\")\n"}},
        {"negative point count", missionXml("<navpoints number=\"-5\">\n<navpoint/>\n</navpoints>\n"), {navError}, true},
        {"a negative point count reads as 0, also in a file cut short",
         missionXml("<navpoints number=\"-1\">\n<navpoint name=\"A\"/>\n"), {navError}, true},
        {"huge point count", missionXml("<navpoints number=\"2000000000\">\n<navpoint/>\n</navpoints>\n"), {navError}, true},
        {"a second point list starts afresh",
         missionXml("<navpoints number=\"1\">\n<navpoint name=\"A\"/>\n</navpoints>\n"
                    "<navpoints number=\"1\">\n<navpoint name=\"B\"/>\n</navpoints>\n"),
         {"!\"A\"", "navpoint 0 \"B\""}},
        {"a point before the list", missionXml("<navpoint/>\n<navpoints number=\"1\">\n<navpoint/>\n</navpoints>\n"),
         {navError}, true},
        {"a broken file keeps the points it finished",
         missionXml("<navpoints number=\"2\">\n<navpoint name=\"A\"/>\n<navpoint name=\"B\" <\n</navpoints>\n"),
         {"navpoint 0 \"A\"", "!navpoint 1"}},
        {"a file broken before any point", missionXml("<navpoints number=\"1\">\n<navpoint <\n</navpoints>\n"),
         {navError}, true},
    };
    // The reference stays valid for the rest of the program, because the table is a function-local
    // static.
    return fixtures;
}

}  // namespace missiontest
