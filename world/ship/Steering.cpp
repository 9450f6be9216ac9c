/*
 * Steering helpers: a guarded normalisation, seek, flee and pursuit directions, an
 * obstacle-avoidance point, and a polyline Path with distance lookup, nearest-point search and
 * waypoint cycling, drawn with OpenGL. distanceToSegment writes scratch fields (nearest_,
 * projection_, segment data) that its callers read right after each call, so a Path is stateful
 * even when only queried. PathFollowing seeks the path's next waypoint.
 */
#include "world/ship/Steering.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cmath>

// Returns a unit vector, or zero. For (3,4,0) the squared length is 25, giving about (0.6,0.8,0).
// For (1e30,0,0) the square overflows, so the vector is divided by 1e30 first and yields (1,0,0).
// Zero or NaN input gives zero.
Vec3 steeringUnit(const Vec3& v) {
    float sq = v.dot(v);
    if (std::isnormal(sq)) return v * (1.0f / fastSqrt(sq));
    // Too long or too short to square in a float: scale into range first.
    float m = std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z)));
    if (!(m > 0.0f) || !std::isfinite(m)) return Vec3();
    Vec3 s = v * (1.0f / m);
    sq = s.dot(s);
    return std::isnormal(sq) ? s * (1.0f / fastSqrt(sq)) : Vec3();
}

// The raw offset, not normalised.
Vec3 Seek::getDirection(const Vec3& position, const Vec3& target) const {
    return target - position;
}

Vec3 Flee::getVelocity(const Vec3& position, const Vec3& threat, float speed) const {
    return steeringUnit(position - threat) * speed;
}

// The predicted target is t + d * v * k. Its offset from p is scaled by k / s and normalised; when
// s is 0 or the result can't be normalised, the fallback below is used.
Vec3 Pursuit::getDirection(const Vec3& p, float s, const Vec3& t, float v, const Vec3& d,
                           float k) const {
    if (s != 0.0f) {
        Vec3 r(k * ((v * d.x * k + t.x - p.x) / s), k * ((v * d.y * k + t.y - p.y) / s),
               k * ((v * d.z * k + t.z - p.z) / s));
        float sq = r.dot(r);
        if (std::isnormal(sq)) return r * (1.0f / fastSqrt(sq));
    }
    // The formula above has no length here: head for the predicted point,
    // reversed as k / s would reverse it.
    float sign = (s != 0.0f) ? k * s : k;
    if (sign == 0.0f || std::isnan(sign)) return Vec3();
    Vec3 w = t + d * (v * k) - p;
    Vec3 u = steeringUnit(w);
    return sign > 0.0f ? u : u * -1.0f;
}

namespace {

// A fixed unit vector across the given direction (zero for a zero vector).
Vec3 fixedPerpendicular(const Vec3& f) {
    float ax = std::fabs(f.x), ay = std::fabs(f.y), az = std::fabs(f.z);
    Vec3 axis;
    // Crossing with the axis of the smallest component avoids a near-zero product: f = (0,0,1)
    // picks x, giving (0,1,0).
    if (ax <= ay && ax <= az) {
        axis = Vec3(1, 0, 0);
    } else if (ay <= az) {
        axis = Vec3(0, 1, 0);
    } else {
        axis = Vec3(0, 0, 1);
    }
    return steeringUnit(f.cross(axis));
}

}  // namespace

Vec3 ObstacleAvoidance::getSteeringPoint(const Vec3& position, const Vec3& forward,
                                         const Vec3& obstacle, float speed) const {
    Vec3 r = position - obstacle;
    // Removes the part of the offset along forward, leaving the sideways direction away from the
    // obstacle.
    Vec3 side = r - forward * r.dot(forward);
    Vec3 away = steeringUnit(side);
    // Dead ahead (or behind) there is no side to turn to: pick a fixed one.
    if (away == Vec3()) away = fixedPerpendicular(forward);
    // The sideways push is weighted at full speed and the forward part at three quarters of it.
    return away * speed + forward * (0.75f * speed);
}

// A closed path repeats its first point at the end. Entry 0 of lengths_ and directions_ stays
// zero; entry i describes the segment from point i-1 to point i. For closed (0,0,0),(3,4,0) the
// lengths are 0, 5, 5, total 10.
Path::Path(int count, const Vec3* points, float radius, bool closed)
    : radius_(radius), closed_(closed) {
    if (count < 0) count = 0;
    points_.assign(points, points + count);
    if (closed && count > 0) points_.push_back(points[0]);
    count_ = static_cast<int>(points_.size());
    lengths_.assign(count_, 0.0f);
    directions_.assign(count_, Vec3());
    for (int i = 1; i < count_; ++i) {
        Vec3 d = points_[i] - points_[i - 1];
        float len = fastSqrt(d.dot(d));
        lengths_[i] = len;
        // A repeated point makes a segment without direction.
        directions_[i] = len > 0.0f ? d * (1.0f / len) : Vec3();
        totalLength_ += len;
    }
}

// On that closed path, d = 7 skips the first segment (d becomes 2), then lands 2/5 of the way from
// (3,4,0) back to the origin: (1.8, 2.4, 0).
Vec3 Path::getPointAtDistance(float d) const {
    if (count_ == 0) return Vec3();
    if (closed_) {
        if (totalLength_ <= 0.0f) return points_[0];
        d = std::fmod(d, totalLength_);
    } else {
        if (d < 0.0f) return points_[0];
        if (d >= totalLength_) return points_[count_ - 1];
    }
    for (int i = 1; i < count_; ++i) {
        if (lengths_[i] >= d) {
            // A zero-length segment returns its start instead of dividing by zero.
            if (lengths_[i] == 0.0f) return points_[i - 1];
            return points_[i - 1] + (points_[i] - points_[i - 1]) * (d / lengths_[i]);
        }
        d -= lengths_[i];
    }
    return points_[count_ - 1];
}

// i must be 1 to count_-1. The projection is clamped to the segment, so nearest_ is never beyond
// its ends.
float Path::distanceToSegment(const Vec3& position, int i) {
    segmentLength_ = lengths_[i];
    segmentDirection_ = directions_[i];
    offset_ = position - points_[i - 1];
    projection_ = offset_.dot(segmentDirection_);
    if (projection_ < 0.0f) {
        nearest_ = points_[i - 1];
        projection_ = 0.0f;
    } else if (projection_ > segmentLength_) {
        nearest_ = points_[i];
        projection_ = segmentLength_;
    } else {
        nearest_ = points_[i - 1] + segmentDirection_ * projection_;
    }
    return position.distanceTo(nearest_);
}

// The arc length from the start to the nearest point. With the strict comparison, ties keep the
// earlier segment.
float Path::getDistanceAlongPath(const Vec3& position) {
    float best = 1e32f;
    float along = 0.0f;
    float before = 0.0f;
    for (int i = 1; i < count_; ++i) {
        float dist = distanceToSegment(position, i);
        if (dist < best) {
            best = dist;
            along = before + projection_;
        }
        before += lengths_[i];
    }
    return along;
}

// outside is negative inside the radius. With fewer than two points the result is the first point
// (or the origin) with a zero direction.
Vec3 Path::getNearestPoint(const Vec3& position, Vec3& direction, float& outside) {
    float best = 1e34f;
    Vec3 point = count_ > 0 ? points_[0] : Vec3();
    direction = Vec3();
    for (int i = 1; i < count_; ++i) {
        float dist = distanceToSegment(position, i);
        if (dist < best) {
            best = dist;
            point = nearest_;
            direction = segmentDirection_;
        }
    }
    outside = position.distanceTo(point) - radius_;
    return point;
}

// Advances at most one waypoint per call, once within radius, and wraps to 0 after the last.
Vec3 Path::getNextWaypoint(const Vec3& position) {
    if (count_ == 0) return Vec3();
    if (position.distanceTo(points_[waypoint_]) < radius_) {
        ++waypoint_;
        if (waypoint_ >= count_) waypoint_ = 0;
    }
    return points_[waypoint_];
}

void Path::draw() const {
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
    // A line loop also joins the last point to the first, even for an open path.
    glBegin(GL_LINE_LOOP);
    for (const Vec3& p : points_) glVertex3f(p.x, p.y, p.z);
    glEnd();
    glEnable(GL_LIGHTING);
}

PathFollowing::PathFollowing(Path* path) : path_(path) {
    // targetSpot_ is set only when the path has more than three points.
    if (path_ && path_->getCount() > 3) targetSpot_ = path_->getPoint(3);
}

// Returns false, with a zero direction, when there is no path or it has no points.
bool PathFollowing::getSteering(const Vec3& position, Vec3& direction) {
    position_ = position;
    if (!path_ || path_->getCount() == 0) {
        direction = Vec3();
        return false;
    }
    direction = seek_.getDirection(position, path_->getNextWaypoint(position));
    return true;
}

void PathFollowing::draw() const {
    if (path_) path_->draw();
    glPushMatrix();
    glTranslatef(position_.x, position_.y, position_.z);
    glutWireSphere(2.0, 10, 10);
    glPopMatrix();
}
