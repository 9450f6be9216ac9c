/*
 * Reads one ship XML file through SAX callbacks and turns it into a single craft. The constructor
 * parses the whole file at once. Start tags copy attributes into member fields, and end tags build
 * mounts, thrusters, pods, components and turrets from the shared last point and rotation.
 * checkComplete then compares what was read against the declared counts. createShip releases the
 * owned parts into raw pointers and hands them to a CapitalShip or a ship, and it may run only
 * once. Meshes, images and flames come from the ShipFileAssets that was current when the reader
 * was made.
 */
#include "world/ship/ShipXmlHandler.h"

#include <sstream>

#include "core/Constants.h"
#include "core/Exceptions.h"
#include "graphics/Mesh.h"
#include "graphics/ScreenImage.h"
#include "graphics/Thruster.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/Component.h"
#include "world/effects/Debris.h"
#include "world/MeshPoint.h"
#include "world/weapons/Mount.h"
#include "world/ship/Ship.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

// A function-local static, so install and current share one pointer; null means nothing is
// installed.
ShipFileAssets*& installedAssets() {
    static ShipFileAssets* assets = nullptr;
    return assets;
}

// Owns every image that loadImage has made; the returned pointers stay valid until freeImages
// clears this list.
std::vector<std::unique_ptr<ScreenImage>>& shipImages() {
    static std::vector<std::unique_ptr<ScreenImage>> images;
    return images;
}

// The fallback that current returns whenever nothing is installed.
ShipFileAssets& gameAssets() {
    static ShipFileAssets assets;
    return assets;
}

// A linear scan that returns the first attribute with this name. The pointer refers into the
// attribute list and is null when the name is absent, so callers keep their defaults.
const std::string* findAttribute(SAX::AttributeList* attributes, const char* name) {
    for (int i = 0; i < attributes->getLength(); ++i)
        if (attributes->getName(i) == name) return &attributes->getValue(i);
    return nullptr;
}

// Leaves out untouched when the attribute is missing, and returns whether it was present so
// callers can tell "absent" from a value.
bool readInt(SAX::AttributeList* a, const char* name, int& out) {
    const std::string* v = findAttribute(a, name);
    if (v) out = xmlInt(*v);
    return v != nullptr;
}

// The scale multiplies the parsed value: "2" read with distanceFactor stores 2 * distanceFactor,
// while a missing attribute keeps the old value unscaled.
void readFloat(SAX::AttributeList* a, const char* name, float& out, float scale = 1.0f) {
    if (const std::string* v = findAttribute(a, name)) out = xmlFloat(*v) * scale;
}

void readText(SAX::AttributeList* a, const char* name, std::string& out) {
    if (const std::string* v = findAttribute(a, name)) out = *v;
}

// The value of the first attribute, whatever its name; 0 without one.
int firstAttributeInt(SAX::AttributeList* a) {
    return a->getLength() > 0 ? xmlInt(a->getValue(0)) : 0;
}

// Moves ownership out to raw pointers and empties the vector, so the reader's destructor no longer
// frees what it handed over.
template <class T>
std::vector<T*> releaseAll(std::vector<std::unique_ptr<T>>& owned) {
    std::vector<T*> raw;
    raw.reserve(owned.size());
    for (auto& p : owned) raw.push_back(p.release());
    owned.clear();
    return raw;
}

// The columns of nine numbers read in rows.
void frameColumns(const float m[9], Vec3& a, Vec3& b, Vec3& c) {
    // For m = {1,2,3,4,5,6,7,8,9} this gives a = (1,4,7), b = (2,5,8) and c = (3,6,9).
    a = Vec3(m[0], m[3], m[6]);
    b = Vec3(m[1], m[4], m[7]);
    c = Vec3(m[2], m[5], m[8]);
}

}  // namespace

Mesh* ShipFileAssets::loadMesh(const std::string& fileName) { return new Mesh(fileName, false); }

// Each call loads a new image, even for a name already loaded, and the static list keeps ownership
// of it.
ScreenImage* ShipFileAssets::loadImage(const std::string& fileName) {
    shipImages().emplace_back(ImageFactory::createImage(fileName));
    return shipImages().back().get();
}

void ShipFileAssets::freeImages() { shipImages().clear(); }

Thruster* ShipFileAssets::makeThruster(Vec3 position, float radius, float length) {
    return new Thruster(position, radius, length);
}

// Stores the raw pointer as it is; nothing here deletes it.
void ShipFileAssets::install(ShipFileAssets* assets) { installedAssets() = assets; }

ShipFileAssets* ShipFileAssets::current() {
    return installedAssets() ? installedAssets() : &gameAssets();
}

// The asset source is captured once, so an install made after construction does not affect this
// reader. Construction either yields a fully read file or throws.
ShipXmlHandler::ShipXmlHandler(const std::string& fileName)
    : fileName_(fileName), assets_(ShipFileAssets::current()) {
    // Whatever was built before a throw belongs to the members and goes with
    // them.
    checkFileExists(fileName.c_str());
    // Drives startElement and endElement with this object as the handler, in document order.
    parseXmlFile(fileName.c_str(), this);
    // Runs only after the whole file, because declared counts may be met by elements that come
    // later.
    checkComplete();
}

ShipXmlHandler::~ShipXmlHandler() = default;

// Always throws, tagging the message with the file name.
void ShipXmlHandler::fail(const std::string& text) const { throw DataFileException(fileName_, text); }

// Accepts 0 through MAX_DECLARED (1000) and returns the value unchanged; -1 or 1001 fails.
int ShipXmlHandler::declaredCount(const std::string& what, int value) const {
    if (value < 0 || value > MAX_DECLARED)
        fail(what + " must be between 0 and " + std::to_string(MAX_DECLARED) + ", not " +
             std::to_string(value));
    return value;
}

Mesh* ShipXmlHandler::mesh(const std::string& fileName) { return assets_->loadMesh(fileName); }

void ShipXmlHandler::startElement(const std::string& name, SAX::AttributeList* a) {
    if (name == "shipfile") {
        readText(a, "name", name_);
        readText(a, "image", image_);
        readFloat(a, "mass", mass_);
        readInt(a, "hitpoints", hitPoints_);
    } else if (name == "meshfile") {
        // Each of "meshfile", "mounts", "thrusters", "debris_set" and "capship" may appear only
        // once per file.
        if (meshfileSeen_) fail("a second \"meshfile\"");
        meshfileSeen_ = true;
        readText(a, "name", hullMesh_);
        int pods = 0;
        // Only an explicit "numpods" resizes the table; it is filled with null slots that later
        // "pod" elements occupy in order.
        if (readInt(a, "numpods", pods)) {
            podsDeclared_ = declaredCount("\"numpods\"", pods);
            pods_.clear();
            pods_.resize(static_cast<size_t>(podsDeclared_));
        }
    } else if (name == "pod") {
        // A pod beyond the declared count throws. A pod before "meshfile" sees a count of 0 and
        // throws too.
        if (podsRead_ >= podsDeclared_) throw OutOfBoundsException("pods in a ship file");
        const std::string* file = findAttribute(a, "mesh");
        if (!file) fail("a \"pod\" without \"mesh\"");
        // The slot index advances only at the pod's end tag, where the last point becomes its
        // offset.
        pods_[static_cast<size_t>(podsRead_)] = std::make_unique<MeshPoint>(mesh(*file));
    } else if (name == "mounts") {
        if (mountsSeen_) fail("a second \"mounts\"");
        mountsSeen_ = true;
        int number = 0;
        if (readInt(a, "number", number)) mountsDeclared_ = declaredCount("\"number\" of \"mounts\"", number);
        // "decoys" is optional; without it decoys_ keeps its earlier value.
        readInt(a, "decoys", decoys_);
    } else if (name == "mount") {
        // Stays -1 unless given; endMount resets it, so one mount's shot count never carries over
        // to the next.
        readInt(a, "number_of_shots", shots_);
    } else if (name == "weapon") {
        // The id comes from the first attribute whatever its name, and it stays in force for every
        // following mount until another "weapon" element.
        weaponId_ = firstAttributeInt(a);
        weaponSeen_ = true;
    } else if (name == "thrusters") {
        if (thrustersSeen_) fail("a second \"thrusters\"");
        thrustersSeen_ = true;
        // Without attributes the count is 0, so any "thruster" end tag in this file then throws.
        thrustersDeclared_ = declaredCount("the number of \"thrusters\"", firstAttributeInt(a));
    } else if (name == "thruster") {
        // When omitted, radius and length keep the previous thruster's values, starting from 0 and
        // 1.
        readFloat(a, "radius", thrusterRadius_);
        readFloat(a, "length", thrusterLength_);
    } else if (name == "speeds") {
        // Linear values are scaled by distanceFactor and angular ones by angleFactor; fuel is not
        // scaled.
        readFloat(a, "velocity", velocity_, distanceFactor);
        readFloat(a, "roll", roll_, angleFactor);
        readFloat(a, "pitch", pitch_, angleFactor);
        readFloat(a, "yaw", yaw_, angleFactor);
        readFloat(a, "angular_acceleration", angularAcceleration_, angleFactor);
        readFloat(a, "acceleration", acceleration_, distanceFactor);
    } else if (name == "afterburner") {
        readFloat(a, "velocity", afterburnerVelocity_, distanceFactor);
        readFloat(a, "acceleration", afterburnerAcceleration_, distanceFactor);
        readFloat(a, "fuel", fuel_);
    } else if (name == "armor" || name == "shields") {
        // Missing facings count as 0. The order is front, rear, left, right.
        int v[4] = {0, 0, 0, 0};
        readInt(a, "front", v[0]);
        readInt(a, "rear", v[1]);
        readInt(a, "left", v[2]);
        readInt(a, "right", v[3]);
        if (name == "armor") {
            armor_ = FacingGauge(v[0], v[1], v[2], v[3]);
        } else {
            int rate = 0;
            // If both rate names appear, the later one in attribute order wins.
            for (int i = 0; i < a->getLength(); ++i)
                if (a->getName(i) == "recharge_rate" || a->getName(i) == "regeneration_rate")
                    rate = xmlInt(a->getValue(i));
            shields_ = FacingGauge(v[0], v[1], v[2], v[3], rate);
        }
    } else if (name == "energy") {
        readInt(a, "total", energyTotal_);
        readInt(a, "recharge_rate", energyRecharge_);
    } else if (name == "cockpit") {
        readText(a, "mesh", cockpitMesh_);
        readText(a, "hud", hudFile_);
    } else if (name == "sparks") {
        if (const std::string* image = findAttribute(a, "image")) sparks_.setImage(*image);
    } else if (name == "debris_set") {
        if (debrisSetSeen_) fail("a second \"debris_set\"");
        debrisSetSeen_ = true;
        // A "debris" before this element already started the list: keep it.
        if (!debris_) debris_ = std::make_unique<std::vector<std::unique_ptr<Debris>>>();
    } else if (name == "debris") {
        const std::string* file = findAttribute(a, "mesh");
        if (!file) fail("a \"debris\" without \"mesh\"");
        // The list is created on first use, so "debris" elements work with or without a
        // "debris_set".
        if (!debris_) debris_ = std::make_unique<std::vector<std::unique_ptr<Debris>>>();
        debris_->push_back(std::make_unique<Debris>(mesh(*file), 60.0f, 0.0f, 0.0f, 0.0f));
    } else if (name == "capship") {
        // An empty "capship" throws before the duplicate check. A missing "num_components"
        // declares 0 components.
        if (a->getLength() == 0) throw OutOfBoundsException("Capship element has no attributes");
        if (capshipSeen_) fail("a second \"capship\"");
        capshipSeen_ = true;
        int number = 0;
        readInt(a, "num_components", number);
        componentsDeclared_ = declaredCount("\"num_components\"", number);
    } else if (name == "component" || name == "turret") {
        // Only "component" rejects an empty attribute list; a bare "turret" passes.
        if (name == "component" && a->getLength() == 0)
            throw OutOfBoundsException("component element has no attributes");
        // Components and turrets share these fields, so an attribute one element omits keeps the
        // previous element's value.
        readText(a, "type", partType_);
        readText(a, "mesh", partMesh_);
        readText(a, "damaged_mesh", partDamagedMesh_);
        readInt(a, "hit_points", partHitPoints_);
        if (name == "turret") {
            if (const std::string* d = findAttribute(a, "cockpitdirection")) {
                // "left" maps to 1, "right" to 2 and "rear" to 3. Other values leave the old
                // number, which endTurret resets to 0.
                if (*d == "left") cockpitDirection_ = 1;
                else if (*d == "right") cockpitDirection_ = 2;
                else if (*d == "rear") cockpitDirection_ = 3;
            }
            // Every turret starts with a list of its own, empty until its
            // "turretmounts" fills it.
            turretMounts_.clear();
            turretMountMode_ = false;
        }
    } else if (name == "barrel") {
        readText(a, "barrel_mesh", barrelMesh_);
    } else if (name == "rotation") {
        const std::string* m = findAttribute(a, "matrix");
        // A missing "matrix" becomes an empty string, which fails as a rotation with 0 numbers.
        readRotation(m ? *m : std::string());
    } else if (name == "jointconstraint") {
        // The last constraint element read chooses the turret kind. The flag starts true and is
        // not reset between turrets.
        jointed_ = true;
    } else if (name == "ballsocketconstraint") {
        jointed_ = false;
        readFloat(a, "cone", cone_);
    } else if (name == "turretmounts") {
        // Mounts closed while this element is open go to the current turret instead of the ship.
        turretMounts_.clear();
        turretMountMode_ = true;
    } else if (name == "point") {
        // Each coordinate changes only when present: "point x=1" followed by "point y=2" leaves
        // (1, 2, previous z).
        readFloat(a, "x", lastPoint_.x);
        readFloat(a, "y", lastPoint_.y);
        readFloat(a, "z", lastPoint_.z);
    }
}

// Reads whitespace-separated words in row order. Words after the ninth are ignored. Fewer than
// nine fails before rotation_ is touched.
void ShipXmlHandler::readRotation(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    float m[9];
    int n = 0;
    while (n < 9 && in >> word) m[n++] = xmlFloat(word);
    if (n < 9) fail("a \"rotation\" with " + std::to_string(n) + " numbers instead of nine");
    std::copy(m, m + 9, rotation_);
}

void ShipXmlHandler::endElement(const std::string& name) {
    // Every end tag below that uses lastPoint_ takes the most recent "point" read before it.
    if (name == "mount") {
        endMount();
    } else if (name == "thruster") {
        // A thruster beyond the declared count throws, including any thruster before "thrusters",
        // where the count is 0.
        if (static_cast<int>(thrusters_.size()) >= thrustersDeclared_)
            throw OutOfBoundsException("thrusters in a ship file");
        thrusters_.emplace_back(assets_->makeThruster(lastPoint_, thrusterRadius_, thrusterLength_));
    } else if (name == "pod") {
        // The index advances only for a filled slot, then takes the last point as the pod's
        // offset.
        if (podsRead_ < podsDeclared_ && pods_[static_cast<size_t>(podsRead_)]) {
            pods_[static_cast<size_t>(podsRead_)]->setOffset(lastPoint_.x, lastPoint_.y, lastPoint_.z);
            ++podsRead_;
        }
    } else if (name == "component") {
        // Exceeding "num_components" throws. Without "capship" the limit is 0.
        if (static_cast<int>(components_.size()) >= componentsDeclared_)
            throw OutOfBoundsException("components in a ship file");
        Mesh* intact = mesh(partMesh_);
        // A damaged mesh is loaded only when one is named; otherwise null is passed.
        Mesh* damaged = partDamagedMesh_.empty() ? nullptr : mesh(partDamagedMesh_);
        auto part = std::make_unique<Component>(partType_, intact, damaged, partHitPoints_);
        part->setPosition(lastPoint_);
        components_.push_back(std::move(part));
    } else if (name == "turret") {
        endTurret();
    } else if (name == "cockpit") {
        eyePoint_ = lastPoint_;
    } else if (name == "dock") {
        dockPoint_ = lastPoint_;
    } else if (name == "engine") {
        enginePoints_.push_back(lastPoint_);
    } else if (name == "explosion") {
        explosionPoints_.push_back(lastPoint_);
    } else if (name == "spark") {
        sparks_.addPoint(lastPoint_);
    } else if (name == "capship") {
        // Set only at the end tag, so isCapitalShip reports it only after the element closes.
        capital_ = true;
    } else if (name == "turretlocation") {
        turretLocation_ = lastPoint_;
        // The rotation is copied here, so a "rotation" must come before this end tag to apply to
        // the turret.
        std::copy(rotation_, rotation_ + 9, turretFrame_);
    } else if (name == "barrel") {
        barrelLocation_ = lastPoint_;
        std::copy(rotation_, rotation_ + 9, barrelFrame_);
    } else if (name == "jointconstraint") {
        // The last point read becomes the jointed turret's limits.
        jointLimits_ = lastPoint_;
    } else if (name == "turretmounts") {
        turretMountMode_ = false;
    }
}

void ShipXmlHandler::endMount() {
    // The shot count is taken and reset before any check can throw.
    const int shots = shots_;
    shots_ = -1;
    if (turretMountMode_) {
        // A turret holds at most TURRET_MOUNTS (5) mounts. The ship holds at most "number" mounts,
        // so a mount before "mounts" throws.
        if (static_cast<int>(turretMounts_.size()) >= TURRET_MOUNTS)
            throw OutOfBoundsException("mounts in a ship file");
    } else if (static_cast<int>(mounts_.size()) >= mountsDeclared_) {
        throw OutOfBoundsException("mounts in a ship file");
    }
    // Ships and turrets look their weapons up by id: an id without a
    // definition would leave them with none.
    if (!weaponSeen_) fail("a \"mount\" before any \"weapon\"");
    weaponsfactory* weapons = weaponsfactory::instance();
    // Valid ids run from 0 to getCount() - 1; with 12 weapons, id 12 fails.
    if (weaponId_ < 0 || weaponId_ >= weapons->getCount())
        fail("weapon id " + std::to_string(weaponId_) + " is not in weapons.xml (" +
             std::to_string(weapons->getCount()) + " weapons)");
    if (turretMountMode_ && weapons->isMissile(weaponId_))
        fail("weapon id " + std::to_string(weaponId_) + " is a missile launcher; turrets carry guns");

    // -1 means the file gave no shot count, so the constructor without one is used.
    std::unique_ptr<Mount> mount = shots == -1 ? std::make_unique<Mount>(lastPoint_, weaponId_)
                                               : std::make_unique<Mount>(lastPoint_, weaponId_, shots);
    if (turretMountMode_) turretMounts_.push_back(std::shared_ptr<Mount>(std::move(mount)));
    else mounts_.push_back(std::move(mount));
}

// Builds one turret from the fields collected since its start tag. Meshes load in the order
// damaged, barrel, intact.
void ShipXmlHandler::endTurret() {
    Mesh* damaged = partDamagedMesh_.empty() ? nullptr : mesh(partDamagedMesh_);
    Mesh* barrel = barrelMesh_.empty() ? nullptr : mesh(barrelMesh_);
    Mesh* intact = mesh(partMesh_);
    Vec3 tf, tu, tr, bf, bu, br;
    // Each stored rotation is read as three column vectors, one per axis, as frameColumns shows.
    frameColumns(turretFrame_, tf, tu, tr);
    frameColumns(barrelFrame_, bf, bu, br);
    // The mounts move into the turret, and the list is cleared so the next turret starts empty.
    TurretMounts mounts = std::move(turretMounts_);
    turretMounts_.clear();
    turretMountMode_ = false;
    std::unique_ptr<Turret> turret;
    // Chooses TurretJointed with jointLimits_ or TurretBallSocket with cone_, following the last
    // constraint element read.
    if (jointed_)
        turret = std::make_unique<TurretJointed>(partType_, intact, damaged, barrel, partHitPoints_,
                                                 turretLocation_, tf, tu, tr, barrelLocation_, bf, bu,
                                                 br, std::move(mounts), jointLimits_, cockpitDirection_);
    else
        turret = std::make_unique<TurretBallSocket>(partType_, intact, damaged, barrel, partHitPoints_,
                                                    turretLocation_, tf, tu, tr, barrelLocation_, bf,
                                                    bu, br, std::move(mounts), cone_, cockpitDirection_);
    turrets_.push_back(std::move(turret));
    cockpitDirection_ = 0;
}

// Only shortfalls are checked here, because overruns already threw during the parse. A hull mesh
// must also have been named.
void ShipXmlHandler::checkComplete() const {
    auto check = [this](const char* what, size_t read, int declared) {
        if (static_cast<int>(read) < declared)
            fail("declares " + std::to_string(declared) + " " + what + " but describes " +
                 std::to_string(read));
    };
    check("thrusters", thrusters_.size(), thrustersDeclared_);
    check("components", components_.size(), componentsDeclared_);
    check("hull parts", static_cast<size_t>(podsRead_), podsDeclared_);
    if (hullMesh_.empty()) fail("no hull mesh (\"meshfile\" \"name\")");
}

ship* ShipXmlHandler::createShip() {
    // A second call throws, since the owned parts were released by the first.
    if (built_) throw InternalException();
    built_ = true;
    // The hull mesh is loaded only now, not during the parse.
    Mesh* hull = mesh(hullMesh_);
    std::vector<Mount*> mounts;
    for (auto& m : mounts_) mounts.push_back(m.get());
    // The image stays owned by the static list until freeImages.
    ScreenImage* image = assets_->loadImage(image_);

    std::vector<Thruster*> thrusters = releaseAll(thrusters_);
    std::vector<Turret*> turrets = releaseAll(turrets_);
    // The capital ship takes the components; pods and debris stay with the reader and are freed
    // with it.
    if (capital_) {
        // Hull parts, debris, sparks, cockpit and dock of the file are not
        // used by a capital ship; the reader frees them.
        std::vector<Component*> components = releaseAll(components_);
        return new CapitalShip(hull, mounts, eyePoint_, shields_, armor_, velocity_, roll_, pitch_, yaw_,
                               acceleration_, angularAcceleration_, afterburnerVelocity_,
                               afterburnerAcceleration_, fuel_, thrusters, image, name_,
                               energyTotal_, energyRecharge_, mass_, turrets, enginePoints_,
                               components, explosionPoints_);
    }
    // Pods are released only for an ordinary ship, null slots included.
    std::vector<MeshPoint*> pods = releaseAll(pods_);
    std::vector<Debris*>* debris = nullptr;
    if (debris_) {
        // Without any "debris" or "debris_set" element the ship receives a null list.
        debris = new std::vector<Debris*>(releaseAll(*debris_));
        debris_.reset();
    }
    ship* craft = new ship(hull, mounts, eyePoint_, shields_, armor_, velocity_, roll_, pitch_, yaw_,
                           acceleration_, angularAcceleration_, afterburnerVelocity_,
                           afterburnerAcceleration_, fuel_, thrusters, image, name_,
                           energyTotal_, energyRecharge_, mass_, cockpitMesh_, decoys_, turrets,
                           enginePoints_, hitPoints_, sparks_, pods, debris);
    craft->setHudFile(hudFile_);
    craft->setDockPoint(dockPoint_);
    return craft;
}
