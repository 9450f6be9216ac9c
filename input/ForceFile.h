#pragma once

#include <memory>
#include <string>

#include "core/Sax.h"

class ForceFeedbackDevice;
class ForceEffectHandle;
class DirectionalForce;

// Reads one ".force.xml" effect file and builds its effect on the device
// when the effect's root element ends. A file that cannot be read, an
// unknown kind or wave, a device that refuses the effect or no device at all
// leave the handle empty.
class ForceFile : public SAX::HandlerBase {
public:
    ForceFile(const char* fileName, ForceFeedbackDevice* device);
    ~ForceFile() override;
    ForceFile(const ForceFile&) = delete;
    ForceFile& operator=(const ForceFile&) = delete;

    // Hands the handle over to the caller (null on a second call).
    ForceEffectHandle* getHandle();

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;

private:
    void buildConstant();
    void buildRamp();
    void buildPeriodic();
    void applyCommon(DirectionalForce* effect) const;

    ForceFeedbackDevice* device_;  // not owned
    int startDelay_ = 0;
    int duration_ = 0;
    int direction_ = 0;
    int attackLevel_ = 0;
    int attackTime_ = 0;
    int decayLevel_ = 0;
    int decayTime_ = 0;
    int constantValue_ = 0;
    int rampStart_ = 0;
    int rampEnd_ = 0;
    std::string periodicType_;
    int phase_ = 0;
    int period_ = 0;
    int offset_ = 0;
    int amplitude_ = 0;
    std::unique_ptr<ForceEffectHandle> handle_;  // released on every path, a throwing parse included
};
