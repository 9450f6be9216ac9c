/*
 * Holds weapon types and loads their graphics on demand. WeaponDef::load builds the icon and the
 * mesh. GunDef adds its shared shot billboard, and MissileLauncher adds its target image, reticle
 * and exhaust texture. Each stage is guarded by its own flag, so repeated calls do nothing. GunDef
 * asks for a colour-keyed mesh and zero acceleration; MissileLauncher asks for neither.
 * MissileLauncher also answers whether a target sphere lies in its lock cone, using one ViewCone
 * member that is re-aimed on every call.
 */
#include "world/weapons/WeaponDef.h"

#include "graphics/Decoration.h"
#include "graphics/Mesh.h"
#include "graphics/ScreenImage.h"
#include "graphics/TextureFactory.h"
#include "world/effects/Billboard.h"
#include "world/Object3d.h"

WeaponDef::WeaponDef(int refireDelay_, float range_, int damage_, const std::string& meshName_,
                     float roll_, float pitch_, float yaw_, float velocity_, float acceleration_,
                     const std::string& name_, const std::string& iconName_, bool colourKeyedMesh_,
                     bool damagesCapships_, bool damagesTurrets_, int sound_)
    : refireDelay(refireDelay_), range(range_), rangeSquared(range_ * range_), damage(damage_),
      roll(roll_), pitch(pitch_), yaw(yaw_), velocity(velocity_), acceleration(acceleration_),
      name(name_), iconName(iconName_), meshName(meshName_), colourKeyedMesh(colourKeyedMesh_),
      damagesCapships(damagesCapships_), damagesTurrets(damagesTurrets_), sound(sound_) {}

WeaponDef::~WeaponDef() = default;

bool WeaponDef::isMissile() { return false; }

void WeaponDef::load() {
    // This guard also covers the base call made from GunDef::load and from
    // MissileLauncher::loadResources, so the icon and mesh are never built twice.
    if (loaded) return;
    if (iconName.empty()) {
        icon.reset();
    } else {
        // Icons are cut out with magenta as the transparent colour. An empty name leaves the
        // definition with no icon.
        icon.reset(ImageFactory::createTransparentImage(iconName, Color(1.0f, 0.0f, 1.0f)));
    }
    // Gun shots always come from the binary mesh reader with black as the
    // colour key; missiles are plain textured meshes.
    if (colourKeyedMesh) {
        mesh = new Mesh(meshName, Color(0.0f, 0.0f, 0.0f));
    } else {
        mesh = new Mesh(meshName, false);
    }
    loaded = true;
}

GunDef::GunDef(float range_, int damage_, const std::string& meshName_, float velocity_,
               float roll_, float pitch_, float yaw_, const std::string& name_, int energy_,
               int refireDelay_, int sound_, const std::string& textureName_, float width_,
               float height_, const std::string& iconName_, bool damagesCapships_,
               bool damagesTurrets_, const Color& color_, int chargeTime_)
    : WeaponDef(refireDelay_, range_, damage_, meshName_, roll_, pitch_, yaw_, velocity_, 0.0f,
                name_, iconName_, true, damagesCapships_, damagesTurrets_, sound_),
      energy(energy_), textureName(textureName_), width(width_), height(height_), color(color_),
      chargeTime(chargeTime_) {}

// Copying is deleted in the base class, so this definition is the only owner of the billboard.
GunDef::~GunDef() { delete shotModel; }

void GunDef::load() {
    // The gun keeps its own flag, separate from the base flag, so the whole gun load, billboard
    // included, runs once.
    if (shotModelLoaded) return;
    WeaponDef::load();
    // With no texture name, shotModel stays null and weapon::draw falls back to drawing the mesh.
    if (!textureName.empty()) {
        shotModel = new AxisAlignedBillboard(textureName.c_str(), width, height);
    }
    shotModelLoaded = true;
}

MissileLauncher::MissileLauncher(float range_, int damage_, const std::string& meshName_,
                                 float velocity_, float roll_, float pitch_, float yaw_,
                                 float acceleration_, const std::string& name_,
                                 const std::string& imageName_, const FacingGauge& armor_,
                                 int lockTime_, bool tracking_, bool damagesCapships_,
                                 bool damagesTurrets_, int refireDelay_, float spoofChance_,
                                 int sound_, int lifetime_, bool acquireNewTarget_,
                                 bool attackEnemiesOnly_, const std::string& reticleName_,
                                 const std::string& reticleType_, const std::string& iconName_,
                                 const std::string& exhaustName_, float viewConeAngle_)
    : WeaponDef(refireDelay_, range_, damage_, meshName_, roll_, pitch_, yaw_, velocity_,
                acceleration_, name_, iconName_, false, damagesCapships_, damagesTurrets_, sound_),
      imageName(imageName_), reticleName(reticleName_), reticleType(reticleType_), armor(armor_),
      lockTime(lockTime_), tracking(tracking_), exhaustName(exhaustName_),
      spoofChance(spoofChance_), lifetime(lifetime_), viewConeAngle(viewConeAngle_),
      lockCone(viewConeAngle_), acquireNewTarget(acquireNewTarget_),
      attackEnemiesOnly(attackEnemiesOnly_) {}

MissileLauncher::~MissileLauncher() = default;

void MissileLauncher::loadResources() {
    if (resourcesLoaded) return;
    // The base load is called directly because the virtual load is overridden to call
    // loadResources, so calling it here would recurse without end.
    WeaponDef::load();
    if (!imageName.empty()) image.reset(ImageFactory::createImage(imageName));
    if (!reticleName.empty()) {
        reticle = DecorationFactory::getInstance()->get(reticleType, reticleName);
    }
    if (!exhaustName.empty()) exhaustTexture = loadAlphaTexture(exhaustName);
    resourcesLoaded = true;
}

bool MissileLauncher::isTargetInCone(Object3d* launcher, const Vec3& centre, float radius,
                                     float radiusSquared) {
    // The angle is compared exactly: only a value of exactly 360 skips the cone test, so 359.9
    // still tests the cone.
    if (viewConeAngle == 360.0f) return true;
    // The one shared cone is re-aimed from this launcher's current position and facing on each
    // call, so one definition can serve every launcher that carries it.
    lockCone.set(launcher->getPosition(), launcher->getForward());
    return lockCone.containsSphere(centre, radius, radiusSquared);
}
