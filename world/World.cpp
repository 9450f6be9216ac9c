/*
 * Keeps the scene: an object list that update and draw walk, a targets_ vector used for searches,
 * and lists for effects, decoys and asteroids. Objects on the dropped list are deleted only by
 * freeDropped. While walking_ is non-zero, removals null list entries instead of unlinking them,
 * and purgeDead later unlinks the nulls. Each frame runs missile warnings, then collisions,
 * effects and objects, then the purge. An optional WorldIndex speeds up obstacle searches and is
 * marked stale whenever targets change.
 */
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <unordered_set>

#include "world/Camera.h"
#include "world/ObjectVisitor.h"
#include "platform/collision/CollisionModel.h"
#include "world/BoundingBox.h"
#include "world/CombatRoles.h"
#include "world/Hostility.h"
#include "world/Object3d.h"
#include "world/Targetable.h"
#include "world/WorldIndex.h"

// The draw cone is built once, for a 640 by 480 view at 45 degrees.
World::World() : cone_(640.0f, 480.0f, 45.0f), index_(std::make_unique<WorldIndex>()) {}

World::~World() = default;

World* World::instance() {
    // Lives until the process ends.
    static World* world = new World();
    return world;
}

void World::add(Object3d* o) {
    if (!o) return;
    // New objects go to the front of the list. A target also takes the next slot of targets_, and
    // the index hears of it only while its target grid is live.
    objects_.push_front(o);
    if (o->isKind(0x2)) {
        Targetable* t = static_cast<Targetable*>(o);
        targets_.push_back(t);
        if (index_->targetsLive()) index_->targetAdded(static_cast<int>(targets_.size()) - 1, t);
    }
}

void World::remove(Object3d* o) {
    if (!o) return;
    if (walking_ > 0) {
        // A walk holds nodes of the list: leave them, empty; the purge unlinks them.
        std::replace(objects_.begin(), objects_.end(), o, static_cast<Object3d*>(nullptr));
    } else {
        objects_.remove(o);
    }
}

void World::addMissile(Targetable* missile) {
    if (!missile) return;
    add(missile);
    // Listing the missile as dropped leaves its deletion to freeDropped; clearDeleting and
    // purgeDead both skip dropped objects.
    addDropped(missile);
    MissileBody* body = dynamic_cast<MissileBody*>(missile);
    if (!body) return;
    // A new missile is shown every live decoy, just as addDecoy shows a new decoy to every missile
    // (kind 0x4) in targets_.
    for (size_t i = 0; i < decoys_.size(); ++i) {
        Object3d* d = decoys_[i];
        if (d && !d->isDead()) body->checkDecoy(d->getPosition());
    }
}

void World::addDecoy(Object3d* decoy) {
    // Decoys are updated, drawn and purged as effects; decoys_ keeps them for the missile checks.
    addEffect(decoy);
    if (!decoy) return;
    decoys_.push_back(decoy);
    for (size_t i = 0; i < targets_.size(); ++i) {
        Targetable* t = targets_[i];
        if (!t || !t->isKind(0x4)) continue;
        if (MissileBody* m = dynamic_cast<MissileBody*>(t)) m->checkDecoy(decoy->getPosition());
    }
}

void World::addEffect(Object3d* e) { effects_.push_back(e); }

void World::addAsteroid(Object3d* a) {
    asteroids_.push_back(a);
    // The asteroid grid is marked stale, so the next indexed search rebuilds it.
    index_->invalidateAsteroids();
}

void World::addDropped(Object3d* o) {
    // droppedSet_ keeps each object in dropped_ only once; a second addDropped of the same object
    // is ignored.
    if (o && droppedSet_.insert(o).second) dropped_.push_back(o);
}

void World::freeDropped() {
    // The list is taken over and droppedSet_ is emptied first, so the objects deleted below no
    // longer count as dropped and the next batch starts empty.
    std::vector<Object3d*> list;
    list.swap(dropped_);
    droppedSet_.clear();
    std::unordered_set<Object3d*> gone(list.begin(), list.end());
    auto isGone = [&](Object3d* o) { return o && gone.count(o) > 0; };
    for (Object3d* o : list) {
        // Other targets stop aiming at each dropped target before it leaves targets_, so no
        // getTarget in the list is left pointing at a deleted object.
        if (o->isKind(0x2)) clearAsTarget(static_cast<Targetable*>(o));
    }
    if (walking_ > 0) {
        std::replace_if(objects_.begin(), objects_.end(), isGone, static_cast<Object3d*>(nullptr));
    } else {
        objects_.remove_if(isGone);
    }
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [&](Targetable* t) { return isGone(t); }),
                   targets_.end());
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(), isGone), effects_.end());
    decoys_.erase(std::remove_if(decoys_.begin(), decoys_.end(), isGone), decoys_.end());
    // Erasing from targets_ shifts the indices, so the target grid is marked stale.
    targetsChanged();
    // Deletion comes last, after every list has let go of the pointers.
    for (Object3d* o : list) delete o;
}

void World::clear() {
    std::vector<Object3d*> rocks;
    // Asteroids are taken out before the lists are emptied and are deleted last, with duplicates
    // skipped so that a rock added twice is deleted once.
    rocks.swap(asteroids_);
    if (walking_ > 0) {
        std::fill(objects_.begin(), objects_.end(), nullptr);
    } else {
        objects_.clear();
    }
    targets_.clear();
    effects_.clear();
    decoys_.clear();
    targetsChanged();
    index_->invalidateAsteroids();
    // A field's asteroids belong to nobody else.
    std::unordered_set<Object3d*> seen;
    for (Object3d* a : rocks) {
        if (a && seen.insert(a).second) delete a;
    }
}

template <class Test>
void World::clearDeleting(Test deletes) {
    // An object may sit in several lists (a decoy is an effect too).
    std::vector<Object3d*> doomed;
    std::unordered_set<Object3d*> seen;
    auto collect = [&](Object3d* o) {
        // Dropped objects are skipped here, because freeDropped deletes them.
        if (o && !droppedSet_.count(o) && deletes(o) && seen.insert(o).second) doomed.push_back(o);
    };
    for (Object3d* o : objects_) collect(o);
    for (Object3d* o : effects_) collect(o);
    for (Object3d* o : decoys_) collect(o);
    // clear runs before the deletes so that no list still holds a freed pointer; clear also
    // deletes the asteroids.
    clear();
    for (Object3d* o : doomed) delete o;
}

void World::endMissionCleanUp(Object3d* kept) {
    // Every object leaves the lists. Non-targets other than kept are deleted, while targets and
    // kept are only forgotten. Then dropped objects such as missiles are deleted.
    clearDeleting([kept](Object3d* o) { return o != kept && !o->isKind(0x2); });
    freeDropped();
}

void World::clearForNextNavpoint() {
    // Deletes non-target objects of kind 0x8, 0x200 or 0x800; every other object leaves the lists
    // without being deleted, except asteroids, which clear deletes.
    clearDeleting([](Object3d* o) { return o->isKind(0x8 | 0x200 | 0x800) && !o->isKind(0x2); });
}

void World::setIndexed(bool on) {
    indexed_ = on;
    // Switching the mode marks the target grid stale, so the next indexed use rebuilds it.
    index_->setTargetsLive(false);
}

void World::targetsChanged() { index_->setTargetsLive(false); }

void World::update() {
    // The asteroid grid is marked stale each frame, so the first indexed search of the frame
    // rebuilds it.
    index_->invalidateAsteroids();
    updateMissileWarnings();
    if (collisionsEnabled_) collide();

    // Effects added while this loop runs are updated in this frame too.
    for (size_t i = 0; i < effects_.size(); ++i) {
        Object3d* e = effects_[i];
        if (e && !e->isDead()) e->update();
    }

    // With indexing on, the target grid is built before the walk; while it stays live, each moved
    // target is filed again, so searches made from within object updates can reuse it.
    if (indexed_) index_->buildTargets(targets_);
    // inObjectLoop_ stops findObstacleIndexed from marking the grid stale during the walk, and
    // walking_ makes removals null entries instead of unlinking them.
    inObjectLoop_ = true;
    ++walking_;
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        Object3d* o = *it;
        if (!o) continue;
        o->update();
        if (index_->targetsLive() && o->isKind(0x2)) index_->targetMoved(o);
    }
    --walking_;
    inObjectLoop_ = false;
    // After the walk the grid is marked stale, because later changes are not tracked.
    index_->setTargetsLive(false);
    purgeDead();
}

void World::purgeDead() {
    decoys_.erase(std::remove_if(decoys_.begin(), decoys_.end(),
                                 [](Object3d* d) { return d && d->isDead(); }),
                  decoys_.end());

    std::vector<Object3d*> doomed;
    for (auto it = objects_.begin(); it != objects_.end();) {
        Object3d* o = *it;
        // Nulls left by removals during walks are unlinked here.
        if (!o) {
            it = objects_.erase(it);
            continue;
        }
        // A dead object stays in the list until readyForRemoval also holds.
        if (o->isDead() && o->readyForRemoval()) {
            it = objects_.erase(it);
            if (o->isKind(0x2)) {
                // Targets leave targets_ but are never deleted here; other objects are deleted
                // unless they are dropped, since freeDropped deletes those.
                removeTargetable(static_cast<Targetable*>(o));
            } else if (!droppedSet_.count(o)) {
                doomed.push_back(o);
            }
            continue;
        }
        ++it;
    }
    for (size_t i = 0; i < effects_.size();) {
        Object3d* e = effects_[i];
        if (e && e->isDead()) {
            // i is not advanced, because the next effect has moved into slot i.
            effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(i));
            if (!droppedSet_.count(e)) doomed.push_back(e);
        } else {
            ++i;
        }
    }
    // An object listed twice is deleted once.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (Object3d* o : doomed) delete o;
}

void World::updateMissileWarnings() {
    for (Targetable* t : targets_) {
        // Every ship's flag is cleared first and then set for each ship that some missile (kind
        // 0x4) targets, so a flag stays set only while a missile aims at that ship.
        if (t && t->isKind(0x10)) {
            if (ShipBody* s = dynamic_cast<ShipBody*>(t)) s->setMissileIncoming(false);
        }
    }
    for (Targetable* t : targets_) {
        if (!t || !t->isKind(0x4)) continue;
        Targetable* victim = t->getTarget();
        if (victim && victim->isKind(0x10)) {
            if (ShipBody* s = dynamic_cast<ShipBody*>(victim)) s->setMissileIncoming(true);
        }
    }
}

void World::draw() {
    Camera* camera = Camera::getCurrent();
    const Vec3 eye = camera->getPosition();
    cone_.set(eye, camera->getDirection());
    auto inCone = [&](Object3d* o) {
        return cone_.containsSphere(o->getPosition(), o->getRadius(), o->getRadiusSquared());
    };
    ++walking_;
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        Object3d* o = *it;
        // The first pass skips kinds 0x4 and 0x8, which are drawn in later passes; objects
        // answering isKind(0x220) are drawn whatever the cone or their visibility.
        if (!o || o->isKind(0x4) || o->isKind(0x8)) continue;
        if ((inCone(o) && o->isVisible()) || o->isKind(0x220)) o->draw();
    }
    for (size_t i = 0; i < asteroids_.size(); ++i) {
        Object3d* a = asteroids_[i];
        // Asteroids are drawn only within 1e8 squared, that is 10,000 units of the eye, and inside
        // the cone.
        if (a && a->getPosition().distanceSquared(eye) < 1e8f && inCone(a)) a->draw();
    }
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (*it && (*it)->isKind(0x8)) (*it)->draw();
    }
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (*it && (*it)->isKind(0x4)) (*it)->draw();
    }
    --walking_;
    // Effects are drawn after the walk ends, and dead ones are skipped.
    for (size_t i = 0; i < effects_.size(); ++i) {
        Object3d* e = effects_[i];
        if (e && !e->isDead()) e->draw();
    }
}

void World::forEachTarget(ObjectVisitor* v) {
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i]) v->visit(targets_[i]);
    }
}

Targetable* World::nextTarget(Targetable* current) {
    // Steps through targets_ in order and wraps around: with A, B, C listed, C gives A. A null
    // current gives the first target, and an unlisted current gives null.
    if (!current) return targets_.empty() ? nullptr : targets_.front();
    auto it = std::find(targets_.begin(), targets_.end(), current);
    if (it == targets_.end()) return nullptr;
    ++it;
    return it == targets_.end() ? targets_.front() : *it;
}

Targetable* World::findNearestEnemy(Targetable* ship, bool orFriend) {
    // Looks for hostile ships first and, when orFriend is set, then for non-hostile ones; unlike
    // findTargetInCone, this search keeps dead ships.
    auto search = [&](bool hostile) {
        Targetable* best = nullptr;
        float bestDistance = 0.0f;
        for (Targetable* t : targets_) {
            if (!t || t == ship || !t->isKind(0x10)) continue;
            if (areHostile(ship->getIff(), t->getIff()) != hostile) continue;
            float d = ship->getPosition().distanceSquared(t->getPosition());
            if (!best || d < bestDistance) {
                best = t;
                bestDistance = d;
            }
        }
        return best;
    };
    Targetable* found = search(true);
    if (!found && orFriend) found = search(false);
    return found;
}

Targetable* World::findTargetInCone(Targetable* ship) {
    auto search = [&](bool hostile) {
        Targetable* best = nullptr;
        float bestDistance = 0.0f;
        for (Targetable* t : targets_) {
            if (!t || t == ship || !t->isKind(0x10) || t->isDead()) continue;
            if (areHostile(ship->getIff(), t->getIff()) != hostile) continue;
            if (!ship->isInViewCone(t)) continue;
            float d = ship->getPosition().distanceSquared(t->getPosition());
            if (!best || d < bestDistance) {
                best = t;
                bestDistance = d;
            }
        }
        return best;
    };
    Targetable* found = search(true);
    if (!found) found = search(false);
    // The order of fallbacks is: nearest hostile ship in front, nearest other ship in front, then
    // the nearest ship anywhere, hostile ones first.
    if (!found) found = findNearestEnemy(ship, true);
    return found;
}

Targetable* World::findAttacker(Targetable* ship, Targetable* victim) {
    Targetable* nearest = nullptr;
    Targetable* attacker = nullptr;
    float nearestDistance = 0.0f;
    float attackerDistance = 0.0f;
    for (Targetable* t : targets_) {
        if (!t || !t->isKind(0x10) || t->isDead()) continue;
        if (!areHostile(ship->getIff(), t->getIff())) continue;
        // This search uses the true distance rather than the squared one, which gives the same
        // ordering.
        float d = ship->getPosition().distanceTo(t->getPosition());
        if (!nearest || d < nearestDistance) {
            nearest = t;
            nearestDistance = d;
        }
        if (t->getTarget() == victim && (!attacker || d < attackerDistance)) {
            attacker = t;
            attackerDistance = d;
        }
    }
    // A hostile ship aiming at victim wins over the nearest hostile one; with no hostile ship at
    // all, the answer is null.
    return attacker ? attacker : nearest;
}

bool World::obstacleTest(Object3d* ship, Object3d* obstacle, float radiusScale,
                         Vec3* avoidPoint) {
    if (ship == obstacle) return false;
    const Vec3 size = ship->getSize();
    const Vec3 forward = ship->getForward();
    // The look-ahead box has the ship's size and axes but is centred two ship depths ahead of the
    // world centre; a depth of 20 puts it 40 units forward.
    const Vec3 centre = ship->getWorldCenter() + forward * (2.0f * size.z);
    const Vec3 axes[3] = {ship->getRight(), ship->getUp(), forward};
    const float half[3] = {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
    BoundingBox box(centre, axes, half);
    bool hit = box.intersectsSphere(obstacle->getWorldCenter(), obstacle->getRadius() * radiusScale);
    if (hit && obstacle->isKind(0x20)) {
        // Refined with the capital ship's models: a probe sphere further ahead.
        const float shipRadius = ship->getRadius();
        // The probe sits nine ship radii ahead and has a radius of three ship radii; a ship radius
        // of 5 gives a 15-unit sphere 45 units ahead.
        const Vec3 probe = ship->getWorldCenter() + forward * (9.0f * shipRadius);
        const float c[3] = {probe.x, probe.y, probe.z};
        const float probeRadius = 3.0f * shipRadius;
        bool contact = false;
        float m[16];
        if (collision::CollisionModel* hull = obstacle->getCollisionModel()) {
            obstacle->getTransform(m);
            hull->setTransform(m);
            contact = hull->sphereCollision(c, probeRadius);
        }
        // The non-turret components are tried only when the hull model misses or is absent, and
        // the loop stops at the first contact.
        if (!contact) {
            if (CapitalBody* cap = dynamic_cast<CapitalBody*>(obstacle)) {
                const int count = cap->getNonTurretCount();
                for (int i = 0; i < count && !contact; ++i) {
                    Object3d* part = cap->getComponent(i);
                    collision::CollisionModel* model = part ? part->getCollisionModel() : nullptr;
                    if (!model) continue;
                    part->getTransform(m);
                    model->setTransform(m);
                    contact = model->sphereCollision(c, probeRadius);
                }
            }
        }
        // A capital ship counts as an obstacle only when one of its models confirms the box hit.
        hit = contact;
    }
    // avoidPoint is written by every test that gets this far, hit or not, so after a miss it holds
    // the last obstacle tested.
    if (avoidPoint) *avoidPoint = obstacle->getPosition();
    return hit;
}

bool World::findObstacle(Targetable* ship, Vec3* avoidPoint) {
    if (!ship) return false;
    // Both paths test targets before asteroids and widen asteroid radii by 1.25.
    return indexed_ ? findObstacleIndexed(ship, avoidPoint) : findObstacleReference(ship, avoidPoint);
}

namespace {
constexpr float kAsteroidLookout = 191406.25f;  // 437.5 squared
}

bool World::findObstacleReference(Targetable* ship, Vec3* avoidPoint) {
    for (size_t i = 0; i < targets_.size(); ++i) {
        Targetable* t = targets_[i];
        if (t && obstacleTest(ship, t, 1.0f, avoidPoint)) return true;
    }
    const Vec3 p = ship->getPosition();
    for (size_t k = 0; k < asteroids_.size(); ++k) {
        Object3d* a = asteroids_[k];
        // Only asteroids within 437.5 units of the ship's position are tested.
        if (!a || a->getPosition().distanceSquared(p) >= kAsteroidLookout) continue;
        if (obstacleTest(ship, a, 1.25f, avoidPoint)) return true;
    }
    return false;
}

namespace {

// How much the look-ahead box's axes may stretch a distance: 1 for an
// orthonormal frame; the bound holds for a frame within a few per cent of
// one, and beyond that the caller scans everything.
double frameStretch(const Vec3 axes[3]) {
    // e is the Frobenius norm of G − I, where G is the matrix of the axes' dot products; e = 0
    // gives 1, and e = 0.19 gives about 1.11.
    double e = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double g = double(axes[i].x) * axes[j].x + double(axes[i].y) * axes[j].y +
                       double(axes[i].z) * axes[j].z - (i == j ? 1.0 : 0.0);
            e += g * g;
        }
    }
    e = std::sqrt(e);
    // The negated comparison also sends NaN to the full scan.
    if (!(e < 0.25)) return 1e30;
    return 1.0 / std::sqrt(1.0 - e);
}

}  // namespace

bool World::findObstacleIndexed(Targetable* ship, Vec3* avoidPoint) {
    // A grid that is not already live is built here; afterwards it is marked stale again unless an
    // object walk is running, which keeps its grid.
    const bool built = !index_->targetsLive();
    if (built) index_->buildTargets(targets_);
    if (!index_->asteroidsValid()) index_->buildAsteroids(asteroids_);

    const Vec3 size = ship->getSize();
    const Vec3 forward = ship->getForward();
    const Vec3 centre = ship->getWorldCenter() + forward * (2.0f * size.z);
    const Vec3 axes[3] = {ship->getRight(), ship->getUp(), forward};
    const double hx = 0.5 * std::fabs(double(size.x));
    const double hy = 0.5 * std::fabs(double(size.y));
    const double hz = 0.5 * std::fabs(double(size.z));
    // For an orthonormal frame, halfDiagonal is the farthest any point of the box lies from its
    // centre; frameStretch widens that reach for a skewed frame.
    const double halfDiagonal = std::sqrt(hx * hx + hy * hy + hz * hz);

    bool found = false;
    std::vector<int> candidates;
    index_->obstacleCandidates(targets_, centre, halfDiagonal, frameStretch(axes), candidates);
    for (int i : candidates) {
        Targetable* t = targets_[size_t(i)];
        // Candidates are tried in the order the index gives, and the first hit ends the search.
        if (t && obstacleTest(ship, t, 1.0f, avoidPoint)) {
            found = true;
            break;
        }
    }
    if (!found) {
        std::vector<int> rocks;
        index_->asteroidsInRange(asteroids_, ship->getPosition(), kAsteroidLookout, rocks);
        for (int k : rocks) {
            if (obstacleTest(ship, asteroids_[size_t(k)], 1.25f, avoidPoint)) {
                found = true;
                break;
            }
        }
        if (!found && avoidPoint) {
            // A full scan leaves the point of the last obstacle it looked at.
            if (!rocks.empty()) {
                *avoidPoint = asteroids_[size_t(rocks.back())]->getPosition();
            } else {
                // Scans backwards for the last listed target other than the ship, which is the one
                // the reference loop would have tested last.
                for (size_t i = targets_.size(); i-- > 0;) {
                    Targetable* t = targets_[i];
                    if (t && t != ship) {
                        *avoidPoint = t->getPosition();
                        break;
                    }
                }
            }
        }
    }
    if (built && !inObjectLoop_) index_->setTargetsLive(false);
    return found;
}

void World::removeTargetable(Targetable* t) {
    clearAsTarget(t);
    // Other targets stop aiming at t before it leaves targets_; the erase shifts the indices, so
    // the grid is marked stale.
    targets_.erase(std::remove(targets_.begin(), targets_.end(), t), targets_.end());
    targetsChanged();
}

void World::clearAsTarget(Targetable* t) {
    for (size_t i = 0; i < targets_.size(); ++i) {
        Targetable* other = targets_[i];
        if (other && other != t && other->getTarget() == t) other->clearTarget();
    }
}

void World::dump() {
    const char* line = "---------------------------";
    std::cout << line << '\n';
    std::cout << "World size is " << objects_.size() << '\n';
    for (Object3d* o : objects_) {
        const char* what = "NULL object";
        // Prints one line per list entry, checking the most specific kind first; nulls left by a
        // walk show as NULL object.
        if (o) {
            if (o->isKind(0x20)) what = "Capship";
            else if (o->isKind(0x10)) what = "Ship";
            else if (o->isKind(0x4)) what = "Missile";
            else if (o->isKind(0x8)) what = "Weapon";
            else if (o->isKind(0x200)) what = "Explosion";
            else if (o->isKind(0x80)) what = "Component";
            else what = "unknown object";
        }
        std::cout << what << '\n';
    }
    std::cout << line << std::endl;
}
