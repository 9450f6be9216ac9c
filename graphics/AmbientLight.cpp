/*
 * Answers isA for its own name before asking Light, and sets the light model's global ambient
 * colour with alpha 1, then checks for GL errors.
 */
#include "graphics/AmbientLight.h"

#include <GL/gl.h>

#include <cstring>

#include "core/GLError.h"

bool AmbientLight::isA(const char* name) const {
    if (name && std::strcmp(name, "AmbientLight") == 0) return true;
    return Light::isA(name);
}

void AmbientLight::apply() {
    const GLfloat ambient[4] = {color_.r, color_.g, color_.b, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    checkGLError(__LINE__, "AmbientLight");
}
