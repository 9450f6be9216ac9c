/*
 * Tests reading force files into ForceEffectHandles and driving the resulting effects on a
 * recorded force-feedback device. The fixture attaches a virtual "Force Stick", which the
 * recording backend reports as haptic, and takes the manager's force-feedback joystick. It then
 * clears the log so each test sees only its own calls. read writes the XML to one temporary file
 * and parses it through ForceFile, and the caller owns the returned handle. played plays a handle
 * and returns the one effect sent. Expected values use the same scaling as the conversion tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "input/ForceEffect.h"
#include "input/ForceEffectHandle.h"
#include "input/ForceFile.h"
#include "input/Joystick.h"
#include "input/JoystickManager.h"
#include "platform/input/Stick.h"
#include "tests/input/InputTestSupport.h"
#include "tests/support/TestSupport.h"

using inputtest::RecordingHapticBackend;
using inputtest::VirtualStick;
using platform::ForceKind;

namespace {

class ForceEffectTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::initJoystickServices());
        JoystickManager::instance().release();
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
        // The stick must be attached before the lookup, because the manager keeps a failed lookup
        // until release.
        stick_ = std::make_unique<VirtualStick>("Force Stick", 3, 4, 1);
        joystick_ = JoystickManager::instance().getForceFeedbackJoystick();
        ASSERT_NE(joystick_, nullptr);
        // Drops the calls made while the joystick was opened.
        log().calls.clear();
    }
    void TearDown() override {
        // The manager's joystick is released while the virtual stick it opened still exists.
        JoystickManager::instance().release();
        stick_.reset();
    }

    inputtest::HapticLog& log() { return *haptics_.log; }

    // Reads an effect file written into the temporary folder.
    std::unique_ptr<ForceEffectHandle> read(const std::string& xml, ForceFeedbackDevice* device) {
        // Every read reuses this one file name, so each call overwrites the previous file.
        std::string path = dir_.file("effect.force.xml");
        testsupport::writeFile(path, xml);
        ForceFile file(path.c_str(), device);
        // ForceFile hands over its handle, and the unique_ptr deletes it when the test is done
        // with it.
        return std::unique_ptr<ForceEffectHandle>(file.getHandle());
    }
    std::unique_ptr<ForceEffectHandle> read(const std::string& xml) { return read(xml, joystick_); }

    // Plays the handle and answers what the device was sent.
    SDL_HapticEffect played(ForceEffectHandle& handle) {
        // Clearing first makes the size check mean exactly one effect went out for this play.
        log().sent.clear();
        handle.play();
        EXPECT_EQ(log().sent.size(), 1u);
        // Answers a zeroed effect when nothing was sent, so the test reports a failure instead of
        // reading an empty vector.
        return log().sent.empty() ? SDL_HapticEffect{} : log().sent.back();
    }

    // Declared first so it is destroyed last: the backend stays installed until after the stick
    // and the joystick are gone.
    RecordingHapticBackend haptics_{{"Force Stick"}};
    std::unique_ptr<VirtualStick> stick_;
    Joystick* joystick_ = nullptr;
    testsupport::TempDir dir_;
};

// Worked values: attack_level 2000 gives 2000 x 32767 / 10000 = 6553, 10000 us is 10 ms,
// decay_level 1000 gives 3276, and 20000 us is 20 ms.
const char* const ENVELOPE =
    "<direction value=\"9000\"/>\n"
    "<envelope attack_level=\"2000\" attack_time=\"10000\" decay_level=\"1000\" decay_time=\"20000\"/>\n";

template <typename T>
void expectCommon(const T& e, Uint16 type, Uint32 length) {
    EXPECT_EQ(e.type, type);
    EXPECT_EQ(e.length, length);
    EXPECT_EQ(e.direction.type, SDL_HAPTIC_POLAR);
    EXPECT_EQ(e.direction.dir[0], 9000);
    EXPECT_EQ(e.delay, 0);
    EXPECT_EQ(e.attack_level, 6553);
    EXPECT_EQ(e.attack_length, 10);
    // "decay" fills the fade fields
    EXPECT_EQ(e.fade_level, 3276);
    EXPECT_EQ(e.fade_length, 20);
}

// Compares every ForceParameters field one by one. The start delay lives on the effect, not in the
// parameters, so tests compare it separately.
bool sameParameters(const platform::ForceParameters& a, const platform::ForceParameters& b) {
    return a.kind == b.kind && a.duration == b.duration && a.direction == b.direction &&
           a.attackLevel == b.attackLevel && a.attackTime == b.attackTime && a.fadeLevel == b.fadeLevel &&
           a.fadeTime == b.fadeTime && a.magnitude == b.magnitude && a.rampStart == b.rampStart &&
           a.rampEnd == b.rampEnd && a.offset == b.offset && a.phase == b.phase && a.period == b.period;
}

}  // namespace

// start_delay stays on the effect and does not go to the device: expectCommon still expects a
// delay of 0. value 5000 becomes 16383.
TEST_F(ForceEffectTest, ConstantAndRampFiles) {
    auto constant = read(std::string("<constantforce start_delay=\"100\" duration=\"500000\">\n") + ENVELOPE +
                         "<constant value=\"5000\"/>\n</constantforce>\n");
    ASSERT_FALSE(constant->isEmpty());
    EXPECT_EQ(constant->getEffect()->getStartDelay(), 100);
    SDL_HapticEffect c = played(*constant);
    expectCommon(c.constant, SDL_HAPTIC_CONSTANT, 500);
    EXPECT_EQ(c.constant.level, 16383);

    // A duration of -1 becomes SDL_HAPTIC_INFINITY. start -10000 becomes -32767, and end 2500
    // truncates from 8191.75 to 8191.
    auto ramp = read(std::string("<rampforce duration=\"-1\">\n") + ENVELOPE +
                     "<ramp start=\"-10000\" end=\"2500\"/>\n</rampforce>\n");
    ASSERT_FALSE(ramp->isEmpty());
    SDL_HapticEffect r = played(*ramp);
    expectCommon(r.ramp, SDL_HAPTIC_RAMP, SDL_HAPTIC_INFINITY);
    EXPECT_EQ(r.ramp.start, -32767);
    EXPECT_EQ(r.ramp.end, 8191);
}

TEST_F(ForceEffectTest, PeriodicFilesByWaveType) {
    struct Case { const char* type; ForceKind kind; Uint16 sdlType; };
    const Case cases[] = {
        {"square", ForceKind::Square, SDL_HAPTIC_SINE},  // SDL has no square wave
        {"triangle", ForceKind::Triangle, SDL_HAPTIC_TRIANGLE},
        {"sine", ForceKind::Sine, SDL_HAPTIC_SINE},
        {"sawtooth up", ForceKind::SawtoothUp, SDL_HAPTIC_SAWTOOTHUP},
        {"sawtooth down", ForceKind::SawtoothDown, SDL_HAPTIC_SAWTOOTHDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // amplitude 8000 gives 26213, offset -1000 gives -3276, phase 4500 passes through, and
        // period 40000 us gives 40 ms.
        auto handle = read(std::string("<periodicforce duration=\"250000\">\n") + ENVELOPE +
                           "<periodic type=\"" + c.type +
                           "\" phase=\"4500\" period=\"40000\" offset=\"-1000\" amplitude=\"8000\"/>\n"
                           "</periodicforce>\n");
        ASSERT_FALSE(handle->isEmpty());
        EXPECT_EQ(handle->getEffect()->getParameters().kind, c.kind);
        SDL_HapticEffect e = played(*handle);
        expectCommon(e.periodic, c.sdlType, 250);
        EXPECT_EQ(e.periodic.magnitude, 26213);
        EXPECT_EQ(e.periodic.offset, -3276);
        EXPECT_EQ(e.periodic.phase, 4500);
        EXPECT_EQ(e.periodic.period, 40);
    }
}

// Each case is a file that yields no effect, because a name is wrong in case, missing or unknown,
// or the text is not XML.
TEST_F(ForceEffectTest, FilesThatBuildNothingLeaveTheHandleEmpty) {
    struct Case { const char* what; const char* xml; };
    const Case cases[] = {
        {"wave names are exact", "<periodicforce><periodic type=\"Sine\" amplitude=\"5000\"/></periodicforce>"},
        {"periodic without type", "<periodicforce><periodic amplitude=\"5000\"/></periodicforce>"},
        {"unknown root", "<springforce duration=\"1000\"><constant value=\"5000\"/></springforce>"},
        {"names are case-sensitive", "<ConstantForce><constant value=\"5000\"/></ConstantForce>"},
        {"not XML", "constantforce"},
    };
    for (const Case& c : cases) {
        auto handle = read(c.xml);
        EXPECT_TRUE(handle->isEmpty()) << c.what;
    }
    // Even a file that does not exist gives a handle; it is just empty.
    ForceFile missing(dir_.file("missing.force.xml").c_str(), joystick_);
    std::unique_ptr<ForceEffectHandle> handle(missing.getHandle());
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->isEmpty());

    // An empty handle does nothing at all.
    log().calls.clear();
    testing::internal::CaptureStdout();
    handle->setDirection(9000);
    handle->play();
    handle->stop();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(log().calls.empty());
}

// A device that refuses the effect's type and a null device both give an empty handle. With no
// device, no call reaches the recorded device at all.
TEST_F(ForceEffectTest, RefusedEffectOrNoDeviceLeavesTheHandleEmpty) {
    const std::string constant = "<constantforce duration=\"1000\"><constant value=\"5000\"/></constantforce>";
    // Clears only the constant-force bit, so the support query for this effect fails and
    // everything else is still supported.
    log().capabilities = ~SDL_HAPTIC_CONSTANT;
    EXPECT_TRUE(read(constant)->isEmpty());
    log().capabilities = ~0u;
    EXPECT_FALSE(read(constant)->isEmpty());
    log().calls.clear();
    EXPECT_TRUE(read(constant, nullptr)->isEmpty());
    EXPECT_TRUE(log().calls.empty());
}

// In b, the later periodic element changes only the type it names. The phase, period, offset and
// amplitude from the first element stay. Of the two directions, the last one wins. So a and b must
// end with equal parameters.
TEST_F(ForceEffectTest, ChildOrderDoesNotMatterAndLastValueCounts) {
    auto a = read(
        "<periodicforce duration=\"300000\" start_delay=\"5\">\n"
        "<direction value=\"18000\"/>\n"
        "<envelope attack_level=\"100\" attack_time=\"200\" decay_level=\"300\" decay_time=\"400\"/>\n"
        "<periodic type=\"triangle\" phase=\"100\" period=\"20000\" offset=\"10\" amplitude=\"7000\"/>\n"
        "</periodicforce>\n");
    auto b = read(
        "<periodicforce start_delay=\"5\" duration=\"300000\">\n"
        "<envelope attack_level=\"100\" attack_time=\"200\" decay_level=\"300\" decay_time=\"400\"/>\n"
        "<periodic type=\"sine\" period=\"20000\" amplitude=\"7000\" offset=\"10\" phase=\"100\"/>\n"
        "<direction value=\"9000\"/>\n"
        "<direction value=\"18000\"/>\n"
        "<periodic type=\"triangle\"/>\n"
        "</periodicforce>\n");
    ASSERT_FALSE(a->isEmpty());
    ASSERT_FALSE(b->isEmpty());
    EXPECT_TRUE(sameParameters(a->getEffect()->getParameters(), b->getEffect()->getParameters()));
    EXPECT_EQ(b->getEffect()->getParameters().kind, ForceKind::Triangle);
    EXPECT_EQ(b->getEffect()->getParameters().direction, 18000);
    EXPECT_EQ(a->getEffect()->getStartDelay(), b->getEffect()->getStartDelay());
}

// An element with no attributes leaves every parameter at its default, and a zero duration goes
// out as a length of 0.
TEST_F(ForceEffectTest, MissingAttributesStayZero) {
    auto handle = read("<constantforce><constant/></constantforce>");
    ASSERT_FALSE(handle->isEmpty());
    const platform::ForceParameters& p = handle->getEffect()->getParameters();
    EXPECT_TRUE(sameParameters(p, platform::ForceParameters{}));
    EXPECT_EQ(handle->getEffect()->getStartDelay(), 0);
    EXPECT_EQ(played(*handle).constant.length, 0u);
}

// Out-of-range numbers clamp to the ends of int. 2147483647 us is 2147483 ms, and clamping stops
// short of the -1 that means endless. A very large negative duration gives 0. The value
// 99999999999 gives the full level 32767.
TEST_F(ForceEffectTest, NumbersBeyondTheIntRangeStopAtItsEnds) {
    struct Case {
        const char* duration;
        Uint32 length;  // milliseconds on the device
    } cases[] = {
        {"99999999999999999999", 2147483u},  // not -1, which would run for ever
        {"2147483648", 2147483u},
        {"-99999999999", 0u},
        {"-1", SDL_HAPTIC_INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        auto handle = read(std::string("<constantforce duration=\"") + c.duration +
                           "\"><constant value=\"99999999999\"/></constantforce>");
        ASSERT_FALSE(handle->isEmpty());
        SDL_HapticEffect e = played(*handle);
        EXPECT_EQ(e.constant.length, c.length);
        EXPECT_EQ(e.constant.level, 32767);
    }
}

// A device that fails while the file builds its effect: the exception comes
// through and the file's handle is freed (the leak checker shows it).
TEST_F(ForceEffectTest, AThrowWhileReadingFreesTheHandle) {
    // A Joystick with no device behind it, whose constant-force factory always throws.
    class FailingJoystick : public Joystick {
    public:
        ConstantForce* createConstantForce() override { throw std::runtime_error("device gone"); }
    } failing;
    // The exception comes out of read through ForceFile.
    EXPECT_THROW(read("<constantforce><constant value=\"5\"/></constantforce>", &failing), std::runtime_error);
}

TEST_F(ForceEffectTest, NestedRootKeepsTheLastEffectOnly) {
    // The inner root ends first and builds a constant force; the outer one
    // replaces it (under the leak checker a lost constant force shows).
    auto handle = read(
        "<periodicforce>\n<periodic type=\"sine\" amplitude=\"100\"/>\n"
        "<constantforce><constant value=\"5\"/></constantforce>\n</periodicforce>\n");
    ASSERT_FALSE(handle->isEmpty());
    EXPECT_EQ(handle->getEffect()->getParameters().kind, ForceKind::Sine);
}

// The first play downloads the effect, so "new 0" comes after the support query. Replacing the
// effect destroys the old one on the device.
TEST_F(ForceEffectTest, HandleReplacesAndDeletesItsEffect) {
    ForceEffectHandle handle;
    handle.setEffect(joystick_->createConstantForce());
    handle.play();
    EXPECT_EQ(log().calls, (std::vector<std::string>{"supports 1", "new 0", "run 0 x1"}));
    log().calls.clear();
    handle.setEffect(joystick_->createRamp());
    EXPECT_TRUE(log().contains("destroy 0"));

    log().calls.clear();
    // A direction set before the first play is in the effect sent by that play.
    handle.setDirection(27000);
    handle.play();
    handle.stop();
    EXPECT_EQ(log().calls, (std::vector<std::string>{"new 1", "run 1 x1", "stop 1"}));
    EXPECT_EQ(log().sent.back().ramp.direction.dir[0], 27000);
}

// Follows one effect from creation to deletion. A device id exists only after the first download
// or play. Each later play sends an update before it runs.
TEST_F(ForceEffectTest, EffectLifecycleOnTheDevice) {
    std::unique_ptr<ConstantForce> effect(joystick_->createConstantForce());
    ASSERT_NE(effect, nullptr);
    log().calls.clear();
    // Nothing exists on the device before the first download or play.
    EXPECT_FALSE(effect->isPlaying());
    effect->stop();
    EXPECT_TRUE(log().calls.empty());

    effect->setMagnitude(10000);
    effect->download();
    effect->setMagnitude(5000);
    effect->play();
    effect->play();
    // The download sends "new" with the first magnitude; each play then updates with the current
    // magnitude before running.
    EXPECT_EQ(log().calls, (std::vector<std::string>{"new 0", "update 0", "run 0 x1", "update 0", "run 0 x1"}));
    // sent[0] is the download at 10000, giving 32767; sent[1] is the first play's update at 5000,
    // giving 16383.
    EXPECT_EQ(log().sent[0].constant.level, 32767);
    EXPECT_EQ(log().sent[1].constant.level, 16383);

    // A status of 1 reads as playing; both 0 and the error value -1 read as not playing.
    log().status = 1;
    EXPECT_TRUE(effect->isPlaying());
    log().status = 0;
    EXPECT_FALSE(effect->isPlaying());
    log().status = -1;
    EXPECT_FALSE(effect->isPlaying());
    // Without status reports the device is never asked.
    log().status = 1;
    log().capabilities = ~SDL_HAPTIC_STATUS;
    log().calls.clear();
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(log().contains("status 0"));

    // A failed run only prints a message; the effect stays usable and is still destroyed below.
    log().runFails = true;
    testing::internal::CaptureStdout();
    effect->play();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bad force effect play\n");

    log().calls.clear();
    // Deleting the effect frees its device id and sends nothing else.
    effect.reset();
    EXPECT_EQ(log().calls, std::vector<std::string>{"destroy 0"});
}
