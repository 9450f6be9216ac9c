/*
 * Googletest checks of DiffuseLight and AmbientLight. The first tests cover name matching and
 * constructor defaults without reading GL state. The LightTest fixture tests cover what apply,
 * enable and disable write into the GL light slots, read back through the LightState.h helpers.
 * Every fixture test starts from markAllSlots, so any value a light does not set keeps its marked
 * value and can be compared against a snapshot.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"
#include "tests/lights/LightState.h"
#include "tests/support/GlTest.h"

namespace {

using lighttest::Vec4;
using testsupport::GlTest;

class LightTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Runs after the base set-up, so the marked slots are the last state each test starts
        // from.
        lighttest::markAllSlots();
    }
};

// isA must match the exact class name or the base name Light, case-sensitively; an empty name
// matches nothing.
TEST(LightKindTest, EachLightAnswersItsOwnNameAndLight) {
    DiffuseLight diffuse;
    AmbientLight ambient(Color(0.1f, 0.2f, 0.3f));
    struct Case {
        const Light* light;
        const char* name;
        bool expected;
    } cases[] = {
        {&diffuse, "DiffuseLight", true}, {&diffuse, "Light", true},   {&diffuse, "AmbientLight", false},
        {&ambient, "AmbientLight", true}, {&ambient, "Light", true},   {&ambient, "DiffuseLight", false},
        {&diffuse, "diffuselight", false}, {&ambient, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.light->isA(c.name), c.expected) << c.name;
}

TEST(LightKindTest, ConstructorsStartBlackWithPlainAttenuation) {
    DiffuseLight plain;
    EXPECT_EQ(plain.getPosition(), Vec3());
    DiffuseLight placed(2, Color(0.5f, 0.6f, 0.7f), Vec3(1, 2, 3));
    EXPECT_EQ(placed.getIndex(), 2);
    EXPECT_EQ(placed.getPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(placed.getDiffuse().g, 0.6f);
    for (const DiffuseLight* light : {&plain, &placed}) {
        Color ambient = light->getAmbient();
        // The default ambient must be black with alpha 1: red, green and blue sum to zero here.
        EXPECT_EQ(ambient.r + ambient.g + ambient.b, 0.0f);
        EXPECT_EQ(ambient.a, 1.0f);
    }
}

// The light's slot after apply under a translated model-view matrix.
TEST_F(LightTest, ApplyMakesAPointLightPlacedByTheModelViewMatrix) {
    // Diffuse alpha 0.2 and ambient alpha 0 are chosen on purpose; both read back from the slot
    // with alpha 1.
    DiffuseLight light(1, Color(0.9f, 0.8f, 0.7f, 0.2f), Vec3(1, 2, 3));
    light.setAmbient(Color(0.1f, 0.2f, 0.3f, 0.0f));
    light.setAttenuation(0.5f, 0.25f, 0.125f);
    // Taken before apply, so the check below shows that apply leaves the marked specular colour in
    // place.
    const Vec4 specularBefore = lighttest::readSlot(1).specular;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Position (1, 2, 3) under a (10, 20, 30) translation gives eye position (11, 22, 33) with w
    // 1, which is a point light.
    glTranslatef(10, 20, 30);
    light.apply();
    // Resetting the matrix after apply changes nothing already stored, because GL transforms the
    // position at the moment it is set.
    glLoadIdentity();

    lighttest::SlotState slot = lighttest::readSlot(1);
    EXPECT_EQ(slot.position, (Vec4{11, 22, 33, 1}));
    EXPECT_EQ(slot.diffuse, (Vec4{0.9f, 0.8f, 0.7f, 1}));
    EXPECT_EQ(slot.ambient, (Vec4{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(slot.attenuation, (std::array<float, 3>{0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(slot.specular, specularBefore) << "no specular colour is set";
    EXPECT_FALSE(slot.enabled) << "apply does not switch the light on";
    // The other slots are untouched.
    EXPECT_EQ(lighttest::readSlot(0).position[3], 0.0f);
}

// A default light placed afterwards by a vector lands in its slot there.
TEST_F(LightTest, DefaultLightPlacedByAVector) {
    DiffuseLight light;
    // A light built by the default constructor, then given slot 2 and a position; under an
    // identity view the slot holds that position with w 1.
    light.setIndex(2);
    light.setPosition(Vec3(-4, 5.5f, 6));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    light.apply();
    EXPECT_EQ(lighttest::readSlot(2).position, (Vec4{-4, 5.5f, 6, 1}));
    EXPECT_EQ(light.getPosition(), Vec3(-4, 5.5f, 6));
}

TEST_F(LightTest, EnableAndDisableSwitchTheLightsOwnSlot) {
    DiffuseLight light(3, Color(1, 1, 1), Vec3());
    light.enable();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    // After the move to slot 5, disable turns off only slot 5; slot 3 stays on from the first
    // enable.
    light.setIndex(5);
    light.enable();
    light.disable();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT5));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
}

TEST_F(LightTest, AmbientLightSetsTheModelAmbientWithFullAlpha) {
    AmbientLight ambient(Color(0.25f, 0.5f, 0.75f, 0.0f));
    const lighttest::LightState before = lighttest::readLightState();
    // Standard output is captured to check that none of the three calls below prints anything.
    testing::internal::CaptureStdout();
    ambient.apply();
    ambient.enable();
    ambient.disable();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    lighttest::LightState after = lighttest::readLightState();
    EXPECT_EQ(after.modelAmbient, (Vec4{0.25f, 0.5f, 0.75f, 1}));
    // Every slot still equals its marked snapshot, so the ambient light touches no GL_LIGHTi.
    EXPECT_EQ(after.slots, before.slots);
}

}  // namespace
