#pragma once

#include <memory>

#include "core/Vec3.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace combattest {

// Effects drawn in the GL window: the effect files in a temporary working
// folder, the fake frame clock at 0, plain texture settings, nothing
// followed by the cameras and the cockpit camera current (from the origin
// along +z). Afterwards every mesh, texture and shared effect mesh is gone.
class EffectGlTest : public testsupport::GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A 60 degree perspective and the current camera's view.
    static void viewThroughCamera();
    // Window pixel of a world point under the current matrices.
    static void project(const Vec3& p, int& x, int& y);

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;
};

}  // namespace combattest
