#pragma once

#include "core/Color.h"
#include "core/Vec3.h"
#include "graphics/Light.h"

// A point light in OpenGL light slot GL_LIGHT0 + index, with diffuse and
// ambient colours and attenuation; it has no specular colour.
class DiffuseLight : public Light {
public:
    // Position zero, both colours black; the index must be set before use.
    DiffuseLight();
    // Ambient colour black.
    DiffuseLight(int index, const Color& diffuse, const Vec3& position);

    bool isA(const char* name) const override;
    void enable() override;
    void disable() override;
    // Puts colours, position (w = 1, placed by the current model-view matrix)
    // and attenuation into the light's slot.
    void apply() override;

    void setAmbient(const Color& color) { ambient_ = color; }
    void setDiffuse(const Color& color) { diffuse_ = color; }
    void setAttenuation(float constant, float linear, float quadratic);
    void setPosition(float x, float y, float z) { position_ = Vec3(x, y, z); }
    void setPosition(const Vec3& position) { position_ = position; }
    void setIndex(int index) { index_ = index; }

    Color getDiffuse() const { return diffuse_; }
    Color getAmbient() const { return ambient_; }
    Vec3 getPosition() const { return position_; }
    int getIndex() const { return index_; }

private:
    Vec3 position_;
    Color diffuse_{0.0f, 0.0f, 0.0f, 1.0f};
    Color ambient_{0.0f, 0.0f, 0.0f, 1.0f};
    int index_ = 0;
    bool attenuationSet_ = false;
    float constantAttenuation_ = 1.0f;
    float linearAttenuation_ = 0.0f;
    float quadraticAttenuation_ = 0.0f;
};
