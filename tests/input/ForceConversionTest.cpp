/*
 * Checks, without any device, how platform::ForceParameters become an SDL_HapticEffect and how
 * evdev axis codes become axis roles. commonOf reads the fields that every SDL effect struct
 * shares from whichever union member the kind selects. That lets one table of expected values
 * cover constant, ramp and periodic effects alike. Every test is table-driven, and each failure
 * message or trace names its row's kind or input.
 */
#include <gtest/gtest.h>
#include <linux/input.h>

#include "platform/input/ForceConversion.h"
#include "platform/input/Stick.h"

using platform::ForceKind;
using platform::ForceParameters;

namespace {

// Fields that every kind shares, read from whichever of SDL's structs the kind uses.
struct Common {
    Uint16 type;
    Uint8 directionType;
    Sint32 direction;
    Uint32 length;
    Uint16 delay, attackLength, attackLevel, fadeLength, fadeLevel;
};

// Works on any SDL effect struct that has these member names, so the constant, ramp and periodic
// members all go through one body.
template <typename T>
Common commonOf(const T& e) {
    return {e.type, e.direction.type, e.direction.dir[0], e.length, e.delay,
            e.attack_length, e.attack_level, e.fade_length, e.fade_level};
}

// Constant and Ramp have their own union members; every other kind is read from the periodic
// member.
Common commonOf(const SDL_HapticEffect& e, ForceKind kind) {
    if (kind == ForceKind::Constant) return commonOf(e.constant);
    if (kind == ForceKind::Ramp) return commonOf(e.ramp);
    return commonOf(e.periodic);
}

}  // namespace

TEST(ForceConversion, EveryKindHasItsSdlType) {
    struct Case { ForceKind kind; unsigned int type; };
    // Square is expected to go out as SDL_HAPTIC_SINE, so on the device it is indistinguishable
    // from Sine and only ForceParameters keeps the two apart.
    const Case cases[] = {
        {ForceKind::Constant, SDL_HAPTIC_CONSTANT},   {ForceKind::Ramp, SDL_HAPTIC_RAMP},
        {ForceKind::Square, SDL_HAPTIC_SINE},         {ForceKind::Sine, SDL_HAPTIC_SINE},
        {ForceKind::Triangle, SDL_HAPTIC_TRIANGLE},   {ForceKind::SawtoothUp, SDL_HAPTIC_SAWTOOTHUP},
        {ForceKind::SawtoothDown, SDL_HAPTIC_SAWTOOTHDOWN},
    };
    for (const Case& c : cases) {
        ForceParameters p;
        p.kind = c.kind;
        SDL_HapticEffect e = platform::toHapticEffect(p);
        EXPECT_EQ(e.type, c.type) << static_cast<int>(c.kind);
        // hapticTypeOf must agree with the type toHapticEffect writes, since callers use it to ask
        // the device about support before making the effect.
        EXPECT_EQ(platform::hapticTypeOf(c.kind), c.type);
        EXPECT_EQ(commonOf(e, c.kind).directionType, SDL_HAPTIC_POLAR);
    }
}

TEST(ForceConversion, CommonFieldsScaleClampAndWrap) {
    struct Case {
        int duration, direction, attackLevel, attackTime, fadeLevel, fadeTime;
        Uint32 length;
        Sint32 dir;
        Uint16 attackLevelOut, attackLengthOut, fadeLevelOut, fadeLengthOut;
    };
    // Worked rows: attackLevel 5000 gives 5000 x 32767 / 10000 = 16383 after truncation. Duration
    // -1 means endless, while -9000 wraps to 27000. A level of 20000 clamps to 32767, and 70000000
    // us is 70000 ms, which clamps to 65535. Negative levels and times become 0. In the third row
    // 72100 wraps to 100, 999 us truncates to 0 ms, fadeLevel 1 gives 3, and 65535999 us is
    // exactly 65535 ms.
    const Case cases[] = {
        // plain values: microseconds to milliseconds, levels x 32767 / 10000
        {500000, 9000, 10000, 20000, 5000, 300000, 500, 9000, 32767, 20, 16383, 300},
        // endless, negative direction, levels out of range, times past 16 bits
        {-1, -9000, 20000, 70000000, -100, -5000, SDL_HAPTIC_INFINITY, 27000, 32767, 65535, 0, 0},
        // other negative durations are empty; directions past a full turn wrap
        {-5000, 72100, 0, 999, 1, 65535999, 0, 100, 0, 0, 3, 65535},
        {0, 35999, 0, 0, 0, 0, 0, 35999, 0, 0, 0, 0},
    };
    // One kind per union member, so a field written into the wrong member shows as a mismatch.
    for (ForceKind kind : {ForceKind::Constant, ForceKind::Ramp, ForceKind::Triangle}) {
        for (const Case& c : cases) {
            ForceParameters p;
            p.kind = kind;
            p.duration = c.duration;
            p.direction = c.direction;
            p.attackLevel = c.attackLevel;
            p.attackTime = c.attackTime;
            p.fadeLevel = c.fadeLevel;
            p.fadeTime = c.fadeTime;
            Common got = commonOf(platform::toHapticEffect(p), kind);
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " duration " << c.duration);
            EXPECT_EQ(got.length, c.length);
            EXPECT_EQ(got.direction, c.dir);
            // The delay is expected to be 0 for every row, whatever the input.
            EXPECT_EQ(got.delay, 0);
            EXPECT_EQ(got.attackLevel, c.attackLevelOut);
            EXPECT_EQ(got.attackLength, c.attackLengthOut);
            EXPECT_EQ(got.fadeLevel, c.fadeLevelOut);
            EXPECT_EQ(got.fadeLength, c.fadeLengthOut);
        }
    }
}

// The scaling truncates toward zero: -5000 x 32767 / 10000 = -16383.5 gives -16383. Clamping is
// symmetric, so -40000 gives -32767, not -32768.
TEST(ForceConversion, KindValuesScaleAndClamp) {
    ForceParameters constant;
    constant.magnitude = -5000;
    EXPECT_EQ(platform::toHapticEffect(constant).constant.level, -16383);
    constant.magnitude = -40000;
    EXPECT_EQ(platform::toHapticEffect(constant).constant.level, -32767);

    ForceParameters ramp;
    ramp.kind = ForceKind::Ramp;
    ramp.rampStart = 10000;
    ramp.rampEnd = -12000;
    SDL_HapticEffect r = platform::toHapticEffect(ramp);
    EXPECT_EQ(r.ramp.start, 32767);
    EXPECT_EQ(r.ramp.end, -32767);

    struct Case { int magnitude, offset, phase, period; Sint16 mag, off; Uint16 ph, per; };
    // Row one: 10000 gives 32767, -2500 gives -8191, phase 9000 passes through, and 50000 us gives
    // 50 ms. Row two: a negative magnitude becomes 0, phase 36000 wraps to 0, and 100000000 us
    // clamps to 65535 ms. Row three: 2000 gives 6553, phase -4500 wraps to 31500, and a negative
    // period becomes 0.
    const Case waves[] = {
        {10000, -2500, 9000, 50000, 32767, -8191, 9000, 50},
        {-3000, 30000, 36000, 100000000, 0, 32767, 0, 65535},
        {2000, 0, -4500, -1000, 6553, 0, 31500, 0},
    };
    for (const Case& c : waves) {
        ForceParameters p;
        p.kind = ForceKind::SawtoothDown;
        p.magnitude = c.magnitude;
        p.offset = c.offset;
        p.phase = c.phase;
        p.period = c.period;
        SDL_HapticPeriodic w = platform::toHapticEffect(p).periodic;
        EXPECT_EQ(w.magnitude, c.mag) << c.magnitude;
        EXPECT_EQ(w.offset, c.off) << c.offset;
        EXPECT_EQ(w.phase, c.ph) << c.phase;
        EXPECT_EQ(w.period, c.per) << c.period;
    }
}

// Roles come out in the order the codes are listed. Hat codes are dropped, throttle and rudder
// both become Slider, RX becomes Other, and an empty list gives no roles.
TEST(StickAxes, EvdevCodesGiveRolesInSdlOrder) {
    using platform::AxisRole;
    struct Case { std::vector<int> codes; std::vector<AxisRole> roles; };
    const Case cases[] = {
        {{ABS_X, ABS_Y, ABS_Z, ABS_RZ}, {AxisRole::X, AxisRole::Y, AxisRole::Z, AxisRole::Rz}},
        // hats are not axes; a throttle slider is a slider
        {{ABS_X, ABS_Y, ABS_THROTTLE, ABS_HAT0X, ABS_HAT0Y}, {AxisRole::X, AxisRole::Y, AxisRole::Slider}},
        {{ABS_X, ABS_Y, ABS_RX, ABS_RZ, ABS_RUDDER}, {AxisRole::X, AxisRole::Y, AxisRole::Other, AxisRole::Rz, AxisRole::Slider}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::axisRolesFromAbsCodes(c.codes), c.roles);
    // Without evdev codes, roles go by position: the first four are X, Y, Z and Rz, and anything
    // after them is Other.
    EXPECT_EQ(platform::axisRolesByIndex(5),
              (std::vector<AxisRole>{AxisRole::X, AxisRole::Y, AxisRole::Z, AxisRole::Rz, AxisRole::Other}));
}
