/*
 * Runs a shock wave as a shared ring mesh that widens linearly and fades with elapsed time, drawn
 * blended under a white ambient light. The object kills itself in the first drawing after 3000 x
 * duration ms.
 */
#include "world/effects/Shockwave.h"

#include <GL/glew.h>

#include "core/GLError.h"
#include "world/effects/EffectTime.h"
#include "world/SharedMesh.h"

namespace {

SharedMesh& ringMesh() {
    static SharedMesh mesh("shockwave.obj", false);
    return mesh;
}

}  // namespace

Shockwave::Shockwave(Mesh* mesh, float growth_, float duration_)
    : Object3d(mesh), startTime(Timer::now()), growth(growth_), duration(duration_) {}

Shockwave::~Shockwave() = default;

int Shockwave::isKind(int mask) { return mask & 0x201; }

float Shockwave::scaleAt(int t, float growth) {
    // t = 0 gives 1.5 x growth, and t = 2000 gives 3.5 x growth.
    return (static_cast<float>(t) / 1000.0f + 1.5f) * growth;
}

float Shockwave::alphaAt(int t, float duration) {
    // With duration 1, t = 1500 gives 0.5, and from t = 3000 on the alpha stays 0.
    float a = 1.0f - static_cast<float>(t) / (3000.0f * duration);
    return a < 0.0f ? 0.0f : a;
}

float Shockwave::currentScale() const { return scaleAt(msSince(startTime), growth); }

float Shockwave::currentAlpha() const { return alphaAt(msSince(startTime), duration); }

void Shockwave::draw() {
    const int t = msSince(startTime);
    const float s = scaleAt(t, growth);
    const float alpha = alphaAt(t, duration);
    // The last drawing: the ring shows once more, faded out.
    if (3000.0f * duration < static_cast<float>(t)) kill();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    {
        WhiteAmbientScope white;
        setMeshColor(Color(1.0f, 1.0f, 1.0f, alpha));
        // The y axis stays at 1 so the ring stays flat.
        setScale(s, 1.0f, s);
        Object3d::draw();
        glDisable(GL_BLEND);
    }
    checkGLError(__LINE__, "Shockwave");
}

Mesh* Shockwave::getMesh() { return ringMesh().get(); }

void Shockwave::releaseMesh() { ringMesh().release(); }
