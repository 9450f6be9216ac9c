/*
 * Keeps the singleton's fixed and local light lists and maps them to OpenGL light slots. Fixed
 * lights hold the slots from 0 up by their list position, while local lights are sorted again by
 * distance and given the remaining slots on every applyLocalLights call. A file-level flag limits
 * all applying to the time a mission runs, and the slot count is read from the driver once and
 * cached.
 */
#include "graphics/LightManager.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/GLError.h"
#include "core/Settings.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"

namespace {
bool missionRunning = false;
}  // namespace

LightManager& LightManager::getInstance() {
    static LightManager manager;
    return manager;
}

void LightManager::setMissionRunning(bool running) { missionRunning = running; }

bool LightManager::isMissionRunning() { return missionRunning; }

void LightManager::addLight(DiffuseLight* light) {
    // The index equals the light's list position, which removeLight keeps as its slot by
    // renumbering; adding does not check the slot count, and apply skips lights past it.
    light->setIndex(static_cast<int>(fixed_.size()));
    fixed_.push_back(light);
    sun_ = light;
}

void LightManager::removeLight(Light* light) {
    light->disable();
    auto kept = std::remove_if(fixed_.begin(), fixed_.end(),
                               [light](DiffuseLight* fixed) { return fixed == light; });
    // A light that is not among the fixed ones has still been disabled above, but nothing else
    // changes.
    if (kept == fixed_.end()) return;
    fixed_.erase(kept, fixed_.end());
    // The fixed lights keep the first slots, so the local lights never share one
    // with them; the slot given up at the end is switched off.
    for (size_t i = 0; i < fixed_.size(); ++i) fixed_[i]->setIndex(static_cast<int>(i));
    // With 3 fixed lights, removing one leaves 2 and switches off slot 2, unless the card has only
    // 2 slots.
    if (static_cast<int>(fixed_.size()) < lightSlots()) glDisable(GL_LIGHT0 + static_cast<GLenum>(fixed_.size()));
    if (sun_ == light) sun_ = fixed_.empty() ? nullptr : fixed_.back();
    checkGLError(__LINE__, "LightManager");
}

void LightManager::addLocalLight(DiffuseLight* light) { local_.push_back(light); }

void LightManager::removeLocalLight(DiffuseLight* light) {
    local_.erase(std::remove(local_.begin(), local_.end(), light), local_.end());
}

Vec3 LightManager::getSunPosition() const { return sun_ ? sun_->getPosition() : Vec3(); }

Color LightManager::getSunColor() const {
    return sun_ ? sun_->getDiffuse() : Color(0.0f, 0.0f, 0.0f, 1.0f);
}

int LightManager::lightSlots() {
    // A value of 0 or below means unread, so setting 0 makes the next call ask the driver.
    if (lightSlots_ <= 0) {
        GLint slots = 0;
        glGetIntegerv(GL_MAX_LIGHTS, &slots);
        lightSlots_ = slots;
    }
    return lightSlots_;
}

void LightManager::apply() {
    if (!isMissionRunning()) return;
    // Push and pop leave the model-view matrix unchanged; each light's position is placed by the
    // matrix current on entry.
    glPushMatrix();
    const int slots = lightSlots();
    for (DiffuseLight* light : fixed_) {
        // A sector with more lights than the card has slots lights what fits.
        if (light->getIndex() >= slots) continue;
        light->enable();
        light->apply();
    }
    if (ambient_) ambient_->apply();
    glPopMatrix();
    checkGLError(__LINE__, "LightManager");
}

void LightManager::applyLocalLights(const Vec3& point) {
    if (!isMissionRunning()) return;
    if (!Settings::instance()->isDynamicLights()) return;
    const int slots = lightSlots();
    const int first = static_cast<int>(fixed_.size());
    // When the fixed lights take every slot, the local lights and slots are left untouched.
    if (first >= slots) return;

    order_.clear();
    // Squared distances order the lights the same as distances without a square root, and
    // stable_sort keeps ties in the order added.
    for (DiffuseLight* light : local_) order_.push_back({light->getPosition().distanceSquared(point), light});
    std::stable_sort(order_.begin(), order_.end(), [](const Candidate& a, const Candidate& b) {
        return a.distanceSquared < b.distanceSquared;
    });

    int slot = first;
    for (const Candidate& candidate : order_) {
        if (slot >= slots) break;
        // Indices are rewritten on every call, so a local light's slot depends on the last point;
        // its values are uploaded before the slot is enabled.
        candidate.light->setIndex(slot);
        candidate.light->apply();
        candidate.light->enable();
        ++slot;
    }
    static const GLfloat noDiffuse[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Leftover slots are disabled and their diffuse colour zeroed, so a local light placed there
    // for an earlier point does not stay lit.
    for (; slot < slots; ++slot) {
        glDisable(GL_LIGHT0 + slot);
        glLightfv(GL_LIGHT0 + slot, GL_DIFFUSE, noDiffuse);
    }
    checkGLError(__LINE__, "LightManager");
}

void LightManager::clear() {
    local_.clear();
    fixed_.clear();
    // The sector that set these deletes them with itself.
    sun_ = nullptr;
    ambient_ = nullptr;
    const int slots = lightSlots();
    // Every slot is switched off, including any a local light last used, while the lights keep the
    // index they were last given.
    for (int slot = 0; slot < slots; ++slot) glDisable(GL_LIGHT0 + slot);
    checkGLError(__LINE__, "LightManager");
}
