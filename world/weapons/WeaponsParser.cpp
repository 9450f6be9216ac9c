/*
 * Turns the weapons file into a list of gun and missile definitions through SAX callbacks that run
 * inside the constructor. startElement sends each element to a read method that overwrites the
 * parser's current values. The speeds, armor, color, reticle and billboard elements feed the same
 * values, so they count for whichever gun or missile closes next. endElement builds a definition
 * from the current values when a gun or missile closes, checks the cap from the table element, and
 * resets a few values. takeDefinitions hands the finished list to the caller.
 */
#include "world/weapons/WeaponsParser.h"

#include "core/Constants.h"
#include "core/Exceptions.h"

// Every callback has run by the time the constructor returns, and a parse exception leaves the
// constructor.
WeaponsParser::WeaponsParser(const char* fileName) { parseXmlFile(fileName, this); }

WeaponsParser::~WeaponsParser() = default;

std::vector<std::unique_ptr<WeaponDef>> WeaponsParser::takeDefinitions() {
    return std::move(definitions_);
}

void WeaponsParser::startElement(const std::string& name, SAX::AttributeList* attributes) {
    if (name == "weaponsfile") {
        // Only the first table element sets the cap.
        if (tableRead_) return;
        tableRead_ = true;
        for (int i = 0; i < attributes->getLength(); ++i) {
            if (attributes->getName(i) == "numweapons") {
                int n = xmlInt(attributes->getValue(i));
                // A zero or negative count becomes 0: with numweapons="-3" the first gun or
                // missile to close throws.
                declared_ = n > 0 ? n : 0;
            }
        }
    } else if (name == "gun") {
        readGun(attributes);
    } else if (name == "missile") {
        readMissile(attributes);
    } else if (name == "speeds") {
        readSpeeds(attributes);
    } else if (name == "armor") {
        readArmor(attributes);
    } else if (name == "color") {
        readColor(attributes);
    } else if (name == "reticle") {
        readReticle(attributes);
    } else if (name == "billboard") {
        readBillboard(attributes);
    }
}

// Returning true lets readGun and readMissile skip their own keys. Range is scaled by
// distanceFactor when read; the other shared values are stored as written.
bool WeaponsParser::readSharedAttribute(const std::string& key, const std::string& value) {
    if (key == "mesh") {
        meshName_ = value;
    } else if (key == "range") {
        range_ = xmlFloat(value) * distanceFactor;
    } else if (key == "damage") {
        damage_ = xmlInt(value);
    } else if (key == "name") {
        name_ = value;
    } else if (key == "refire_delay") {
        refireDelay_ = xmlInt(value);
    } else if (key == "sound") {
        sound_ = xmlInt(value);
    } else if (key == "icon") {
        iconName_ = value;
    } else if (key == "damage_turrets") {
        damageTurrets_ = xmlBool(value);
    } else if (key == "damage_capships") {
        damageCapships_ = xmlBool(value);
    } else {
        return false;
    }
    return true;
}

void WeaponsParser::readGun(SAX::AttributeList* attributes) {
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string& key = attributes->getName(i);
        const std::string& value = attributes->getValue(i);
        // Keys that neither the shared list nor the gun list knows are ignored without a message.
        if (readSharedAttribute(key, value)) continue;
        if (key == "charge_time") {
            chargeTime_ = xmlInt(value);
        } else if (key == "energy") {
            energy_ = xmlInt(value);
        }
    }
}

void WeaponsParser::readMissile(SAX::AttributeList* attributes) {
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string& key = attributes->getName(i);
        const std::string& value = attributes->getValue(i);
        // As for guns, unknown keys are ignored.
        if (readSharedAttribute(key, value)) continue;
        if (key == "image") {
            imageName_ = value;
        } else if (key == "locktime") {
            lockTime_ = xmlInt(value);
        } else if (key == "tracking") {
            tracking_ = xmlBool(value);
        } else if (key == "exhaust") {
            exhaustName_ = value;
        } else if (key == "spoof") {
            spoofChance_ = xmlFloat(value);
        } else if (key == "lifetime") {
            lifetime_ = xmlInt(value);
        } else if (key == "viewcone") {
            viewConeAngle_ = xmlFloat(value);
        } else if (key == "attack_enemies_only") {
            attackEnemiesOnly_ = xmlBool(value);
        } else if (key == "acquire_new_target") {
            acquireNewTarget_ = xmlBool(value);
        }
    }
}

void WeaponsParser::readSpeeds(SAX::AttributeList* attributes) {
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string& key = attributes->getName(i);
        const std::string& value = attributes->getValue(i);
        if (key == "velocity") {
            // Velocity and acceleration are scaled by distanceFactor, while the turn rates below
            // are scaled by angleFactor.
            velocity_ = xmlFloat(value) * distanceFactor;
        } else if (key == "roll") {
            roll_ = xmlFloat(value) * angleFactor;
        } else if (key == "pitch") {
            pitch_ = xmlFloat(value) * angleFactor;
        } else if (key == "yaw") {
            yaw_ = xmlFloat(value) * angleFactor;
        } else if (key == "acceleration") {
            acceleration_ = xmlFloat(value) * distanceFactor;
        }
    }
}

void WeaponsParser::readArmor(SAX::AttributeList* attributes) {
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string& key = attributes->getName(i);
        const std::string& value = attributes->getValue(i);
        if (key == "front") {
            // Armor is read as a whole number and stored as a float; endElement truncates it back
            // to int for the gauge.
            armorFront_ = static_cast<float>(xmlInt(value));
        } else if (key == "rear") {
            armorRear_ = static_cast<float>(xmlInt(value));
        } else if (key == "left") {
            armorLeft_ = static_cast<float>(xmlInt(value));
        } else if (key == "right") {
            armorRight_ = static_cast<float>(xmlInt(value));
        }
    }
}

void WeaponsParser::readColor(SAX::AttributeList* attributes) {
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string& key = attributes->getName(i);
        const std::string& value = attributes->getValue(i);
        if (key == "r") {
            // Only the gun constructor receives the colour, so a color element before a missile
            // has no effect on that missile.
            color_.r = xmlFloat(value);
        } else if (key == "g") {
            color_.g = xmlFloat(value);
        } else if (key == "b") {
            color_.b = xmlFloat(value);
        }
    }
}

void WeaponsParser::readReticle(SAX::AttributeList* attributes) {
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string& key = attributes->getName(i);
        if (key == "name") {
            reticleName_ = attributes->getValue(i);
        } else if (key == "type") {
            reticleType_ = attributes->getValue(i);
        }
    }
}

void WeaponsParser::readBillboard(SAX::AttributeList* attributes) {
    // A billboard element without a texture means: no billboard.
    billboardTexture_.clear();
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string& key = attributes->getName(i);
        const std::string& value = attributes->getValue(i);
        if (key == "texture") {
            billboardTexture_ = value;
        } else if (key == "width") {
            // Width and height keep their earlier values when a later billboard element leaves
            // them out.
            billboardWidth_ = xmlFloat(value);
        } else if (key == "height") {
            billboardHeight_ = xmlFloat(value);
        }
    }
}

void WeaponsParser::append(std::unique_ptr<WeaponDef> definition) {
    definitions_.push_back(std::move(definition));
}

void WeaponsParser::endElement(const std::string& name) {
    if (name == "gun") {
        // The cap is checked before the definition is built. With numweapons="2", the third
        // closing gun or missile finds a count of 2 and throws.
        if (getCount() >= declared_) throw OutOfBoundsException("weapons.xml");
        append(std::make_unique<GunDef>(range_, damage_, meshName_, velocity_, roll_, pitch_, yaw_,
                                        name_, energy_, refireDelay_, sound_, billboardTexture_,
                                        billboardWidth_, billboardHeight_, iconName_,
                                        damageCapships_, damageTurrets_, color_, chargeTime_));
        // Only these gun values are reset. Mesh, name, speeds, damage and the rest carry over, so
        // a gun that omits its mesh uses the mesh of the entry before it.
        billboardTexture_.clear();
        damageCapships_ = false;
        damageTurrets_ = false;
        chargeTime_ = 0;
        iconName_.clear();
    } else if (name == "missile") {
        if (getCount() >= declared_) throw OutOfBoundsException("weapons.xml");
        // Each float armor value is truncated toward zero, so 7.0 becomes 7.
        FacingGauge armor(truncateToInt(armorFront_), truncateToInt(armorRear_),
                          truncateToInt(armorLeft_), truncateToInt(armorRight_));
        // Missile range is truncated toward zero, so 1234.7 becomes 1234, while guns get the
        // unrounded range.
        append(std::make_unique<MissileLauncher>(
            std::trunc(range_), damage_, meshName_, velocity_, roll_, pitch_, yaw_, acceleration_,
            name_, imageName_, armor, lockTime_, tracking_, damageCapships_, damageTurrets_,
            refireDelay_, spoofChance_, sound_, lifetime_, acquireNewTarget_, attackEnemiesOnly_,
            reticleName_, reticleType_, iconName_, exhaustName_, viewConeAngle_));
        // Image, exhaust, reticle type, lock time, tracking, spoof chance and lifetime are not
        // reset and carry over to the next missile. The billboard texture and charge time are
        // cleared only after guns.
        reticleName_.clear();
        iconName_.clear();
        damageCapships_ = false;
        damageTurrets_ = false;
        attackEnemiesOnly_ = false;
        acquireNewTarget_ = false;
        // The view cone goes back to its starting value, so a missile without a viewcone attribute
        // gets 360 and not the previous missile's cone.
        viewConeAngle_ = 360.0f;
    }
}
