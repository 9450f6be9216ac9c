#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Sax.h"
#include "core/Vec3.h"
#include "world/ship/FacingGauge.h"
#include "world/ship/Sparks.h"
#include "world/ship/Turret.h"

class Component;
class Debris;
class Mesh;
class MeshPoint;
class Mount;
class ScreenImage;
class Thruster;
class ship;

// Where a ship file's meshes, 2-D image and engine flames come from. The
// game's own makes real meshes (the global mesh registry owns them),
// images and flames; a program without a window installs one that only
// reads the files.
//
// A craft and all its copies share the 2-D image of their file and none of
// them deletes it: the images are kept here until freeImages, which the
// ship factory calls once it has deleted every craft.
class ShipFileAssets {
public:
    virtual ~ShipFileAssets() = default;
    virtual Mesh* loadMesh(const std::string& fileName);
    virtual ScreenImage* loadImage(const std::string& fileName);
    virtual Thruster* makeThruster(Vec3 position, float radius, float length);

    // The assets every reader uses; null puts the game's own back.
    static void install(ShipFileAssets* assets);
    static ShipFileAssets* current();
    // Deletes every image loadImage made; no craft may use them afterwards.
    static void freeImages();
};

// Reads one ".ship.xml" file and builds one craft from it. The reader acts
// on start and end tags by name alone; positions come from one "last point"
// that "point" elements change coordinate by coordinate and that end tags
// take. Anything the file says that no craft could use throws
// DataFileException (or the exceptions of the tables it overflows), and
// everything built so far is freed.
class ShipXmlHandler : public SAX::HandlerBase {
public:
    // Largest count a file may declare for mounts, thrusters, hull parts and
    // components.
    static constexpr int MAX_DECLARED = 1000;
    // Mounts one turret holds.
    static constexpr int TURRET_MOUNTS = 5;

    explicit ShipXmlHandler(const std::string& fileName);
    ~ShipXmlHandler() override;
    ShipXmlHandler(const ShipXmlHandler&) = delete;
    ShipXmlHandler& operator=(const ShipXmlHandler&) = delete;

    void startDocument() override {}
    void endDocument() override {}
    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;
    void characters(const std::string&) override {}

    // A new craft from what was read; the caller owns it. Once per reader.
    ship* createShip();

    bool isCapitalShip() const { return capital_; }

private:
    [[noreturn]] void fail(const std::string& text) const;
    int declaredCount(const std::string& what, int value) const;
    void endMount();
    void endTurret();
    void readRotation(const std::string& text);
    // Meshes named by the file, built with the transparent flag off.
    Mesh* mesh(const std::string& fileName);
    // After the parse: every declared slot must have been filled.
    void checkComplete() const;

    std::string fileName_;
    ShipFileAssets* assets_;
    bool built_ = false;

    int weaponId_ = 0;
    bool weaponSeen_ = false;
    FacingGauge armor_{100, 100, 100, 100, 0};
    FacingGauge shields_{100, 100, 100, 100, 0};
    Vec3 lastPoint_, eyePoint_, jointLimits_, turretLocation_, barrelLocation_, dockPoint_;
    bool jointed_ = true;
    float cone_ = 0.0f;

    std::string hullMesh_, image_, name_;
    std::string cockpitMesh_ = "co_tig.mesh.bin";
    std::string hudFile_ = "default.hud.xml";

    bool mountsSeen_ = false;
    int mountsDeclared_ = 0;
    std::vector<std::unique_ptr<Mount>> mounts_;
    int shots_ = -1;
    TurretMounts turretMounts_;
    bool turretMountMode_ = false;

    float roll_ = 0, pitch_ = 0, yaw_ = 0, velocity_ = 0, acceleration_ = 0;
    float angularAcceleration_ = 0, afterburnerVelocity_ = 0, afterburnerAcceleration_ = 0, fuel_ = 0;

    float thrusterRadius_ = 0.0f;
    float thrusterLength_ = 1.0f;
    bool thrustersSeen_ = false;
    int thrustersDeclared_ = 0;
    std::vector<std::unique_ptr<Thruster>> thrusters_;

    int energyTotal_ = 0, energyRecharge_ = 0, hitPoints_ = 0;
    float mass_ = 0.0f;

    bool capital_ = false;
    bool capshipSeen_ = false;
    std::string partType_, partMesh_, partDamagedMesh_, barrelMesh_;
    int partHitPoints_ = 0;
    int cockpitDirection_ = 0;

    int componentsDeclared_ = 0;
    std::vector<std::unique_ptr<Component>> components_;

    bool meshfileSeen_ = false;
    int podsDeclared_ = 0;
    int podsRead_ = 0;
    std::vector<std::unique_ptr<MeshPoint>> pods_;

    std::vector<std::unique_ptr<Turret>> turrets_;
    float rotation_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float turretFrame_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float barrelFrame_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    std::vector<Vec3> enginePoints_;
    std::vector<Vec3> explosionPoints_;
    int decoys_ = 0;
    bool debrisSetSeen_ = false;
    std::unique_ptr<std::vector<std::unique_ptr<Debris>>> debris_;
    Sparks sparks_;
};
