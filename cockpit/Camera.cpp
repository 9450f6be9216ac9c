/*
 * Keeps one current camera and one followed object as file-wide state: getCurrent falls back to
 * the cockpit camera whenever none is set, setCurrent updates its choice at once, up comes from
 * the followed object, and right is up crossed with direction.
 */
#include "cockpit/Camera.h"

#include "cockpit/Cameras.h"
#include "world/Object3d.h"

namespace {
Camera* currentCamera = nullptr;
Object3d* followed = nullptr;
}  // namespace

Camera::~Camera() = default;

Vec3 Camera::getRight() {
    Vec3 c = getDirection().cross(getUp());
    return Vec3(-c.x, -c.y, -c.z);
}

Vec3 Camera::getUp() { return followed ? followed->getUp() : Vec3(); }

void Camera::update() {}

bool Camera::showsDust() { return true; }

bool Camera::showsCockpit() { return false; }

Camera* Camera::getCurrent() {
    return currentCamera ? currentCamera : CockpitCamera::getInstance();
}

void Camera::setCurrent(Camera* camera) {
    currentCamera = camera ? camera : CockpitCamera::getInstance();
    currentCamera->update();
}

void Camera::setTarget(Object3d* target) { followed = target; }

Object3d* Camera::getTarget() { return followed; }
