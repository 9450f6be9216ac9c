#pragma once

class ForceFeedbackDevice;
class ForceEffectHandle;

// The player ship's five effects, read once from "explode.force.xml",
// "missile.force.xml", "collision.force.xml", "armorhit.force.xml" and
// "shieldhit.force.xml" on the force-feedback joystick. Destroy the set
// before the joystick is released: the effects go before their device.
class ForceEffectSet {
public:
    static ForceEffectSet* getInstance();
    static void destroy();

    ForceEffectHandle* getExplode() const { return explode_; }
    ForceEffectHandle* getMissile() const { return missile_; }
    ForceEffectHandle* getCollision() const { return collision_; }
    ForceEffectHandle* getShieldHit() const { return shieldHit_; }
    ForceEffectHandle* getArmorHit() const { return armorHit_; }

private:
    ForceEffectSet();
    ~ForceEffectSet();
    ForceEffectSet(const ForceEffectSet&) = delete;
    ForceEffectSet& operator=(const ForceEffectSet&) = delete;

    static ForceEffectSet*& current();

    ForceFeedbackDevice* device_;  // not owned
    ForceEffectHandle* explode_;
    ForceEffectHandle* missile_;
    ForceEffectHandle* collision_;
    ForceEffectHandle* shieldHit_;
    ForceEffectHandle* armorHit_;
};
