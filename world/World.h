#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/Vec3.h"
#include "world/ViewCone.h"

class Object3d;
class Targetable;
class ObjectVisitor;
class WorldIndex;

// What a pair or asteroid test found.
struct PairResult {
    bool hit = false;
    bool hasPoint = false;  // only the capital-ship model test gives a point
    Vec3 point;             // world coordinates; zero without a point
    Object3d* part = nullptr;  // the capital ship's component or turret that was hit
};

// The scene of a mission: every object that flies, the frame's movement,
// collisions and removals, the culled drawing and the targeting and
// obstacle queries.
//
// New objects go to the front of the object list, so objects are updated,
// collision-tested and drawn newest first; an object added during a walk of
// the list waits for the next frame. The World deletes its dead shots,
// debris and effects; ships belong to their factory. Missiles, eject pods and
// released debris are recorded as dropped objects, only unlinked when they
// die or the World is cleared, and deleted once by freeDropped at mission end.
// Asteroids belong to the World and are deleted by clear.
//
// The collision pass and the obstacle queries have two forms giving the same
// answers in the same order: the plain all-pairs pass and full scans (the
// reference), and a per-frame spatial index (the default).
class World {
public:
    World();
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The single World, created on the first call.
    static World* instance();

    void add(Object3d* o);
    void remove(Object3d* o);
    // Adds a missile, records it as dropped and lets every live decoy try
    // to draw it off.
    void addMissile(Targetable* missile);
    void addDecoy(Object3d* decoy);
    void addEffect(Object3d* e);
    void addExplosion(Object3d* e) { addEffect(e); }
    void addAsteroid(Object3d* a);
    // Records an eject pod or a released debris piece for freeDropped.
    void addDropped(Object3d* o);
    // Deletes every dropped object once (unlinking any still listed).
    void freeDropped();
    // Empties every list; deletes the asteroids and nothing else.
    void clear();
    // The end of a mission: deletes every listed object, effect and decoy
    // that is not targetable, not dropped and not kept (kept: an object its
    // owner deletes, such as the briefing map; may be null), empties the
    // lists and frees the dropped objects. Runs before the ship factory
    // deletes its craft, since freeing the dropped objects reads the targets.
    void endMissionCleanUp(Object3d* kept);
    // The arrival at a navigation point: the shots, short-lived effects and
    // debris still listed (dropped objects aside) are deleted, then clear.
    // Dropped objects and anything else listed live on.
    void clearForNextNavpoint();
    void setCollisionsEnabled(bool on) { collisionsEnabled_ = on; }
    bool isCollisionsEnabled() const { return collisionsEnabled_; }

    void update();
    void draw();

    int targetCount() const { return static_cast<int>(targets_.size()); }
    Targetable* targetAt(int i) const { return targets_[i]; }
    void forEachTarget(ObjectVisitor* v);
    Targetable* nextTarget(Targetable* current);
    Targetable* findNearestEnemy(Targetable* ship, bool orFriend);
    Targetable* findTargetInCone(Targetable* ship);
    Targetable* findAttacker(Targetable* ship, Targetable* victim);
    bool findObstacle(Targetable* ship, Vec3* avoidPoint);
    static bool obstacleTest(Object3d* ship, Object3d* obstacle, float radiusScale,
                             Vec3* avoidPoint);
    void removeTargetable(Targetable* t);
    void clearAsTarget(Targetable* t);
    void updateMissileWarnings();
    void purgeDead();
    void dump();

    // The collision pass and its parts.
    void collide();
    PairResult collideWithAsteroids(Object3d* o);
    PairResult testPair(Object3d* a, Object3d* b);
    static bool spheresOverlap(Object3d* a, Object3d* b);
    static bool boxesOverlap(Vec3 halfA, Vec3 centreA, const Vec3 axesA[3], Vec3 halfB,
                             Vec3 centreB, const Vec3 axesB[3]);
    static PairResult capitalShipHit(Object3d* cap, Object3d* other);
    static void shipsCollide(Object3d* a, Object3d* b);
    static void shipsCollideAt(Object3d* a, Object3d* b, Vec3 point);
    static void asteroidHit(Object3d* s, Object3d* rock);
    static void applyImpact(Object3d* s, Vec3 point, float mass);

    // Spatial index (default) or the all-pairs pass and full scans.
    void setIndexed(bool on);
    bool isIndexed() const { return indexed_; }
    // How many collision passes handed over to the all-pairs loop part-way
    // (an object moved by a collide handler); for tests and benchmarks.
    int fallbackCount() const { return fallbacks_; }

    const std::list<Object3d*>& objects() const { return objects_; }
    const std::vector<Targetable*>& targets() const { return targets_; }
    const std::vector<Object3d*>& effects() const { return effects_; }
    const std::vector<Object3d*>& asteroids() const { return asteroids_; }
    const std::vector<Object3d*>& decoys() const { return decoys_; }
    const std::vector<Object3d*>& dropped() const { return dropped_; }

    // Width of the relative margin the index adds to every reach, well above
    // the error of the table square root.
    static constexpr double INDEX_MARGIN = 1.0 / 1024.0;

private:
    using Node = std::list<Object3d*>::iterator;

    bool pairCollides(Object3d* a, Object3d* b);
    void respond(Object3d* a, Object3d* b, const PairResult& r);
    void collideReference();
    void collideIndexed();
    void referenceRow(Object3d* a, Node from);
    PairResult collideWithAsteroidsIndexed(Object3d* o);
    bool findObstacleReference(Targetable* ship, Vec3* avoidPoint);
    bool findObstacleIndexed(Targetable* ship, Vec3* avoidPoint);
    void targetsChanged();
    // Deletes once every listed object, effect and decoy the test accepts,
    // then clear.
    template <class Test>
    void clearDeleting(Test deletes);

    ViewCone cone_;
    bool collisionsEnabled_ = true;
    std::list<Object3d*> objects_;
    std::vector<Targetable*> targets_;
    std::vector<Object3d*> effects_;
    std::vector<Object3d*> asteroids_;
    std::vector<Object3d*> decoys_;
    std::vector<Object3d*> dropped_;
    std::unordered_set<Object3d*> droppedSet_;

    int walking_ = 0;       // walks of objects_ in progress: remove only nulls
    bool inObjectLoop_ = false;
    bool indexed_ = true;
    int fallbacks_ = 0;
    std::unique_ptr<WorldIndex> index_;
};
