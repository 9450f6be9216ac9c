/*
 * Turns the SAX events of one effect file into a force effect on the device. startElement only
 * records attribute values into members. endElement, at the close of a constantforce, rampforce or
 * periodicforce element, asks the device for that kind of effect, copies in the shared timing,
 * direction and envelope values and then the kind's own values, and gives the effect to the
 * handle. The whole parse runs inside the constructor, so getHandle is meant to be called once
 * construction has returned.
 */
#include "input/ForceFile.h"

#include "input/ForceEffect.h"
#include "input/ForceEffectHandle.h"
#include "input/ForceFeedbackDevice.h"

ForceFile::ForceFile(const char* fileName, ForceFeedbackDevice* device)
    : device_(device), handle_(new ForceEffectHandle()) {
    parseXmlFile(fileName, this);
}

ForceFile::~ForceFile() = default;

// release gives up ownership, so the caller must delete the handle; a handle never taken is freed
// with this object.
ForceEffectHandle* ForceFile::getHandle() { return handle_.release(); }

// Values live in members and are not reset per element, so an attribute missing from a later
// element keeps whatever an earlier element of the same file set, or zero otherwise. Attribute
// names that match nothing are ignored.
void ForceFile::startElement(const std::string& name, SAX::AttributeList* attributes) {
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string& attr = attributes->getName(i);
        const std::string& value = attributes->getValue(i);
        if (name == "constantforce" || name == "rampforce" || name == "periodicforce") {
            if (attr == "start_delay") startDelay_ = xmlInt(value);
            else if (attr == "duration") duration_ = xmlInt(value);
        } else if (name == "direction") {
            if (attr == "value") direction_ = xmlInt(value);
        } else if (name == "envelope") {
            if (attr == "attack_level") attackLevel_ = xmlInt(value);
            else if (attr == "attack_time") attackTime_ = xmlInt(value);
            else if (attr == "decay_level") decayLevel_ = xmlInt(value);
            else if (attr == "decay_time") decayTime_ = xmlInt(value);
        } else if (name == "constant") {
            if (attr == "value") constantValue_ = xmlInt(value);
        } else if (name == "ramp") {
            if (attr == "start") rampStart_ = xmlInt(value);
            else if (attr == "end") rampEnd_ = xmlInt(value);
        } else if (name == "periodic") {
            // The wave name is kept as text and only matched against the five known names when the
            // periodic effect is built.
            if (attr == "type") periodicType_ = value;
            else if (attr == "phase") phase_ = xmlInt(value);
            else if (attr == "period") period_ = xmlInt(value);
            else if (attr == "offset") offset_ = xmlInt(value);
            else if (attr == "amplitude") amplitude_ = xmlInt(value);
        }
    }
}

void ForceFile::endElement(const std::string& name) {
    // Without a force-feedback device there is nothing to build on.
    if (!device_ || !handle_) return;
    // Building at the end tag means the child elements (direction, envelope, constant, ramp,
    // periodic) have all been read by then.
    if (name == "constantforce") buildConstant();
    else if (name == "rampforce") buildRamp();
    else if (name == "periodicforce") buildPeriodic();
}

// Holds the four setters all three kinds share, so each builder calls it before setting its own
// values.
void ForceFile::applyCommon(DirectionalForce* effect) const {
    effect->setStartDelay(startDelay_);
    effect->setDuration(duration_);
    effect->setDirection(direction_);
    effect->setEnvelope(attackLevel_, attackTime_, decayLevel_, decayTime_);
}

// A device that refuses an effect answers null: the handle then stays as it was.
void ForceFile::buildConstant() {
    ConstantForce* effect = device_->createConstantForce();
    if (!effect) return;
    applyCommon(effect);
    effect->setMagnitude(constantValue_);
    handle_->setEffect(effect);
}

void ForceFile::buildRamp() {
    RampForce* effect = device_->createRamp();
    if (!effect) return;
    applyCommon(effect);
    effect->setStart(rampStart_);
    effect->setEnd(rampEnd_);
    handle_->setEffect(effect);
}

void ForceFile::buildPeriodic() {
    PeriodicForce* effect = nullptr;
    // An unrecognised or missing type leaves effect null, which the check below turns into no
    // effect at all.
    if (periodicType_ == "square") effect = device_->createSquare();
    else if (periodicType_ == "triangle") effect = device_->createTriangle();
    else if (periodicType_ == "sine") effect = device_->createSine();
    else if (periodicType_ == "sawtooth up") effect = device_->createSawtoothUp();
    else if (periodicType_ == "sawtooth down") effect = device_->createSawtoothDown();
    if (!effect) return;
    applyCommon(effect);
    effect->setMagnitude(amplitude_);
    effect->setOffset(offset_);
    effect->setPeriod(period_);
    effect->setPhase(phase_);
    handle_->setEffect(effect);
}
