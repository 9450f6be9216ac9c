#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Vec3.h"

class Light;
class AmbientLight;
class DiffuseLight;

// Maps the scene's lights onto OpenGL's light slots. The sector's fixed lights
// take the first slots (the last one added is the sun); the slots left over go
// to the short-lived local lights of effects, nearest to the drawn object
// first, when dynamic lights are on. Outside a mission nothing is applied.
//
// The manager only refers to lights; whoever made a light deletes it, after
// taking it out of the manager (clear, removeLocalLight, removeLight).
class LightManager {
public:
    static LightManager& getInstance();

    // Whether a mission runs; the running mission says so as it starts and
    // ends. Outside a mission apply and applyLocalLights do nothing.
    static void setMissionRunning(bool running);
    static bool isMissionRunning();

    LightManager() = default;
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Appends a fixed light, gives it the number of fixed lights before it as
    // index and makes it the sun.
    void addLight(DiffuseLight* light);
    // Disables the light and removes it from the fixed lights, which are
    // numbered 0, 1, 2, ... again; when it was the sun, the last remaining
    // fixed light becomes the sun.
    void removeLight(Light* light);
    void addLocalLight(DiffuseLight* light);
    // Removes every entry of the light from the local lights.
    void removeLocalLight(DiffuseLight* light);

    void setAmbientLight(AmbientLight* light) { ambient_ = light; }
    AmbientLight* getAmbientLight() const { return ambient_; }

    // Whether a fixed light is set; the sun's position and colour mean
    // something only then (without a sun they are zero and black).
    bool hasSun() const { return sun_ != nullptr; }
    Vec3 getSunPosition() const;
    Color getSunColor() const;

    // Enables and applies the fixed lights that fit into the slots, then the
    // ambient light; the model-view matrix is kept.
    void apply();
    // Gives the free slots to the local lights nearest to the point (ties in
    // the order added) and disables the free slots left over with a zero
    // diffuse colour. Does nothing with dynamic lights off.
    void applyLocalLights(const Vec3& point);
    // Forgets every light, the sun and the ambient light and disables every
    // light slot. The lights themselves are not deleted.
    void clear();

    const std::vector<DiffuseLight*>& getFixedLights() const { return fixed_; }
    const std::vector<DiffuseLight*>& getLocalLights() const { return local_; }

    // The driver's light count (GL_MAX_LIGHTS), read when first needed.
    int lightSlots();
    // Test hook: the light count to answer from now on; 0 reads the driver
    // again at the next need.
    void setLightSlots(int slots) { lightSlots_ = slots; }

private:

    DiffuseLight* sun_ = nullptr;
    AmbientLight* ambient_ = nullptr;
    std::vector<DiffuseLight*> fixed_;
    std::vector<DiffuseLight*> local_;
    int lightSlots_ = 0;
    // Reused for ordering the local lights, so drawing does not allocate.
    struct Candidate {
        float distanceSquared;
        DiffuseLight* light;
    };
    std::vector<Candidate> order_;
};
