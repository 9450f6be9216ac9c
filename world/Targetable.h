#pragma once

#include <string>

#include "graphics/ReticleSquare.h"
#include "core/Color.h"
#include "world/ship/DamageableSystem.h"
#include "world/ship/FacingGauge.h"
#include "world/Hostility.h"
#include "world/Object3d.h"
#include "world/PositionTrail.h"

class ScreenImage;

// An Object3d that can be aimed at and damaged: shields and armor per
// facing, a target and a selected part of it, a trail of recent positions,
// a "Shields" system that scales the shield recharge, a picture and a name
// for the cockpit, an on-screen square and an AI switch.
class Targetable : public Object3d {
public:
    Targetable(Mesh* mesh, FacingGauge shields, FacingGauge armor, float maxSpeed, float roll,
               float pitch, float yaw, float acceleration, float angularAcceleration,
               ScreenImage* image, const std::string& name);
    Targetable(Mesh* mesh, const Vec3& position, const Vec3& forward, const Vec3& up,
               const Vec3& right, FacingGauge shields, FacingGauge armor, float maxSpeed,
               float roll, float pitch, float yaw, float acceleration, float angularAcceleration,
               ScreenImage* image, const std::string& name);
    // Shields and armor come back full; a fresh trail, square and target.
    Targetable(const Targetable& other);
    ~Targetable() override;

    bool isA(const char* className) override;
    int isKind(int mask) override;
    void update() override;
    void draw() override;

    // The side in combat: 1 friend of the player, 0 neutral, -1 enemy.
    virtual int getIff();
    virtual void setTarget(Targetable* t);
    virtual void clearTarget() = 0;
    virtual Targetable* getTarget() = 0;
    // The colour in which this object is shown to the viewer.
    virtual Color getIffColor(Targetable* viewer) = 0;
    // Recomputes the on-screen square inside the object's model transform.
    virtual void projectToScreen();

    FacingGauge getShields() const { return shields; }
    FacingGauge getArmor() const { return armor; }
    FacingGauge* shieldsGauge() { return &shields; }
    FacingGauge* armorGauge() { return &armor; }
    ScreenImage* getImage() const { return image; }
    std::string getName() const { return name; }
    // The square as last computed (it is refreshed only while the object is
    // drawn from a cockpit view).
    ReticleSquare getReticle() const { return reticle; }
    // -1 unless the target is a capital ship.
    int getSubTarget();
    void setSubTarget(int index) { subTarget = index; }
    void setAIEnabled(bool on) { aiEnabled = on; }
    bool isAIEnabled() const { return aiEnabled; }
    const PositionTrail* getTrail() const { return trail; }
    const DamageableSystem& getShieldSystem() const { return shieldSystem; }
    DamageableSystem* shieldSystemPtr() { return &shieldSystem; }

    // The screen square of the model-space box of that centre and size,
    // projected with the OpenGL matrices and viewport current now.
    static ReticleSquare projectBounds(const Vec3& centre, const Vec3& size);
    // The same from the given matrices (column-major) and viewport.
    static ReticleSquare projectBounds(const Vec3& centre, const Vec3& size,
                                       const double modelView[16], const double projection[16],
                                       const int viewport[4]);
    // The window position of p, projected with the OpenGL matrices and
    // viewport current now; false (window untouched) when it cannot be.
    static bool projectToWindow(const Vec3& p, Vec3* window);
    // Whether other lies in the half space in front of this object.
    bool isInViewCone(Object3d* other);
    void createTrail();
    void drawBoundingBox();
    void drawBoundingSphere();
    void drawSteeringLine();
    void drawTrail();

protected:
    FacingGauge shields;
    FacingGauge armor;
    int subTarget = -1;
    Targetable* target = nullptr;
    PositionTrail* trail = nullptr;
    DamageableSystem shieldSystem;
    ScreenImage* image = nullptr;
    std::string name;
    ReticleSquare reticle;
    bool aiEnabled = true;
};
