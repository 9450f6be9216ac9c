/*
 * Drives one fixed-function OpenGL light slot, chosen by index_, from the stored colours, position
 * and attenuation. enable and disable switch the slot on and off while apply uploads the values,
 * and setIndex changes which slot the next calls touch.
 */
#include "graphics/DiffuseLight.h"

#include <GL/gl.h>

#include <cstring>

#include "core/GLError.h"

DiffuseLight::DiffuseLight() = default;

DiffuseLight::DiffuseLight(int index, const Color& diffuse, const Vec3& position)
    : position_(position), diffuse_(diffuse), index_(index) {}

bool DiffuseLight::isA(const char* name) const {
    // Its own name is tested before deferring to Light, so the test answers true for both
    // "DiffuseLight" and "Light".
    if (name && std::strcmp(name, "DiffuseLight") == 0) return true;
    return Light::isA(name);
}

void DiffuseLight::enable() { glEnable(GL_LIGHT0 + index_); }

void DiffuseLight::disable() { glDisable(GL_LIGHT0 + index_); }

void DiffuseLight::setAttenuation(float constant, float linear, float quadratic) {
    // apply uploads the three factors whether or not this was called; the defaults 1, 0, 0 give no
    // falloff with distance.
    attenuationSet_ = true;
    constantAttenuation_ = constant;
    linearAttenuation_ = linear;
    quadraticAttenuation_ = quadratic;
}

void DiffuseLight::apply() {
    const GLenum light = GL_LIGHT0 + index_;
    const GLfloat ambient[4] = {ambient_.r, ambient_.g, ambient_.b, 1.0f};
    const GLfloat diffuse[4] = {diffuse_.r, diffuse_.g, diffuse_.b, 1.0f};
    // w = 1 makes it a positional light, and OpenGL places it by the model-view matrix current at
    // this call.
    const GLfloat position[4] = {position_.x, position_.y, position_.z, 1.0f};
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_POSITION, position);
    glLightf(light, GL_CONSTANT_ATTENUATION, constantAttenuation_);
    glLightf(light, GL_LINEAR_ATTENUATION, linearAttenuation_);
    glLightf(light, GL_QUADRATIC_ATTENUATION, quadraticAttenuation_);
    checkGLError(__LINE__, "DiffuseLight");
}
