#pragma once

#include <string>

// A named subsystem of a craft ("Engine", "Shields", ...) whose intact
// fraction limits what the craft can do. Once at 0 it stays destroyed.
class DamageableSystem {
public:
    DamageableSystem(const std::string& name, int hitPoints);
    virtual ~DamageableSystem() = default;
    DamageableSystem(const DamageableSystem&) = default;
    DamageableSystem& operator=(const DamageableSystem&) = default;

    // Returns the part of the damage beyond 0.
    float damage(float amount);
    // Capped at the maximum; nothing while destroyed.
    void repair(float amount);
    std::string getName() const { return name_; }
    float getFraction() const { return current_ / max_; }
    bool isDestroyed() const { return current_ == 0.0f; }
    float getHitPoints() const { return current_; }
    float getMaxHitPoints() const { return max_; }

private:
    std::string name_;
    float max_;
    float current_;
};
