#pragma once

#include "platform/input/ForceConversion.h"
#include "platform/input/Haptic.h"

// One force-feedback effect of the joystick, kept in the game's units
// (levels 0 to 10000, times in microseconds, angles in hundredths of a
// degree). The device effect is made when the effect is first downloaded or
// played and updated from the parameters on every later download or play.
// Effects must go before the joystick that made them.
class ForceEffect {
public:
    ForceEffect(platform::HapticDevice* device, platform::ForceKind kind);
    ForceEffect(const ForceEffect&) = delete;
    ForceEffect& operator=(const ForceEffect&) = delete;

    virtual bool isPlaying();
    // Kept only: effects start at once.
    virtual void setStartDelay(int delay);
    virtual void setDuration(int microseconds);
    virtual void download();
    virtual void stop();
    // Sends the parameters and starts one run; a failed start prints
    // "bad force effect play".
    virtual void play();
    virtual ~ForceEffect();

    int getStartDelay() const { return startDelay_; }
    const platform::ForceParameters& getParameters() const { return params_; }

protected:
    platform::ForceParameters params_;

private:
    // Makes or updates the device effect; false when the device has none.
    bool send();

    platform::HapticDevice* device_;  // not owned
    int effectId_;
    int startDelay_;
};

// An effect with a direction and an envelope.
class DirectionalForce : public ForceEffect {
public:
    DirectionalForce(platform::HapticDevice* device, platform::ForceKind kind)
        : ForceEffect(device, kind) {}
    ~DirectionalForce() override = default;
    virtual void setEnvelope(int attackLevel, int attackTime, int fadeLevel, int fadeTime);
    // Polar, hundredths of a degree: 0 is north, away from the player, clockwise.
    virtual void setDirection(int direction);
};

class ConstantForce : public DirectionalForce {
public:
    explicit ConstantForce(platform::HapticDevice* device)
        : DirectionalForce(device, platform::ForceKind::Constant) {}
    virtual void setMagnitude(int magnitude);
};

class RampForce : public DirectionalForce {
public:
    explicit RampForce(platform::HapticDevice* device)
        : DirectionalForce(device, platform::ForceKind::Ramp) {}
    void setStart(int start);
    void setEnd(int end);
};

// Square, sine, triangle and the two sawtooth waves.
class PeriodicForce : public DirectionalForce {
public:
    PeriodicForce(platform::HapticDevice* device, platform::ForceKind wave)
        : DirectionalForce(device, wave) {}
    void setMagnitude(int magnitude);
    void setOffset(int offset);
    void setPhase(int phase);
    void setPeriod(int period);
};
