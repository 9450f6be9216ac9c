/*
 * Tracks a subsystem's hit points as floats: damage stops at 0 and returns the excess, and repair
 * does nothing at exactly 0.
 */
#include "world/ship/DamageableSystem.h"

DamageableSystem::DamageableSystem(const std::string& name, int hitPoints)
    : name_(name), max_(static_cast<float>(hitPoints)), current_(static_cast<float>(hitPoints)) {}

float DamageableSystem::damage(float amount) {
    current_ -= amount;
    if (current_ >= 0.0f) return 0.0f;
    // From 10, damage of 15 leaves -5, so 5 is returned and current becomes 0.
    float excess = -current_;
    current_ = 0.0f;
    return excess;
}

void DamageableSystem::repair(float amount) {
    if (current_ == 0.0f) return;
    current_ += amount;
    if (current_ > max_) current_ = max_;
}
