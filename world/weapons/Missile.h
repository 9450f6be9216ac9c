#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "world/CombatRoles.h"
#include "world/ship/Steering.h"
#include "world/Targetable.h"

class SoundSource;
class Texture;
class WorldOrientedBillboard;

// One launched missile: flies at its type's speed, spins about its long
// axis, homes on its target when its type tracks, trails smoke, carries its
// engine sound, and dies on any contact, after its range or after its
// lifetime. A decoy may draw it off when either of them enters the World.
class Missile : public Targetable, public MissileBody {
public:
    // Takes over the engine sound.
    Missile(Mesh* mesh, Vec3 position, Vec3 forward, Vec3 up, Vec3 right, FacingGauge armor,
            float velocity, float roll, float pitch, float yaw, float acceleration,
            ScreenImage* image, const std::string& name, int damage, float range, bool tracking,
            bool damagesCapships, bool damagesTurrets, SoundSource* engineSound,
            Texture* engineGlowTexture, Texture* exhaustTexture, float spoofChance, int lifetime);
    // Leaves nothing behind: a sound still playing goes on under the audio
    // service, and cameras still following the missile follow nothing.
    ~Missile() override;

    bool isA(const char* className) override;
    int isKind(int mask) override;
    bool isOwnedBy(Object3d* other) override;
    void collide(Object3d* other) override;
    void update() override;
    void draw() override;
    // Cameras following the missile go back to the player's cockpit (to
    // nothing when there is no mission or no player).
    void kill() override;
    void clearTarget() override { target = nullptr; }
    Targetable* getTarget() override { return target; }
    Color getIffColor(Targetable* viewer) override;

    void setOwner(Object3d* o) { owner = o; }
    void setFiredByPlayer() { firedByPlayer = true; }
    // One chance for a decoy at that position to draw the missile off.
    void checkDecoy(Vec3 decoyPosition) override;
    void loseTarget(Vec3 decoyPosition);
    // Turrets when the missile damages turrets; components when it damages
    // capital ships; any targetable but a capital-ship hull (dying ships too).
    bool canHit(Object3d* other);
    // Where a homing missile heads: the selected part of a capital ship when
    // the index names one of its parts, else the target's position.
    Vec3 getAimPoint();

    Object3d* getOwner() const { return owner; }
    bool isFiredByPlayer() const { return firedByPlayer; }
    int getHitDamage() const { return hitDamage; }
    bool isTracking() const { return tracking; }
    float getSpoofChance() const { return spoofChance; }
    uint32_t getEndTime() const { return endTime; }
    SoundSource* getEngineSound() const { return engineSound; }
    WorldOrientedBillboard* getEngineGlow() const { return engineGlow.get(); }
    WorldOrientedBillboard* getExhaust() const { return exhaust.get(); }

private:
    int hitDamage;
    Object3d* owner = nullptr;
    bool damagesCapships;
    bool damagesTurrets;
    bool firedByPlayer = false;
    SoundSource* engineSound;
    std::unique_ptr<WorldOrientedBillboard> engineGlow;
    std::unique_ptr<WorldOrientedBillboard> exhaust;
    float spoofChance;
    float rangeSquared;
    bool tracking;
    Seek seek;
    uint32_t endTime;
};
