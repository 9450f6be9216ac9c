#pragma once

#include <string>
#include <vector>

#include "graphics/ReticleSquare.h"
#include "world/CombatRoles.h"
#include "world/ship/Component.h"
#include "world/ship/Ship.h"
#include "world/WeaponTargets.h"

// A carrier, cruiser or station: a ship whose hull takes no damage and
// which is worn down part by part. Its parts are numbered in one sequence:
// the plain components in ship-file order, then the turrets. It is
// destroyed when every plain component is, and then stays in the World as
// a wreck; only a capital ship that jumps out is removed.
//
// Ownership: the capital ship owns its plain components; turrets follow the
// ship's own rules.
class CapitalShip : public ship, public CapitalBody, public CapitalParts {
public:
    // From the values of a ship file: a ship without cockpit, decoys, hull
    // points, sparks, hull parts or debris. Takes over the components.
    CapitalShip(Mesh* mesh, const std::vector<Mount*>& mounts, Vec3 eyePoint, FacingGauge shields,
                FacingGauge armor, float velocity, float roll, float pitch, float yaw,
                float acceleration, float angularAcceleration, float afterburnerVelocity,
                float afterburnerAcceleration, float fuel, std::vector<Thruster*> thrusters,
                ScreenImage* image, const std::string& name, int energyTotal, int energyRecharge,
                float mass, std::vector<Turret*> turrets, std::vector<Vec3> enginePoints,
                std::vector<Component*> components, std::vector<Vec3> explosionPoints);
    // A fresh ship of the template's type with intact parts of its own;
    // landing is not allowed and the AI is off.
    CapitalShip(const CapitalShip& other);
    CapitalShip& operator=(const CapitalShip&) = delete;
    ~CapitalShip() override;

    bool readyForRemoval() override;
    bool isA(const char* className) override;
    int isKind(int mask) override;
    Vec3 getSize() override { return boundsSize; }
    float getRadius() override { return boundsRadius; }
    Vec3 getCenter() override { return boundsCenter; }
    // The hull takes no damage.
    void damage(int amount, Vec3 hitPoint, bool byPlayer) override;
    // The player's ship lands here when allowed; otherwise a plain collision.
    void collide(Object3d* other) override;
    void update() override;
    void draw() override;
    Color getIffColor(Targetable* viewer) override;
    void projectToScreen() override;
    // The side changes and the player's damage tally of every part restarts.
    void setIff(int side) override;
    // The distance moved in one frame.
    Vec3 getVelocity() override;
    void destroy() override;

    void setLandOn(bool allowed);
    bool isLandOn() const { return landingAllowed; }

    // Plain components and turrets.
    int getComponentCount();
    int getNonTurretCount() override { return static_cast<int>(components.size()); }
    // The part of that index; throws OutOfBoundsException("CapitalShip")
    // unless 0 <= index < getComponentCount().
    Component* getComponent(int index) override;
    // World position of the part of that index (same check).
    Vec3 getComponentPosition(int index) override;
    using ship::getComponentPosition;
    int getPartCount() override { return getComponentCount(); }
    // The square of the part that the player has selected (this class's
    // reticle is the part's; the whole ship's stays with Targetable).
    ReticleSquare getReticle() const { return partReticle; }
    int getLiveTurretCount();
    int getLiveNonTurretCount();
    const std::vector<Vec3>& getExplosionPoints() const { return explosionPoints; }

private:
    void computeBounds();
    // An explosion of size 50 and its sound where a part was lost.
    void reportLostPart(Component* part, Vec3 at);
    // The world matrices of the plain components, for the collision pass
    // and the part square, computed without a GL context.
    void refreshPartMatrices();

    bool landingAllowed = false;
    std::vector<Component*> components;
    ReticleSquare partReticle;
    Vec3 boundsSize;
    Vec3 boundsCenter;
    float boundsRadius = 0.0f;
    std::vector<Vec3> explosionPoints;
};
