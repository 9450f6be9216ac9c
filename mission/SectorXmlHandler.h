#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Sax.h"
#include "core/Vec3.h"

class Light;
class Texture;
class WorldOrientedBillboard;

// Reads a ".sector.xml" file: the background texture and stars switch of
// "sector", the planets of "planets" and the lights of "lights". Current
// values (point, colour, planet texture and size) carry over from element to
// element, and each planet or light is built at its end tag from them.
//
// The counts a file declares are capacities: a negative count means 0, and a
// second "planets" or "lights" element sets a new capacity against which
// what was read before still counts. One element too many throws
// OutOfBoundsException. Everything built is kept by the reader until it is
// handed over, so a throw frees it.
class SectorXmlHandler : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException when the file is missing, and what
    // reading it throws.
    explicit SectorXmlHandler(const char* fileName);
    ~SectorXmlHandler() override;
    SectorXmlHandler(const SectorXmlHandler&) = delete;
    SectorXmlHandler& operator=(const SectorXmlHandler&) = delete;

    // Hands the planets over, in file order.
    std::vector<std::unique_ptr<WorldOrientedBillboard>> getPlanets();
    // Hands the lights over, in file order. A file without a "lights"
    // element throws OutOfBoundsException("Not enough lights were specified
    // in *.sector.xml").
    std::vector<std::unique_ptr<Light>> getLights();
    int getPlanetCount() const { return static_cast<int>(planets_.size()); }
    int getLightCount() const { return static_cast<int>(lights_.size()); }
    // From the texture cache; null without one or with the nebula switch off.
    Texture* getBackgroundTexture() const { return background_; }
    bool hasStars() const { return stars_; }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;

private:
    void addPlanet();
    void addLight(bool ambient);

    Texture* background_ = nullptr;
    std::vector<std::unique_ptr<WorldOrientedBillboard>> planets_;
    std::vector<std::unique_ptr<Light>> lights_;
    size_t planetCapacity_ = 0;
    size_t lightCapacity_ = 0;
    bool lightsDeclared_ = false;
    Vec3 point_;
    Color color_;
    std::string planetTexture_;
    bool stars_ = true;
    float planetWidth_ = kPlanetSize;
    float planetHeight_ = kPlanetSize;

    static constexpr float kPlanetSize = 3.0f;
};
