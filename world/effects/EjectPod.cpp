/*
 * Builds ejection pods on one shared mesh and a picture of their own; a pod has no target and
 * shows the same IFF colour to every viewer.
 */
#include "world/effects/EjectPod.h"

#include "core/Constants.h"
#include "graphics/ScreenImage.h"
#include "world/SharedMesh.h"

namespace {

SharedMesh& podMesh() {
    static SharedMesh mesh("ejectpod.mesh.bin", false);
    return mesh;
}

}  // namespace

// getMesh runs before the base is built, so the first pod loads the shared mesh.
EjectPod::EjectPod(const std::string& name_, const Vec3& position_, const Vec3& forward_,
                   const Vec3& up_, const Vec3& right_)
    : Targetable(getMesh(), position_, forward_, up_, right_, FacingGauge(0, 0, 0, 0),
                 FacingGauge(0, 0, 0, 0), 50.0f * distanceFactor, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 nullptr, name_) {
    // The pod's picture is its own.
    image = ImageFactory::createImage("ejectpod2d.png");
}

// The picture made in the constructor is owned by the pod.
EjectPod::~EjectPod() { delete image; }

int EjectPod::isKind(int mask) { return mask & 0x403; }

void EjectPod::clearTarget() {}

Targetable* EjectPod::getTarget() { return nullptr; }

Color EjectPod::getIffColor(Targetable*) { return Color(0.65f, 0.0f, 0.65f); }

Mesh* EjectPod::getMesh() { return podMesh().get(); }

void EjectPod::releaseMesh() { podMesh().release(); }
