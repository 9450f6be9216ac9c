/*
 * Supplies the viewer's axes for pictures that face the camera, and a scope that swaps the scene's
 * ambient light for a white one and back.
 */
#include "world/effects/EffectTime.h"

#include <GL/glew.h>

#include "world/Camera.h"
#include "graphics/AmbientLight.h"
#include "graphics/LightManager.h"

void viewerAxes(Vec3& up, Vec3& right) {
    Camera* camera = Camera::getCurrent();
    up = camera->getUp();
    right = camera->getRight();
    const Vec3 zero;
    if (up == zero) up = Vec3(0, 1, 0);
    if (right == zero) right = Vec3(1, 0, 0);
}

namespace {

// Built on first call and kept until exit, so the pointer handed to the light manager stays valid.
AmbientLight* whiteAmbient() {
    static AmbientLight light(Color(1.0f, 1.0f, 1.0f));
    return &light;
}

}  // namespace

WhiteAmbientScope::WhiteAmbientScope() : saved_(LightManager::getInstance().getAmbientLight()) {
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, savedModel_);
    LightManager::getInstance().setAmbientLight(whiteAmbient());
}

WhiteAmbientScope::~WhiteAmbientScope() {
    LightManager::getInstance().setAmbientLight(saved_);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, savedModel_);
}
