#pragma once

#include <memory>
#include <vector>

class Light;
class Texture;
class WorldOrientedBillboard;

// The sky of a mission, read from a ".sector.xml" file: planets drawn as
// large camera-facing pictures behind everything else, an optional
// background texture and a stars switch for the star field, and the scene's
// fixed lights, which it hands to the light manager.
class Sector {
public:
    // Clears the light manager, reads the file, then gives the lights to the
    // light manager in file order: an ambient light becomes the scene's
    // ambient light (a later one replaces an earlier one), every other light
    // a fixed light (the last one the lens flare's sun). Throws what the
    // reader throws; nothing built is kept then.
    explicit Sector(const char* fileName);
    // Takes the lights it gave out of the light manager, when it still holds
    // them, and deletes planets and lights.
    virtual ~Sector();
    Sector(const Sector&) = delete;
    Sector& operator=(const Sector&) = delete;

    // Every planet in file order, then clears the depth buffer (only it), so
    // that everything drawn later lies in front of the planets.
    void draw();
    // Puts the fixed lights and the ambient light into OpenGL.
    void applyLights();

    // From the texture cache, may be null.
    Texture* getBackgroundTexture() const { return background_; }
    bool hasStars() const { return stars_; }

    int getPlanetCount() const { return static_cast<int>(planets_.size()); }
    WorldOrientedBillboard* getPlanet(int index) const { return planets_.at(index).get(); }
    int getLightCount() const { return static_cast<int>(lights_.size()); }
    Light* getLight(int index) const { return lights_.at(index).get(); }

private:
    std::vector<std::unique_ptr<WorldOrientedBillboard>> planets_;
    std::vector<std::unique_ptr<Light>> lights_;
    Texture* background_ = nullptr;
    bool stars_ = true;
};
