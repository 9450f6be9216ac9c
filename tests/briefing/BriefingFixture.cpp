#include "tests/briefing/BriefingFixture.h"

#include <filesystem>
#include <sstream>

#include "audio/SoundFactory.h"
#include "audio/TextToSpeech.h"
#include "world/Camera.h"
#include "cockpit/TextOverlay.h"
#include "core/Constants.h"
#include "graphics/Mesh.h"
#include "mission/briefing/Briefing.h"
#include "mission/script/Script.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LuaRecord.h"

namespace fs = std::filesystem;

namespace briefingtest {


namespace {

// Statuses live in a function-local static so the plain function pointer recordExit can reach
// them; SetUp clears them for each test.
std::vector<int>& exitList() {
    static std::vector<int> statuses;
    return statuses;
}

void recordExit(int status) { exitList().push_back(status); }

// The speech client is made once per process, and learns then whether the
// tool works: it is made in a folder where the stand-in answers the probe.
void makeSpeechClientOnce() {
    static bool made = false;
    if (made) return;
    // The flag is set before the setup steps, so a later call returns at once even if one of those
    // steps threw.
    made = true;
    // Folder and working-directory change last only for this call, so the directory is restored
    // before SetUp moves into the test's own folder.
    testsupport::TempDir folder;
    testsupport::ScopedWorkingDir inside(folder.path());
    fs::copy_file(FAKE_NARRATO_PROGRAM, "narrato");
    audiotest::writeTone("fake-source.wav", 0.05);
    TextToSpeech::instance();
}

// Default stream formatting: 1000.0f prints "1000" and 0.5f prints "0.5", with six significant
// digits, so 1234567 prints as "1.23457e+06".
std::string format(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string pointXml(const Vec3& p) {
    return "<point x=\"" + format(p.x) + "\" y=\"" + format(p.y) + "\" z=\"" + format(p.z) + "\"/>\n";
}

}  // namespace

NamingAudio::ChannelHandle NamingAudio::playSample(SampleHandle sample, int volume, bool loop) {
    // Sample handles are 1-based indexes into loaded; a handle of 0 or past the end is forwarded
    // without being named.
    if (sample >= 1 && sample <= loaded.size()) played.push_back(loaded[sample - 1]);
    return CountingBackend::playSample(sample, volume, loop);
}

NamingAudio::StreamHandle NamingAudio::createStream(const std::string& file) {
    CountingBackend::createStream(file);
    streamNames_.push_back(file);
    streams.push_back("make " + file);
    // The handle is the new count of names, so the first stream is 1, matching the 1-based lookups
    // in the methods below; the base's own result is not used.
    return streamNames_.size();
}

bool NamingAudio::playStream(StreamHandle stream, bool loop) {
    // Unknown handles are still forwarded to the base, just not logged.
    if (stream >= 1 && stream <= streamNames_.size())
        streams.push_back("play " + streamNames_[stream - 1] + (loop ? " looped" : ""));
    return CountingBackend::playStream(stream, loop);
}

void NamingAudio::stopStream(StreamHandle stream) {
    if (stream >= 1 && stream <= streamNames_.size()) streams.push_back("stop " + streamNames_[stream - 1]);
    CountingBackend::stopStream(stream);
}

void NamingAudio::freeStream(StreamHandle stream) {
    if (stream >= 1 && stream <= streamNames_.size()) streams.push_back("free " + streamNames_[stream - 1]);
    CountingBackend::freeStream(stream);
}

std::string shipXml(const std::string& attributes, const Vec3& point, const std::string& model) {
    return "<ship name=\"" + model + "\" " + attributes + ">\n" + pointXml(point) + "</ship>\n";
}

std::string navXml(const std::string& attributes, const std::string& inner, const Vec3& point) {
    return "<navpoint " + attributes + ">\n" + inner + pointXml(point) + "</navpoint>\n";
}

std::string briefingXml(const std::string& rootAttributes, const std::string& inner) {
    return "<?xml version=\"1.0\"?>\n<briefing " + rootAttributes + ">\n" + inner + "</briefing>\n";
}

std::string threePointBriefing() {
    const Vec3 points[3] = {Vec3(0, 0, 0), Vec3(1000, 0, 0), Vec3(1000, 0, 1000)};
    const char* names[3] = {"Alpha", "Beta", "Gamma"};
    std::string inner = shipXml("autopilot=\"true\" scriptid=\"a1\"", Vec3(20, 0, 0));
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        // Only the second point, Beta, gets an enemy ship; Alpha and Gamma get friends.
        const std::string alignment = i == 1 ? "alignment=\"enemy\"" : "alignment=\"friend\"";
        // For i = 0 this yields name Alpha, id n0, ship s0 at (0,0,50), then "Arrive 0" and "Leave
        // 0", then the point (0,0,0).
        inner += navXml("radius=\"100\" name=\"" + std::string(names[i]) + "\" scriptid=\"n" + n + "\"",
                        shipXml("autopilot=\"false\" " + alignment + " scriptid=\"s" + n + "\"", Vec3(0, 0, 50)) +
                            "<atmessage>Arrive " + n + "</atmessage>\n<leavingmessage>Leave " + n +
                            "</leavingmessage>\n",
                        points[i]);
    }
    return briefingXml("playership=\"dart.mesh.bin\"", inner);
}

void BriefingTest::SetUp() {
    GlTest::SetUp();
    makeSpeechClientOnce();
    // The test folder becomes current only after the speech client is made, so every relative copy
    // and write below lands in dir_.
    cwd_ = std::make_unique<testsupport::ScopedWorkingDir>(dir_.path());
    for (const char* file : {"dart.mesh.bin", "missile.bmp", "kestrel.mesh.bin", "kestrel_hull.bmp", "canopy.bmp",
                             "engine.bmp", "fontsans10.png", "fontsans10.dat",
                             "fontsans15.png", "fontsans15.dat"}) {
        fs::copy_file(fs::path(VORANTIS_DATA_DIR) / file, file);
    }
    testsupport::writeFile("sounds.xml", audiotest::soundsXml());
    useAudio_ = std::make_unique<audiotest::ScopedBackend>(&audio_);
    audiotest::setAudioSettings(true, true);
    exitList().clear();
    Script::setExitHook(&recordExit);
    timeFactor = 0.001f;
    testsupport::useFakeClock();
    // Two ticks 100 ms apart give the fake clock a prior time before the first frame.
    testsupport::tickAt(4900);
    testsupport::tickAt(5000);
    Camera::setCurrent(nullptr);
    TextOverlay::getInstance()->setText("");
}

void BriefingTest::TearDown() {
    // The grid goes first, before the briefing, meshes and sounds it may use are cleared.
    grid_.reset();
    // The voice goes while its backend is still the one in use.
    Briefing::getInstance()->start();
    Briefing::getInstance()->clear();
    Mesh::deleteAll();
    SoundFactory::destroyInstance();
    Script::setExitHook(nullptr);
    testsupport::restoreClock();
    timeFactor = 1.0f;
    Camera::setCurrent(nullptr);
    // The backend and working folder are undone only after everything that could still play or
    // read files.
    useAudio_.reset();
    cwd_.reset();
    GlTest::TearDown();
}

void BriefingTest::writeBriefing(const std::string& xml, const std::string& lua, const std::string& file) {
    testsupport::writeFile(file, xml);
    // The record function is prepended so the test's Lua can call record; the script's name comes
    // from NavGrid::scriptNameFor.
    if (!lua.empty()) testsupport::writeFile(NavGrid::scriptNameFor(file), testsupport::kLuaRecordFunction + lua);
}

NavGrid& BriefingTest::makeGrid(const std::string& file) {
    // Making a new grid destroys any previous one.
    grid_ = std::make_unique<NavGrid>(file);
    return *grid_;
}

void BriefingTest::installFakeTool() { fs::copy_file(FAKE_NARRATO_PROGRAM, "narrato"); }

std::vector<SpeechRun> BriefingTest::speechRuns() {
    std::vector<SpeechRun> runs;
    if (!fs::exists("narrato.log")) return runs;
    // Each run logs "narrato", the file and the text, one a line; a text
    // may hold line feeds of its own, so a run ends where the next begins.
    std::vector<std::string> lines;
    std::istringstream in(testsupport::readFile("narrato.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (size_t i = 0; i < lines.size();) {
        // Lines before the first "narrato", and a final "narrato" with no file after it, are
        // skipped.
        if (lines[i] != "narrato" || i + 1 >= lines.size()) {
            ++i;
            continue;
        }
        // Example: "narrato", "a.wav", "Hello", "world", "narrato", "b.wav", "Hi" gives {a.wav,
        // "Hello\nworld"} and {b.wav, "Hi"}; a text line reading exactly "narrato" would split a
        // run.
        SpeechRun run{lines[i + 1], ""};
        size_t j = i + 2;
        for (bool first = true; j < lines.size() && lines[j] != "narrato"; ++j, first = false)
            run.text += (first ? "" : "\n") + lines[j];
        runs.push_back(run);
        i = j;
    }
    return runs;
}

void BriefingTest::frame(uint32_t ms) {
    testsupport::tickAt(ms);
    // Without a grid, a frame only moves the clock.
    if (grid_) grid_->update();
}

std::vector<int>& BriefingTest::exits() { return exitList(); }

std::string recorded(Script* script) {
    std::vector<Variable> list;
    // Reads the saved variables under "out", which the recorded text is built from.
    script->collectSavedVars("out", list);
    return testsupport::recordedText(list);
}

}  // namespace briefingtest
