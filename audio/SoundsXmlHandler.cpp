#include "audio/SoundsXmlHandler.h"

// Parses the file inside the constructor, so every list and name is filled by the SAX callbacks
// before it returns. startElement switches lists and collects sound names, and endElement copies
// the last collected name into the armor, shield or explosion slot.
SoundsXmlHandler::SoundsXmlHandler(const char* fileName) {
    checkFileExists(fileName);
    parseXmlFile(fileName, this);
}

void SoundsXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    if (name == "weaponsounds") {
        weaponMode_ = true;
        missileMode_ = false;
    } else if (name == "missilesounds") {
        missileMode_ = true;
        weaponMode_ = false;
    } else if (name == "sound") {
        // Only the name attribute counts; a sound outside any list still updates current_.
        for (int i = 0; i < attributes->getLength(); ++i) {
            if (attributes->getName(i) != "name") {
                continue;
            }
            current_ = attributes->getValue(i);
            if (weaponMode_) {
                weaponSounds_.push_back(current_);
            } else if (missileMode_) {
                missileSounds_.push_back(current_);
            }
        }
    }
}

// Takes the name seen last. For example, <armorsound><sound name="a.wav"/></armorsound> sets
// a.wav, and if a list is still open, a.wav also joins it.
void SoundsXmlHandler::endElement(const std::string& name) {
    if (name == "armorsound") {
        armorSound_ = current_;
    } else if (name == "shieldsound") {
        shieldSound_ = current_;
    } else if (name == "explosionsound") {
        explosionSound_ = current_;
    }
}
