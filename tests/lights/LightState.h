/*
 * Snapshots the fixed-function OpenGL light state so tests can compare it before and after the
 * code under test runs. readSlot fills a SlotState for one GL_LIGHTi, and readLightState gathers
 * every slot up to GL_MAX_LIGHTS plus the light-model ambient into a LightState. The defaulted
 * equality and PrintTo let googletest compare and print these snapshots. markAllSlots writes
 * distinct values into each slot first, so a later read shows which slots changed and what changed
 * in them.
 */
#pragma once

#include <GL/gl.h>

#include <array>
#include <ostream>
#include <vector>

namespace lighttest {

using Vec4 = std::array<float, 4>;

// Everything OpenGL keeps about one light slot.
struct SlotState {
    bool enabled = false;
    Vec4 ambient{};
    Vec4 diffuse{};
    Vec4 specular{};
    Vec4 position{};
    std::array<float, 3> attenuation{};
    // Memberwise comparison of every field, with exact float equality, so one differing component
    // fails the check.
    bool operator==(const SlotState&) const = default;
};

// googletest finds this overload by argument-dependent lookup and uses it to print a SlotState
// when an EXPECT_EQ on slots fails.
inline void PrintTo(const SlotState& s, std::ostream* os) {
    auto four = [os](const char* name, const Vec4& v) {
        *os << " " << name << " (" << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3] << ")";
    };
    *os << (s.enabled ? "on" : "off");
    four("ambient", s.ambient);
    four("diffuse", s.diffuse);
    four("specular", s.specular);
    four("position", s.position);
    *os << " attenuation (" << s.attenuation[0] << ", " << s.attenuation[1] << ", " << s.attenuation[2] << ")";
}

// The whole light state: every slot and the model's ambient colour.
struct LightState {
    std::vector<SlotState> slots;
    Vec4 modelAmbient{};
    bool operator==(const LightState&) const = default;
};

inline int maxLights() {
    // Starts at 0, so the loops over slots run no times if the query writes nothing.
    GLint slots = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &slots);
    return slots;
}

inline SlotState readSlot(int slot) {
    const GLenum light = GL_LIGHT0 + slot;
    SlotState s;
    s.enabled = glIsEnabled(light) == GL_TRUE;
    glGetLightfv(light, GL_AMBIENT, s.ambient.data());
    glGetLightfv(light, GL_DIFFUSE, s.diffuse.data());
    glGetLightfv(light, GL_SPECULAR, s.specular.data());
    // OpenGL hands back the position in eye coordinates, as the model-view matrix transformed it
    // when it was set, not the values passed to glLightfv.
    glGetLightfv(light, GL_POSITION, s.position.data());
    glGetLightfv(light, GL_CONSTANT_ATTENUATION, &s.attenuation[0]);
    glGetLightfv(light, GL_LINEAR_ATTENUATION, &s.attenuation[1]);
    glGetLightfv(light, GL_QUADRATIC_ATTENUATION, &s.attenuation[2]);
    return s;
}

inline LightState readLightState() {
    LightState state;
    for (int slot = 0; slot < maxLights(); ++slot) state.slots.push_back(readSlot(slot));
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, state.modelAmbient.data());
    return state;
}

// Puts a recognisable state into every slot (disabled, slot-numbered colours,
// identity model-view), so any change a test did not expect shows.
inline void markAllSlots() {
    // With an identity model-view, the stored positions equal the literals below; the push and pop
    // leave the caller's matrix as it was.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (int slot = 0; slot < maxLights(); ++slot) {
        const GLenum light = GL_LIGHT0 + slot;
        // A component that depends on the slot: slot 0 gets 0.01 and slot 2 gets 0.03, so values
        // copied from one slot into another are visible.
        const float f = 0.01f * static_cast<float>(slot + 1);
        const GLfloat ambient[4] = {f, 0.2f, 0.3f, 0.4f};
        const GLfloat diffuse[4] = {0.5f, f, 0.6f, 0.7f};
        const GLfloat specular[4] = {0.8f, 0.9f, f, 0.25f};
        // A w of 0 makes every marked slot directional, so a test can recognise a slot it did not
        // touch by this 0.
        const GLfloat position[4] = {f, -2.0f, 3.0f, 0.0f};
        glLightfv(light, GL_AMBIENT, ambient);
        glLightfv(light, GL_DIFFUSE, diffuse);
        glLightfv(light, GL_SPECULAR, specular);
        glLightfv(light, GL_POSITION, position);
        glLightf(light, GL_CONSTANT_ATTENUATION, 2.0f + f);
        glLightf(light, GL_LINEAR_ATTENUATION, 0.5f);
        glLightf(light, GL_QUADRATIC_ATTENUATION, 0.125f);
        // Left disabled so that any later enable shows in the snapshot.
        glDisable(light);
    }
    const GLfloat modelAmbient[4] = {0.15f, 0.25f, 0.35f, 0.45f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    glPopMatrix();
}

}  // namespace lighttest
