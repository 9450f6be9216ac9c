#pragma once

#include <cstdint>

#include "world/Object3d.h"

class Texture;

// Flickering flares a ship drops against missiles; it stands still for
// 2666 ms. Its launcher places it.
class Decoy : public Object3d {
public:
    static constexpr int LIFETIME = 2666;
    static constexpr int STEPS = 32;

    Decoy();
    ~Decoy() override;
    Decoy(const Decoy&) = delete;
    Decoy& operator=(const Decoy&) = delete;

    int isKind(int mask) override;
    // Dies once the time is past its end (not at it).
    void update() override;
    void draw() override;

    // The animation step now (0 to 31) and the flare picture of a step.
    int currentStep() const;
    static int textureIndex(int step);
    uint32_t getEndTime() const { return endTime; }

    // The next decoy loads its pictures again (the texture cache is emptied
    // between missions).
    static void releaseTextures();
    // Loads the seven flare pictures unless they are loaded already; the
    // first decoy does so by itself.
    static void loadTextures();

private:
    uint32_t startTime;
    uint32_t endTime;
    int lifetime = LIFETIME;
};
