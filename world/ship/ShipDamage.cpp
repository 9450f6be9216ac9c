/*
 * Turns a hit into damage on a ship. The hit point's quadrant picks which shield and armor facing
 * absorbs it. Damage that gets past the shields may land on a random system, then the armor, then
 * the hull, and hull overflow either ejects the pilot or starts the dying sequence. ShipServices
 * supplies the sounds, explosions and force feedback. Hits from the player on side-1 ships
 * escalate friendly-fire warnings. destroy and eject share the finished flag, so only one of them
 * ever runs.
 */
#include <cmath>

#include "core/GameRandom.h"
#include "core/Timer.h"
#include "world/Mission.h"
#include "world/ship/RadioVoice.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipServices.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

}  // namespace

// The offset is projected onto the two diagonals between forward and right, and FRONT is returned
// when both projections are positive. A hit straight ahead gives a = b = 0.5, so FRONT; a hit
// straight behind makes both negative, so REAR.
int ship::facingOf(Vec3 hitPoint) const {
    Vec3 f = forward;
    Vec3 r = right;
    Vec3 d1 = (r + f) * 0.5f;
    Vec3 d2 = (f - r) * 0.5f;
    Vec3 v = hitPoint - position;
    float a = v.dot(d1);
    float b = v.dot(d2);
    if (a > 0.0f && b > 0.0f) return FRONT;
    if (a > 0.0f) return LEFT;
    if (b > 0.0f) return RIGHT;
    return REAR;
}

void ship::damage(int amount, Vec3 hitPoint, bool byPlayer) {
    // Dead, invulnerable or dying ships ignore hits completely: no sound, flash or friendly-fire
    // tally.
    if (isDead() || invulnerable || dying) return;
    ShipServices& services = ShipServices::get();

    Vec3 v = hitPoint - position;
    // fromFront tests only the forward half-space and chooses between the front and rear system
    // lists, independent of the four-way facing.
    bool fromFront = v.dot(forward) > 0.0f;
    int facing = facingOf(hitPoint);

    bool hullHit = false;
    bool pierced = false;
    // Any damage past the shields counts as pierced even if the armor stops it. hullHit is set
    // only when damage gets through the armor.
    int rest = shields.absorb(facing, amount);
    if (rest > 0) {
        rest = damageRandomSystem(rest, fromFront);
        rest = armor.absorb(facing, rest);
        if (rest > 0) hullHit = true;
        rest = absorbHullDamage(rest);
        // Only damage beyond the remaining hit points destroys the hull. With 10 hp, a hit of 10
        // leaves 0 hp and the ship alive, while a hit of 11 leaves an excess of 1 and triggers
        // destruction.
        if (rest > 0) onHullDestroyed();
        pierced = true;
    }

    uint32_t now = Timer::now();
    if (pierced) {
        services.playSound(ShipServices::Sound::ArmorHit, hitPoint);
    } else {
        services.playSound(ShipServices::Sound::ShieldHit, hitPoint);
        // The shield flash shows only when the shields absorbed the whole hit.
        shieldFlashStart = now;
        shieldFlashEnd = now + SHIELD_FLASH_TIME;
    }

    if (byPlayer && iff == 1) {
        // The tally adds the full hit, including what the shields absorbed.
        friendlyFire += amount;
        warnOfFriendlyFire(friendlyFire);
    }

    if (hullHit) services.addExplosion(hitPoint, 9.0f);

    if (isPlayer && services.hasForceFeedback()) {
        Vec3 d = hitPoint - getEyePosition();
        // The angle is 0 straight ahead and grows toward right, wrapped into 0 to 2π. π/2 becomes
        // 9000.
        double angle = std::atan2(static_cast<double>(d.dot(right)), static_cast<double>(d.dot(forward)));
        if (angle < 0.0) angle += TWO_PI;
        // Hundredths of a degree.
        int direction = static_cast<int>(angle * (18000.0 / PI));
        services.playForce(pierced ? ShipServices::Force::ArmorHit : ShipServices::Force::ShieldHit,
                           direction);
    }
}

int ship::absorbHullDamage(int amount) {
    if (hitPoints < amount) {
        int excess = amount - hitPoints;
        hitPoints = 0;
        return excess;
    }
    hitPoints -= amount;
    return 0;
}

int ship::damageRandomSystem(int amount, bool fromFront) {
    float r = static_cast<float>(gameRand()) / static_cast<float>(GAME_RAND_MAX);
    // A system takes the hit only when the roll is at most 0.25, about one hit in four.
    if (r > 0.25f) return amount;
    const std::vector<DamageableSystem*>& list = fromFront ? frontSystems : rearSystems;
    int n = static_cast<int>(list.size());
    // The search starts at a random entry and wraps around, so the first intact system found takes
    // the damage. The system's return value becomes the damage carried on to the armor.
    int start = gameRand() % n;
    for (int k = 0; k < n; ++k) {
        DamageableSystem* s = list[(start + k) % n];
        if (s->isDestroyed()) continue;
        return static_cast<int>(s->damage(static_cast<float>(amount)));
    }
    return amount;
}

void ship::warnOfFriendlyFire(int tally) {
    // Each call advances the warning at most one step. A tally that jumps from 0 to 250 in one hit
    // gives only "watch it"; the traitor step waits for the next hit.
    if (friendlyFireWarning == 0 && tally >= 60) {
        if (commVoice) commVoice->sayWatchIt();
        friendlyFireWarning = 1;
    } else if (friendlyFireWarning == 1 && tally >= 200) {
        friendlyFireWarning = 2;
        if (commVoice) commVoice->sayTraitor();
        if (Mission* mission = Mission::getInstance()) mission->setPlayerTraitor();
    }
}

void ship::onHullDestroyed() {
    // With forceEject set, the pilot ejects at once and the ship skips the dying sequence.
    if (forceEject) {
        eject();
        return;
    }
    if (commVoice) commVoice->sayDead();
    dying = true;
    setAIEnabled(false);
    // The dying ship keeps its current velocity and spins at its maximum rates until dyingUntil.
    velocityVector = getVelocity();
    dyingUntil = Timer::now() + DYING_TIME;
    spinAtMaxRates();
}

void ship::destroy() {
    if (finished) return;
    finished = true;
    ShipServices& services = ShipServices::get();
    if (Mission* mission = Mission::getInstance()) mission->shipDestroyed(this, false);
    kill();
    services.addExplosion(position, 50.0f);
    services.playSound(ShipServices::Sound::Explosion, position);
    releaseDebris();
    services.addShockwave(position, forward, up, right);
    if (isPlayer) {
        if (services.hasForceFeedback()) services.playForce(ShipServices::Force::Explode, -1);
        services.stopCockpitAlerts();
    }
}

void ship::eject() {
    if (finished) return;
    finished = true;
    ShipServices& services = ShipServices::get();
    // The pod is launched with the ship's forward vector reversed.
    services.addEjectPod("Ejected Pilot: " + pilot, position, forward * -1.0f, up, right);
    if (Mission* mission = Mission::getInstance()) mission->shipDestroyed(this, true);
    kill();
    services.addExplosion(position, 50.0f);
    services.playSound(ShipServices::Sound::Explosion, position);
    releaseDebris();
    if (isPlayer) {
        if (services.hasForceFeedback()) services.playForce(ShipServices::Force::Explode, -1);
    } else if (commVoice) {
        commVoice->sayEject();
    }
}

bool ship::isBadlyDamaged() { return getDamage() >= 0.75f && shields.isAnyBelow(0.25f); }

void ship::ejectIfDoomed() {
    // An AI ship not on side -1 with ejectTendency set ejects once the hull is at least 75%
    // damaged and any shield is below 0.25.
    if (isAIEnabled() && isBadlyDamaged() && getIff() != -1 && ejectTendency) eject();
}

void ship::repairSystems() {
    if (repairSystem.isDestroyed()) return;
    DamageableSystem* lowest = nullptr;
    for (DamageableSystem* s : allSystems) {
        // Only the single most-damaged intact system is repaired each frame, at 10 units per
        // second; destroyed systems are never repaired.
        if (s->isDestroyed() || s->getFraction() >= 1.0f) continue;
        if (!lowest || s->getFraction() < lowest->getFraction()) lowest = s;
    }
    if (lowest) lowest->repair(10.0f * Timer::frameSeconds());
}

float ship::hullFraction() const {
    // A zero maximum reads as 0 hull fraction and 0 damage.
    if (maxHitPoints == 0) return 0.0f;
    return static_cast<float>(hitPoints) / static_cast<float>(maxHitPoints);
}

float ship::getDamage() const {
    if (maxHitPoints == 0) return 0.0f;
    return 1.0f - hullFraction();
}

void ship::setHitPointsFraction(float f) {
    // Fractions outside 0 to 1 are ignored, and the result truncates: 0.5 of 75 gives 37.
    if (f >= 0.0f && f <= 1.0f) hitPoints = static_cast<int>(f * static_cast<float>(maxHitPoints));
}

void ship::getRepairOrder(std::vector<DamageableSystem*>& out) {
    out.clear();
    // The order is fixed and does not depend on allSystems.
    out = {&afterburnerSystem, &engineSystem, &gunsSystem,
           &missilesSystem,    &repairSystem, &shieldSystem};
}

// Smoke begins below 90% hull and comes in three bands. At 40/100 (h = 0.4), the value range is 2
// to 4 and the interval 50 to 100. out may be null to ask only whether the ship smokes.
bool ship::smokeFor(int hp, int maxHp, SmokeRanges* out) {
    if (maxHp <= 0) return false;
    float h = static_cast<float>(hp) / static_cast<float>(maxHp);
    if (h > 0.9f) return false;
    SmokeRanges r{{0.1f, 2.0f}, {0, 0}, {0, 0}, {0, 0}};
    if (h > 0.5f) {
        r.value[0] = 1.0f, r.value[1] = 2.0f;
        r.lifetime[0] = 100, r.lifetime[1] = 500;
        r.interval[0] = 50, r.interval[1] = 200;
    } else if (h > 0.25f) {
        r.value[0] = 2.0f, r.value[1] = 4.0f;
        r.lifetime[0] = 100, r.lifetime[1] = 500;
        r.interval[0] = 50, r.interval[1] = 100;
    } else {
        r.value[0] = 4.0f, r.value[1] = 6.0f;
        r.lifetime[0] = 300, r.lifetime[1] = 500;
        r.interval[0] = 10, r.interval[1] = 50;
    }
    if (out) *out = r;
    return true;
}
