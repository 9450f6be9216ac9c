/*
 * Builds and keeps every craft of a mission. The first request for a ship file reads it with
 * ShipXmlHandler and caches the result under that file name as the template. Later requests
 * copy-construct from the template, as a CapitalShip for templates of kind 0x20. Every craft,
 * templates included, goes into the fixed createdShips_ array, guarded by checkRoom and counted by
 * created_; loadCombatAssets walks this array and clearShips deletes it. createShipFromRecord
 * layers a mission record's settings and radio voice on top of createShip.
 */
#include "world/ship/ShipFactory.h"

#include <memory>

#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "core/Exceptions.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "world/ship/RadioVoice.h"
#include "world/ship/ShipRecord.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipXmlHandler.h"
#include "world/ship/Turret.h"
#include "world/effects/EjectPod.h"
#include "world/effects/Explosion.h"
#include "world/effects/JumpHole.h"
#include "world/effects/Shockwave.h"
#include "world/weapons/Decoy.h"
#include "world/weapons/Mount.h"
#include "world/weapons/WeaponsFactory.h"
#include "world/World.h"

// A function-local static, so it is built on first call.
ShipFactory* ShipFactory::instance() {
    static ShipFactory factory;
    return &factory;
}

void ShipFactory::checkRoom() const {
    if (!hasRoom()) throw OutOfBoundsException("ShipFactory");
}

// The caller must call checkRoom first, because the array slot is written without a bound check;
// both callers do. The template is also stored in the created list so that clearShips deletes it.
ship* ShipFactory::readTemplate(const std::string& fileName) {
    ++filesRead_;
    ShipXmlHandler reader(fileName);
    ship* craft = reader.createShip();
    templates_.add(fileName, craft);
    createdShips_[created_++] = craft;
    return craft;
}

// When the file is not yet cached, the craft just read becomes both the template and the returned
// craft, so it enters the World. A preloaded template does not enter the World.
ship* ShipFactory::createShip(const std::string& fileName) {
    checkRoom();
    ship* craft;
    if (templates_.contains(fileName)) {
        ship* model = static_cast<ship*>(templates_.get(fileName));
        // Copies from a template of kind 0x20 are made as CapitalShip so the copy keeps the
        // derived type; any other template is copied as a plain ship.
        if (model->isKind(0x20)) craft = new CapitalShip(*static_cast<CapitalShip*>(model));
        else craft = new ship(*model);
        createdShips_[created_++] = craft;
    } else {
        craft = readTemplate(fileName);
    }
    World::instance()->add(craft);
    return craft;
}

// A file that is already cached returns before the room check, so preloading the same file twice
// reads nothing and costs no slot.
void ShipFactory::preload(const std::string& fileName) {
    if (templates_.contains(fileName)) return;
    checkRoom();
    readTemplate(fileName);
}

ship* ShipFactory::createShipFromRecord(const ShipRecord& record) {
    // createShip has already put the craft into the World; everything below only configures it.
    ship* craft = createShip(record.getShipFile());
    const int side = record.getAlignment();
    craft->setIff(side);
    craft->setPosition(record.getLocation());
    const Vec3 r = record.getRotation();
    // The rotation is applied after the craft is placed at its position.
    craft->rotateBy(r.x, r.y, r.z);
    const Vec3 start = record.getLocation();
    craft->setStartLocation(start.x, start.y, start.z);
    craft->setAutopilot(record.getAutopilot());
    craft->setLastAutopilotNav(record.getLastAutopilotNav());
    craft->setPilot(record.getPilot());

    // Voices are made only when RadioVoices are installed. The pilot "player" gets the player
    // voice. Side 1 gets the landing voice when the record lands and the wingman voice otherwise.
    // Any other side gets a ship voice built with that side. For example, pilot "Alpha" on side 1
    // with no landing gets a wingman voice.
    if (RadioVoices* comms = RadioVoices::installed()) {
        const std::string& comm = record.getComm();
        const std::string& pilot = record.getPilot();
        RadioVoice* voice;
        if (pilot == "player") voice = comms->createPlayerVoice(comm);
        else if (side == 1 && record.getLand()) voice = comms->createLandingVoice(comm, pilot, craft);
        else if (side == 1) voice = comms->createWingmanVoice(comm, pilot, craft);
        else voice = comms->createShipVoice(comm, pilot, side, craft);
        craft->setComm(voice, comm);
    }

    // The landing flag takes effect only on craft that are CapitalShip.
    if (record.getLand() && craft->isA("CapitalShip")) static_cast<CapitalShip*>(craft)->setLandOn(true);
    if (record.getMustSurvive()) craft->setMustSurvive(true);
    craft->setRefueler(record.getRefueler());
    craft->setScripts(record.hooks);
    craft->setScriptId(record.scriptId);
    // The jump starts last, once every setting is in place.
    if (record.getJumpIn()) craft->jumpIn();
    return craft;
}

void ShipFactory::loadCombatAssets() {
    // Called only so the audio service exists before play begins.
    SoundFactory::getInstance();
    weaponsfactory* weapons = weaponsfactory::instance();
    bool launchers = false;
    // Looks up the definition behind each mount and records whether any of them is a missile; null
    // mounts are skipped.
    auto load = [&](const Mount* mount) {
        if (!mount) return;
        WeaponDef* definition = weapons->getDefinition(mount->getWeaponId());
        if (definition && definition->isMissile()) launchers = true;
    };
    // Covers every craft made so far, including templates that are not in the World.
    for (int i = 0; i < created_; ++i) {
        ship* craft = createdShips_[i];
        for (int k = 0; k < craft->getGunCount(); ++k) load(craft->getGunMount(k));
        for (int k = 0; k < craft->getMissileLauncherCount(); ++k) load(craft->getLauncherMount(k));
        for (int t = 0; t < craft->getTurretCount(); ++t) {
            if (Turret* turret = craft->getTurret(t)) {
                for (const auto& mount : turret->getMounts()) load(mount.get());
            }
        }
    }
    // The engine glow texture is loaded only when at least one mount carries a missile.
    if (launchers) weapons->loadEngineGlowTexture();
    Explosion::loadTextures();
    Decoy::loadTextures();
    // These results are discarded; the calls are made to fill the shared mesh caches.
    Shockwave::getMesh();
    EjectPod::getMesh();
    JumpHole::getMesh();
}

void ShipFactory::clearShips() {
    // The cameras follow one object for all of them, and a camera may be
    // bound to ships of its own; they are about to go.
    Camera::releaseObjects();
    for (int i = 0; i < created_; ++i) {
        // Each slot is nulled after its delete so getCreated never returns a freed craft.
        delete createdShips_[i];
        createdShips_[i] = nullptr;
    }
    created_ = 0;
    // Forgetting the templates makes the next request for a file read it again.
    templates_.clear();
    ShipFileAssets::freeImages();
}

// Static, and touches no craft: it only frees the caches shared by all of them.
void ShipFactory::releaseCombatAssets() {
    weaponsfactory::destroy();
    JumpHole::releaseMesh();
    Shockwave::releaseMesh();
    EjectPod::releaseMesh();
    Decoy::releaseTextures();
    Mesh::deleteAll();
    freeAllTextures();
}
