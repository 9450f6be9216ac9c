/*
 * Tests the LightManager singleton against the GL light slots, of which the tables assume 8. Fixed
 * lights take slots in the order added, and the last one added is the sun. Local lights, nearest
 * first to the point given to applyLocalLights, fill the slots left over, but only when a
 * RecordingMission exists and dynamic lights are on. The fixture clears the manager before and
 * after each test, because the lights it is given live on a test's stack. The lighttest helpers
 * snapshot the slots so that untouched ones can be compared with their earlier state.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"
#include "graphics/LightManager.h"
#include "tests/lights/LightState.h"
#include "tests/support/GlTest.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/TestSupport.h"

namespace {

using lighttest::LightState;
using lighttest::SlotState;
using lighttest::Vec4;
using testsupport::GlTest;
using testsupport::RecordingMission;

// The settings singleton, read once from a small file of our own.
Settings& settings() {
    // Runs once. It writes a settings file into a temporary directory and makes that the working
    // directory only while Settings::instance() is first called. The returned pointer outlives
    // both the directory and the working-directory change.
    static Settings* settings = [] {
        testsupport::TempDir dir;
        testsupport::writeFile(dir.file("settings.xml"),
                               "<?xml version=\"1.0\"?>\n<settings dynamiclights=\"true\"/>\n");
        testsupport::ScopedWorkingDir cwd(dir.path());
        return Settings::instance();
    }();
    return *settings;
}

class LightManagerTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // An ASSERT in SetUp ends the test before any slot table indexes past the real slot count.
        ASSERT_EQ(lighttest::maxLights(), 8) << "the slot tables assume 8 light slots";
        // Drops lights a previous test may have left in the shared singleton.
        LightManager::getInstance().clear();
        lighttest::markAllSlots();
        // Reset each time because the settings object is shared and some cases switch dynamic
        // lights off.
        settings().setDynamicLights(true);
    }
    void TearDown() override {
        // The lights of a test live on its stack; the manager must not outlive them.
        LightManager::getInstance().clear();
        GlTest::TearDown();
    }
    LightManager& manager = LightManager::getInstance();
};

// Distinct colours per index let a slot's diffuse value say which light it holds. Using i + 1
// keeps index 0 from being black; for example, fixed light 2 is (0.3, 0.9, 0.5).
Color colourOfFixed(int i) { return Color(0.1f * static_cast<float>(i + 1), 0.9f, 0.5f); }
Color colourOfLocal(int i) { return Color(0.9f, 0.05f * static_cast<float>(i + 1), 0.25f); }
// GL reports a diffuse colour with four components, so an expected colour gets alpha 1.
Vec4 opaque(const Color& c) { return Vec4{c.r, c.g, c.b, 1.0f}; }

// a.setIndex(7) is overwritten: addLight numbers a, b and c as 0, 1 and 2. c, added last, is the
// sun, with its position (4, 5, 6) and its blue component 0.2.
TEST_F(LightManagerTest, FixedLightsAreNumberedInTheOrderAddedAndTheLastIsTheSun) {
    EXPECT_FALSE(manager.hasSun());
    DiffuseLight a, b, c;
    a.setIndex(7);
    c.setPosition(4, 5, 6);
    c.setDiffuse(Color(1, 0.9f, 0.2f));
    for (DiffuseLight* light : {&a, &b, &c}) manager.addLight(light);
    EXPECT_EQ(a.getIndex(), 0);
    EXPECT_EQ(b.getIndex(), 1);
    EXPECT_EQ(c.getIndex(), 2);
    ASSERT_TRUE(manager.hasSun());
    EXPECT_EQ(manager.getSunPosition(), Vec3(4, 5, 6));
    EXPECT_FLOAT_EQ(manager.getSunColor().b, 0.2f);
}

// Which light each of the 8 slots ends up with after apply and
// applyLocalLights at the origin: "f<i>" fixed light i, "l<i>" local light
// i, "off" disabled with zero diffuse, "kept" the state from before.
struct SlotCase {
    const char* name;
    // Whether a RecordingMission exists during the test. The "WithoutAMission" cases show that
    // nothing is lit without one.
    bool mission;
    bool dynamicLights;
    // Fixed light i sits at (0, i, 0) and is coloured colourOfFixed(i).
    int fixedLights;
    std::vector<float> localDistances;  // local light i sits at (distance, 0, 0)
    std::vector<std::string> slots;
};

// Makes gtest print a case by its name rather than as raw bytes.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class LightSlotTest : public LightManagerTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(LightSlotTest, SlotsHoldTheExpectedLights) {
    const SlotCase& c = GetParam();
    std::unique_ptr<RecordingMission> mission;
    if (c.mission) mission = std::make_unique<RecordingMission>();
    settings().setDynamicLights(c.dynamicLights);

    std::vector<std::unique_ptr<DiffuseLight>> fixed, local;
    for (int i = 0; i < c.fixedLights; ++i) {
        fixed.push_back(std::make_unique<DiffuseLight>(0, colourOfFixed(i), Vec3(0, static_cast<float>(i), 0)));
        manager.addLight(fixed.back().get());
    }
    for (size_t i = 0; i < c.localDistances.size(); ++i) {
        local.push_back(std::make_unique<DiffuseLight>(0, colourOfLocal(static_cast<int>(i)),
                                                        Vec3(c.localDistances[i], 0, 0)));
        manager.addLocalLight(local.back().get());
    }
    // Taken before apply, so that "kept" slots can be checked against exactly what they held.
    const LightState before = lighttest::readLightState();
    manager.apply();
    manager.applyLocalLights(Vec3(0, 0, 0));

    ASSERT_EQ(c.slots.size(), 8u);
    for (int slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot) + " should be " + c.slots[slot]);
        const std::string& want = c.slots[slot];
        SlotState s = lighttest::readSlot(slot);
        if (want == "kept") {
            EXPECT_EQ(s, before.slots[slot]);
        } else if (want == "off") {
            EXPECT_FALSE(s.enabled);
            EXPECT_EQ(s.diffuse, (Vec4{0, 0, 0, 0}));
        } else {
            // For example, "l3" gives i = 3 and a local light, and "f0" gives i = 0 and a fixed
            // light.
            const int i = std::stoi(want.substr(1));
            const bool isFixed = want[0] == 'f';
            EXPECT_TRUE(s.enabled);
            EXPECT_EQ(s.diffuse, opaque(isFixed ? colourOfFixed(i) : colourOfLocal(i)));
            // The light's own index must also match the slot it was given.
            EXPECT_EQ((isFixed ? fixed : local)[i]->getIndex(), slot);
        }
    }
}

const std::vector<std::string> kAllKept(8, "kept");

// First case: 3 fixed lights fill slots 0 to 2, which leaves 5. Of the local distances 7, 1, 6, 2,
// 5, 3, 4, the nearest five are 1 (l1), 2 (l3), 3 (l5), 4 (l6) and 5 (l4). In the equally-near
// case, l1, l2 and l3 all sit 2 away (l2 at -2), and only 2 slots are free, so l1 and l2 win by
// order added.
INSTANTIATE_TEST_SUITE_P(
    Cases, LightSlotTest,
    testing::Values(
        SlotCase{"FiveNearestOfSevenLocalLightsFillTheFreeSlots", true, true, 3, {7, 1, 6, 2, 5, 3, 4},
                 {"f0", "f1", "f2", "l1", "l3", "l5", "l6", "l4"}},
        SlotCase{"FreeSlotsWithoutLocalLightsAreSwitchedOff", true, true, 3, {},
                 {"f0", "f1", "f2", "off", "off", "off", "off", "off"}},
        SlotCase{"UnusedFreeSlotsAfterTheLocalLightsAreSwitchedOff", true, true, 2, {9, 3},
                 {"f0", "f1", "l1", "l0", "off", "off", "off", "off"}},
        SlotCase{"EquallyNearLocalLightsKeepTheOrderAdded", true, true, 6, {5, 2, -2, 2},
                 {"f0", "f1", "f2", "f3", "f4", "f5", "l1", "l2"}},
        SlotCase{"DynamicLightsOffLeaveTheFreeSlotsAlone", true, false, 3, {1, 2},
                 {"f0", "f1", "f2", "kept", "kept", "kept", "kept", "kept"}},
        SlotCase{"WithoutAMissionNothingIsLit", false, true, 3, {1, 2}, kAllKept},
        SlotCase{"WithoutAMissionOrDynamicLightsNothingIsLit", false, false, 3, {1, 2}, kAllKept}),
    [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

// Without a mission, or with dynamic lights off for the local lights, every
// slot and the model's ambient colour stay exactly as they were.
TEST_F(LightManagerTest, NothingChangesWithoutAMissionOrWithDynamicLightsOff) {
    DiffuseLight fixed(0, Color(1, 1, 1), Vec3(1, 2, 3));
    DiffuseLight nearby(0, Color(1, 0, 0), Vec3(0, 0, 1));
    AmbientLight ambient(Color(0.3f, 0.3f, 0.3f));
    manager.addLight(&fixed);
    manager.addLocalLight(&nearby);
    manager.setAmbientLight(&ambient);

    // First check: no RecordingMission exists yet, so apply and applyLocalLights must change
    // nothing.
    const LightState before = lighttest::readLightState();
    manager.apply();
    manager.applyLocalLights(Vec3());
    EXPECT_EQ(lighttest::readLightState(), before) << "no mission";

    // From here a mission exists, but with dynamic lights off, applyLocalLights must neither
    // change the slots nor call the mission.
    RecordingMission mission;
    settings().setDynamicLights(false);
    manager.applyLocalLights(Vec3());
    EXPECT_EQ(lighttest::readLightState(), before) << "dynamic lights off";
    EXPECT_TRUE(mission.calls().empty());
}

// GL stores a light position in eye coordinates, using the modelview matrix at the time it is set.
// The sun at (1, 2, 3), translated by (-5, 6, 7), becomes (-4, 8, 10, 1). apply must also leave
// the matrix exactly as it found it.
TEST_F(LightManagerTest, ApplyPlacesFixedLightsByTheModelViewMatrixAndKeepsIt) {
    RecordingMission mission;
    DiffuseLight sun(0, Color(1, 1, 0.5f), Vec3(1, 2, 3));
    AmbientLight ambient(Color(0.2f, 0.3f, 0.4f));
    manager.addLight(&sun);
    manager.setAmbientLight(&ambient);
    EXPECT_EQ(manager.getAmbientLight(), &ambient);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-5, 6, 7);
    GLfloat matrixBefore[16], matrixAfter[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore);
    manager.apply();
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter);
    EXPECT_TRUE(std::equal(matrixBefore, matrixBefore + 16, matrixAfter));

    LightState state = lighttest::readLightState();
    EXPECT_TRUE(state.slots[0].enabled);
    EXPECT_EQ(state.slots[0].position, (Vec4{-4, 8, 10, 1}));
    EXPECT_EQ(state.modelAmbient, (Vec4{0.2f, 0.3f, 0.4f, 1}));
}

// Removing once drops both entries of the light added twice, so kept is alone. With no fixed
// lights it takes slot 0, and slot 1 is off.
TEST_F(LightManagerTest, ALocalLightAddedTwiceAndRemovedOnceIsGone) {
    RecordingMission mission;
    DiffuseLight kept(0, Color(0, 1, 0), Vec3(5, 0, 0));
    DiffuseLight twice(0, Color(1, 0, 0), Vec3(1, 0, 0));
    manager.addLocalLight(&twice);
    manager.addLocalLight(&kept);
    manager.addLocalLight(&twice);
    manager.removeLocalLight(&twice);
    EXPECT_EQ(manager.getLocalLights(), (std::vector<DiffuseLight*>{&kept}));
    manager.applyLocalLights(Vec3());
    EXPECT_EQ(lighttest::readSlot(0).diffuse, (Vec4{0, 1, 0, 1}));
    EXPECT_FALSE(lighttest::readSlot(1).enabled);
}

// Every slot is enabled by hand first, to show that clear switches off even slots the manager
// never used.
TEST_F(LightManagerTest, ClearSwitchesEverySlotOffAndForgetsSunAndAmbient) {
    RecordingMission mission;
    DiffuseLight sun(0, Color(1, 1, 1), Vec3());
    DiffuseLight local(0, Color(1, 0, 0), Vec3());
    AmbientLight ambient(Color(0.1f, 0.1f, 0.1f));
    manager.addLight(&sun);
    manager.addLocalLight(&local);
    manager.setAmbientLight(&ambient);
    for (int slot = 0; slot < 8; ++slot) glEnable(GL_LIGHT0 + slot);

    manager.clear();
    for (int slot = 0; slot < 8; ++slot) EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + slot)) << slot;
    EXPECT_FALSE(manager.hasSun());
    EXPECT_EQ(manager.getAmbientLight(), nullptr);
    EXPECT_TRUE(manager.getFixedLights().empty());
    EXPECT_TRUE(manager.getLocalLights().empty());
}

TEST_F(LightManagerTest, ClearOnAFreshManagerSwitchesEverySlotOff) {
    // A separate instance, not the singleton, shows that clear does not depend on lights having
    // been added.
    LightManager fresh;
    for (int slot = 0; slot < 8; ++slot) glEnable(GL_LIGHT0 + slot);
    fresh.clear();
    for (int slot = 0; slot < 8; ++slot) EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + slot)) << slot;
}

// The sector deletes its lights after the manager is cleared; the next
// sector may have none. Nothing may reach the deleted lights.
TEST_F(LightManagerTest, LightsDeletedAfterClearAreNeverReachedAgain) {
    RecordingMission mission;
    auto sun = std::make_unique<DiffuseLight>(0, Color(1, 1, 0), Vec3(0, 0, 10));
    auto ambient = std::make_unique<AmbientLight>(Color(0.5f, 0.5f, 0.5f));
    auto local = std::make_unique<DiffuseLight>(0, Color(1, 0, 0), Vec3(1, 0, 0));
    manager.addLight(sun.get());
    manager.setAmbientLight(ambient.get());
    manager.addLocalLight(local.get());
    manager.apply();
    manager.applyLocalLights(Vec3());

    manager.clear();
    sun.reset();
    ambient.reset();
    local.reset();
    // Snapshot after clear. Once the sun, ambient and local light are gone, apply must not touch
    // the model ambient colour, and getSunPosition falls back to the zero vector.
    const LightState before = lighttest::readLightState();
    manager.apply();
    manager.applyLocalLights(Vec3());
    EXPECT_FALSE(manager.hasSun());
    EXPECT_EQ(manager.getSunPosition(), Vec3());
    LightState after = lighttest::readLightState();
    EXPECT_EQ(after.modelAmbient, before.modelAmbient);
    for (int slot = 0; slot < 8; ++slot) EXPECT_FALSE(after.slots[slot].enabled) << slot;
}

// Nine fixed lights for 8 slots. apply, applyLocalLights and clear must print nothing and raise no
// GL error. The ninth light is still numbered 8, and the local light finds no free slot.
TEST_F(LightManagerTest, MoreFixedLightsThanSlotsLightWhatFitsWithoutAnError) {
    RecordingMission mission;
    std::vector<std::unique_ptr<DiffuseLight>> lights;
    for (int i = 0; i < 9; ++i) {
        lights.push_back(std::make_unique<DiffuseLight>(0, colourOfFixed(i), Vec3()));
        manager.addLight(lights.back().get());
    }
    DiffuseLight local(0, Color(1, 0, 0), Vec3());
    manager.addLocalLight(&local);
    testing::internal::CaptureStdout();
    manager.apply();
    manager.applyLocalLights(Vec3());
    manager.clear();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(lights[8]->getIndex(), 8);
}

// The first eight fixed lights take slots 0 to 7 with their own colours. The ninth gets no slot.
TEST_F(LightManagerTest, NineFixedLightsFillEverySlotOnApply) {
    RecordingMission mission;
    std::vector<std::unique_ptr<DiffuseLight>> lights;
    for (int i = 0; i < 9; ++i) {
        lights.push_back(std::make_unique<DiffuseLight>(0, colourOfFixed(i), Vec3()));
        manager.addLight(lights.back().get());
    }
    manager.apply();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + slot)) << slot;
        EXPECT_EQ(lighttest::readSlot(slot).diffuse, opaque(colourOfFixed(slot))) << slot;
    }
}

// Removing the last fixed light, c, switches off its slot 2 and makes b the sun. Removing a then
// renumbers b to 0 and switches off slot 1. The local light takes that freed slot 1, and removing
// b leaves no sun.
TEST_F(LightManagerTest, RemovingAFixedLightRenumbersTheRestAndMovesTheSun) {
    RecordingMission mission;
    DiffuseLight a(0, colourOfFixed(0), Vec3()), b(0, colourOfFixed(1), Vec3()), c(0, colourOfFixed(2), Vec3());
    for (DiffuseLight* light : {&a, &b, &c}) manager.addLight(light);
    manager.apply();
    manager.removeLight(&c);
    EXPECT_EQ(manager.getFixedLights(), (std::vector<DiffuseLight*>{&a, &b}));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    EXPECT_FLOAT_EQ(manager.getSunColor().r, colourOfFixed(1).r);

    manager.removeLight(&a);
    EXPECT_EQ(b.getIndex(), 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1)) << "the slot given up at the end is off";
    DiffuseLight local(0, Color(1, 0, 0), Vec3());
    manager.addLocalLight(&local);
    manager.apply();
    manager.applyLocalLights(Vec3());
    EXPECT_EQ(local.getIndex(), 1) << "the local light takes the first free slot, not a fixed one";
    EXPECT_EQ(lighttest::readSlot(0).diffuse, opaque(colourOfFixed(1)));

    manager.removeLight(&b);
    EXPECT_FALSE(manager.hasSun());
}

}  // namespace
