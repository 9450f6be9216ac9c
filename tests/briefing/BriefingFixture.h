#pragma once

// What the briefing tests share: a folder of their own holding a model with
// real bounds and the stand-in speech tool, the frame clock on a hand-driven
// source, an audio backend that names what plays, and the briefing map made
// from a file the test writes.

#include <memory>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "mission/script/Script.h"
#include "mission/briefing/NavGrid.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace briefingtest {

// The counting backend, naming the samples that play and the streams made,
// played and stopped, in order.
class NamingAudio : public audiotest::CountingBackend {
public:
    ChannelHandle playSample(SampleHandle sample, int volume, bool loop) override;
    StreamHandle createStream(const std::string& file) override;
    bool playStream(StreamHandle stream, bool loop) override;
    void stopStream(StreamHandle stream) override;
    void freeStream(StreamHandle stream) override;

    // Sample files played, in order.
    std::vector<std::string> played;
    // "make NAME", "play NAME" (" looped" after a looped one), "stop NAME",
    // "free NAME" for streams.
    std::vector<std::string> streams;

private:
    std::vector<std::string> streamNames_;
};

// One run of the speech tool as the stand-in logged it.
struct SpeechRun {
    std::string file;
    std::string text;
};

// A ship element: model, attributes, its point.
std::string shipXml(const std::string& attributes, const Vec3& point, const std::string& model = "dart.mesh.bin");
// A navigation point element: attributes, what stands inside before the
// point (ships, messages), its point.
std::string navXml(const std::string& attributes, const std::string& inner, const Vec3& point);
// A briefing file: the root element's attributes and its content.
std::string briefingXml(const std::string& rootAttributes, const std::string& inner);
// Three points "Alpha", "Beta", "Gamma" (ids n0, n1, n2) at (0,0,0),
// (1000,0,0) and (1000,0,1000) with messages "Arrive N" and "Leave N", a ship
// at each (ids s0, s1, s2, the second an enemy), one autopilot ship (id a1,
// offset (20, 0, 0)) and the player's model.
std::string threePointBriefing();

class BriefingTest : public testsupport::GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the file; with lua, the briefing script beside it.
    void writeBriefing(const std::string& xml, const std::string& lua = "", const std::string& file = "b.briefing.xml");
    // The briefing map of the file written last.
    NavGrid& makeGrid(const std::string& file = "b.briefing.xml");
    // The stand-in speech tool as "./narrato" in the test's folder.
    void installFakeTool();
    // The runs the stand-in logged, the start-up probe aside.
    std::vector<SpeechRun> speechRuns();

    // One frame: the raw clock at ms, the frame clock ticked, the map
    // updated.
    void frame(uint32_t ms);

    // Statuses the exit hook saw.
    static std::vector<int>& exits();

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd_;
    NamingAudio audio_;
    std::unique_ptr<audiotest::ScopedBackend> useAudio_;
    std::unique_ptr<NavGrid> grid_;
};

// What the script's record(...) (testsupport::kLuaRecordFunction) kept last,
// as testsupport::recordedText gives it.
std::string recorded(Script* script);

}  // namespace briefingtest
