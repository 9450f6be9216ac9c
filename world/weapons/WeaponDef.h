#pragma once

#include <memory>
#include <string>

#include "core/Color.h"
#include "world/ship/FacingGauge.h"
#include "world/ViewCone.h"

class AxisAlignedBillboard;
class Decoration;
class Mesh;
class Object3d;
class ScreenImage;
class Texture;

// One weapon type of "weapons.xml". The graphics are loaded by load, which
// the weapons factory calls before it hands a definition out; before that a
// definition holds only names and numbers.
class WeaponDef {
public:
    WeaponDef(int refireDelay, float range, int damage, const std::string& meshName, float roll,
              float pitch, float yaw, float velocity, float acceleration, const std::string& name,
              const std::string& iconName, bool colourKeyedMesh, bool damagesCapships,
              bool damagesTurrets, int sound);
    WeaponDef(const WeaponDef&) = delete;
    WeaponDef& operator=(const WeaponDef&) = delete;

    // Icon and mesh, once.
    virtual void load();
    virtual bool isMissile();
    virtual ~WeaponDef();

    float getRange() const { return range; }
    int getDamage() const { return damage; }
    Mesh* getMesh() const { return mesh; }
    std::string getName() const { return name; }
    int getRefireDelay() const { return refireDelay; }
    ScreenImage* getIcon() const { return icon.get(); }
    bool getDamagesCapships() const { return damagesCapships; }
    bool getDamagesTurrets() const { return damagesTurrets; }
    int getSound() const { return sound; }
    float getVelocity() const { return velocity; }
    float getRoll() const { return roll; }
    float getPitch() const { return pitch; }
    float getYaw() const { return yaw; }
    // The acceleration.
    float getSpeedValue() const { return acceleration; }
    float getRangeSquared() const { return rangeSquared; }
    std::string getMeshName() const { return meshName; }
    std::string getIconName() const { return iconName; }
    bool isLoaded() const { return loaded; }

protected:
    bool loaded = false;
    int refireDelay;
    float range;
    float rangeSquared;
    int damage;
    Mesh* mesh = nullptr;  // the mesh registry's
    float roll, pitch, yaw;
    float velocity;
    float acceleration;
    std::string name;
    // The image factory hands its images to the caller: the definition keeps
    // its icon and deletes it with itself.
    std::unique_ptr<ScreenImage> icon;
    std::string iconName;
    std::string meshName;
    bool colourKeyedMesh;
    bool damagesCapships;
    bool damagesTurrets;
    int sound;
};

// A gun: its shots are drawn as one shared billboard, or as the mesh when
// the gun names no billboard texture.
class GunDef : public WeaponDef {
public:
    GunDef(float range, int damage, const std::string& meshName, float velocity, float roll,
           float pitch, float yaw, const std::string& name, int energy, int refireDelay, int sound,
           const std::string& textureName, float width, float height, const std::string& iconName,
           bool damagesCapships, bool damagesTurrets, const Color& color, int chargeTime);
    ~GunDef() override;

    void load() override;

    int getEnergy() const { return energy; }
    AxisAlignedBillboard* getShotModel() const { return shotModel; }
    Color getColor() const { return color; }
    int getChargeTime() const { return chargeTime; }
    bool isChargeable() const { return chargeTime != 0; }
    std::string getTextureName() const { return textureName; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }

private:
    int energy;
    AxisAlignedBillboard* shotModel = nullptr;  // owned
    std::string textureName;
    float width, height;
    bool shotModelLoaded = false;
    Color color;
    int chargeTime;
};

// A missile type: what its missiles are made of and how its launcher locks.
class MissileLauncher : public WeaponDef {
public:
    // The armor values and the range come already truncated to whole numbers.
    MissileLauncher(float range, int damage, const std::string& meshName, float velocity,
                    float roll, float pitch, float yaw, float acceleration,
                    const std::string& name, const std::string& imageName,
                    const FacingGauge& armor, int lockTime, bool tracking,
                    bool damagesCapships, bool damagesTurrets, int refireDelay,
                    float spoofChance, int sound, int lifetime, bool acquireNewTarget,
                    bool attackEnemiesOnly, const std::string& reticleName,
                    const std::string& reticleType, const std::string& iconName,
                    const std::string& exhaustName, float viewConeAngle);
    ~MissileLauncher() override;

    // Icon, mesh, target image, reticle and exhaust texture, once.
    void load() override { loadResources(); }
    void loadResources();
    bool isMissile() override { return true; }

    ScreenImage* getImage() const { return image.get(); }
    FacingGauge getArmor() const { return armor; }
    int getLockTime() const { return lockTime; }
    bool isTracking() const { return tracking; }
    Decoration* getReticle() const { return reticle; }
    Texture* getExhaustTexture() const { return exhaustTexture; }
    float getSpoofChance() const { return spoofChance; }
    int getLifetime() const { return lifetime; }
    bool acquiresNewTarget() const { return acquireNewTarget; }
    bool attacksEnemiesOnly() const { return attackEnemiesOnly; }
    float getViewConeAngle() const { return viewConeAngle; }
    std::string getImageName() const { return imageName; }
    std::string getReticleName() const { return reticleName; }
    std::string getReticleType() const { return reticleType; }
    std::string getExhaustName() const { return exhaustName; }

    // Always true for a cone of exactly 360 degrees; otherwise whether the
    // sphere lies in the cone ahead of the launcher.
    bool isTargetInCone(Object3d* launcher, const Vec3& centre, float radius, float radiusSquared);

private:
    std::string imageName;
    std::string reticleName;
    std::string reticleType;
    std::unique_ptr<ScreenImage> image;  // kept like the icon
    Decoration* reticle = nullptr;       // the decoration factory's
    FacingGauge armor;
    int lockTime;
    bool tracking;
    bool resourcesLoaded = false;
    std::string exhaustName;
    Texture* exhaustTexture = nullptr;  // the texture cache's
    float spoofChance;
    int lifetime;
    float viewConeAngle;
    ViewCone lockCone;
    bool acquireNewTarget;
    bool attackEnemiesOnly;
};
