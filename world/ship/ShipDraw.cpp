/*
 * Draws a ship each frame through the fixed-function OpenGL pipeline. draw() first draws the base
 * mesh, the hull parts and the thrusters in the ship's own frame, which is a translate to position
 * followed by applyBasis with forward and up. It then draws a shield flash while its timer runs,
 * an optional flattened shadow limited by the stencil, and the turrets, each lit by the lights
 * near it. Last, it refreshes the turrets' matrices and may add damage smoke. Each block pushes
 * and pops its own modelview matrix, so no transform leaks from one block into the next.
 */
#include <GL/glew.h>
#include <GL/glu.h>

#include "world/Camera.h"
#include "core/GLError.h"
#include "core/GlCapabilities.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/CubeMap.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "graphics/Thruster.h"
#include "world/ship/Ship.h"
#include "world/ship/Turret.h"
#include "world/ship/TurretMatrices.h"

// The thrusters' flame length is speed relative to cruise speed; for example, speed 60 at cruise
// 40 gives 1.5. A cruise speed of zero gives 0 instead of dividing by zero.
float ship::flameStretch() const {
    if (cruiseSpeed == 0.0f) return 0.0f;
    return speed / cruiseSpeed;
}

// Arms the shadow pass that draw runs through drawStenciled. The shadow is drawn flat on the plane
// y = height.
void ship::setStencilHighlight(float height) {
    shadowHeight = height;
    stencilShadow = true;
}

// Each part is placed at the ship's position, turned into the ship's basis, then moved by its own
// offset in that frame. Null parts and parts without a mesh are skipped. With a tint, the mesh
// colour is set before drawing and reset afterwards to white, not to whatever colour it had
// before.
void ship::drawHullParts(const Color* tint) {
    for (MeshPoint* part : hullParts) {
        if (!part || !part->getMesh()) continue;
        glPushMatrix();
        glTranslatef(position.x, position.y, position.z);
        applyBasis(forward, up);
        Vec3 o = part->getOffset();
        glTranslatef(o.x, o.y, o.z);
        if (tint) part->getMesh()->setColor(*tint);
        part->getMesh()->draw();
        if (tint) part->getMesh()->setColor(Color(1.0f, 1.0f, 1.0f));
        glPopMatrix();
    }
}

void ship::draw() {
    Targetable::draw();

    drawHullParts(nullptr);

    // Sets decal texture mode for the thrusters and for everything drawn after them in this call.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);

    float t = flameStretch();
    // All thrusters share one transform into the ship frame and receive the same stretch value.
    if (!thrusters->empty()) {
        glPushMatrix();
        glTranslatef(position.x, position.y, position.z);
        applyBasis(forward, up);
        for (const auto& thruster : *thrusters) {
            if (thruster) thruster->draw(t);
        }
        glPopMatrix();
    }

    // A nonzero start marks an active flash. Once the end time has passed, the start is zeroed so
    // later frames skip the timer check.
    if (shieldFlashStart != 0) {
        if (Timer::now() < shieldFlashEnd) {
            drawShieldFlash();
        } else {
            shieldFlashStart = 0;
        }
    }
    checkGLError(__LINE__, "ship");

    if (stencilShadow) drawStenciled();

    LightManager& lights = LightManager::getInstance();
    // The lights are re-applied for every turret because the local lights chosen depend on each
    // turret's world position.
    for (Turret* turret : turrets) {
        lights.apply();
        lights.applyLocalLights(turret->getWorldPosition());
        glPushMatrix();
        glTranslatef(position.x, position.y, position.z);
        applyBasis(forward, up);
        // On a dead ship, each turret shows its destroyed mesh under its base transform instead of
        // its normal draw.
        if (isDead()) {
            turret->applyBaseTransform();
            turret->drawDestroyedMesh();
        } else {
            turret->draw();
        }
        glPopMatrix();
    }

    // Runs after the turrets are drawn, using this frame's position and basis.
    refreshTurretMatrices(position, forward, up, turrets);
    checkGLError(__LINE__, "ship");

    // Smoke of a damaged hull (none for a ship without hull points).
    if (maxHitPoints > 0 && hullFraction() < 0.9f) drawDamageEmitters();
}

// Draws two spheres at the world center. The first is translucent blue (alpha 0.25), 0.01 inside
// the radius so the two shells don't coincide. The second is a reflective shell at full radius
// with alpha 0.3, drawn only when cube maps are supported, reflections are on and a current cube
// map exists.
void ship::drawShieldFlash() {
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    Vec3 c = getWorldCenter();
    glTranslatef(c.x, c.y, c.z);

    glColor4f(0.0f, 0.0f, 1.0f, 0.25f);
    gluSphere(shieldQuadric.get(), getRadius() - 0.01f, 30, 30);

    CubeMap* cube = CubeMap::getCurrent();
    if (glCapabilities().cubeMap && Settings::instance()->isReflections() && cube) {
        cube->enable();
        // Loads the camera transform into the texture matrix so the reflection lookups follow the
        // view. The texture matrix is pushed and popped around this, then the mode returns to
        // modelview.
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        Camera::getCurrent()->apply();
        cube->bind();
        glColor4f(1.0f, 1.0f, 1.0f, 0.3f);
        gluSphere(shieldQuadric.get(), getRadius(), 30, 30);
        cube->disable();
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }

    // Leaves blending off and lighting on, whatever their state was before.
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

// Draws only where the stencil value equals 1 and leaves the stencil buffer unchanged (all three
// ops are KEEP).
void ship::drawStenciled() {
    glEnable(GL_STENCIL_TEST);
    checkGLError(__LINE__, "ship");
    glStencilFunc(GL_EQUAL, 1, 0xffffffffu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    checkGLError(__LINE__, "ship");
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    checkGLError(__LINE__, "ship");

    const Color shadow(0.0f, 0.0f, 0.0f, 0.25f);
    const Color white(1.0f, 1.0f, 1.0f);
    setMeshColor(shadow);
    glPushMatrix();
    glTranslatef(0.0f, shadowHeight, 0.0f);
    // The matrix is column-major and zeroes the y column, so any point loses its height. Because
    // the translate comes first in the code, it applies after flattening: the vertex (3, 5, 2)
    // becomes (3, 0, 2) and then (3, h, 2).
    const float flatten[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glMultMatrixf(flatten);
    Object3d::draw();
    // Hull parts apply their own translate and basis inside the flattening matrix, so they are
    // flattened too, and their colour is reset to white afterwards.
    drawHullParts(&shadow);
    glPopMatrix();
    // Restores the mesh colour to opaque white for the next normal draw.
    setMeshColor(white);
    glDisable(GL_BLEND);
    checkGLError(__LINE__, "ship");
    glDisable(GL_STENCIL_TEST);
    checkGLError(__LINE__, "ship");
}
