/*
 * A SAX handler that turns a sector file into planets, lights, a background texture and a stars
 * flag. startElement stores attributes as pending state: the planet texture and size, a point, a
 * colour and the declared counts. endElement of a planet or light then builds an object from that
 * state. Point and colour are shared, so a light or planet without its own point element takes the
 * previous one's. The getters move their vectors out, so a second call returns them empty.
 */
#include "mission/SectorXmlHandler.h"

#include <algorithm>
#include <array>

#include "core/Exceptions.h"
#include "core/Settings.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"
#include "graphics/LightManager.h"
#include "graphics/TextureFactory.h"
#include "world/effects/Billboard.h"

namespace {

// A declared count as a capacity.
size_t capacity(const std::string& value) { return static_cast<size_t>(std::max(0, xmlInt(value))); }

// Each attribute named by one of the three letters sets that value only;
// the others keep theirs.
void readChannels(SAX::AttributeList* attributes, const char (&letters)[4], std::array<float*, 3> values) {
    // A null attribute list counts as no attributes.
    const int count = attributes ? attributes->getLength() : 0;
    for (int i = 0; i < count; ++i) {
        const std::string& name = attributes->getName(i);
        // Only one-letter names match, so <color r="1" b="0.5"/> leaves g at the previous colour's
        // value, and "red" is ignored.
        for (int c = 0; c < 3; ++c)
            if (name.size() == 1 && name[0] == letters[c]) *values[c] = xmlFloat(attributes->getValue(i));
    }
}

}  // namespace

SectorXmlHandler::SectorXmlHandler(const char* fileName) {
    // The whole file is parsed here, so the getters only hand over what was gathered.
    checkFileExists(fileName);
    parseXmlFile(fileName, this);
}

SectorXmlHandler::~SectorXmlHandler() = default;

std::vector<std::unique_ptr<WorldOrientedBillboard>> SectorXmlHandler::getPlanets() { return std::move(planets_); }

std::vector<std::unique_ptr<Light>> SectorXmlHandler::getLights() {
    // Only the presence of a lights element is checked: <lights num_lights="0"/> passes and yields
    // an empty list.
    if (!lightsDeclared_) throw OutOfBoundsException("Not enough lights were specified in *.sector.xml");
    return std::move(lights_);
}

void SectorXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    const int count = attributes ? attributes->getLength() : 0;
    if (name == "sector") {
        for (int i = 0; i < count; ++i) {
            const std::string& attribute = attributes->getName(i);
            const std::string& value = attributes->getValue(i);
            if (attribute == "background_texture") {
                // With the nebula switch off no texture is loaded at all.
                background_ = Settings::instance()->isNebula() ? loadTexture(value) : nullptr;
            } else if (attribute == "stars" && value == "false") {
                // Only the exact value "false" turns the stars off; "False" or "0" leaves them on.
                stars_ = false;
            }
        }
    } else if (name == "planets") {
        // A repeated planets element overrides the earlier count, but planets already added still
        // count against it.
        for (int i = 0; i < count; ++i)
            if (attributes->getName(i) == "num_planets") planetCapacity_ = capacity(attributes->getValue(i));
    } else if (name == "lights") {
        lightsDeclared_ = true;
        for (int i = 0; i < count; ++i)
            if (attributes->getName(i) == "num_lights") lightCapacity_ = capacity(attributes->getValue(i));
    } else if (name == "planet") {
        for (int i = 0; i < count; ++i) {
            const std::string& attribute = attributes->getName(i);
            const std::string& value = attributes->getValue(i);
            if (attribute == "texture") planetTexture_ = value;
            else if (attribute == "width") planetWidth_ = xmlFloat(value);
            else if (attribute == "height") planetHeight_ = xmlFloat(value);
        }
    } else if (name == "point") {
        readChannels(attributes, "xyz", {&point_.x, &point_.y, &point_.z});
    } else if (name == "color") {
        readChannels(attributes, "rgb", {&color_.r, &color_.g, &color_.b});
    }
}

void SectorXmlHandler::endElement(const std::string& name) {
    if (name == "planet") {
        addPlanet();
    } else if (name == "ambientlight") {
        addLight(true);
    } else if (name == "diffuselight") {
        addLight(false);
    }
}

void SectorXmlHandler::addPlanet() {
    // With num_planets="2", the third planet throws.
    if (planets_.size() >= planetCapacity_) throw OutOfBoundsException("*.sector.xml (planets)");
    planets_.push_back(std::make_unique<WorldOrientedBillboard>(planetTexture_.c_str(), point_, Vec3(1, 0, 0),
                                                                planetWidth_, planetHeight_));
    // The size goes back for the next planet; texture and point carry over.
    planetWidth_ = kPlanetSize;
    planetHeight_ = kPlanetSize;
}

void SectorXmlHandler::addLight(bool ambient) {
    // The driver's light count is asked as each light ends.
    const size_t slots = static_cast<size_t>(std::max(0, LightManager::getInstance().lightSlots()));
    // Ambient lights use a slot too. With num_lights="10" and 8 driver slots, the ninth light
    // throws.
    if (lights_.size() >= lightCapacity_ || lights_.size() >= slots)
        throw OutOfBoundsException("too many lights in *.sector.xml");
    if (ambient) {
        lights_.push_back(std::make_unique<AmbientLight>(color_));
    } else {
        // The index is the light's position among all lights, ambient ones included: an ambient
        // light followed by a diffuse light gives the diffuse light index 1.
        lights_.push_back(std::make_unique<DiffuseLight>(static_cast<int>(lights_.size()), color_, point_));
    }
}
