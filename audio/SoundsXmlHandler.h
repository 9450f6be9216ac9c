#pragma once

#include "core/Sax.h"

#include <string>
#include <vector>

// Reader of "sounds.xml": the armor, shield and explosion samples and the
// weapon and missile sound lists, whose indices are the sound numbers of
// "weapons.xml". A "sound" element joins the list opened last by
// "weaponsounds" or "missilesounds"; no end tag closes a list.
class SoundsXmlHandler : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException when the file is missing.
    explicit SoundsXmlHandler(const char* fileName = "sounds.xml");

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;

    int getWeaponSoundCount() const { return static_cast<int>(weaponSounds_.size()); }
    std::string getWeaponSound(int index) const { return weaponSounds_.at(static_cast<size_t>(index)); }
    int getMissileSoundCount() const { return static_cast<int>(missileSounds_.size()); }
    std::string getMissileSound(int index) const { return missileSounds_.at(static_cast<size_t>(index)); }
    std::string getArmorSound() const { return armorSound_; }
    std::string getShieldSound() const { return shieldSound_; }
    std::string getExplosionSound() const { return explosionSound_; }

private:
    std::string armorSound_;
    std::string shieldSound_;
    bool weaponMode_ = false;
    bool missileMode_ = false;
    std::string current_;
    std::string explosionSound_;
    std::vector<std::string> weaponSounds_;
    std::vector<std::string> missileSounds_;
};
