/*
 * Holds the camera state shared by every Camera in file-scope variables: the current camera, the
 * followed object, the maker of the default camera and a fixed list of cameras to notify.
 * getCurrent and setCurrent fall back to the maker, which yields null until installDefault is
 * called.
 */
#include "world/Camera.h"

#include <cassert>

#include "world/Object3d.h"

namespace {
Camera* currentCamera = nullptr;
Object3d* followed = nullptr;
Camera* (*defaultMaker)() = nullptr;

// Few cameras hold objects of their own; a plain array needs no building or
// tearing down, so releaseObjects works at any time.
constexpr int kMaxWatchers = 8;
Camera* watchers[kMaxWatchers] = {};
int watcherCount = 0;

// The maker is called on every fallback, so whether the same camera comes back depends on the
// maker.
Camera* defaultCamera() { return defaultMaker ? defaultMaker() : nullptr; }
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
    return currentCamera ? currentCamera : defaultCamera();
}

void Camera::setCurrent(Camera* camera) {
    currentCamera = camera ? camera : defaultCamera();
    // update runs only after the camera has been stored, so it already sees itself as current.
    if (currentCamera) currentCamera->update();
}

void Camera::installDefault(Camera* (*maker)()) { defaultMaker = maker; }

void Camera::setTarget(Object3d* target) { followed = target; }

Object3d* Camera::getTarget() { return followed; }

void Camera::releaseObjects() {
    followed = nullptr;
    // Registered cameras stay in the list; each releaseObjects tells all of them again.
    for (int i = 0; i < watcherCount; ++i) watchers[i]->forgetObjects();
}

void Camera::watchObjects(Camera* camera) {
    // A second registration of the same camera is ignored.
    for (int i = 0; i < watcherCount; ++i) {
        if (watchers[i] == camera) return;
    }
    assert(watcherCount < kMaxWatchers);
    // When assertions are off, registrations past 8 are silently dropped.
    if (watcherCount < kMaxWatchers) watchers[watcherCount++] = camera;
}
