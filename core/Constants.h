#pragma once

#include <string>

#include "core/Sax.h"

// Reader of "constants.xml": the global scale factors of the game.
class Constants : public SAX::HandlerBase {
public:
    explicit Constants(const char* fileName);

    float getTimeFactor() const { return timeFactor_; }
    float getDistanceFactor() const { return distanceFactor_; }
    float getAngleFactor() const { return angleFactor_; }
    float getTurretVelocity() const { return turretVelocity_; }
    std::string getGoodEject() const { return goodEject_; }
    std::string getBadEject() const { return badEject_; }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;

private:
    float timeFactor_ = 0.0f;
    float distanceFactor_ = 0.0f;
    float angleFactor_ = 0.0f;
    float turretVelocity_ = 0.0f;
    std::string goodEject_;
    std::string badEject_;
};

// The global copies every subsystem reads; set by loadGlobalConstants.
extern float distanceFactor;
extern float angleFactor;
extern float timeFactor;
extern std::string goodEject;
extern std::string badEject;
extern float inverseDistanceFactor;
extern float turretVelocity;

// Reads the file and sets the globals in their fixed order. Throws
// FileNotFoundException when the file is missing.
void loadGlobalConstants(const char* fileName = "constants.xml");
// The reader the globals came from (null before loadGlobalConstants).
const Constants* getGlobalConstants();

float getDistanceFactor();
float getTurretVelocity();
std::string getGoodEject();
std::string getBadEject();
