/*
 * Runs a capital ship whose hull ignores damage and whose life depends on its plain components.
 * Each update places every part from the ship's pose, reports each newly lost part once, passes
 * the player's damage tally on, rebuilds the parts' world matrices and destroys the ship once no
 * plain component stands. Part indices run through the plain components and then the turrets;
 * getComponent, getComponentPosition and projectToScreen share that numbering. Drawing lights each
 * part at its world position and draws it in the ship's frame, intact or wrecked. Destruction runs
 * once, guarded by the finished flag.
 */
#include "world/ship/CapitalShip.h"

#include <GL/glew.h>

#include <cstring>

#include "core/Exceptions.h"
#include "core/GLError.h"
#include "core/MatrixStack.h"
#include "core/Timer.h"
#include "graphics/LightManager.h"
#include "world/Mission.h"
#include "world/ship/RadioVoice.h"
#include "world/CombatServices.h"
#include "world/ship/ShipServices.h"
#include "world/ship/Turret.h"

CapitalShip::CapitalShip(Mesh* mesh_, const std::vector<Mount*>& mounts, Vec3 eyePoint_,
                         FacingGauge shields_, FacingGauge armor_, float velocity, float roll_,
                         float pitch_, float yaw_, float acceleration_, float angularAcceleration_,
                         float afterburnerVelocity, float afterburnerAcceleration_, float fuel_,
                         std::vector<Thruster*> thrusters_, ScreenImage* image_,
                         const std::string& name_, int energyTotal, int energyRecharge_,
                         float mass_, std::vector<Turret*> turrets_,
                         std::vector<Vec3> enginePoints_, std::vector<Component*> components_,
                         std::vector<Vec3> explosionPoints_)
    : ship(mesh_, mounts, eyePoint_, shields_, armor_, velocity, roll_, pitch_, yaw_, acceleration_,
           angularAcceleration_, afterburnerVelocity, afterburnerAcceleration_, fuel_,
           std::move(thrusters_), image_, name_, energyTotal, energyRecharge_, mass_, "", 0,
           std::move(turrets_), std::move(enginePoints_), 0, Sparks(), {}, nullptr),
      components(std::move(components_)),
      explosionPoints(std::move(explosionPoints_)) {
    // Null entries are removed before anything else, so computeBounds and every later loop can
    // dereference each component.
    std::erase(components, nullptr);
    computeBounds();
    // The AI is switched off on both construction paths.
    setAIEnabled(false);
}

CapitalShip::CapitalShip(const CapitalShip& other)
    : ship(other),
      CapitalBody(other),
      CapitalParts(other),
      boundsSize(other.boundsSize),
      boundsCenter(other.boundsCenter),
      boundsRadius(other.boundsRadius),
      explosionPoints(other.explosionPoints) {
    components.reserve(other.components.size());
    // Each part is deep-copied with Component's copy constructor, so the copy gets intact parts
    // with full hit points; the destructor deletes these, so sharing the other ship's pointers
    // would delete them twice.
    for (Component* c : other.components) components.push_back(new Component(*c));
    setAIEnabled(false);
}

CapitalShip::~CapitalShip() {
    // Only the plain components are deleted here; turrets are left to the ship base.
    for (Component* c : components) delete c;
}

void CapitalShip::computeBounds() {
    Vec3 hi = Object3d::getBoundsMax();
    Vec3 lo = Object3d::getBoundsMin();
    // Each part's mesh stands at its place on the ship.
    for (Component* c : components) {
        // Part bounds are shifted by the part's place: a hull max x of 10 and a part at x 20 with
        // mesh max x 2 give a combined max x of 22.
        hi = hi.max(c->getPosition() + c->getBoundsMax());
        lo = lo.min(c->getPosition() + c->getBoundsMin());
    }
    boundsSize = hi - lo;
    boundsCenter = (hi + lo) * 0.5f;
    // Half the box diagonal: a size of (6, 8, 0) has length 10, giving radius 5.
    boundsRadius = boundsSize.length() * 0.5f;
    poseChanged();
}

bool CapitalShip::readyForRemoval() { return hasLeftMission(); }

bool CapitalShip::isA(const char* className) {
    if (std::strcmp(className, "CapitalShip") == 0) return true;
    return ship::isA(className);
}

int CapitalShip::isKind(int mask) { return mask & 0x33; }

void CapitalShip::damage(int, Vec3, bool) {}

void CapitalShip::collide(Object3d* other) {
    Mission* mission = Mission::getInstance();
    // Landing needs all four conditions; a landing returns without the ordinary collision
    // response.
    if (landingAllowed && mission && other == mission->getPlayer() && mission->isComplete() &&
        !isDead()) {
        mission->doLanding();
        return;
    }
    ship::collide(other);
}

Color CapitalShip::getIffColor(Targetable*) {
    if (isDead()) return Color(0.6f, 0.6f, 0.6f);
    // Side 1 is light blue, -1 orange, 0 grey, any other value red; a dead ship is grey whatever
    // its side.
    switch (iff) {
    case 1: return Color(0.0f, 0.70196f, 1.0f);
    case -1: return Color(1.0f, 0.5f, 0.0f);
    case 0: return Color(0.6f, 0.6f, 0.6f);
    default: return Color(1.0f, 0.0f, 0.0f);
    }
}

Vec3 CapitalShip::getVelocity() { return forward * speed * Timer::frameSeconds(); }

void CapitalShip::setIff(int side) {
    ship::setIff(side);
    // Turrets are reset as well as plain components, since update sums both into the player's
    // tally.
    for (Component* c : components) c->resetDamageCounter();
    for (Turret* t : turrets) t->resetDamageCounter();
}

int CapitalShip::getComponentCount() {
    return static_cast<int>(components.size() + turrets.size());
}

Component* CapitalShip::getComponent(int index) {
    // With 3 plain components and 2 turrets, index 4 yields turrets[1] and index 5 throws.
    if (index < 0 || index >= getComponentCount()) throw OutOfBoundsException("CapitalShip");
    std::size_t i = static_cast<std::size_t>(index);
    if (i < components.size()) return components[i];
    return turrets[i - components.size()];
}

Vec3 CapitalShip::getComponentPosition(int index) {
    return ship::getComponentPosition(getComponent(index));
}

int CapitalShip::getLiveTurretCount() {
    int n = 0;
    for (Turret* t : turrets) {
        if (!t->isDestroyed()) ++n;
    }
    return n;
}

int CapitalShip::getLiveNonTurretCount() {
    int n = 0;
    for (Component* c : components) {
        if (!c->isDestroyed()) ++n;
    }
    return n;
}

void CapitalShip::setLandOn(bool allowed) {
    // The voice is rebuilt only when the value really changes, and it happens before the new value
    // is stored.
    if (allowed != landingAllowed) recreateCommVoice();
    landingAllowed = allowed;
}

void CapitalShip::reportLostPart(Component* part, Vec3 at) {
    // Marking the part first is what makes update report each lost part only once.
    part->setReported();
    ShipServices& services = ShipServices::get();
    services.addExplosion(at, 50.0f);
    services.playSound(ShipServices::Sound::Explosion, at);
}

void CapitalShip::update() {
    if (isDead()) return;
    ship::update();

    // Only plain components can clear this flag; turrets never keep the ship alive, and a ship
    // with no plain components is destroyed on its first live update.
    bool allDestroyed = true;
    int playerDamage = 0;
    for (Component* c : components) {
        if (!c->isDestroyed()) allDestroyed = false;
        Vec3 p = ship::getComponentPosition(c);
        if (c->isDestroyed() && !c->isReported()) reportLostPart(c, p);
        // The world position stored here is where Component::damage plays its hit sound.
        c->setWorldPosition(p.x, p.y, p.z);
        c->update();
        // The player's damage is summed only while iff is 1.
        if (iff == 1) playerDamage += c->getDamageCounter();
    }
    for (Turret* t : turrets) {
        Vec3 p = ship::getComponentPosition(t);
        if (t->isDestroyed() && !t->isReported()) reportLostPart(t, p);
        if (iff == 1) playerDamage += t->getDamageCounter();
    }

    warnOfFriendlyFire(playerDamage);

    // Run after the parts are placed, so the matrices match this frame's pose.
    refreshPartMatrices();
    if (allDestroyed) destroy();
}

void CapitalShip::refreshPartMatrices() {
    // A software matrix stack, so this works without a GL context.
    MatrixStack stack;
    stack.translate(position.x, position.y, position.z);
    ::applyBasis(stack, forward, up);
    float m[16];
    for (Component* c : components) {
        // Push and pop give each part a fresh start from the ship's frame.
        stack.push();
        c->applyBaseTransform(stack);
        stack.read(m);
        c->setTransform(m);
        stack.pop();
    }
}

void CapitalShip::destroy() {
    // Repeated calls, such as from later updates, do nothing once finished is set.
    if (finished) return;
    finished = true;
    if (Mission* mission = Mission::getInstance()) mission->shipDestroyed(this, false);
    kill();
    ShipServices& services = ShipServices::get();
    CombatServices& combat = CombatServices::get();
    Vec3 c = getWorldCenter();
    services.addExplosion(c, 2.0f * boundsRadius);
    // The shockwave scales with the ship: a radius of 430 gives 30, a radius of 215 gives 15.
    combat.addShockwave(c, forward, up, right, boundsRadius * 30.0f / 430.0f, 2.0f);
    for (const Vec3& q : explosionPoints) services.addExplosion(localToWorld(q), 50.0f);
    combat.playExplosionSound();
    if (commVoice) commVoice->sayDead();
}

void CapitalShip::draw() {
    if (!isVisible()) return;
    ship::draw();
    // Decal mode is set after the hull is drawn, so it applies to the parts drawn below.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    LightManager& lights = LightManager::getInstance();
    bool dead = isDead();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* part = components[i];
        glPushMatrix();
        // Lights are set in their own push and pop so their matrix work does not leak into the
        // part's frame.
        lights.apply();
        lights.applyLocalLights(ship::getComponentPosition(part));
        glPopMatrix();
        glPushMatrix();
        glTranslatef(position.x, position.y, position.z);
        Object3d::applyBasis(forward, up);
        if (dead) {
            // A dead ship shows every part as its destroyed mesh, whatever that part's hit points;
            // a part without one draws nothing.
            part->drawDestroyedMesh();
        } else {
            part->draw();
        }
        glPopMatrix();
    }
    checkGLError(__LINE__, "CapitalShip");
}

void CapitalShip::projectToScreen() {
    Targetable::projectToScreen();
    Mission* mission = Mission::getInstance();
    Targetable* player = mission ? mission->getPlayer() : nullptr;
    // The part square is refreshed only while the player targets this ship.
    if (!player || player->getTarget() != this) return;
    int selected = player->getSubTarget();
    if (selected < 0 || selected >= getComponentCount()) {
        // A selected part that names no part has no square.
        partReticle.hide();
        return;
    }
    // The part's box in ship coordinates: its place plus its mesh centre.
    Component* part = getComponent(selected);
    // The box is placed in ship coordinates by adding the mesh centre to the part's place, before
    // projecting it.
    Vec3 centre = part->getPosition() + part->getCenter();
    partReticle = Targetable::projectBounds(centre, part->getSize());
}
