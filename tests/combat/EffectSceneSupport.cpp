/*
 * Implements the EffectGlTest fixture. SetUp prepares GL, the lookup tables, the settings, the
 * effect files and the working folder, then the fake clock and an unfollowed camera. TearDown
 * deletes meshes, releases the cached effect meshes and textures, clears the lights and restores
 * the clock and folder. Test bodies call viewThroughCamera before drawing and project afterwards,
 * because project reads whatever matrices and viewport are current at the call.
 */
#include "tests/combat/EffectSceneSupport.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

#include "world/Camera.h"
#include "core/Constants.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "tests/combat/EffectFixtures.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "world/weapons/Decoy.h"
#include "world/effects/EjectPod.h"
#include "world/effects/JumpHole.h"
#include "world/effects/Shockwave.h"

namespace combattest {

void EffectGlTest::SetUp() {
    GlTest::SetUp();
    buildSqrtTables();
    testsupport::useTestSettings();
    // The files are written before the working folder changes, so the effects' relative file names
    // resolve inside it.
    writeEffectFiles(dir.path());
    cwd = std::make_unique<testsupport::ScopedWorkingDir>(dir.path());
    startClock();
    Camera::setTarget(nullptr);
    Camera::setCurrent(nullptr);
}

void EffectGlTest::TearDown() {
    // Registry meshes are deleted before each effect's cached pointer is released, and shared
    // textures are freed after the decoy lets go of its own.
    Mesh::deleteAll();
    JumpHole::releaseMesh();
    Shockwave::releaseMesh();
    EjectPod::releaseMesh();
    Decoy::releaseTextures();
    freeAllTextures();
    LightManager::getInstance().clear();
    Camera::setTarget(nullptr);
    stopClock();
    // The working folder is restored before the GL base class tears down.
    cwd.reset();
    GlTest::TearDown();
}

void EffectGlTest::viewThroughCamera() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Aspect 640/480 with near 1 and far 1000, so effects at z 50 fall well inside the view.
    gluPerspective(60.0, 640.0 / 480.0, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Camera::getCurrent()->apply();
}

void EffectGlTest::project(const Vec3& p, int& x, int& y) {
    double model[16], proj[16];
    int view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    double wx = 0, wy = 0, wz = 0;
    gluProject(p.x, p.y, p.z, model, proj, view, &wx, &wy, &wz);
    // Rounded to the nearest whole window pixel.
    x = static_cast<int>(std::lround(wx));
    y = static_cast<int>(std::lround(wy));
}

}  // namespace combattest
