/*
 * Reads the game's scale factors from an XML file through the SAX handler, then copies them into
 * plain globals that other code reads directly. The reader itself is kept for later queries. The
 * globals stay at zero or empty until loadGlobalConstants runs.
 */
#include "core/Constants.h"

#include <memory>

float distanceFactor = 0.0f;
float angleFactor = 0.0f;
float timeFactor = 0.0f;
std::string goodEject;
std::string badEject;
float inverseDistanceFactor = 0.0f;
float turretVelocity = 0.0f;

namespace {
std::unique_ptr<Constants>& globalConstants() {
    static std::unique_ptr<Constants> constants;
    return constants;
}
}  // namespace

Constants::Constants(const char* fileName) {
    checkFileExists(fileName);
    parseXmlFile(fileName, this);
}

void Constants::startElement(const std::string& name, SAX::AttributeList* attributes) {
    // Only attributes of the constants element count. Unknown ones are ignored, a missing one
    // keeps 0 or an empty text, and a repeated one ends with its last value.
    if (name != "constants") return;
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string& attr = attributes->getName(i);
        const std::string& value = attributes->getValue(i);
        if (attr == "time_factor")
            timeFactor_ = xmlFloat(value);
        else if (attr == "distance_factor")
            distanceFactor_ = xmlFloat(value);
        else if (attr == "angle_factor")
            angleFactor_ = xmlFloat(value);
        else if (attr == "turret_velocity")
            turretVelocity_ = xmlFloat(value);
        else if (attr == "good_eject")
            goodEject_ = value;
        else if (attr == "bad_eject")
            badEject_ = value;
    }
}

void loadGlobalConstants(const char* fileName) {
    // If parsing throws, no global and no kept reader changes, since every assignment follows the
    // construction.
    auto constants = std::make_unique<Constants>(fileName);
    distanceFactor = constants->getDistanceFactor();
    angleFactor = constants->getAngleFactor();
    timeFactor = constants->getTimeFactor();
    goodEject = constants->getGoodEject();
    badEject = constants->getBadEject();
    // Derived after the distance factor: a factor of 2.0 gives 0.5.
    inverseDistanceFactor = static_cast<float>(1.0 / distanceFactor);
    turretVelocity = constants->getTurretVelocity();
    globalConstants() = std::move(constants);
}

const Constants* getGlobalConstants() { return globalConstants().get(); }

// These getters read the globals, not the kept reader.
float getDistanceFactor() { return distanceFactor; }
float getTurretVelocity() { return turretVelocity; }
std::string getGoodEject() { return goodEject; }
std::string getBadEject() { return badEject; }
