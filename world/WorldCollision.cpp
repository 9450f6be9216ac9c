// The collision pass of the World: pairs of listed objects tested with
// spheres, oriented boxes and, for capital ships, their triangle models.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/collision/CollisionModel.h"
#include "world/Asteroid.h"
#include "world/CombatRoles.h"
#include "world/Object3d.h"
#include "world/Physics.h"
#include "world/Targetable.h"
#include "world/World.h"
#include "world/WorldIndex.h"

namespace {

constexpr float kPodMass = 4000.0f;

// Prints the failed expression with its file and line to stderr, flushes so the message is written
// before abort ends the process, and never returns.
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}

// What a collide handler may change that decides which pairs can touch,
// compared bit for bit (a NaN that stays put has not moved).
struct Pose {
    Vec3 position, forward, up;
    Mesh* mesh = nullptr;
    float radius = 0.0f;
    // Compared with memcmp rather than ==, so a NaN coordinate counts as unchanged when its bits
    // stay the same, while 0.0 and -0.0 count as different.
    bool operator==(const Pose& o) const {
        return std::memcmp(&position, &o.position, sizeof position) == 0 &&
               std::memcmp(&forward, &o.forward, sizeof forward) == 0 &&
               std::memcmp(&up, &o.up, sizeof up) == 0 && mesh == o.mesh &&
               std::memcmp(&radius, &o.radius, sizeof radius) == 0;
    }
};

// Takes the snapshot that Pose::operator== later compares: position, forward, up, mesh and radius
// as the object reports them now.
Pose poseOf(Object3d* o) {
    return Pose{o->getPosition(), o->getForward(), o->getUp(), o->getMesh(), o->getRadius()};
}

// Keeps the contact point of the model's last successful test.
bool readPoint(collision::CollisionModel* model, PairResult& r) {
    // Returns true in every case so that callers can set hit with the same call. hasPoint stays
    // false when the model reports no contact point, and point then keeps its zero value.
    float p[3];
    if (model->getCollisionPoint(p)) {
        r.point = Vec3(p[0], p[1], p[2]);
        r.hasPoint = true;
    }
    return true;
}

}  // namespace

// True only when the distance between world centres is below at least one of the two radii; a
// distance exactly equal to the radius gives false.
bool World::spheresOverlap(Object3d* a, Object3d* b) {
    const float d = a->getWorldCenter().distanceTo(b->getWorldCenter());
    return a->getRadius() > d || b->getRadius() > d;
}

// A separating-axis test over fifteen candidate axes: the three of A, the three of B and their
// nine cross products. It returns false at the first axis on which the projected half-extents,
// summed, fall short of the projected centre distance. The projections assume each axis triple is
// orthonormal.
bool World::boxesOverlap(Vec3 halfA, Vec3 centreA, const Vec3 axesA[3], Vec3 halfB, Vec3 centreB,
                         const Vec3 axesB[3]) {
    const float a[3] = {halfA.x, halfA.y, halfA.z};
    const float b[3] = {halfB.x, halfB.y, halfB.z};
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // R holds B's axes expressed in A's frame, and AbsR holds their magnitudes; every
            // projection below is read from these two tables.
            R[i][j] = axesA[i].dot(axesB[j]);
            AbsR[i][j] = std::fabs(R[i][j]);
        }
    }
    const Vec3 d = centreB - centreA;
    // The offset between the centres, expressed in A's frame.
    const float t[3] = {d.dot(axesA[0]), d.dot(axesA[1]), d.dot(axesA[2])};
    float ra, rb;
    // The axes of A.
    for (int i = 0; i < 3; ++i) {
        ra = a[i];
        rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    // The axes of B.
    for (int j = 0; j < 3; ++j) {
        ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // The nine cross products A_i x B_j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Tries the models in a fixed order and returns at the first hit: the hull, then the non-turret
// components, then each turret body followed by its barrel. part is set only for a component or a
// turret, and it stays null for a hull hit.
PairResult World::capitalShipHit(Object3d* cap, Object3d* other) {
    PairResult r;
    collision::CollisionModel* otherModel = other->getCollisionModel();
    if (!otherModel) return r;
    // The other model is always tested under the other object's own
    // transform: copies of one ship type share one model.
    float otherMatrix[16];
    other->getTransform(otherMatrix);
    float m[16];

    if (collision::CollisionModel* hull = cap->getCollisionModel()) {
        cap->getTransform(m);
        hull->setTransform(m);
        if (hull->collision(*otherModel, otherMatrix)) {
            r.hit = readPoint(hull, r);
            return r;
        }
    }
    if (CapitalBody* body = dynamic_cast<CapitalBody*>(cap)) {
        // Only the first getNonTurretCount components are tested here; turrets are handled in the
        // loop below.
        const int count = body->getNonTurretCount();
        for (int i = 0; i < count; ++i) {
            Object3d* part = body->getComponent(i);
            collision::CollisionModel* model = part ? part->getCollisionModel() : nullptr;
            if (!model) continue;
            part->getTransform(m);
            model->setTransform(m);
            if (model->collision(*otherModel, otherMatrix)) {
                r.hit = readPoint(model, r);
                r.part = part;
                return r;
            }
        }
    }
    // The turrets of a wreck are not hit.
    if (cap->isDead()) return r;
    if (ShipBody* ship = dynamic_cast<ShipBody*>(cap)) {
        const int count = ship->getTurretCount();
        for (int i = 0; i < count; ++i) {
            TurretPart* turret = ship->getTurret(i);
            if (!turret || !turret->hasTransform()) continue;
            // A destroyed turret still collides while it has a destroyed mesh to show.
            if (turret->isDestroyed() && !turret->hasDestroyedMesh()) continue;
            Object3d* body = turret->asObject();
            // An object owned by this turret, for example one it fired, never hits the turret that
            // owns it.
            if (other->isOwnedBy(body)) continue;
            if (collision::CollisionModel* model = body->getCollisionModel()) {
                body->getTransform(m);
                model->setTransform(m);
                if (model->collision(*otherModel, otherMatrix)) {
                    r.hit = readPoint(model, r);
                    r.part = body;
                    return r;
                }
            }
            if (collision::CollisionModel* barrel = turret->getBarrelModel()) {
                // The barrel is tested under the turret's world matrix, not under the body's
                // transform.
                turret->getWorldMatrix(m);
                barrel->setTransform(m);
                if (barrel->collision(*otherModel, otherMatrix)) {
                    r.hit = readPoint(barrel, r);
                    r.part = body;
                    return r;
                }
            }
        }
    }
    return r;
}

PairResult World::testPair(Object3d* a, Object3d* b) {
    PairResult r;
    // Testing an object against itself, or a pair where either object owns the other, gives no
    // hit.
    if (a == b) return r;
    if (a->isOwnedBy(b) || b->isOwnedBy(a)) return r;
    if (!spheresOverlap(a, b)) return r;
    // When neither object has kind 0x20, oriented boxes decide the result. The axes are given as
    // right, up, forward to match the x, y, z of getSize, and the half sizes are centred on the
    // world centre. When both have kind 0x20, a is the one passed as cap.
    if (!a->isKind(0x20) && !b->isKind(0x20)) {
        const Vec3 axesA[3] = {a->getRight(), a->getUp(), a->getForward()};
        const Vec3 axesB[3] = {b->getRight(), b->getUp(), b->getForward()};
        r.hit = boxesOverlap(a->getSize() * 0.5f, a->getWorldCenter(), axesA, b->getSize() * 0.5f,
                             b->getWorldCenter(), axesB);
        return r;
    }
    return a->isKind(0x20) ? capitalShipHit(a, b) : capitalShipHit(b, a);
}

namespace {

void impulseBetween(Object3d* a, Object3d* b, Vec3 posA, Vec3 posB) {
    ShipBody* sa = dynamic_cast<ShipBody*>(a);
    ShipBody* sb = dynamic_cast<ShipBody*>(b);
    // Only a pair of ShipBody objects exchanges an impulse. When collisionResponse declines,
    // neither velocity changes.
    if (!sa || !sb) return;
    Physics physics;
    Vec3 va, vb;
    if (physics.collisionResponse(sa->getMass(), sb->getMass(), posA, posB, sa->getVelocity(),
                                  sb->getVelocity(), &va, &vb)) {
        sa->applyImpulse(va);
        sb->applyImpulse(vb);
    }
}

}  // namespace

void World::shipsCollide(Object3d* a, Object3d* b) {
    impulseBetween(a, b, a->getPosition(), b->getPosition());
}

void World::shipsCollideAt(Object3d* a, Object3d* b, Vec3 point) {
    // The contact point stands in for the capital ship's position.
    if (a->isKind(0x20)) {
        // Whichever side is not of kind 0x20 keeps its own position. When both sides are of kind
        // 0x20, a takes the contact point.
        impulseBetween(a, b, point, b->getPosition());
    } else {
        impulseBetween(a, b, a->getPosition(), point);
    }
}

void World::asteroidHit(Object3d* s, Object3d* rock) {
    ShipBody* ship = dynamic_cast<ShipBody*>(s);
    if (!ship) return;
    Physics physics;
    Vec3 v, unused;
    if (physics.collisionResponse(ship->getMass(), Asteroid::MASS, s->getPosition(),
                                  rock->getPosition(), ship->getVelocity(), Vec3(), &v, &unused)) {
        ship->applyImpulse(v);
        s->collide(rock);
    }
}

void World::applyImpact(Object3d* s, Vec3 point, float mass) {
    ShipBody* ship = dynamic_cast<ShipBody*>(s);
    if (!ship) return;
    Physics physics;
    Vec3 v, unused;
    // Unlike asteroidHit, no collide call is made here: respond calls both collide handlers
    // afterwards.
    if (physics.collisionResponse(ship->getMass(), mass, s->getPosition(), point,
                                  ship->getVelocity(), Vec3(), &v, &unused)) {
        ship->applyImpulse(v);
    }
}

void World::respond(Object3d* a, Object3d* b, const PairResult& r) {
    const bool aShip = a->isKind(0x10) != 0;
    const bool bShip = b->isKind(0x10) != 0;
    // A ship-on-ship hit takes precedence over the part substitution below, so in that case both
    // collide handlers see the objects themselves even when a part was struck.
    if (aShip && bShip) {
        if (r.hasPoint) {
            shipsCollideAt(a, b, r.point);
        } else {
            shipsCollide(a, b);
        }
    } else if (r.part) {
        // The struck part stands in for its capital ship.
        if (a->isKind(0x20)) {
            // No impulse is applied in this branch. Only the collide handlers see the struck part
            // in place of its capital ship.
            a = r.part;
        } else {
            b = r.part;
        }
    } else if (aShip && b->isKind(0x400)) {
        // For kinds 0x400 and 0x800 the other object pushes the ship as a body of kPodMass sitting
        // at its position; the ship's mass and velocity come from the ship itself.
        applyImpact(a, b->getPosition(), kPodMass);
    } else if (bShip && a->isKind(0x400)) {
        applyImpact(b, a->getPosition(), kPodMass);
    } else if (aShip && b->isKind(0x800)) {
        applyImpact(a, b->getPosition(), kPodMass);
    } else if (a->isKind(0x800) && bShip) {
        applyImpact(b, a->getPosition(), kPodMass);
    }
    // Both handlers run on every hit, a's first, whichever branch above was taken.
    a->collide(b);
    b->collide(a);
}

bool World::pairCollides(Object3d* a, Object3d* b) {
    // Filters that are checked before any geometry: two objects of kind 0x8 never collide with
    // each other, an object of kind 0x200 collides with nothing, and both objects must be
    // collidable.
    if (a->isKind(0x8) && b->isKind(0x8)) return false;
    if (a->isKind(0x200) || b->isKind(0x200)) return false;
    if (!a->isCollidable() || !b->isCollidable()) return false;
    // Components belong to their capital ship, never to the list.
    if (a->isKind(0x80) || b->isKind(0x80)) assertionFailed("false", "World", 306);
    PairResult r = testPair(a, b);
    if (!r.hit) return false;
    respond(a, b, r);
    return true;
}

PairResult World::collideWithAsteroids(Object3d* o) {
    PairResult r;
    // Only objects of kind 0x10 are tested against rocks. The first overlapping rock gets the
    // response, and the remaining rocks are not tested.
    if (!o->isKind(0x10)) return r;
    if (indexed_) return collideWithAsteroidsIndexed(o);
    for (size_t k = 0; k < asteroids_.size(); ++k) {
        Object3d* rock = asteroids_[k];
        if (rock && spheresOverlap(o, rock)) {
            asteroidHit(o, rock);
            r.hit = true;
            return r;
        }
    }
    return r;
}

PairResult World::collideWithAsteroidsIndexed(Object3d* o) {
    PairResult r;
    // The asteroid index is rebuilt lazily, only when it reports itself invalid.
    if (!index_->asteroidsValid()) index_->buildAsteroids(asteroids_);
    std::vector<int> candidates;
    index_->asteroidCandidates(o, candidates);
    for (int k : candidates) {
        Object3d* rock = asteroids_[size_t(k)];
        if (rock && spheresOverlap(o, rock)) {
            asteroidHit(o, rock);
            r.hit = true;
            return r;
        }
    }
    return r;
}

void World::collide() {
    // walking_ stays raised for the whole pass, so a removal made by a collide handler only nulls
    // the list entry. purgeDead then drops those null entries once the pass is over.
    ++walking_;
    if (indexed_) {
        collideIndexed();
    } else {
        collideReference();
    }
    --walking_;
    purgeDead();
}

void World::referenceRow(Object3d* first, Node from) {
    // Pairs first with every later non-null entry in the live list. New objects go to the front of
    // the list, so this forward walk never meets an object added during the pass.
    for (Node b = from; b != objects_.end(); ++b) {
        if (*b) pairCollides(first, *b);
    }
}

void World::collideReference() {
    const bool wasIndexed = indexed_;
    // Clearing indexed_ routes collideWithAsteroids to the full scan. The flag is restored on exit
    // so that the caller's mode survives the pass.
    indexed_ = false;  // asteroid tests by full scan too
    for (Node a = objects_.begin(); a != objects_.end(); ++a) {
        if (!*a) continue;
        // An object that hit a rock skips its own row this frame, although it can still be met as
        // the second member of an earlier object's row.
        if (collideWithAsteroids(*a).hit) continue;
        referenceRow(*a, std::next(a));
    }
    indexed_ = wasIndexed;
}

void World::collideIndexed() {
    // The rank of an object is its position in this snapshot. nodes keeps the list positions, so
    // that entries nulled later are seen as null.
    std::vector<Node> nodes;
    std::vector<Object3d*> ranked;
    nodes.reserve(objects_.size());
    ranked.reserve(objects_.size());
    bool component = false;
    for (Node n = objects_.begin(); n != objects_.end(); ++n) {
        nodes.push_back(n);
        ranked.push_back(*n);
        if (*n && (*n)->isKind(0x80)) component = true;
    }
    // A listed component stops the program where the plain pass meets it.
    if (component) {
        collideReference();
        return;
    }
    std::vector<WorldIndex::Pair> pairs;
    // The walk below needs pairs grouped by a and ordered by ascending a, and each b must be
    // ranked after its a.
    index_->buildPairs(ranked, pairs);
    if (!index_->asteroidsValid()) index_->buildAsteroids(asteroids_);

    // Everything a collide handler could move, as it stands now. The objects
    // of the pass are watched, so a hit that moved none of them (nearly
    // every hit) is known in constant time; only after a watched change are
    // the poses compared.
    Object3d::startPoseWatch();
    std::vector<Pose> poses(ranked.size());
    for (size_t i = 0; i < ranked.size(); ++i) {
        if (ranked[i]) {
            poses[i] = poseOf(ranked[i]);
            ranked[i]->watchPose();
        }
    }
    std::vector<Pose> rockPoses(asteroids_.size());
    for (size_t k = 0; k < asteroids_.size(); ++k) {
        if (asteroids_[k]) {
            rockPoses[k] = poseOf(asteroids_[k]);
            asteroids_[k]->watchPose();
        }
    }
    const size_t rockCount = asteroids_.size();
    // Objects ranked before `from` take no further part in this pass.
    auto changed = [&](size_t from) {
        if (asteroids_.size() != rockCount) return true;
        for (size_t k = 0; k < rockCount; ++k) {
            if (asteroids_[k] && !(poseOf(asteroids_[k]) == rockPoses[k])) return true;
        }
        // Objects ranked before from never take part again in this pass, so a change to one of
        // them cannot alter the remaining results.
        for (size_t i = from; i < ranked.size(); ++i) {
            Object3d* o = *nodes[i];
            if (o && !(poseOf(o) == poses[i])) return true;
        }
        return false;
    };
    auto moved = [&](size_t from) {
        // This is the constant-time path: with no watched change and the same rock count, nothing
        // can have moved.
        if (!Object3d::watchedPoseChanged() && asteroids_.size() == rockCount) return false;
        if (changed(from)) return true;
        // Whatever moved takes no further part or is back where it was.
        Object3d::clearWatchedPoseChanged();
        return false;
    };
    // From here on the plain pass does the rest: the pairs found no longer hold.
    auto handOver = [&](size_t nextRank) {
        ++fallbacks_;
        indexed_ = false;
        // From nextRank on, every object gets the plain treatment: the full asteroid scan and a
        // full row over the live list.
        for (size_t k = nextRank; k < nodes.size(); ++k) {
            if (!*nodes[k]) continue;
            if (collideWithAsteroids(*nodes[k]).hit) continue;
            referenceRow(*nodes[k], std::next(nodes[k]));
        }
        indexed_ = true;
    };

    size_t p = 0;
    const int n = static_cast<int>(nodes.size());
    for (int i = 0; i < n; ++i) {
        while (p < pairs.size() && pairs[p].a < i) ++p;
        Object3d* a = *nodes[size_t(i)];
        if (!a) continue;
        if (collideWithAsteroids(a).hit) {
            // Comparison starts at i + 1 because object i has finished its part; only later
            // objects and the rocks still matter.
            if (moved(size_t(i) + 1)) {
                Object3d::endPoseWatch();
                handOver(size_t(i) + 1);
                return;
            }
            continue;
        }
        for (; p < pairs.size() && pairs[p].a == i; ++p) {
            Node bn = nodes[size_t(pairs[p].b)];
            if (!*bn) continue;
            // Comparison starts at i because a's own row is not finished. After a change, the
            // plain row is run from the object after b, then the plain pass takes over from the
            // next rank.
            if (pairCollides(a, *bn) && moved(size_t(i))) {
                Object3d::endPoseWatch();
                indexed_ = false;
                referenceRow(a, std::next(bn));  // the rest of this row first
                indexed_ = true;
                handOver(size_t(i) + 1);
                return;
            }
        }
    }
    Object3d::endPoseWatch();
}
