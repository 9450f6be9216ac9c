// The briefing script's functions, one row each, run from Lua on a scripted
// briefing: each row's results as Lua sees them and what it leaves on the
// briefing's ships, the scripted camera, the overlay and the voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cockpit/ScriptedCamera.h"
#include "cockpit/TextOverlay.h"
#include "mission/briefing/Briefing.h"
#include "mission/briefing/BriefingShip.h"
#include "mission/script/BriefingBindings.h"
#include "mission/script/HostFunction.h"
#include "mission/script/MissionBindings.h"
#include "mission/script/Script.h"
#include "mission/script/ScriptBudget.h"
#include "mission/script/SpeechFolder.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/briefing/BriefingFixture.h"
#include "tests/support/FakeClock.h"

namespace {

using briefingtest::recorded;

class BindingTable;

const char* const kNotTheGamesOwn = "Speech folder briefingspeech is not the game's own: nothing was spoken";

// The files of a folder, name to contents (a speech's by its size).
std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::uintmax_t size = entry.file_size();
        files[entry.path().filename().string()] =
            size <= 64 ? testsupport::readFile(entry.path().string()) : std::to_string(size) + " bytes";
    }
    return files;
}

// The names in the speech folder.
std::set<std::string> speechFolder() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("briefingspeech"))
        names.insert(entry.path().filename().string());
    return names;
}

// How often the line was said.
int timesSaid(const std::string& printed, const std::string& line) {
    int times = 0;
    for (size_t at = printed.find(line); at != std::string::npos; at = printed.find(line, at + line.size())) ++times;
    return times;
}

struct Row {
    std::string lua;
    std::string results;
    std::function<void(BindingTable&)> before;
    std::function<void(BindingTable&)> check;
};

void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each speech starts the tool, a program of its own, which on a busy
// machine under the sanitizers can take a good part of a second; the rows
// that speak often or much are about names and bytes, not time, so their
// calls get a minute each.
struct LongCalls {
    LongCalls() { ScriptBudget::setTimeLimit(60000); }
    ~LongCalls() { ScriptBudget::setTimeLimit(SCRIPT_TIME_BUDGET_MS); }
};

class BindingTable : public briefingtest::BriefingTest {
public:
    // A scripted three-point briefing with one Lua function per row, then
    // the rows in order.
    void runRows(const std::vector<Row>& rows) {
        std::string lua = "function startup() end\nfunction advance() end\n";
        for (size_t i = 0; i < rows.size(); ++i)
            lua += "function row" + std::to_string(i) + "()\nout = {}\n" + rows[i].lua + "\nend\n";
        writeBriefing(briefingtest::threePointBriefing(), lua);
        makeGrid();
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].lua);
            if (rows[i].before) rows[i].before(*this);
            grid_->getScript()->call("row" + std::to_string(i));
            EXPECT_EQ(recorded(grid_->getScript()), rows[i].results);
            if (rows[i].check) rows[i].check(*this);
        }
        EXPECT_TRUE(exits().empty());
    }
    // runRows, giving what the briefing said on the console; it is said
    // again, failures of the rows among it.
    std::string runAndListen(const std::vector<Row>& rows) {
        testing::internal::CaptureStdout();
        runRows(rows);
        const std::string printed = testing::internal::GetCapturedStdout();
        std::cout << printed;
        return printed;
    }
    BriefingShip* s(const char* id) {
        BriefingShip* found = Briefing::getInstance()->getShip(id);
        if (!found) ADD_FAILURE() << "no ship " << id;
        return found;
    }
    ScriptedCamera& camera() { return *ScriptedCamera::getInstance(); }
    using BriefingTest::audio_;
    using BriefingTest::speechRuns;
    using BriefingTest::installFakeTool;
};

TEST_F(BindingTable, QueriesAnswerForKnownIdsAndNilsForOthers) {
    const std::vector<Row> rows = {
        {"record(BriefingShip_getLocation('s1'))", "n=3 v1=1000 v2=0 v3=50", nullptr, nullptr},
        {"record(BriefingShip_getLocation('nope'))", "n=3 v1=nil v2=nil v3=nil", nullptr, nullptr},
        {"record(BriefingShip_getLocation(''))", "n=3 v1=1 v2=2 v3=3",
         [](BindingTable& t) { t.s("")->setPosition(1, 2, 3); }, nullptr},
        {"record(BriefingNav_getLocation('n2'))", "n=3 v1=1000 v2=0 v3=1000", nullptr, nullptr},
        {"record(BriefingNav_getLocation('s1'))", "n=3 v1=nil v2=nil v3=nil", nullptr, nullptr},
        // The briefing's own clock, from its start, whatever runs beside it.
        {"record(Mission_getElapsedTime())", "n=1 v1=2500", [](BindingTable&) { testsupport::tickAt(7500); }, nullptr},
        {"record(Mission_getElapsedTime())", "n=1 v1=0", [](BindingTable&) { Briefing::getInstance()->start(); },
         nullptr},
        {"record(savedvars, Ship_getIff, Camera_setCameraType, Comm_playSound)", "n=4 v1=nil v2=nil v3=nil v4=nil",
         nullptr, nullptr},
    };
    runRows(rows);
}

TEST_F(BindingTable, ShipFunctionsChangeTheirShips) {
    const std::vector<Row> rows = {
        {"record(BriefingShip_setColor('nope'))", "n=0", nullptr, nullptr},
        {"record(BriefingShip_setColor('s0', 0, 1, 0.5))", "n=0", nullptr,
         [](BindingTable& t) {
             EXPECT_EQ(t.s("s0")->getColor().g, 1.0f);
             EXPECT_EQ(t.s("s0")->getColor().b, 0.5f);
             EXPECT_NE(t.s("s0")->getMesh(), t.s("s2")->getMesh());
         }},
        {"record(BriefingShip_setVisible('s2', false))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_FALSE(t.s("s2")->isVisible()); }},
        {"record(BriefingShip_setVisible('nope', true))", "n=0", nullptr, nullptr},
        {"record(BriefingShip_setLocation('s0', 1, 2.5, -3))", "n=0", nullptr,
         [](BindingTable& t) {
             EXPECT_EQ(t.s("s0")->getPosition(), Vec3(1, 2.5f, -3));
             EXPECT_EQ(t.s("s0")->getLocationMode(), BriefingShip::FIXED);
         }},
        {"record(BriefingShip_setHeading('s0', 3, 7, 4))", "n=0", nullptr,
         [](BindingTable& t) {
             expectVec(t.s("s0")->getForward(), Vec3(0.6f, 0, 0.8f));
             expectVec(t.s("s0")->getUp(), Vec3(0, 1, 0));
             expectVec(t.s("s0")->getRight(), Vec3(-0.8f, 0, 0.6f));
         }},
        {"record(BriefingShip_setLocationInterpolated('s0', 0, 0, 0, 100, 0, 0, 1000.9))", "n=0", nullptr,
         [](BindingTable& t) {
             EXPECT_EQ(t.s("s0")->getLocationMode(), BriefingShip::INTERPOLATED);
             testsupport::tickAt(5500);
             t.s("s0")->update();
             expectVec(t.s("s0")->getPosition(), Vec3(50, 0, 0));
         }},
        {"record(BriefingShip_setHeadingInterpolated('s1', 0, 0, 1, 0, 0, -1, 1000))", "n=0", nullptr,
         [](BindingTable& t) {
             testsupport::tickAt(6000);
             t.s("s1")->update();
             EXPECT_NEAR(std::fabs(t.s("s1")->getForward().x), 1.0f, 1e-3f);
             EXPECT_EQ(t.s("s1")->getHeadingMode(), BriefingShip::INTERPOLATED);
         }},
        {"record(BriefingShip_setLocationRelative('s2', 's0', 0, 0, 10))", "n=0", nullptr,
         [](BindingTable& t) {
             EXPECT_EQ(t.s("s2")->getLocationMode(), BriefingShip::RELATIVE);
             EXPECT_EQ(t.s("s2")->getLocationReference(), t.s("s0"));
             t.s("s2")->update();
             expectVec(t.s("s2")->getPosition(), t.s("s0")->getPosition() + t.s("s0")->getForward() * 10.0f);
         }},
        // The first id unknown: nothing more is read.
        {"record(BriefingShip_setLocationRelative('nope'))", "n=0", nullptr, nullptr},
        {"record(BriefingShip_setLocationRelative('s1', 'nope'))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.s("s1")->getLocationMode(), BriefingShip::FIXED); }},
        {"record(BriefingShip_setHeadingRelative('s1', 'nope'))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.s("s1")->getHeadingMode(), BriefingShip::INTERPOLATED); }},
        {"record(BriefingShip_setHeadingRelative('s1', 's0'))", "n=0", nullptr,
         [](BindingTable& t) {
             EXPECT_EQ(t.s("s1")->getHeadingMode(), BriefingShip::RELATIVE);
             EXPECT_EQ(t.s("s1")->getHeadingReference(), t.s("s0"));
         }},
        {"record(BriefingShip_setHeadingRelative('nope'))", "n=0", nullptr, nullptr},
    };
    runRows(rows);
}

TEST_F(BindingTable, CameraOverlayVoiceAndSpeech) {
    const std::vector<Row> rows = {
        {"record(Camera_setLocationRelative('s1', 1, 2, 3))", "n=0", nullptr,
         [](BindingTable& t) {
             EXPECT_EQ(t.camera().getLocationMode(), ScriptedCamera::LOCATION_WORLD_OFFSET);
             t.camera().recompute();
             expectVec(t.camera().getPosition(), Vec3(1001, 2, 53));
         }},
        {"record(Camera_setLocationRelative('nope'))", "n=0", nullptr, nullptr},
        {"record(Camera_setLocationRelativeObject('s0', 0, 0, -10))", "n=0", nullptr,
         [](BindingTable& t) {
             EXPECT_EQ(t.camera().getLocationMode(), ScriptedCamera::LOCATION_OBJECT_AXES);
             t.camera().recompute();
             // s0 faces its point's centre from 50 units along +z.
             expectVec(t.camera().getPosition(), Vec3(0, 0, 60));
         }},
        {"Camera_setLookAtFixed(0, 0, 0); record(Camera_setLookAtRelative('s2'))", "n=0", nullptr,
         [](BindingTable& t) {
             EXPECT_EQ(t.camera().getLookAtMode(), ScriptedCamera::LOOK_OBJECT);
             t.camera().recompute();
             expectVec(t.camera().getTargetPoint(), Vec3(1000, 0, 1050));
         }},
        {"record(Camera_setLookAtInterpolatedShips('s0', 'nope'))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.camera().getLookAtMode(), ScriptedCamera::LOOK_OBJECT); }},
        {"record(Camera_setLookAtInterpolatedShips('s0', 's2', 1000))", "n=0", nullptr,
         [](BindingTable& t) {
             EXPECT_EQ(t.camera().getLookAtMode(), ScriptedCamera::LOOK_GLIDE_OBJECTS);
             testsupport::tickAt(5500);
             t.camera().recompute();
             expectVec(t.camera().getTargetPoint(), Vec3(500, 0, 550));
         }},
        {"record(Camera_setLocationFixed(5, 6, 7))", "n=0", nullptr,
         [](BindingTable& t) {
             t.camera().recompute();
             expectVec(t.camera().getPosition(), Vec3(5, 6, 7));
         }},
        {"record(Overlay_setText('Enemy ahead\\nStay close'))", "n=0", nullptr,
         [](BindingTable&) {
             EXPECT_EQ(TextOverlay::getInstance()->getLine(0), "Enemy ahead");
             EXPECT_EQ(TextOverlay::getInstance()->getLine(1), "Stay close");
         }},
        // The old voice stops as the new one starts; a name that is neither
        // MP3 nor WAV is silent.
        {"Briefing_playSound('one.wav'); Briefing_playSound('two.mp3'); record(Briefing_playSound('notes.txt'))", "n=0",
         nullptr,
         [](BindingTable& t) {
             const std::vector<std::string> expected = {"make one.wav", "play one.wav",  "stop one.wav", "free one.wav",
                                                        "make two.mp3", "play two.mp3",  "stop two.mp3", "free two.mp3"};
             EXPECT_EQ(t.audio_.streams, expected);
             EXPECT_NE(Briefing::getInstance()->getVoice(), nullptr);
         }},
        // Spoken once, into the speech folder's first file; the sound is
        // let go unplayed, and the name plays the speech.
        {"record(TextToSpeech('hi', 'x.wav'))", "n=0", [](BindingTable& t) { t.installFakeTool(); },
         [](BindingTable& t) {
             const auto runs = t.speechRuns();
             ASSERT_EQ(runs.size(), 1u);
             EXPECT_EQ(runs[0].file, "briefingspeech/1.wav");
             EXPECT_EQ(runs[0].text, "hi");
             EXPECT_TRUE(t.audio_.played.empty());
             const std::string spoken = "briefingspeech/1.wav";
             ASSERT_EQ(std::count(t.audio_.loaded.begin(), t.audio_.loaded.end(), spoken), 1);
             const size_t handle =
                 std::find(t.audio_.loaded.begin(), t.audio_.loaded.end(), spoken) - t.audio_.loaded.begin() + 1;
             EXPECT_EQ(std::count(t.audio_.freed.begin(), t.audio_.freed.end(), handle), 1);
         }},
        {"record(Briefing_playSound('x.wav'))", "n=0", nullptr,
         [](BindingTable& t) { EXPECT_EQ(t.audio_.streams.back(), "play briefingspeech/1.wav"); }},
    };
    runRows(rows);
}

// Whatever a briefing script names its speech, the speech tool writes
// only into the speech folder, as the file of the name's number, never over
// a file of the game's data or of the player's: in a game folder of plain
// files ("explosion.wav") and of links into the data ("beep.wav", as the
// run folder of tools/run.sh holds), the files stay as they were, and the
// name plays the speech (Briefing_playSound), respelt or not. A link put
// into the speech folder is taken away, not written through. A name that
// is not a WAV file's inside the game's folder ("settings.xml", a path
// leading out) is the script's own error, and one script speaks into at
// most 64 names. The tool is not started for a refused name.
TEST_F(BindingTable, TextToSpeechNeverWritesOverTheGamesFiles) {
    testsupport::TempDir data;
    const std::string linked = data.file("beep.wav");
    const std::string victim = data.file("victim.wav");
    auto files = [linked, victim] {
        return std::vector<std::string>{testsupport::readFile("explosion.wav"), testsupport::readFile("settings.xml"),
                                        testsupport::readFile(linked), testsupport::readFile(victim)};
    };
    const std::vector<std::string> asTheyWere = {"explosion", "settings", "beep", "victim"};
    auto ran = [](std::vector<std::string> files) {
        return [files](BindingTable& t) {
            std::vector<std::string> names;
            for (const auto& run : t.speechRuns()) names.push_back(run.file);
            EXPECT_EQ(names, files);
        };
    };
    auto untouched = [files, asTheyWere, ran](std::vector<std::string> runs) {
        return [files, asTheyWere, runs, ran](BindingTable& t) {
            ran(runs)(t);
            EXPECT_EQ(files(), asTheyWere);
            EXPECT_TRUE(std::filesystem::is_symlink("beep.wav"));
        };
    };
    const std::vector<std::string> two = {"briefingspeech/1.wav", "briefingspeech/2.wav"};
    std::vector<std::string> three = two;
    three.push_back("briefingspeech/3.wav");
    std::vector<std::string> sixtyFour = three;
    for (int i = 4; i <= 64; ++i) sixtyFour.push_back("briefingspeech/" + std::to_string(i) + ".wav");
    std::vector<std::string> again = sixtyFour;
    again.insert(again.end(), {"briefingspeech/1.wav", "briefingspeech/2.wav"});
    const std::string absolute = (std::filesystem::path(dir_.path()) / "abs.wav").string();
    const std::string refused = "n=2 v1=false v2=the speech file must be a .wav file inside the game's folder: '";

    const std::vector<Row> rows = {
        {"record(pcall(TextToSpeech, 'Welcome', 'explosion.wav'))", "n=1 v1=true",
         [linked, victim](BindingTable& t) {
             t.installFakeTool();
             testsupport::writeFile("fake-source.wav", "spoken");
             testsupport::writeFile("explosion.wav", "explosion");
             testsupport::writeFile("settings.xml", "settings");
             testsupport::writeFile(linked, "beep");
             testsupport::writeFile(victim, "victim");
             std::filesystem::create_symlink(linked, "beep.wav");
         },
         untouched({"briefingspeech/1.wav"})},
        {"record(pcall(TextToSpeech, 'Beep', './beep.wav'))", "n=1 v1=true", nullptr, untouched(two)},
        {"Briefing_playSound('explosion.wav') Briefing_playSound('beep.wav')\n"
         "Briefing_playSound('laser.wav') record()",
         "n=0", nullptr,
         [](BindingTable& t) {
             std::vector<std::string> played;
             for (const std::string& s : t.audio_.streams)
                 if (s.rfind("play ", 0) == 0) played.push_back(s.substr(5));
             EXPECT_EQ(played, (std::vector<std::string>{"briefingspeech/1.wav", "briefingspeech/2.wav", "laser.wav"}));
             EXPECT_EQ(testsupport::readFile("briefingspeech/1.wav"), "spoken");
         }},
        // A link put where the next speech goes is taken away.
        {"record(pcall(TextToSpeech, 'Three', 'three.wav'))", "n=1 v1=true",
         [victim](BindingTable&) { std::filesystem::create_symlink(victim, "briefingspeech/3.wav"); },
         [untouched, three](BindingTable& t) {
             untouched(three)(t);
             EXPECT_FALSE(std::filesystem::is_symlink("briefingspeech/3.wav"));
             EXPECT_EQ(testsupport::readFile("briefingspeech/3.wav"), "spoken");
         }},
        {"record(pcall(TextToSpeech, 'x', 'settings.xml'))", refused + "settings.xml'", nullptr, untouched(three)},
        {"record(pcall(TextToSpeech, 'x', '" + absolute + "'))", refused + absolute + "'", nullptr, untouched(three)},
        {"record(pcall(TextToSpeech, 'x', '../up.wav'))", refused + "../up.wav'", nullptr, untouched(three)},
        {"record(pcall(TextToSpeech, 'x', 'speech/../../up.wav'))", refused + "speech/../../up.wav'", nullptr,
         untouched(three)},
        {"record(pcall(TextToSpeech, 'x', 'speech.wav/'))", refused + "speech.wav/'", nullptr, untouched(three)},
        {"record(pcall(TextToSpeech, 'x', ''))", refused + "'", nullptr, untouched(three)},
        // Each call of a script has its time budget, the speech tool's runs
        // included; this test's calls have a long one (LongCalls).
        {"for i = 4, 34 do TextToSpeech('line', 'l' .. i .. '.wav') end record()", "n=0", nullptr, nullptr},
        {"for i = 35, 64 do TextToSpeech('line', 'l' .. i .. '.wav') end\n"
         "record(pcall(TextToSpeech, 'one more', 'l65.wav'))",
         "n=2 v1=false v2=too many speech files: a script speaks into at most 64 files", nullptr, untouched(sixtyFour)},
        {"record(pcall(TextToSpeech, 'again', './/explosion.wav'), pcall(TextToSpeech, 'again', 'beep.wav'))",
         "n=2 v1=true v2=true", nullptr, untouched(again)},
    };
    const LongCalls longCalls;
    runRows(rows);
}

// The speech folder holds one briefing's speech: a script's first speech
// takes away what earlier briefings and runs left there (files and links,
// never what a link leads to), and the folder never holds more than 64 MiB
// once a speech is kept: the speech that would pass it is taken away again
// and the script gets its own error. A folder of that name that is a link
// is not the game's: nothing is written through it.
TEST_F(BindingTable, TheSpeechFolderHoldsOneBriefingsSpeechWithinItsBytes) {
    testsupport::TempDir elsewhere;
    const std::string victim = elsewhere.file("victim.wav");
    auto bytes = [] {
        std::uintmax_t total = 0;
        for (const auto& entry : std::filesystem::directory_iterator("briefingspeech"))
            if (entry.is_regular_file()) total += entry.file_size();
        return total;
    };
    const std::string noRoom = "n=2 v1=false v2=no room for more speech: the speech of a briefing takes at most 64 MiB";
    const std::vector<Row> rows = {
        // Left by an earlier run: a file, a link out, a folder of someone's.
        {"record(pcall(TextToSpeech, 'One', 'one.wav'))", "n=1 v1=true",
         [victim](BindingTable& t) {
             t.installFakeTool();
             // 21 MB of speech each time.
             audiotest::writeTone("fake-source.wav", 480);
             testsupport::writeFile(victim, "victim");
             std::filesystem::create_directory("briefingspeech");
             std::filesystem::create_directory("briefingspeech/kept");
             testsupport::writeFile("briefingspeech/old.wav", "old");
             std::filesystem::create_symlink(victim, "briefingspeech/1.wav");
         },
         [victim](BindingTable&) {
             EXPECT_EQ(speechFolder(), (std::set<std::string>{"1.wav", "kept"}));
             EXPECT_FALSE(std::filesystem::is_symlink("briefingspeech/1.wav"));
             EXPECT_EQ(testsupport::readFile(victim), "victim");
         }},
        {"record(pcall(TextToSpeech, 'Two', 'two.wav'), pcall(TextToSpeech, 'Three', 'three.wav'))",
         "n=2 v1=true v2=true", nullptr,
         [](BindingTable&) { EXPECT_EQ(speechFolder(), (std::set<std::string>{"1.wav", "2.wav", "3.wav", "kept"})); }},
        {"record(pcall(TextToSpeech, 'Four', 'four.wav'))", noRoom, nullptr,
         [bytes](BindingTable& t) {
             EXPECT_EQ(t.speechRuns().size(), 4u);
             EXPECT_EQ(speechFolder(), (std::set<std::string>{"1.wav", "2.wav", "3.wav", "kept"}));
             EXPECT_LE(bytes(), SPEECH_FOLDER_LIMIT);
         }},
        // A name spoken before is spoken again in its place.
        {"record(pcall(TextToSpeech, 'Two again', 'two.wav'))", "n=1 v1=true", nullptr,
         [](BindingTable& t) {
             EXPECT_EQ(t.speechRuns().back().file, "briefingspeech/2.wav");
             EXPECT_EQ(speechFolder(), (std::set<std::string>{"1.wav", "2.wav", "3.wav", "kept"}));
         }},
    };
    const LongCalls longCalls;
    runRows(rows);

    // The next briefing's script starts afresh.
    runRows({{"record(pcall(TextToSpeech, 'Next', 'next.wav'))", "n=1 v1=true", nullptr,
              [](BindingTable&) { EXPECT_EQ(speechFolder(), (std::set<std::string>{"1.wav", "kept"})); }}});

    // A folder of that name that leads elsewhere is not the game's at any
    // speech of the briefing: nothing is spoken, written, counted or removed
    // through it (three speeches would fill what the folder may hold, the
    // fourth would pass it), and the console says so once.
    std::filesystem::remove_all("briefingspeech");
    for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav"}) testsupport::writeFile(elsewhere.file(name), name);
    std::filesystem::create_directory_symlink(elsewhere.path(), "briefingspeech");
    const std::map<std::string, std::string> asItWas = filesIn(elsewhere.path());
    const size_t spokenBefore = speechRuns().size();
    const std::string printed = runAndListen(
        {{"local ok = {}\nfor i = 1, 5 do ok[i] = pcall(TextToSpeech, 'Out', 'out' .. i .. '.wav') end\n"
          "record(unpack(ok))",
          "n=5 v1=true v2=true v3=true v4=true v5=true", nullptr,
          [&](BindingTable& t) {
              EXPECT_EQ(filesIn(elsewhere.path()), asItWas);
              EXPECT_EQ(t.speechRuns().size(), spokenBefore);
          }}});
    EXPECT_EQ(timesSaid(printed, kNotTheGamesOwn), 1);
}

// Every speech asks whether the folder is the game's own, however it stood
// at the briefing's earlier speeches: a folder swapped for a link between
// two speeches (and back), a link at the first speech and the game's folder
// at the next, a link that leads nowhere and later to a folder. Nothing
// goes through a link, neither speech nor a play of a name spoken before;
// the game's folder is emptied at the first speech it takes, and the
// console line comes once per briefing.
TEST_F(BindingTable, EverySpeechAsksWhetherTheFolderIsTheGamesOwn) {
    testsupport::TempDir elsewhere;
    const std::string gone = elsewhere.file("gone");
    auto toElsewhere = [&elsewhere](BindingTable&) {
        std::filesystem::create_directory_symlink(elsewhere.path(), "briefingspeech");
    };
    auto spoken = [](BindingTable& t) {
        std::vector<std::string> files;
        for (const auto& run : t.speechRuns()) files.push_back(run.file);
        return files;
    };
    auto plays = [](BindingTable& t, const std::string& file) {
        return std::count(t.audio_.streams.begin(), t.audio_.streams.end(), "play " + file);
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases = {
        {"swapped for a link between two speeches, then back",
         {{"record(pcall(TextToSpeech, 'One', 'one.wav'))", "n=1 v1=true", nullptr,
           [&](BindingTable& t) {
               EXPECT_EQ(spoken(t), std::vector<std::string>{"briefingspeech/1.wav"});
               std::filesystem::rename("briefingspeech", "aside");
               toElsewhere(t);
           }},
          {"record(pcall(TextToSpeech, 'Two', 'two.wav'), pcall(TextToSpeech, 'One again', 'one.wav'))\n"
           "Briefing_playSound('one.wav')",
           "n=2 v1=true v2=true", nullptr,
           [&](BindingTable& t) {
               EXPECT_EQ(spoken(t).size(), 1u);
               EXPECT_EQ(plays(t, "briefingspeech/1.wav"), 0);
               std::filesystem::remove("briefingspeech");
               std::filesystem::rename("aside", "briefingspeech");
           }},
          {"record(pcall(TextToSpeech, 'Two', 'two.wav')) Briefing_playSound('one.wav')", "n=1 v1=true", nullptr,
           [&](BindingTable& t) {
               EXPECT_EQ(spoken(t), (std::vector<std::string>{"briefingspeech/1.wav", "briefingspeech/2.wav"}));
               EXPECT_EQ(speechFolder(), (std::set<std::string>{"1.wav", "2.wav"}));
               EXPECT_EQ(plays(t, "briefingspeech/1.wav"), 1);
           }}}},
        {"a link at the first speech, the game's folder at the next",
         {{"record(pcall(TextToSpeech, 'One', 'one.wav'))", "n=1 v1=true", toElsewhere,
           [&](BindingTable& t) {
               EXPECT_TRUE(spoken(t).empty());
               std::filesystem::remove("briefingspeech");
               std::filesystem::create_directory("briefingspeech");
               testsupport::writeFile("briefingspeech/old.wav", "old");
           }},
          {"record(pcall(TextToSpeech, 'Two', 'two.wav')) Briefing_playSound('two.wav')", "n=1 v1=true", nullptr,
           [&](BindingTable& t) {
               EXPECT_EQ(spoken(t), std::vector<std::string>{"briefingspeech/1.wav"});
               EXPECT_EQ(speechFolder(), std::set<std::string>{"1.wav"});
               EXPECT_EQ(plays(t, "briefingspeech/1.wav"), 1);
           }}}},
        {"a link that leads nowhere, later to a folder",
         {{"record(pcall(TextToSpeech, 'One', 'one.wav'), pcall(TextToSpeech, 'Two', 'two.wav'))",
           "n=2 v1=true v2=true",
           [&](BindingTable&) { std::filesystem::create_directory_symlink(gone, "briefingspeech"); },
           [&](BindingTable& t) {
               EXPECT_TRUE(spoken(t).empty());
               EXPECT_FALSE(std::filesystem::exists(gone));
               std::filesystem::create_directory(gone);
           }},
          {"record(pcall(TextToSpeech, 'Three', 'three.wav'))", "n=1 v1=true", nullptr,
           [&](BindingTable& t) {
               EXPECT_TRUE(spoken(t).empty());
               EXPECT_TRUE(std::filesystem::is_empty(gone));
           }}}},
    };
    installFakeTool();
    audiotest::writeTone("fake-source.wav", 0.05);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("briefingspeech");
        std::filesystem::remove("narrato.log");
        for (const auto& entry : std::filesystem::directory_iterator(elsewhere.path()))
            std::filesystem::remove_all(entry.path());
        testsupport::writeFile(elsewhere.file("1.wav"), "theirs");
        audio_.streams.clear();
        EXPECT_EQ(timesSaid(runAndListen(c.rows), kNotTheGamesOwn), 1);
        std::filesystem::remove_all(gone);
        EXPECT_EQ(filesIn(elsewhere.path()), (std::map<std::string, std::string>{{"1.wav", "theirs"}}));
    }
}

// Argument errors in a called function end the game, with the library's
// wording on the console.
TEST_F(BindingTable, ArgumentErrorsAreFatal) {
    struct Case {
        const char* lua;
        const char* message;
    };
    const Case cases[] = {
        {"BriefingShip_setColor('s0', 1, 0)", "number expected"},
        {"BriefingShip_setLocationInterpolated('nope', 0, 0, 0, 1, 1, 1)", "number expected"},
        {"BriefingShip_setVisible('s0', 1)", "boolean expected"},
        {"BriefingShip_setLocationRelative('s0', 's1', 1, 2)", "number expected"},
        {"Camera_setLookAtInterpolatedShips('s0', 's1')", "number expected"},
        {"TextToSpeech('only text')", "string expected"},
        {"Ship_getIff('s0')", "attempt to call global 'Ship_getIff'"},
    };
    std::string lua = "function startup() end\nfunction advance() end\n";
    for (size_t i = 0; i < std::size(cases); ++i) lua += "function bad" + std::to_string(i) + "()\n" + cases[i].lua + "\nend\n";
    writeBriefing(briefingtest::threePointBriefing(), lua);
    makeGrid();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].lua);
        exits().clear();
        testing::internal::CaptureStdout();
        grid_->getScript()->call("bad" + std::to_string(i));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(exits(), std::vector<int>{1});
        EXPECT_NE(printed.find(cases[i].message), std::string::npos) << printed;
    }
}

// The 22 functions of the briefing kind: five are the very functions of the
// mission kind; the four camera functions on ships and the elapsed time are
// the briefing's own under the mission's names.
TEST(BriefingFunctionTable, NamesAndSharedFunctions) {
    addBriefingScriptFunctions();
    addMissionScriptFunctions();
    std::set<std::string> names;
    for (const auto& e : briefingHostFunctions().entries()) names.insert(e.name);
    const std::set<std::string> expected = {
        "Briefing_playSound", "TextToSpeech", "Mission_getElapsedTime", "BriefingShip_getLocation",
        "BriefingNav_getLocation", "BriefingShip_setColor", "BriefingShip_setVisible", "BriefingShip_setLocation",
        "BriefingShip_setHeading", "BriefingShip_setLocationInterpolated", "BriefingShip_setHeadingInterpolated",
        "BriefingShip_setLocationRelative", "BriefingShip_setHeadingRelative", "Camera_setLocationRelative",
        "Camera_setLocationRelativeObject", "Camera_setLookAtRelative", "Camera_setLookAtInterpolatedShips",
        "Camera_setLocationFixed", "Camera_setLookAtFixed", "Camera_setLocationInterpolated",
        "Camera_setLookAtInterpolated", "Overlay_setText"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(briefingHostFunctions().entries().size(), 22u);

    auto function = [](const HostFunctionTable& table, const std::string& name) -> lua_CFunction {
        for (const auto& e : table.entries())
            if (e.name == name) return e.function;
        return nullptr;
    };
    for (const char* shared : {"Camera_setLocationFixed", "Camera_setLookAtFixed", "Camera_setLocationInterpolated",
                               "Camera_setLookAtInterpolated", "Overlay_setText"}) {
        SCOPED_TRACE(shared);
        EXPECT_NE(function(missionHostFunctions(), shared), nullptr);
        EXPECT_EQ(function(briefingHostFunctions(), shared), function(missionHostFunctions(), shared));
    }
    for (const char* own : {"Camera_setLocationRelative", "Camera_setLocationRelativeObject", "Camera_setLookAtRelative",
                            "Camera_setLookAtInterpolatedShips", "Mission_getElapsedTime"}) {
        SCOPED_TRACE(own);
        EXPECT_NE(function(missionHostFunctions(), own), nullptr);
        EXPECT_NE(function(briefingHostFunctions(), own), function(missionHostFunctions(), own));
    }
}

}  // namespace
