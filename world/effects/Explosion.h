#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Color.h"
#include "graphics/DiffuseLight.h"
#include "world/Object3d.h"
#include "world/WeaponTargets.h"

class Texture;
class WorldOrientedBillboard;

// A blast: a billboard running 19 frames at 14 frames a second, lit by a
// light of its own that lasts the whole 6000 ms of the explosion's life.
class Explosion : public Object3d {
public:
    static constexpr int LIFETIME = 6000;
    static constexpr int FRAME_COUNT = 19;

    // Centred at (x, y, z), the picture size x size.
    Explosion(float x, float y, float z, float size);
    ~Explosion() override;
    Explosion(const Explosion&) = delete;
    Explosion& operator=(const Explosion&) = delete;

    bool isA(const char* className) override;
    int isKind(int mask) override;
    // Dies at the first update 6000 ms or more after it began.
    void update() override;
    void draw() override;

    // The frame shown now, -1 when none.
    int currentFrame() const;
    // The frame at t ms after the start, -1 when none.
    static int frameAt(int t);

    // Kept for the mission start; the frames come from the texture cache.
    static void releaseTextures();
    // Asks the texture cache for the 19 frames now, so that the first blast
    // of a mission finds them decoded.
    static void loadTextures();
    // What makes the explosions of missile hits: installed before the game
    // starts, whenever this class is part of the program.
    static ExplosionMaker* maker();

    Vec3 getOrigin() const { return origin; }
    DiffuseLight* getLight() { return &light; }
    WorldOrientedBillboard* getBillboard() const { return billboard.get(); }

private:
    Vec3 origin;
    uint32_t startTime;
    int lifetime = LIFETIME;
    DiffuseLight light;
    Color lightColour{1.0f, 1.0f, 1.0f};
    std::unique_ptr<WorldOrientedBillboard> billboard;
    std::vector<Texture*> frames;
};
