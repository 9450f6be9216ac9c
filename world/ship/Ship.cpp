/*
 * Builds ships from a ship type's values or copies a template, and drives each ship's per-frame
 * step. The engine flames and the shield quadric sit behind shared pointers, so a template and its
 * copies share them. Mounts, hull parts, turrets and debris are copied per ship, and each ship
 * deletes its own. update runs the AI steps unless dying, caps speed by Engine and Afterburner
 * damage and burns fuel. It then moves the ship by one of three paths (dying spin, impulse blend
 * or normal flight), recharges gun energy and refreshes markers, smoke and turrets.
 */
#include "world/ship/Ship.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "world/ship/HudLayout.h"
#include "core/Exceptions.h"
#include "core/GameRandom.h"
#include "core/Timer.h"
#include "graphics/Thruster.h"
#include "world/Mission.h"
#include "world/ship/RadioVoice.h"
#include "world/effects/Debris.h"
#include "world/weapons/Mount.h"
#include "world/effects/ParticleSystem.h"
#include "world/ship/ShipServices.h"
#include "world/ship/Turret.h"
#include "world/ship/TurretMatrices.h"

namespace {

// A pilot ejects when doomed with even odds, drawn once per ship.
bool drawEjectTendency() {
    return static_cast<float>(gameRand()) / static_cast<float>(GAME_RAND_MAX) > 0.5f;
}

// The deleter runs gluDeleteQuadric when the last ship sharing the quadric goes. A null from
// gluNewQuadric is kept, and the deleter then skips it.
std::shared_ptr<GLUquadric> makeShieldQuadric() {
    GLUquadric* q = gluNewQuadric();
    if (q) {
        gluQuadricDrawStyle(q, GLU_FILL);
        gluQuadricNormals(q, GLU_SMOOTH);
        gluQuadricOrientation(q, GLU_OUTSIDE);
        gluQuadricTexture(q, GL_FALSE);
    }
    return std::shared_ptr<GLUquadric>(q, [](GLUquadric* p) {
        if (p) gluDeleteQuadric(p);
    });
}

}  // namespace

ship::ship(Mesh* mesh_, const std::vector<Mount*>& mounts, Vec3 eyePoint_, FacingGauge shields_, FacingGauge armor_, float velocity,
           float roll_, float pitch_, float yaw_, float acceleration_,
           float angularAcceleration_, float afterburnerVelocity,
           float afterburnerAcceleration_, float fuel_, std::vector<Thruster*> thrusters_,
           ScreenImage* image_, const std::string& name_, int energyTotal,
           int energyRecharge_, float mass_, const std::string& cockpitMesh_, int decoys_,
           std::vector<Turret*> turrets_, std::vector<Vec3> enginePoints_, int hitPoints_, Sparks sparks_,
           std::vector<MeshPoint*> hullParts_, std::vector<Debris*>* debris_)
    : Targetable(mesh_, shields_, armor_, velocity, roll_, pitch_, yaw_, acceleration_,
                 angularAcceleration_, image_, name_),
      turrets(std::move(turrets_)),
      eyePoint(eyePoint_),
      thrusters(std::make_shared<std::vector<std::unique_ptr<Thruster>>>()),
      maxEnergy(static_cast<float>(energyTotal)),
      energy(static_cast<float>(energyTotal)),
      energyRecharge(static_cast<float>(energyRecharge_)),
      mass(mass_),
      maxHitPoints(hitPoints_),
      hitPoints(hitPoints_),
      cruiseSpeed(velocity),
      cruiseAcceleration(acceleration_),
      afterburnerSpeed(afterburnerVelocity),
      afterburnerAcceleration(afterburnerAcceleration_),
      maxFuel(fuel_),
      fuel(fuel_),
      cockpitMesh(cockpitMesh_),
      hullParts(std::move(hullParts_)),
      enginePoints(std::move(enginePoints_)),
      maxDecoys(decoys_),
      decoys(decoys_),
      debris(debris_),
      sparks(std::move(sparks_)) {
    // Each flame goes into a unique_ptr inside a shared vector, so every copy of this ship draws
    // the same flames and they are freed once.
    for (Thruster* t : thrusters_) thrusters->emplace_back(t);
    // Removing null turrets here lets the copy constructor dereference every turret without a
    // check.
    std::erase(turrets, nullptr);
    shieldQuadric = makeShieldQuadric();
    target = nullptr;
    // splitMounts must run before lastFireTimes and gunTypes are built, since both are sized or
    // filled from gunMounts.
    splitMounts(mounts);
    lastFireTimes.assign(gunMounts.size(), 0u);
    buildGunTypeList();
    subTarget = 0;
    // computeBounds needs hullParts already moved in, since it widens the mesh bounds by each
    // part.
    computeBounds();
    ejectTendency = drawEjectTendency();
    findDirectionalTurrets();
    for (Turret* t : turrets) {
        if (t) t->setOwnerShip(this);
    }
    missileState = 3;
    buildSystemLists();
    createDamageEmitters();
}

// Energy, hull points, fuel and decoys come from the template's maxima, not its current values, so
// a damaged template still yields a fresh ship.
ship::ship(const ship& other)
    : Targetable(other),
      EyePointSource(other),
      eyePoint(other.eyePoint),
      shieldQuadric(other.shieldQuadric),
      thrusters(other.thrusters),
      maxEnergy(other.maxEnergy),
      energy(other.maxEnergy),
      energyRecharge(other.energyRecharge),
      mass(other.mass),
      maxHitPoints(other.maxHitPoints),
      hitPoints(other.maxHitPoints),
      cruiseSpeed(other.cruiseSpeed),
      cruiseAcceleration(other.cruiseAcceleration),
      afterburnerSpeed(other.afterburnerSpeed),
      afterburnerAcceleration(other.afterburnerAcceleration),
      maxFuel(other.maxFuel),
      fuel(other.maxFuel),
      cockpitMesh(other.cockpitMesh),
      enginePoints(other.enginePoints),
      maxDecoys(other.maxDecoys),
      decoys(other.maxDecoys),
      hudFile(other.hudFile),
      dockPoint(other.dockPoint),
      sparks(other.sparks) {
    // The copy of the Targetable part leaves no selected part (-1); a ship
    // always starts at the first.
    target = nullptr;
    subTarget = 0;
    // Each copy gets its own Mount objects, so ammunition and state on one ship never touch
    // another.
    for (Mount* m : other.gunMounts) gunMounts.push_back(new Mount(*m));
    for (Mount* m : other.launcherMounts) launcherMounts.push_back(new Mount(*m));
    gunTypes = other.gunTypes;
    lastFireTimes.assign(gunMounts.size(), 0u);
    hullParts.reserve(other.hullParts.size());
    for (MeshPoint* p : other.hullParts) hullParts.push_back(p ? new MeshPoint(*p) : nullptr);
    turrets.reserve(other.turrets.size());
    for (Turret* t : other.turrets) {
        Turret* copy = nullptr;
        // Any turret that is not a TurretJointed is copied as a TurretBallSocket.
        if (t->isA("TurretJointed")) {
            copy = new TurretJointed(static_cast<const TurretJointed&>(*t));
        } else {
            copy = new TurretBallSocket(static_cast<const TurretBallSocket&>(*t));
        }
        // Without this the copied turret would still point at the template as its owner.
        copy->setOwnerShip(this);
        turrets.push_back(copy);
    }
    // A template without debris leaves the copy's debris null; null pieces stay null in the copy.
    if (other.debris) {
        debris = std::make_unique<std::vector<Debris*>>();
        for (Debris* d : *other.debris) debris->push_back(d ? new Debris(*d) : nullptr);
    }
    // Each copy draws its own eject tendency rather than inheriting the template's.
    ejectTendency = drawEjectTendency();
    computeBounds();
    findDirectionalTurrets();
    buildSystemLists();
    createDamageEmitters();
}

// Thrusters and the shield quadric are not deleted here; their shared pointers free them with the
// last ship. Released debris has already been swapped out of the list, so it is not freed here
// either.
ship::~ship() {
    for (Mount* m : gunMounts) delete m;
    for (Mount* m : launcherMounts) delete m;
    for (MeshPoint* p : hullParts) delete p;
    for (Turret* t : turrets) delete t;
    if (debris) {
        for (Debris* d : *debris) delete d;
    }
}

// index must lie in [0, getTurretCount()).
Turret* ship::getTurret(int index) { return turrets[index]; }

// The layout is read only once. If read throws, hudLayout stays empty and the next call tries
// again.
HudLayout* ship::getHudLayout() {
    if (!hudLayout) {
        HudLayoutReader* reader = HudLayoutReader::installed();
        if (!reader) throw InternalException();
        hudLayout.reset(reader->read(hudFile));
    }
    return hudLayout.get();
}

// The swap empties the ship's list before the pieces are handed on, so the destructor never frees
// a released piece. A null entry is skipped but still uses up its index, so [a, null, b] gives
// orientations 0 and 2.
void ship::releaseDebris() {
    if (!debris) return;
    ShipServices& services = ShipServices::get();
    std::vector<Debris*> pieces;
    pieces.swap(*debris);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Debris* d = pieces[i];
        if (!d) continue;
        d->setPosition(position);
        d->setThrottle(5.0f);
        d->setSpeedRaw(5.0f);
        d->setOrientation(static_cast<int>(i));
        services.releaseDebris(d);
    }
}

bool ship::isA(const char* className) {
    if (std::strcmp(className, "ship") == 0) return true;
    return Targetable::isA(className);
}

int ship::isKind(int mask) { return mask & 0x13; }

// The viewer is ignored: iff 1 is blue, 0 is grey and any other side is red.
Color ship::getIffColor(Targetable*) {
    if (iff == 1) return Color(0.0f, 0.0f, 1.0f);
    if (iff == 0) return Color(0.5f, 0.5f, 0.5f);
    return Color(1.0f, 0.0f, 0.0f);
}

// Example: mesh bounds (-1,-1,-2) to (1,1,2) and a hull part reaching z=3 give size (2,2,5) and
// centre (0,0,0.5). The radius is then sqrt(33)/2, about 2.87.
void ship::computeBounds() {
    Vec3 lo = getBoundsMin();
    Vec3 hi = getBoundsMax();
    for (MeshPoint* p : hullParts) {
        if (!p) continue;
        lo = lo.min(p->getMinPoint());
        hi = hi.max(p->getMaxPoint());
    }
    size = hi - lo;
    center = (hi + lo) * 0.5f;
    radius = size.length() * 0.5f;
    radiusSquared = radius * radius;
    poseChanged();
}

// These lists hold pointers to this ship's own members, so a copy must rebuild them; copying the
// vectors would point at the template's systems.
void ship::buildSystemLists() {
    allSystems = {&afterburnerSystem, &engineSystem, &gunsSystem,
                  &missilesSystem,    &repairSystem, &shieldSystem};
    frontSystems = {&gunsSystem, &missilesSystem};
    rearSystems = {&afterburnerSystem, &engineSystem, &repairSystem, &shieldSystem};
}

// Null mounts are skipped. Mounts with isMissile go to the launchers and all others to the guns,
// each as a new copy.
void ship::splitMounts(const std::vector<Mount*>& mounts) {
    for (Mount* m : mounts) {
        if (!m) continue;
        if (m->isMissile()) {
            launcherMounts.push_back(new Mount(*m));
        } else {
            gunMounts.push_back(new Mount(*m));
        }
    }
}

bool ship::hasGunType(int id) const {
    for (int t : gunTypes) {
        if (t == id) return true;
    }
    return false;
}

// Distinct ids in first-seen order; mounts with ids 4, 7, 4 give [4, 7].
void ship::buildGunTypeList() {
    gunTypes.clear();
    for (Mount* m : gunMounts) {
        if (!hasGunType(m->getWeaponId())) gunTypes.push_back(m->getWeaponId());
    }
}

// One emitter per spark point, all with the spark image. updateDamageEmitters indexes the points
// by emitter number, so the two counts must stay equal.
void ship::createDamageEmitters() {
    damageEmitters.clear();
    for (std::size_t i = 0; i < sparks.getPoints().size(); ++i) {
        damageEmitters.push_back(std::make_unique<ParticleSystem>(sparks.getImage()));
    }
}

void ship::updateDamageEmitters() {
    SmokeRanges smoke;
    // While smokeFor returns false, the emitters are neither moved nor updated.
    if (!smokeFor(hitPoints, maxHitPoints, &smoke)) return;
    ParticleRanges ranges;
    for (int k = 0; k < 2; ++k) {
        ranges.spread[k] = smoke.spread[k];
        ranges.size[k] = smoke.value[k];
        ranges.lifetime[k] = smoke.lifetime[k];
        ranges.interval[k] = smoke.interval[k];
    }
    const std::vector<Vec3>& points = sparks.getPoints();
    for (std::size_t i = 0; i < damageEmitters.size(); ++i) {
        ParticleSystem* emitter = damageEmitters[i].get();
        emitter->setRanges(ranges);
        Vec3 p = localToWorld(points[i]);
        emitter->setPosition(p.x, p.y, p.z);
        emitter->setVectors(right, up, forward);
        emitter->update();
    }
}

void ship::drawDamageEmitters() {
    for (auto& emitter : damageEmitters) emitter->draw();
}

void ship::findDirectionalTurrets() {
    leftTurret = rightTurret = rearTurret = nullptr;
    // If two turrets share a direction, the later one in the list wins.
    for (Turret* t : turrets) {
        if (!t) continue;
        switch (t->getCockpitDirection()) {
        case 1: leftTurret = t; break;
        case 2: rightTurret = t; break;
        case 3: rearTurret = t; break;
        default: break;
        }
    }
}

Turret* ship::getDirectionalTurret(int direction) {
    switch (direction) {
    case 1: return leftTurret;
    case 2: return rightTurret;
    case 3: return rearTurret;
    // Any direction other than 1, 2 or 3 prints an assertion message and aborts.
    default:
        std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", "false", "ship", __LINE__);
        std::fflush(stderr);
        std::abort();
    }
}

Vec3 ship::getComponentPosition(Component* part) {
    float m[16];
    // Parts passing isKind(0x100) supply their own transform. Other parts are placed by the ship's
    // basis and then moved by its position.
    if (part->isKind(0x100)) {
        part->getTransform(m);
        return part->getCenter().transform(m);
    }
    // A plain part's mesh is drawn and collides at its place on the ship
    // (its base transform), so its centre lies there too.
    buildBasisMatrix(forward, up, m);
    return (part->getPosition() + part->getCenter()).transform(m) + position;
}

void ship::updateTurrets() {
    for (Turret* t : turrets) {
        if (!t) continue;
        // Each turret gets its world position before its own update. The shared matrices are
        // refreshed only after all turrets have moved.
        Vec3 p = getComponentPosition(t);
        t->setWorldPosition(p.x, p.y, p.z);
        t->update();
    }
    refreshTurretMatrices(position, forward, up, turrets);
}

int ship::getThrusterCount() const { return static_cast<int>(thrusters->size()); }

Thruster* ship::getThruster(int i) const { return (*thrusters)[i].get(); }

// The point is rotated by the basis built from forward and up, then moved by the ship's position.
Vec3 ship::localToWorld(const Vec3& point) {
    float m[16];
    buildBasisMatrix(forward, up, m);
    return point.transform(m) + position;
}

Vec3 ship::getEyePosition() { return localToWorld(eyePoint); }

Vec3 ship::getDockPoint() { return localToWorld(dockPoint); }

Vec3 ship::getPointWorld(int index) { return localToWorld(enginePoints[index]); }

void ship::makePlayer() {
    isPlayer = true;
    setAIEnabled(false);
}

// ---- Motion ----

float ship::getCruiseLimit() const { return engineSystem.getFraction() * cruiseSpeed; }

// Example: cruise 100, afterburner 300, Engine fraction 0.5 and Afterburner fraction 1 give a
// cruise limit of 50. The afterburner limit is then 50 + 200 = 250.
float ship::getAfterburnerLimit() const {
    return getCruiseLimit() + afterburnerSystem.getFraction() * (afterburnerSpeed - cruiseSpeed);
}

void ship::setAfterburner(bool on) {
    afterburnerOn = on;
    if (on) {
        setMaxSpeed(getAfterburnerLimit());
        setAcceleration(afterburnerAcceleration);
    } else {
        setMaxSpeed(getCruiseLimit());
        setAcceleration(cruiseAcceleration);
    }
    // Either way the throttle goes to full.
    setThrottle(1.0f);
}

void ship::turnToward(Vec3 v) {
    // The afterburner comes on only when the wanted velocity is longer than the current speed
    // limit.
    setAfterburner(v.length() > getMaxSpeed());
    Object3d::turnToward(v);
}

void ship::applyImpulse(Vec3 v) {
    // A body without mass gives no usable vector: keep flying as before.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
    float len = v.length();
    // A length of 600 with afterburnerSpeed 300 scales the vector by 0.5.
    if (len > afterburnerSpeed && len > 0.0f) v = v * (afterburnerSpeed / len);
    // A zero start tells update to begin the blend on its next frame. A dying ship takes the
    // velocity but never starts the blend.
    impulseStart = 0;
    velocityVector = v;
    impulseVelocity = v;
    if (!dying) impulseActive = true;
}

void ship::updateAfterburnerSound() {
    if (!isPlayer) return;
    // Sounds start and stop only on edges against afterburnerWasOn, which update sets after this
    // call.
    if (afterburnerOn && !afterburnerWasOn) {
        afterburnerSound = ShipServices::get().startAfterburnerSound(position);
    } else if (afterburnerWasOn && !afterburnerOn) {
        ShipServices::get().stopAfterburnerSound(afterburnerSound);
        afterburnerSound = nullptr;
    }
}

void ship::update() {
    if (!dying) {
        updateJumpIn();
        think();
        updateTargeting();
        fireMissilesAtTarget();
        ejectIfDoomed();
        fireGunsAtTarget();
        decoysAgainstMissiles();
        scanTargetCargo();
        repairSystems();
    }
    // Damage to the Engine or Afterburner slows the ship at once.
    setMaxSpeed(afterburnerOn ? getAfterburnerLimit() : getCruiseLimit());

    // Fuel drains one unit per second while the afterburner is on.
    float dt = Timer::frameSeconds();
    if (afterburnerOn) fuel -= 1.0f * dt;
    updateAfterburnerSound();

    uint32_t now = Timer::now();
    // A dying ship spins and drifts on its last velocity until dyingUntil passes, then destroy
    // runs.
    if (dying) {
        yawNegative();
        pitchPositive();
        updateRotation();
        position = position + velocityVector * dt;
        poseChanged();
        if (now > dyingUntil) destroy();
    } else if (impulseActive && impulseStart == 0) {
        updateRotation();
        impulseStart = now;
        position = position + impulseVelocity * dt;
        poseChanged();
    } else if (impulseActive && now < impulseStart + IMPULSE_TIME) {
        updateRotation();
        // t runs from 0 to 1 over IMPULSE_TIME. At 1250 ms, t is 0.5, so the velocity is half the
        // forward velocity and half the impulse.
        float t = static_cast<float>(now - impulseStart) / static_cast<float>(IMPULSE_TIME);
        velocityVector = forward * speed * t + impulseVelocity * (1.0f - t);
        position = position + velocityVector * dt;
        poseChanged();
    } else if (impulseActive) {
        impulseStart = 0;
        impulseActive = false;
        Targetable::update();
    } else {
        // velocityVector is kept equal to forward times speed so getVelocity stays current.
        velocityVector = forward * speed;
        Targetable::update();
    }

    // Gun energy; a damaged Guns system caps what is stored.
    float gain = dt * energyRecharge;
    // Example: Guns fraction 0.6 and maximum 100 give a cap of 60. Stored energy above the cap
    // drops to 60 at once, not only the new gain.
    float cap = gunsSystem.getFraction() * maxEnergy;
    if (energy + gain > cap) {
        energy = cap;
    } else {
        energy += gain;
    }

    updateMissileLock();
    updateChargeSound();
    // Recorded after the sound check so the next frame sees this frame's state as the previous
    // one.
    afterburnerWasOn = afterburnerOn;
    updateLeadIndicator();
    updateNavMarker();
    updateDamageEmitters();
    updateTurrets();
}

void ship::updateNavMarker() {
    Mission* mission = Mission::getInstance();
    // Only the mission's own player ship updates its marker; other ships keep their old values.
    if (!mission || !isPlayer || mission->getPlayer() != this) return;
    Vec3 p;
    navMarkerVisible = mission->getNextNavDirection(p);
    if (navMarkerVisible) projectToWindow(p, &navMarker);
}

Vec3 ship::getNavMarker(bool* visible) const {
    // visible may be null when only the marker is wanted.
    if (visible) *visible = navMarkerVisible;
    return navMarker;
}

// ---- Energy, fuel and flags ----

void ship::setFuelFraction(float f) {
    // A fraction outside 0 to 1, such as 1.5, leaves the fuel as it was.
    if (f >= 0.0f && f <= 1.0f) fuel = f * maxFuel;
}

void ship::setComm(RadioVoice* voice, const std::string& comms) {
    commVoice = voice;
    commName = comms;
}

bool ship::followsAutopilotTo(int nav) {
    Mission* mission = Mission::getInstance();
    // Under script control only the flag counts. Otherwise lastAutopilotNav -1 accepts every nav;
    // a last nav of 2 accepts navs 1 and 2 but not 3.
    if (mission && mission->isScriptControlled()) return followsAutopilot;
    if (!followsAutopilot) return false;
    if (lastAutopilotNav < 0) return true;
    return lastAutopilotNav >= nav;
}

// ---- Cargo ----

void ship::setCargo(const std::string& text) {
    cargo = text;
    hasCargo = true;
}

// The text stays hidden as "Unknown" until identifyCargo runs.
std::string ship::getCargo() const { return cargoIdentified ? cargo : "Unknown"; }

void ship::identifyCargo() {
    // The identification sound plays only the first time.
    if (!cargoIdentified) ShipServices::get().playCargoIdSound();
    cargoIdentified = true;
}
