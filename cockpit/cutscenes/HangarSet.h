#pragma once

#include <cstdint>
#include <functional>

#include "cockpit/cutscenes/CutScene.h"
#include "core/Color.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"

class Object3d;
class ship;

// The hangar that the take-off and landing scenes place at the world origin:
// an object made from "hangerc.mesh.bin" (the mesh loaded anew; the mesh
// registry frees it with the others), the hangar light and the ambient light
// that lights the hangar when dynamic lights are off.
//
// release does the clean-up once, whether the scene finished or was deleted
// before that: the hangar leaves the World, the hangar light leaves the light
// manager, and the ambient light the scene displaced is put back, but only
// while the manager still uses the scene's own (a new sector or the end of
// the mission may have replaced both since). No ship is touched here.
class HangarSet {
public:
    // Made at once, before any light is touched.
    HangarSet();
    ~HangarSet();
    HangarSet(const HangarSet&) = delete;
    HangarSet& operator=(const HangarSet&) = delete;

    // With dynamic lights the hangar light, with this ambient colour and at
    // the origin, joins the local lights; otherwise the manager's ambient
    // light is set aside and this colour lights the scene.
    void lightUp(const Color& lightAmbient, const Color& ambient);
    // The hangar joins the World.
    void enterWorld();
    void release();

    Object3d* object() const { return hangar_; }
    DiffuseLight& light() { return light_; }
    bool usesDynamicLight() const { return dynamicLight_; }

    // Stencil reference 1 wherever drawStencilShape draws; colour and depth
    // writes stay off meanwhile and are switched on again afterwards.
    static void writeStencil(const std::function<void()>& drawStencilShape);

private:
    Object3d* hangar_ = nullptr;
    DiffuseLight light_;
    AmbientLight* ownAmbient_ = nullptr;
    AmbientLight* displacedAmbient_ = nullptr;
    bool dynamicLight_ = false;
    bool lit_ = false;
    bool released_ = false;
};

// What the take-off and the landing share: the ship (not owned), the hangar
// and the start. A scene without a ship never starts and finishes at once.
class HangarCutScene : public CutScene {
public:
    // The ship (not owned).
    virtual void setShip(ship* s) { ship_ = s; }

    Object3d* getHangar() const { return hangar_.object(); }
    DiffuseLight& getHangarLight() { return hangar_.light(); }
    bool isStarted() const { return started_; }

protected:
    HangarCutScene() = default;

    // Records the start time and whether shadows are drawn.
    void markStarted();
    // Milliseconds since the start.
    uint32_t elapsed() const;
    // The ship leaves the World (when the scene started) and the hangar set
    // is released.
    void leaveHangar();

    ship* ship_ = nullptr;
    HangarSet hangar_;
    bool shadows_ = false;

private:
    uint32_t startTime_ = 0;
    bool started_ = false;
};
