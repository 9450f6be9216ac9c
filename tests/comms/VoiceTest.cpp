/*
 * Tests the ship voices that CommsManager builds from comms files. It checks which say-methods
 * each voice kind answers, how the scripted game random generator picks among a key's lines, and
 * how the landing voice switches lines once its mission fails. It also checks how CommsFile
 * carries default videos between tags, the silent timed sound used when no sample plays, and how
 * line videos are shared or dropped. Each test runs in a fresh temporary working directory with a
 * fake clock at 10000 and a seeded generator. Every speech is read back and emptied from the queue
 * with drain().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "core/Exceptions.h"
#include "core/GameRandom.h"
#include "mission/CommQueue.h"
#include "mission/CommsFile.h"
#include "mission/CommsManager.h"
#include "mission/ShipVoice.h"
#include "mission/VoiceKinds.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/comms/CommsTestSupport.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/TestSupport.h"
#include "tests/video/TestAvi.h"
#include "video/MovieFactory.h"
#include "world/ship/Ship.h"

namespace {

using commstest::drain;
using commstest::fixtureComms;
using commstest::front;
using commstest::Heard;
using testsupport::writeFile;

// Members are built in declaration order and destroyed in reverse, so comms is destroyed first,
// while the counting backend is still installed and the working directory is still the temporary
// one.
class VoiceTest : public testing::Test {
protected:
    void SetUp() override {
        audiotest::setAudioSettings(true, true);
        testsupport::useFakeClock();
        testsupport::tickAt(10000);
        // Two files with identical fixture content are written, so voices can be made from either
        // name.
        writeFile("crew.comms.xml", fixtureComms());
        writeFile("crew2.comms.xml", fixtureComms());
        CommQueue::clear();
        seedGameRand(7);
    }
    void TearDown() override {
        comms.clear();
        MovieFactory::getInstance().clear();
        testsupport::restoreClock();
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside{dir.path()};
    audiotest::CountingBackend backend;
    audiotest::ScopedBackend use{&backend};
    CommsManager comms;
};

using Say = void (ShipVoice::*)();

// Pairs a comms key with the ShipVoice member that speaks it; the test calls it through the member
// pointer.
struct Request {
    const char* key;
    Say say;
};

// The key doubles as the caption prefix the fixture gives its lines, so the caption "insult 1" is
// the first insult line.
const Request kRequests[] = {
    {"insult", &ShipVoice::sayInsult},
    {"dead", &ShipVoice::sayDead},
    {"eject", &ShipVoice::sayEject},
    {"statusgood", &ShipVoice::sayStatusGood},
    {"statusbad", &ShipVoice::sayStatusBad},
    {"statusmedium", &ShipVoice::sayStatusMedium},
    {"watchit", &ShipVoice::sayWatchIt},
    {"traitor", &ShipVoice::sayTraitor},
    {"yes", &ShipVoice::sayYes},
    {"no", &ShipVoice::sayNo},
    {"askstatus", &ShipVoice::sayAskStatus},
    {"attackmytarget", &ShipVoice::sayAttackMyTarget},
    {"breakandattack", &ShipVoice::sayBreakAndAttack},
    {"formup", &ShipVoice::sayFormUp},
    {"help", &ShipVoice::sayHelp},
    {"requestland", &ShipVoice::sayRequestLand},
    {"landing", &ShipVoice::sayLanding},
};

// For each voice kind and each request, the test expects exactly one queued line only when the
// kind answers that key and the fixture has at least one line for it. In every other case nothing
// may be queued. Scripting 0 before each call makes the pick the first line.
TEST_F(VoiceTest, EachKindSaysTheFirstLineOfTheListsItHoldsAndNothingElse) {
    auto fighter = shiptest::makeShip({});
    auto carrier = shiptest::makeShip({});
    ship* f = fighter.get();
    ship* c = carrier.get();
    struct Kind {
        const char* what;
        ShipVoice* voice;
        Heard as;  // speaker, side and ship of every line (caption set per request)
        std::vector<std::string> keys;  // the requests it answers (with lines or not)
    };
    const std::vector<std::string> base = {"insult", "dead", "eject"};
    const std::vector<std::string> status = {"insult",       "dead",    "eject",  "statusgood",
                                             "statusbad",    "statusmedium", "watchit", "traitor"};
    std::vector<std::string> wingman = status;
    wingman.insert(wingman.end(), {"yes", "no"});
    std::vector<std::string> player = base;
    player.insert(player.end(), {"askstatus", "attackmytarget", "breakandattack", "formup", "help", "requestland"});
    std::vector<std::string> landing = base;
    landing.push_back("landing");

    // A ship voice made with an empty name speaks as "Neutral vessel"; the wingman, player and
    // landing voices always speak on side 1.
    const std::vector<Kind> kinds = {
        {"enemy", comms.createShipVoice("crew", "Krag", -1, f), {"Krag", "", -1, f}, base},
        {"neutral", comms.createShipVoice("crew", "", 0, c), {"Neutral vessel", "", 0, c}, base},
        {"first neutral", comms.createShipVoice("crew2", "Hauler", 0, c), {"Hauler", "", 0, c}, status},
        {"wingman", comms.createWingmanVoice("crew", "Vega", f), {"Vega", "", 1, f}, wingman},
        {"player", comms.createPlayerVoice("crew"), {"", "", 1, nullptr}, player},
        {"landing", comms.createLandingVoice("crew", "Dock", c), {"Dock", "", 1, c}, landing},
    };
    for (const Kind& kind : kinds) {
        for (const Request& request : kRequests) {
            std::vector<Heard> expected;
            bool holds = false;
            // Linear search for the request among the keys this kind answers.
            for (const std::string& k : kind.keys) holds = holds || k == request.key;
            int lines = 0;
            // A key the kind answers but the fixture gives no lines leaves lines at 0, so the
            // expectation stays empty.
            for (const auto& [key, count] : commstest::fixtureKeys())
                if (key == request.key) lines = count;
            if (holds && lines > 0) {
                Heard h = kind.as;
                h.caption = std::string(request.key) + " 1";
                expected.push_back(h);
            }
            scriptGameRand({0});
            (kind.voice->*request.say)();
            EXPECT_EQ(drain(), expected) << kind.what << " says " << request.key;
        }
    }
}

// The expected captions match each scripted value taken modulo the three dead lines. For example,
// 5 gives index 2 ("dead 3") and 32767 gives index 1 ("dead 2").
TEST_F(VoiceTest, ThreeLinesOfAKeyAreEachPickedByTheGenerator) {
    ShipVoice* voice = comms.createShipVoice("crew", "Krag", -1, nullptr);
    std::vector<std::string> captions;
    scriptGameRand({0, 1, 2, 5, 32767});
    for (int i = 0; i < 5; ++i) {
        voice->sayDead();
        for (const Heard& h : drain()) captions.push_back(h.caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"dead 1", "dead 2", "dead 3", "dead 3", "dead 2"}));
}

// The same scripted value 2 yields "landing 1" before the failure and "landing_bad 3" after it, so
// the failed state draws from a separate list.
TEST_F(VoiceTest, TheLandingShipAnswersBadlyOnceTheMissionHasFailed) {
    ShipVoice* voice = comms.createLandingVoice("crew", "Dock", nullptr);
    testsupport::RecordingMission mission;
    std::vector<std::string> captions;
    for (bool failed : {false, true}) {
        mission.setFailed(failed);
        scriptGameRand({2});
        voice->sayLanding();
        for (const Heard& h : drain()) captions.push_back(h.caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"landing 1", "landing_bad 3"}));
}

// A default video set by a comms start tag stays current past an empty comms element and outside
// its closing tag, so the last well-formed "a" gets two.avi. An explicit video overrides the
// default, and the unclosed final comm is not kept, leaving four entries.
TEST_F(VoiceTest, ACommTakesTheDefaultVideoCurrentAtItsStartTag) {
    writeFile("v.comms.xml",
              "<root><comm key=\"a\" caption=\"first\" sound=\"a.wav\"/>"
              "<comms defaultvideo=\"one.avi\"><comm key=\"a\" caption=\"second\"/>"
              "<comm key=\"b\" video=\"own.avi\" caption=\"third\">text</comm></comms>"
              "<comms defaultvideo=\"two.avi\"/><comms/><comm key=\"a\"/><comm key=\"a\" caption=\"lost\"</root>");
    CommsFile file("v.comms.xml");
    const auto& e = file.getEntries();
    ASSERT_EQ(e.size(), 4u);
    const std::vector<std::vector<std::string>> expected = {
        {"", "a.wav", "first", "a"},
        {"one.avi", "", "second", "a"},
        {"own.avi", "", "third", "b"},
        {"two.avi", "", "", "a"},
    };
    for (size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ((std::vector<std::string>{e[i].video, e[i].sound, e[i].caption, e[i].key}), expected[i]) << i;
    // A missing file must throw FileNotFoundException carrying the name it was given; FAIL()
    // catches a constructor that returns.
    try {
        CommsFile missing("none.comms.xml");
        FAIL() << "no throw";
    } catch (const FileNotFoundException& ex) {
        EXPECT_EQ(ex.getFileName(), "none.comms.xml");
    }
}

// An empty name, a missing file, a directory name, or sound switched off all yield a TimedSound.
// Only a readable tone with sound on does not.
TEST_F(VoiceTest, EmptyUnreadableAndSoundOffGiveTwoSecondSilentLines) {
    audiotest::writeTone("line.wav", 0.1);
    struct Case {
        const char* name;
        bool soundOn;
        bool timed;
    };
    const Case cases[] = {
        {"", true, true},
        {"missing.wav", true, true},
        {".", true, true},
        {"line.wav", false, true},
        {"line.wav", true, false},
    };
    for (const Case& c : cases) {
        audiotest::setAudioSettings(c.soundOn, true);
        std::shared_ptr<Sound> sound = ShipVoice::makeSound(c.name);
        auto* timed = dynamic_cast<TimedSound*>(sound.get());
        EXPECT_EQ(timed != nullptr, c.timed) << c.name << " sound " << c.soundOn;
        if (!timed) continue;
        sound->play();
        // The silent line lasts exactly 2000 ms of the fake clock: still playing at 1999, stopped
        // at 2000.
        testsupport::tickAt(testsupport::fakeTime() + 1999);
        EXPECT_TRUE(sound->isPlaying()) << c.name;
        testsupport::tickAt(testsupport::fakeTime() + 1);
        EXPECT_FALSE(sound->isPlaying()) << c.name;
    }
    // Puts the settings back to both on for whatever runs next.
    audiotest::setAudioSettings(true, true);
}

// Loading the default video and naming the same file explicitly yield one shared movie from
// MovieFactory. A broken file gives a null video and prints its name, while a missing file gives a
// null video silently.
TEST_F(VoiceTest, OneVideoFileIsOneMovieAndABrokenOneNone) {
    testavi::AviOptions small;
    small.width = 32;
    small.height = 32;
    small.frames = 2;
    testavi::writeVideoAvi("face.avi", small);
    writeFile("broken.avi", "RIFF, but nothing of a video");
    writeFile("faces.comms.xml",
              "<comms defaultvideo=\"face.avi\"><comm key=\"dead\"/><comm key=\"dead\" video=\"face.avi\"/>"
              "<comm key=\"insult\" video=\"broken.avi\"/><comm key=\"eject\" video=\"gone.avi\"/></comms>");
    // Stdout is captured only around voice creation, because the videos are loaded then.
    testing::internal::CaptureStdout();
    ShipVoice* voice = comms.createShipVoice("faces", "Krag", -1, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(voice->getDeadLines().size(), 2u);
    EXPECT_NE(voice->getDeadLines()[0].video, nullptr);
    EXPECT_EQ(voice->getDeadLines()[0].video, voice->getDeadLines()[1].video);
    EXPECT_EQ(voice->getDeadLines()[0].video, MovieFactory::getInstance().getMovie("face.avi"));
    ASSERT_EQ(voice->getInsultLines().size(), 1u);
    EXPECT_EQ(voice->getInsultLines()[0].video, nullptr);
    ASSERT_EQ(voice->getEjectLines().size(), 1u);
    EXPECT_EQ(voice->getEjectLines()[0].video, nullptr);
    EXPECT_NE(out.find("broken.avi"), std::string::npos) << out;
    EXPECT_EQ(out.find("gone.avi"), std::string::npos) << out;

    // The broken video's line still speaks.
    voice->sayInsult();
    // The queued line carries no video, and it is the only entry in the queue.
    EXPECT_EQ(CommQueue::getVideo(), nullptr);
    EXPECT_EQ(CommQueue::size(), 1);
}

}  // namespace
