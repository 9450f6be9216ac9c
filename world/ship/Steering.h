#pragma once

#include <vector>

#include "core/Vec3.h"

// Stateless steering behaviours: each answers the direction or velocity in
// which a mover should head; the mover turns toward it with its own rates.
// No behaviour returns a NaN: where a direction cannot be formed the answer
// is the zero vector (or, for obstacle avoidance, a fixed sideways turn).

class Seek {
public:
    virtual ~Seek() = default;
    // target - position, not normalised: its length is the distance.
    Vec3 getDirection(const Vec3& position, const Vec3& target) const;
};

class Flee {
public:
    virtual ~Flee() = default;
    // Away from the threat at the given speed; zero when at the threat.
    Vec3 getVelocity(const Vec3& position, const Vec3& threat, float speed) const;
};

class Pursuit {
public:
    virtual ~Pursuit() = default;
    // Unit direction from P toward where the target will be after time k;
    // a negative k / s reverses it.
    Vec3 getDirection(const Vec3& position, float speed, const Vec3& targetPosition,
                      float targetSpeed, const Vec3& targetHeading, float time) const;
};

class ObstacleAvoidance {
public:
    virtual ~ObstacleAvoidance() = default;
    // Three quarters of the speed forward plus the full speed sideways,
    // away from the obstacle.
    Vec3 getSteeringPoint(const Vec3& position, const Vec3& forward, const Vec3& obstacle,
                          float speed) const;
};

// Unit vector of v (fast square root); zero when v has no direction.
Vec3 steeringUnit(const Vec3& v);

// A polyline in world coordinates; a closed path repeats its first point.
class Path {
public:
    Path(int count, const Vec3* points, float radius, bool closed);
    virtual ~Path() = default;

    // Point at distance d along the path (d wraps around a closed path and
    // is clamped to the ends of an open one).
    Vec3 getPointAtDistance(float d) const;
    // Distance from the position to segment i (from point i - 1 to point i);
    // leaves the nearest point and the projection length as working values.
    float distanceToSegment(const Vec3& position, int i);
    // Distance along the path of the point nearest to the position.
    float getDistanceAlongPath(const Vec3& position);
    // Nearest point of the path, with the direction of its segment and the
    // distance to it minus the arrival radius.
    Vec3 getNearestPoint(const Vec3& position, Vec3& direction, float& outside);
    // Moves on when within the arrival radius of the current waypoint.
    Vec3 getNextWaypoint(const Vec3& position);
    void draw() const;

    int getCount() const { return count_; }
    int getWaypoint() const { return waypoint_; }
    float getTotalLength() const { return totalLength_; }
    float getRadius() const { return radius_; }
    bool isClosed() const { return closed_; }
    const Vec3& getPoint(int i) const { return points_[i]; }

private:
    int waypoint_ = 0;
    int count_ = 0;
    std::vector<Vec3> points_;
    float radius_;
    bool closed_;
    std::vector<float> lengths_;
    std::vector<Vec3> directions_;
    float totalLength_ = 0.0f;

    // Working values of the last segment query.
    float segmentLength_ = 0.0f;
    Vec3 segmentDirection_;
    Vec3 offset_;
    float projection_ = 0.0f;
    Vec3 nearest_;
};

// Steers along a path toward its next waypoint.
class PathFollowing {
public:
    explicit PathFollowing(Path* path);
    virtual ~PathFollowing() = default;

    // Seek toward the path's next waypoint from the position; true when the
    // path has a waypoint to head for.
    bool getSteering(const Vec3& position, Vec3& direction);
    void draw() const;
    void setPath(Path* path) { path_ = path; }
    Path* getPath() const { return path_; }
    Vec3 getTargetSpot() const { return targetSpot_; }

private:
    Path* path_;
    Seek seek_;
    Vec3 position_;
    Vec3 targetSpot_;
};
