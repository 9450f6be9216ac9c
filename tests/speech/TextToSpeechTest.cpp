// The speech client: the start-up probe, the process it starts and the
// sounds it hands out, against a stand-in tool and the real narrato.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "audio/TextToSpeech.h"
#include "core/Timer.h"
#include "platform/Process.h"
#include "platform/audio/OpenAlBackend.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/speech/RunProgram.h"
#include "tests/speech/WavFiles.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using speechtest::listFolder;
using testsupport::readFile;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;

namespace {

using testsupport::tickAt;

// Without a streaming thread the loopback device mixes only inside backend.render, so a sound
// advances only when playingAfter renders it.
audioplatform::OpenAlOptions loopback() {
    audioplatform::OpenAlOptions options;
    options.loopback = true;
    options.streamingThread = false;
    return options;
}

// The fake tool logs its arguments one per line: program name, output file, then text; the probe
// asks it to say "text" into temp.wav.
const std::string PROBE_LOG = "narrato\ntemp.wav\ntext\n";

// Sound on, on a loopback device that mixes only when the test renders; the
// test's own folder is the working directory.
class SpeechClientTest : public testing::Test {
protected:
    // The members have already changed into dir by now, so sounds.xml lands in the test's own
    // folder.
    void SetUp() override {
        audiotest::setAudioSettings(true, false);
        testsupport::writeFile("sounds.xml", audiotest::soundsXml());
        testsupport::useFakeClock();
    }
    // Dropping the SoundFactory singleton makes the next test build audio again on its own
    // backend.
    void TearDown() override {
        SoundFactory::destroyInstance();
        testsupport::restoreClock();
    }

    // The stand-in tool, as "narrato" in the working directory.
    void installFakeTool() { fs::copy_file(FAKE_NARRATO_PROGRAM, "narrato"); }
    void installRealTool() { fs::copy_file(NARRATO_PROGRAM, "narrato"); }
    // What the stand-in tool writes: a tone of the given length, or nothing.
    void toolWrites(double seconds) { audiotest::writeTone(dir.file("fake-source.wav"), seconds); }
    // With no fake-source.wav, the fake tool produces no output file.
    void toolWritesNothing() { fs::remove("fake-source.wav"); }

    // Makes a client and returns what it printed.
    std::string makeClient() {
        // Constructing the client runs the probe, which prints exactly one line.
        testing::internal::CaptureStdout();
        client = std::make_unique<TextToSpeech>();
        return testing::internal::GetCapturedStdout();
    }
    // The audio service, made before a test watches the console.
    void startAudio() {
        // The factory prints its start-up lines on first use; swallowing them here keeps later
        // captures to what the speech client prints.
        testing::internal::CaptureStdout();
        SoundFactory::getInstance();
        testing::internal::GetCapturedStdout();
    }
    // Whether the sound still plays after the device has mixed that long.
    bool playingAfter(Sound& sound, double seconds) {
        // The buffer holds interleaved stereo 16-bit samples, while render takes a frame count:
        // 0.1 s is 4410 frames, or 8820 samples.
        std::vector<int16_t> out(static_cast<size_t>(seconds * 44100) * 2);
        backend.render(out.data(), static_cast<int>(out.size() / 2));
        return sound.isPlaying();
    }
    // Empty when the tool never ran.
    std::string log() { return fs::exists("narrato.log") ? readFile("narrato.log") : ""; }

    // Member order matters: the folder exists before inside enters it, and client is declared
    // last, so it is destroyed first.
    TempDir dir;
    ScopedWorkingDir inside{dir.path()};
    audioplatform::OpenAlBackend backend{loopback()};
    audiotest::ScopedBackend use{&backend};
    std::unique_ptr<TextToSpeech> client;
};

TEST_F(SpeechClientTest, WithoutAToolEverySpeechIsATimedSilenceAndNoProcessStarts) {
    struct Case {
        const char* name;
        // Captureless lambdas convert to this plain function pointer.
        void (*leftover)();
    };
    const Case cases[] = {
        {"clean folder", [] {}},
        {"stale temp.wav", [] { audiotest::writeTone("temp.wav", 0.1); }},
        {"temp.wav that cannot be removed", [] {
             // A directory that is not empty, so removing temp.wav as a file fails.
             fs::create_directory("temp.wav");
             testsupport::writeFile("temp.wav/keep", "x");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fresh folder, which overrides the fixture's working directory for
        // that case.
        TempDir folder;
        ScopedWorkingDir in(folder.path());
        testsupport::writeFile("sounds.xml", audiotest::soundsXml());
        c.leftover();
        EXPECT_EQ(makeClient(), "Text to speech not available\n");

        // A tool that turns up later is never started.
        fs::copy_file(FAKE_NARRATO_PROGRAM, "narrato");
        audiotest::writeTone("fake-source.wav", 0.5);
        tickAt(10000);
        std::unique_ptr<Sound> sound(client->speakTo("Enemy fighters ahead", "nav1_at.wav"));
        ASSERT_NE(dynamic_cast<TimedSound*>(sound.get()), nullptr);
        EXPECT_FALSE(sound->isPlaying());
        sound->play();
        // On the fake clock this silence ends exactly 2000 ms after play: still on at 11999, off
        // at 12000.
        tickAt(11999);
        EXPECT_TRUE(sound->isPlaying());
        tickAt(12000);
        EXPECT_FALSE(sound->isPlaying());

        std::unique_ptr<Sound> said(client->speak("hello"));
        ASSERT_NE(dynamic_cast<TimedSound*>(said.get()), nullptr);
        EXPECT_FALSE(said->isPlaying());
        // No process ran and no output file was made for either request.
        EXPECT_FALSE(fs::exists("narrato.log"));
        EXPECT_FALSE(fs::exists("nav1_at.wav"));
        EXPECT_FALSE(fs::exists("speechout.wav"));
        EXPECT_FALSE(fs::is_regular_file("temp.wav"));
        // Each case must build its audio service afresh in its own folder.
        SoundFactory::destroyInstance();
    }
}

TEST_F(SpeechClientTest, ProbeRunsTheToolOnceAndRemovesItsFile) {
    installFakeTool();
    toolWrites(0.1);
    // A leftover from an earlier run is not taken for the tool's answer.
    testsupport::writeFile("temp.wav", "stale");
    EXPECT_EQ(makeClient(), "Text to speech engine found.\n");
    EXPECT_EQ(log(), PROBE_LOG);
    EXPECT_FALSE(fs::exists("temp.wav"));
}

TEST_F(SpeechClientTest, ToolThatWritesNothingMeansNoSpeechForTheWholeRun) {
    installFakeTool();
    testsupport::writeFile("temp.wav", "stale");
    // Only stale data sits in temp.wav, and the probe rejects it.
    EXPECT_EQ(makeClient(), "Text to speech not available\n");
    EXPECT_EQ(log(), PROBE_LOG);

    // The tool now works, but the failed probe keeps speech off, so the log still shows only the
    // probe.
    toolWrites(0.1);
    std::unique_ptr<Sound> sound(client->speakTo("hello", "nav1_at.wav"));
    EXPECT_NE(dynamic_cast<TimedSound*>(sound.get()), nullptr);
    EXPECT_EQ(log(), PROBE_LOG);
    EXPECT_FALSE(fs::exists("nav1_at.wav"));
}

TEST_F(SpeechClientTest, TextsReachTheToolUnchangedAndNothingInThemRuns) {
    installFakeTool();
    toolWrites(0.5);
    ASSERT_EQ(makeClient(), "Text to speech engine found.\n");
    struct Case {
        const char* text;
        const char* file;
    };
    // Shell syntax, quotes, runs of blanks, a file name with a space and empty text all have to
    // reach the tool as single arguments.
    const Case cases[] = {
        {"Form up; touch pwned", "nav1_at.wav"},
        {"$(touch pwned) and ${HOME}", "nav1_leaving.wav"},
        {"`touch pwned` now", "nav2_at.wav"},
        {"Say \"hi\" to the 'red' \\\" fleet", "nav2_leaving.wav"},
        {"Two  blanks, | pipe > out & more", "briefing line.wav"},
        {"", "empty.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fs::remove("narrato.log");
        std::unique_ptr<Sound> sound(client->speakTo(c.text, c.file));
        // Each text and file name arrives as exactly one logged line, so nothing was split or
        // expanded.
        EXPECT_EQ(log(), std::string("narrato\n") + c.file + "\n" + c.text + "\n");
        // A working tool yields a real loaded sample, not the timed silence.
        ASSERT_EQ(dynamic_cast<TimedSound*>(sound.get()), nullptr);
        // Loaded, and not playing until the caller plays it.
        EXPECT_FALSE(sound->isPlaying());
        sound->play();
        EXPECT_TRUE(playingAfter(*sound, 0.1));
        sound->stop();
    }
    // No file named after a command in the texts exists, and no "out" was made by a redirection.
    for (const auto& name : listFolder(dir.path())) {
        EXPECT_EQ(name.find("pwned"), std::string::npos) << name;
        EXPECT_NE(name, "out");
    }
    EXPECT_FALSE(fs::exists("temp.wav"));
}

// Scripts hand their strings on as they are: a missing one is an empty one.
TEST_F(SpeechClientTest, NullTextOrFileNameCountsAsEmpty) {
    installFakeTool();
    toolWrites(0.5);
    ASSERT_EQ(makeClient(), "Text to speech engine found.\n");

    fs::remove("narrato.log");
    // A null text is passed to the tool as an empty argument.
    std::unique_ptr<Sound> silent(client->speakTo(nullptr, "nav1_at.wav"));
    EXPECT_EQ(log(), "narrato\nnav1_at.wav\n\n");
    ASSERT_NE(silent, nullptr);
    silent->play();
    EXPECT_TRUE(playingAfter(*silent, 0.1)) << "the tool's file is loaded";
    silent->stop();

    fs::remove("narrato.log");
    testing::internal::CaptureStdout();
    // A null file name becomes an empty argument, so loading fails and prints the empty name, yet
    // the caller still gets a non-null sound that stays silent.
    std::unique_ptr<Sound> nowhere(client->speakTo("hello", nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load sample \n");
    EXPECT_EQ(log(), "narrato\n\nhello\n");
    ASSERT_NE(nowhere, nullptr);
    nowhere->play();
    EXPECT_FALSE(playingAfter(*nowhere, 0.01));

    fs::remove("narrato.log");
    client->speakToFile(nullptr, nullptr);
    EXPECT_EQ(log(), "narrato\n\n\n");
}

TEST_F(SpeechClientTest, SpeakToMakesTheAudioServiceBeforeLoading) {
    installFakeTool();
    toolWrites(0.5);
    makeClient();
    testing::internal::CaptureStdout();
    std::unique_ptr<Sound> sound(client->speakTo("hello", "nav1_at.wav"));
    std::string out = testing::internal::GetCapturedStdout();
    // rfind at position 0 checks that the output starts with the audio service's line, so the
    // service was made before the load.
    EXPECT_EQ(out.rfind("Initialized 3d sound\n", 0), 0u) << out;
    EXPECT_EQ(out.find("Could not load sample nav1_at.wav"), std::string::npos) << out;
    sound->play();
    EXPECT_TRUE(playingAfter(*sound, 0.1));
}

TEST_F(SpeechClientTest, LaterRequestThatWritesNothingGivesASilentSound) {
    installFakeTool();
    toolWrites(0.1);
    makeClient();
    startAudio();
    toolWritesNothing();
    testing::internal::CaptureStdout();
    std::unique_ptr<Sound> sound(client->speakTo("Nav two reached", "nav2_at.wav"));
    // A missing output file gives a load message and a silent real sound, not a timed one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load sample nav2_at.wav\n");
    EXPECT_EQ(dynamic_cast<TimedSound*>(sound.get()), nullptr);
    sound->play();
    EXPECT_FALSE(playingAfter(*sound, 0.01));
    EXPECT_EQ(log(), PROBE_LOG + "narrato\nnav2_at.wav\nNav two reached\n");
}

TEST_F(SpeechClientTest, SameFileTwiceReplacesItButTheFirstSoundKeepsItsSample) {
    installFakeTool();
    toolWrites(1.0);
    makeClient();
    std::unique_ptr<Sound> first(client->speakTo("a long line", "nav1_at.wav"));
    toolWrites(0.05);
    std::unique_ptr<Sound> second(client->speakTo("short", "nav1_at.wav"));
    // The file now has the short tone's length, so the second request overwrote it.
    EXPECT_EQ(speechtest::readWav(dir.file("nav1_at.wav")).info.frames, 1102);

    first->play();
    // The first sound loaded the 1.0 s sample before the overwrite, so it still plays at 0.5 s;
    // the 0.05 s second one has ended by then.
    EXPECT_TRUE(playingAfter(*first, 0.5));
    first->stop();
    second->play();
    EXPECT_FALSE(playingAfter(*second, 0.5));
}

TEST_F(SpeechClientTest, SpeakWritesSpeechoutAndPlaysIt) {
    installFakeTool();
    toolWrites(0.5);
    makeClient();
    std::unique_ptr<Sound> sound(client->speak("hello"));
    // speak always writes to speechout.wav and starts playback itself.
    EXPECT_EQ(log(), PROBE_LOG + "narrato\nspeechout.wav\nhello\n");
    EXPECT_TRUE(fs::exists("speechout.wav"));
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(SpeechClientTest, RealToolSpeaksShellSyntaxLiterallyIntoALoadableFile) {
    installRealTool();
    EXPECT_EQ(makeClient(), "Text to speech engine found.\n");
    std::unique_ptr<Sound> sound(client->speakTo("Say \"hi\"; touch pwned $(touch pwned2)", "nav 1 at.wav"));
    auto wav = speechtest::readWav(dir.file("nav 1 at.wav"));
    ASSERT_TRUE(wav.opened);
    EXPECT_EQ(wav.info.samplerate, 22050);
    EXPECT_GT(wav.info.frames, 22050 / 2);
    sound->play();
    EXPECT_TRUE(playingAfter(*sound, 0.1));
    // Exactly three entries remain: no temp.wav and no file created by the shell text.
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"narrato", "nav 1 at.wav", "sounds.xml"}));
}

}  // namespace

namespace {

TEST(SpeechStartup, ProbeReportsBeforeTheTitleLineAndLeavesNoTestFile) {
    struct Case {
        const char* name;
        bool realTool;
        bool staleFile;
        const char* output;
    };
    const Case cases[] = {
        {"no tool", false, false, "Text to speech not available\nVorantis 1.6\n"},
        {"no tool, stale temp.wav", false, true, "Text to speech not available\nVorantis 1.6\n"},
        {"narrato", true, false, "Text to speech engine found.\nVorantis 1.6\n"},
        {"narrato, stale temp.wav", true, true, "Text to speech engine found.\nVorantis 1.6\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        if (c.realTool) fs::copy_file(NARRATO_PROGRAM, folder.file("narrato"));
        if (c.staleFile) testsupport::writeFile(folder.file("temp.wav"), "stale");
        // A separate process shows the real start-up order on standard output, which the probe
        // cannot reorder.
        auto result = speechtest::runProgram(SPEECH_STARTUP_PROGRAM, {"speech_startup"}, folder.path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, c.output);
        // Whichever way the probe went, temp.wav is gone afterwards, stale or not.
        EXPECT_FALSE(fs::exists(folder.file("temp.wav")));
    }
}

}  // namespace

namespace {

TEST(ProcessStart, ReportsTheExitStatusOrMinusOneWhenNothingStarts) {
    TempDir folder;
    ScopedWorkingDir in(folder.path());
    fs::copy_file(FAKE_NARRATO_PROGRAM, "tool");
    // The fake tool exits with status 1, and the "a b" argument is logged as one line.
    EXPECT_EQ(runProgramAndWait("./tool", {"tool", "out.wav", "a b"}), 1);
    EXPECT_EQ(readFile("narrato.log"), "tool\nout.wav\na b\n");
    // Only the named file is started: no search along the path.
    EXPECT_EQ(runProgramAndWait("./missing", {"missing"}), -1);
    // No sh exists in the folder, so nothing starts, and the folder keeps only the tool and its
    // log.
    EXPECT_EQ(runProgramAndWait("./sh", {"sh", "-c", "touch pwned"}), -1);
    EXPECT_EQ(listFolder(folder.path()), (std::vector<std::string>{"narrato.log", "tool"}));
}

}  // namespace
