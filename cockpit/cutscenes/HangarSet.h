#pragma once

#include <functional>

#include "core/Color.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"

class Object3d;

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
