#pragma once

class ForceEffect;

// Holds the effect an effect file produced; an empty handle does nothing.
class ForceEffectHandle {
public:
    ForceEffectHandle() = default;
    virtual ~ForceEffectHandle();
    ForceEffectHandle(const ForceEffectHandle&) = delete;
    ForceEffectHandle& operator=(const ForceEffectHandle&) = delete;

    // Takes the effect over; an effect held before is deleted.
    void setEffect(ForceEffect* effect);
    ForceEffect* getEffect() const { return effect_; }
    bool isEmpty() const { return effect_ == nullptr; }

    void play();
    void stop();
    // Hundredths of a degree, polar; for directional effects.
    void setDirection(int direction);

private:
    ForceEffect* effect_ = nullptr;
};
