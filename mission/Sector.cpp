/*
 * Builds a mission's sky from a sector file and keeps its lights registered with the shared light
 * manager while the Sector lives. The constructor clears the manager, takes the planets, lights,
 * background texture and stars switch from the reader, and then registers the lights. The
 * destructor unregisters only the lights the manager still holds. draw paints the planets and then
 * wipes the depth buffer, and applyLights hands the work to the manager.
 */
#include "mission/Sector.h"

#include <GL/glew.h>

#include <algorithm>

#include "core/GLError.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"
#include "graphics/LightManager.h"
#include "mission/SectorXmlHandler.h"
#include "world/effects/Billboard.h"

Sector::Sector(const char* fileName) {
    LightManager& manager = LightManager::getInstance();
    // The manager is cleared before anything is read, so only this sector's lights end up
    // registered.
    manager.clear();
    SectorXmlHandler handler(fileName);
    planets_ = handler.getPlanets();
    lights_ = handler.getLights();
    background_ = handler.getBackgroundTexture();
    stars_ = handler.hasStars();
    for (const std::unique_ptr<Light>& light : lights_) {
        if (light->isA("AmbientLight")) {
            manager.setAmbientLight(static_cast<AmbientLight*>(light.get()));
        } else if (auto* diffuse = dynamic_cast<DiffuseLight*>(light.get())) {
            manager.addLight(diffuse);
        }
    }
}

Sector::~Sector() {
    // The light manager must not keep lights that are about to go.
    LightManager& manager = LightManager::getInstance();
    for (const std::unique_ptr<Light>& light : lights_) {
        // Each light is checked against what the manager holds now, so a light that was already
        // cleared or replaced there is skipped.
        if (manager.getAmbientLight() == light.get()) manager.setAmbientLight(nullptr);
        const std::vector<DiffuseLight*>& fixed = manager.getFixedLights();
        if (std::find(fixed.begin(), fixed.end(), light.get()) != fixed.end()) manager.removeLight(light.get());
    }
}

void Sector::draw() {
    for (const std::unique_ptr<WorldOrientedBillboard>& planet : planets_) planet->draw();
    glClear(GL_DEPTH_BUFFER_BIT);
    checkGLError(__LINE__, "Sector");
}

void Sector::applyLights() { LightManager::getInstance().apply(); }
