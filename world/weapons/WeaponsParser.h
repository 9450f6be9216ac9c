#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/IntRange.h"
#include "core/Sax.h"
#include "world/weapons/WeaponDef.h"

// Reads "weapons.xml": one weapons table, then gun and missile entries in any
// order. One set of current values serves every entry, so an entry that
// leaves a value out keeps the one before it; a few values are reset after
// each entry. The weapon id of an entry is its place in the file.
//
// The declared number of weapons only caps the table: nothing is reserved
// for it, and before the table element (or with a negative number) no entry
// fits. A second table element is ignored.
class WeaponsParser : public SAX::HandlerBase {
public:
    // Parses the file at once. More entries than declared throw
    // OutOfBoundsException("weapons.xml"); the entries read before are freed.
    explicit WeaponsParser(const char* fileName);
    ~WeaponsParser() override;

    int getCount() const { return static_cast<int>(definitions_.size()); }
    // Hands the definitions over to the caller; the parser keeps none.
    std::vector<std::unique_ptr<WeaponDef>> takeDefinitions();

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;

private:
    // The attributes guns and missiles share; false for any other.
    bool readSharedAttribute(const std::string& key, const std::string& value);
    void readGun(SAX::AttributeList* attributes);
    void readMissile(SAX::AttributeList* attributes);
    void readSpeeds(SAX::AttributeList* attributes);
    void readArmor(SAX::AttributeList* attributes);
    void readColor(SAX::AttributeList* attributes);
    void readReticle(SAX::AttributeList* attributes);
    void readBillboard(SAX::AttributeList* attributes);
    // Throws when the table is full.
    void append(std::unique_ptr<WeaponDef> definition);

    std::string meshName_;
    int declared_ = 0;
    bool tableRead_ = false;
    float range_ = 0.0f;
    int damage_ = 0;
    std::vector<std::unique_ptr<WeaponDef>> definitions_;
    float velocity_ = 0.0f;
    float roll_ = 0.0f;
    float pitch_ = 0.0f;
    float yaw_ = 0.0f;
    float acceleration_ = 0.0f;
    std::string name_;
    std::string imageName_;
    std::string iconName_;
    float armorFront_ = 0.0f;
    float armorRear_ = 0.0f;
    float armorLeft_ = 0.0f;
    float armorRight_ = 0.0f;
    int energy_ = 0;
    float billboardWidth_ = 0.0f;
    float billboardHeight_ = 0.0f;
    int refireDelay_ = 0;
    int sound_ = 0;
    int lockTime_ = 0;
    bool tracking_ = false;
    bool damageCapships_ = false;
    bool damageTurrets_ = false;
    std::string reticleName_;
    std::string reticleType_;
    std::string billboardTexture_;
    std::string exhaustName_;
    Color color_;
    float spoofChance_ = 0.0f;
    int chargeTime_ = 0;
    int lifetime_ = 0;
    float viewConeAngle_ = 360.0f;
    bool attackEnemiesOnly_ = false;
    bool acquireNewTarget_ = false;
};

