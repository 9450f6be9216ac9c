/*
 * Owns the hangar object and its lights for a take-off or landing scene, and keeps the chain of
 * displaced ambient lights right when several sets overlap. lightUp either adds the set's local
 * light or swaps in its own ambient light. release, once only, takes the hangar out of the World
 * and undoes that lighting. The destructor releases before it frees the object and the set's own
 * ambient light.
 */
#include "cockpit/cutscenes/HangarSet.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "world/Object3d.h"
#include "world/World.h"
#include "world/ship/Ship.h"

namespace {

const char* const kHangarMesh = "hangerc.mesh.bin";

// The sets alive now. A scene that replaces another before it finished
// displaces the other's ambient light; the chain is mended as either goes.
std::vector<HangarSet*>& liveSets() {
    static auto* sets = new std::vector<HangarSet*>;
    return *sets;
}

}  // namespace

HangarSet::HangarSet() {
    hangar_ = new Object3d(new Mesh(kHangarMesh, false));
    hangar_->setSpeedRaw(0.0f);
    // Registered so that a later release can find sets whose displaced ambient light is this set's
    // own.
    liveSets().push_back(this);
}

HangarSet::~HangarSet() {
    release();
    std::vector<HangarSet*>& sets = liveSets();
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
    delete ownAmbient_;
    delete hangar_;
}

void HangarSet::lightUp(const Color& lightAmbient, const Color& ambient) {
    LightManager& lights = LightManager::getInstance();
    // The setting is read now and kept, so release undoes the same kind of light even if the
    // setting changes meanwhile.
    dynamicLight_ = Settings::instance()->isDynamicLights();
    if (dynamicLight_) {
        light_.setAmbient(lightAmbient);
        light_.setPosition(0.0f, 0.0f, 0.0f);
        lights.addLocalLight(&light_);
    } else {
        ownAmbient_ = new AmbientLight(ambient);
        displacedAmbient_ = lights.getAmbientLight();
        lights.setAmbientLight(ownAmbient_);
    }
    lit_ = true;
}

void HangarSet::enterWorld() { World::instance()->add(hangar_); }

void HangarSet::release() {
    if (released_) return;
    released_ = true;
    World::instance()->remove(hangar_);
    hangar_->kill();
    if (!lit_) return;
    LightManager& lights = LightManager::getInstance();
    if (dynamicLight_) {
        lights.removeLocalLight(&light_);
    } else if (lights.getAmbientLight() == ownAmbient_) {
        lights.setAmbientLight(displacedAmbient_);
    } else {
        // A later set displaced ours: it puts back what ours displaced.
        for (HangarSet* other : liveSets())
            if (other != this && other->displacedAmbient_ == ownAmbient_) other->displacedAmbient_ = displacedAmbient_;
    }
}

void HangarSet::writeStencil(const std::function<void()>& drawStencilShape) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFFu);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    drawStencilShape();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}

void HangarCutScene::markStarted() {
    startTime_ = Timer::now();
    started_ = true;
    shadows_ = Settings::instance()->isShadows();
}

uint32_t HangarCutScene::elapsed() const { return Timer::now() - startTime_; }

void HangarCutScene::leaveHangar() {
    if (started_) World::instance()->remove(ship_);
    hangar_.release();
}
