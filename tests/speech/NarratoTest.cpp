// The speech tool: its logic with scripted engines, the real engine, and the
// program itself as the game starts it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>

#include "speechtool/Narrato.h"
#include "tests/speech/RunProgram.h"
#include "tests/speech/WavFiles.h"
#include "tests/support/TestSupport.h"

using speechtest::listFolder;
using speechtest::readWav;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;

namespace {

// The usage text common to every wrong call; each test appends the listing of the arguments it
// passed.
const std::string USAGE_HEAD =
    "Usage: narrato file.wav \"text to speak\"\n\n"
    "  narrato takes 2 arguments:\n"
    "    File name and text-to-speak.\n"
    "    If text-to-speak consists of multiple words, it must be in quotes(\"\")\n"
    "      Like this\n  C:> narrato.exe file.wav \"hello there.  Have a nice day\"\n\n";

// An engine whose answers the test decides; it records what it was asked.
class ScriptedEngine : public SpeechEngine {
public:
    // Switches that decide the engine's answers: whether start succeeds, the status selectVoice
    // returns (0 counts as success in these tests), the sample rate reported and the samples
    // spoken.
    bool startWorks = true;
    int voiceStatus = 0;
    int rate = narrato::OUTPUT_RATE;
    std::vector<short> speech{100, -100, 200, -200, 300};

    // Counters and the texts received, so a test can prove a step was or was not reached.
    int starts = 0;
    int voices = 0;
    std::vector<std::string> spoken;

    bool start() override {
        ++starts;
        return startWorks;
    }
    int selectVoice() override {
        ++voices;
        return voiceStatus;
    }
    int sampleRate() const override { return rate; }
    // Records the text and passes the samples to sink in two calls, so the tool must join pieces
    // rather than keep only the last one.
    bool speak(const std::string& text, const SampleSink& sink) override {
        spoken.push_back(text);
        // Delivered in two pieces, as a real engine does.
        std::size_t half = speech.size() / 2;
        sink(speech.data(), half);
        sink(speech.data() + half, speech.size() - half);
        return true;
    }
};

// The result of one in-process run: exit code, everything written to the output stream and each
// wait the tool asked for.
struct ToolRun {
    int code;
    std::string output;
    std::vector<std::chrono::milliseconds> waits;
};

// Runs the tool in this process with a wait that only records its length, so the usage path's
// ten-second pause costs no time.
ToolRun runTool(const std::vector<std::string>& args, SpeechEngine& engine) {
    ToolRun run;
    std::ostringstream out;
    run.code = narrato::run(args, engine, [&run](std::chrono::milliseconds ms) { run.waits.push_back(ms); }, out);
    run.output = out.str();
    return run;
}

// Reads four bytes at at as a little-endian unsigned number, starting from the highest byte and
// shifting left each step.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Reads two bytes at at as a little-endian unsigned number.
std::uint16_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Every file the tool writes must be 16-bit PCM WAV, mono, at 22050 Hz.
void expectSpeechFormat(const speechtest::WavContent& wav) {
    ASSERT_TRUE(wav.opened);
    EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(wav.info.samplerate, 22050);
    EXPECT_EQ(wav.info.channels, 1);
}

}  // namespace

// With 0, 1 or 3 arguments the tool prints the usage and the numbered arguments, waits once for
// 10000 ms, returns -1, never starts the engine and writes no file.
TEST(NarratoUsage, WrongArgumentCountPrintsUsageWaitsAndFails) {
    struct Case {
        std::vector<std::string> args;
        std::string listing;
    };
    const std::vector<Case> cases = {
        {{}, "  You entered 0 parameters: \n"},
        {{"x.wav"}, "  You entered 1 parameters: \n1: x.wav\n"},
        {{"x.wav", "hello", "there"}, "  You entered 3 parameters: \n1: x.wav\n2: hello\n3: there\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listing);
        TempDir dir;
        ScopedWorkingDir cwd(dir.path());
        ScriptedEngine engine;
        ToolRun run = runTool(c.args, engine);
        EXPECT_EQ(run.code, -1);
        EXPECT_EQ(run.output, USAGE_HEAD + c.listing);
        EXPECT_EQ(run.waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(10000)});
        EXPECT_EQ(engine.starts, 0);
        EXPECT_TRUE(listFolder(dir.path()).empty());
    }
}

// If the engine cannot start, the tool stops at once with code 0, no output, no voice selection
// and no file.
TEST(NarratoFailures, EngineThatCannotStartEndsSilentlyWithZero) {
    TempDir dir;
    ScriptedEngine engine;
    engine.startWorks = false;
    ToolRun run = runTool({dir.file("out.wav"), "hello"}, engine);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(engine.voices, 0);
    EXPECT_TRUE(engine.spoken.empty());
    EXPECT_TRUE(listFolder(dir.path()).empty());
}

TEST(NarratoFailures, MissingVoiceReportsStatusAndWritesNothing) {
    TempDir dir;
    ScriptedEngine engine;
    engine.voiceStatus = 0x100006FF;
    ToolRun run = runTool({dir.file("out.wav"), "hello"}, engine);
    EXPECT_EQ(run.code, 1);
    // The voice status 0x100006FF is printed in decimal, 268437247, followed by a second number;
    // nothing is spoken and no file is left behind.
    EXPECT_EQ(run.output, "hr=268437247 -2147221164\n");
    EXPECT_TRUE(engine.spoken.empty());
    EXPECT_TRUE(listFolder(dir.path()).empty());
}

// The target's folder does not exist, so the file cannot be created: nothing is printed, the
// engine speaks nothing and the run ends with 1.
TEST(NarratoFailures, UncreatableFileIsSilentSpeaksNothingAndEndsWithOne) {
    TempDir dir;
    ScriptedEngine engine;
    std::string target = dir.file("missing/out.wav");
    ToolRun run = runTool({target, "hello"}, engine);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(engine.spoken.empty());
    EXPECT_TRUE(listFolder(dir.path()).empty());
}

// A successful run returns 1, prints nothing, passes the text to the engine unchanged and writes
// the two sample pieces as one WAV.
TEST(NarratoOutput, WritesTheEngineSamplesAsTheOnlyFile) {
    TempDir dir;
    ScriptedEngine engine;
    std::string text = "Say \"hi\"; touch pwned $(touch pwned2) <b>`id`</b>";
    ToolRun run = runTool({dir.file("out.wav"), text}, engine);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(engine.spoken, std::vector<std::string>{text});
    auto wav = readWav(dir.file("out.wav"));
    expectSpeechFormat(wav);
    EXPECT_EQ(wav.samples, engine.speech);
    // No temporary file is left beside it.
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"out.wav"});
}

// Three nested folders of 100 characters plus a 244-character file name push the path past 260
// characters; the file must still be written at that exact path.
TEST(NarratoOutput, LongFileNamesAreBoundInFull) {
    TempDir dir;
    ScriptedEngine engine;
    std::string name = std::string(240, 'n') + ".wav";
    std::string target = dir.path();
    // Deep enough that the whole path is well over 260 characters.
    for (int i = 0; i < 3; ++i) {
        target += "/" + std::string(100, static_cast<char>('a' + i));
        std::filesystem::create_directory(target);
    }
    target += "/" + name;
    ASSERT_GT(target.size(), 260u);
    ToolRun run = runTool({target, "hello"}, engine);
    EXPECT_EQ(run.code, 1);
    auto wav = readWav(target);
    expectSpeechFormat(wav);
    EXPECT_EQ(wav.samples, engine.speech);
}

// Samples at other rates are resampled to 22050 Hz by linear interpolation, and the last output
// sample repeats the final input sample.
TEST(NarratoOutput, OtherEngineRatesAreResampledTo22050) {
    struct Case {
        int rate;
        std::vector<short> in;
        std::vector<short> out;
    };
    // At 11025 Hz each input sample gets one midpoint after it, so {0,100,200} becomes
    // {0,50,100,150,200,200}; at 44100 Hz every second sample is kept.
    const std::vector<Case> cases = {
        {11025, {0, 100, 200}, {0, 50, 100, 150, 200, 200}},
        {44100, {0, 10, 20, 30, 40, 50, 60, 70}, {0, 20, 40, 60}},
        {16000, {0, 160, 320, 480, 640, 800, 960, 1120, 1280, 1440, 1600, 1760, 1920, 2080, 2240, 2400},
         // i * 160 * 16000 / 22050, the last one held at the final input sample
         {0, 116, 232, 348, 464, 580, 697, 813, 929, 1045, 1161, 1277, 1393, 1509, 1625, 1741, 1858, 1974, 2090,
          2206, 2322, 2400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        TempDir dir;
        ScriptedEngine engine;
        engine.rate = c.rate;
        engine.speech = c.in;
        runTool({dir.file("out.wav"), "hello"}, engine);
        auto wav = readWav(dir.file("out.wav"));
        expectSpeechFormat(wav);
        EXPECT_EQ(wav.samples, c.out);
    }
}

// The system's engine, in this process.
TEST(NarratoSystemEngine, SpeaksIntoA22050HzMonoPcmWav) {
    TempDir dir;
    std::string target = dir.file("out.wav");
    auto engine = createSystemSpeechEngine();
    // The real engine must produce a non-empty WAV for the sentence; the tool's code 1 marks
    // success here too.
    ASSERT_EQ(runTool({target, "hello there. Have a nice day"}, *engine).code, 1);
    auto longer = readWav(target);
    expectSpeechFormat(longer);
    EXPECT_GT(longer.info.frames, 0);

    // The header is checked byte by byte at the offsets of a canonical 44-byte WAV header.
    std::string bytes = testsupport::readFile(target);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    EXPECT_EQ(le16(bytes, 20), 1);      // PCM
    // The byte rate 44100 is 22050 samples a second times 2 bytes per mono 16-bit sample; the
    // block align 2 is one such sample.
    EXPECT_EQ(le32(bytes, 28), 44100u);  // byte rate
    EXPECT_EQ(le16(bytes, 32), 2);      // block align
    EXPECT_EQ(le16(bytes, 34), 16);     // bits per sample
}

// The program as the game starts it.
TEST(NarratoProgram, SpeaksShellSyntaxLiterallyAndRunsNothing) {
    // Started as a separate program, it must speak the text with its quotes and shell syntax as
    // plain words and leave "out.wav" as the folder's only file.
    TempDir dir;
    auto result = speechtest::runProgram(NARRATO_PROGRAM,
                                         {"narrato", "out.wav", "Say \"hi\"; touch pwned $(touch pwned2) `touch pwned3` 'q'"},
                                         dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    auto wav = readWav(dir.file("out.wav"));
    expectSpeechFormat(wav);
    EXPECT_GT(wav.info.frames, 0);
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"out.wav"});
}

// Three runs into the same "out.wav": each replaces the file, and shorter texts give fewer frames,
// down to the empty text, which still yields a valid WAV.
TEST(NarratoProgram, RerunsReplaceTheFileAndAnEmptyTextGivesAValidWav) {
    TempDir dir;
    std::vector<sf_count_t> frames;
    for (const char* text : {"hello there. Have a nice day", "hi", ""}) {
        auto result = speechtest::runProgram(NARRATO_PROGRAM, {"narrato", "out.wav", text}, dir.path());
        ASSERT_EQ(result.status, 1);
        auto wav = readWav(dir.file("out.wav"));
        expectSpeechFormat(wav);
        frames.push_back(wav.info.frames);
    }
    EXPECT_LT(frames[1], frames[0]);
    EXPECT_LT(frames[2], frames[1]);
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"out.wav"});
}

// A target in a missing folder ends the program with 1, no output and no file.
TEST(NarratoProgram, MissingFolderEndsWithOneAndNoOutput) {
    TempDir dir;
    auto result = speechtest::runProgram(NARRATO_PROGRAM, {"narrato", "nowhere/out.wav", "hello"}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(listFolder(dir.path()).empty());
}

TEST(NarratoProgram, OneArgumentPrintsUsageAndEndsWith255AfterTenSeconds) {
    TempDir dir;
    auto result = speechtest::runProgram(NARRATO_PROGRAM, {"narrato", "x.wav"}, dir.path());
    // The in-process code -1 reaches the process status as 255, the low 8 bits; the run lasts at
    // least 9.9 seconds because the real ten-second wait is made.
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, USAGE_HEAD + "  You entered 1 parameters: \n1: x.wav\n");
    EXPECT_GE(result.seconds, 9.9);
    EXPECT_TRUE(listFolder(dir.path()).empty());
}
