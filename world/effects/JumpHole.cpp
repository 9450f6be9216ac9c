/*
 * Animates a jump hole as one shared mesh scaled over time. fullScale fits the mesh to the target
 * size, phaseFactor gives the share of that scale by elapsed ms, and draw combines the two. It
 * draws the mesh part-transparent under a white ambient light until GONE, when it kills the
 * object.
 */
#include "world/effects/JumpHole.h"

#include <GL/glew.h>

#include "core/GLError.h"
#include "world/effects/EffectTime.h"
#include "world/SharedMesh.h"

namespace {

SharedMesh& holeMesh() {
    static SharedMesh mesh("jumphole2.obj", true);
    return mesh;
}

// A zero extent would divide by zero, so that axis keeps scale 1; otherwise factor 2, target 10
// and extent 4 give 5.
float axisScale(float factor, float target, float meshExtent) {
    if (meshExtent == 0.0f) return 1.0f;
    return factor * target / meshExtent;
}

}  // namespace

JumpHole::JumpHole(Mesh* mesh) : Object3d(mesh, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f) {
    setSpin(70.0f, 70.0f, 70.0f);
    startTime = Timer::now();
}

JumpHole::~JumpHole() = default;

int JumpHole::isKind(int mask) { return mask & 0x201; }

Vec3 JumpHole::fullScale(const Vec3& target, const Vec3& m) {
    Vec3 s(axisScale(2.0f, target.x, m.x), axisScale(2.0f, target.y, m.y),
           axisScale(3.0f, target.z, m.z));
    // x and y both take the larger of the two so the opening stays round: target (10, 20, 30) on a
    // mesh (2, 2, 6) gives (10, 20, 15), then (20, 20, 15).
    float wide = s.x > s.y ? s.x : s.y;
    s.x = wide;
    s.y = wide;
    return s;
}

float JumpHole::phaseFactor(int t) {
    if (t >= GONE) return 0.0f;
    if (t <= GROWN) return static_cast<float>(t) / GROWN;
    if (t < SHRINKS) return 1.0f;
    float f = 1.0f - static_cast<float>(t - SHRINKS) / static_cast<float>(GONE - SHRINKS);
    if (f < 0.0f) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    return f;
}

Vec3 JumpHole::currentScale() { return fullScale(targetSize, getSize()) * phaseFactor(msSince(startTime)); }

void JumpHole::draw() {
    const int t = msSince(startTime);
    // Its time is over: the hole is gone, nothing more is drawn.
    if (t >= GONE) {
        kill();
        return;
    }
    rollPositive();
    update();
    Vec3 scale = currentScale();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    {
        WhiteAmbientScope white;
        setMeshColor(Color(1.0f, 1.0f, 1.0f, 0.8f));
        setScale(scale);
        Object3d::draw();
        glDisable(GL_BLEND);
    }
    checkGLError(__LINE__, "JumpHole");
}

Mesh* JumpHole::getMesh() { return holeMesh().get(); }

void JumpHole::releaseMesh() { holeMesh().release(); }
