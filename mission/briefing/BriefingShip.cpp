/*
 * Drives a briefing ship whose location and heading each follow a mode: fixed, following a
 * reference object, or gliding between two values on the frame clock. Setters only record the mode
 * and its data; update, called each frame, applies location first and heading second.
 */
#include "mission/briefing/BriefingShip.h"

#include "core/Timer.h"
#include "graphics/Mesh.h"
#include "mission/briefing/Briefing.h"

namespace {

const Vec3 kUp(0, 1, 0);
constexpr float kHalfTurn = 3.14159f;

}  // namespace

BriefingShip::BriefingShip(const std::string& modelFile, bool enemy, bool, const Vec3& offset, int,
                           const std::string& scriptId)
    : Object3d(new Mesh(modelFile, getAlignmentColor(enemy), 0)),
      offset_(offset),
      modelFile_(modelFile),
      color_(getAlignmentColor(enemy)) {
    Briefing::getInstance()->addShip(scriptId, this);
}

BriefingShip::~BriefingShip() = default;

Color BriefingShip::getAlignmentColor(bool enemy) { return enemy ? Color(1, 0, 0) : Color(0, 0, 1); }

bool BriefingShip::faceAlong(const Vec3& direction) {
    const Vec3 f = direction.normalized();
    // Crossing with up gives the horizontal third axis; a forward straight up or down gives a zero
    // cross product and is refused.
    const Vec3 third = f.cross(kUp).normalized();
    if (f == Vec3() || third == Vec3()) return false;
    setOrientation(f, kUp, third);
    return true;
}

void BriefingShip::placeAround(const Vec3& point) {
    setLocation(point);
    // After setLocation, point minus position is minus the offset, so the ship faces the point; an
    // offset of (2, 0, 0) gives forward (-1, 0, 0).
    faceAlong(point - position);
}

void BriefingShip::setLocation(const Vec3& point) { setPosition(point + offset_); }

void BriefingShip::setLocationRelative(Object3d* reference, const Vec3& offset) {
    locationMode_ = RELATIVE;
    locationReference_ = reference;
    offset_ = offset;
}

void BriefingShip::setLocationRelativeTo(Object3d* reference) {
    locationMode_ = RELATIVE;
    locationReference_ = reference;
}

void BriefingShip::Glide::begin(const Vec3& a, const Vec3& b, float duration) {
    from = a;
    to = b;
    durationMs = duration;
    start = Timer::now();
}

float BriefingShip::Glide::fraction() const {
    // The negated test also treats a negative or NaN duration as finished.
    if (!(durationMs > 0.0f)) return 1.0f;
    const float t = static_cast<float>(Timer::now() - start) / durationMs;
    return t > 1.0f ? 1.0f : t;
}

void BriefingShip::setLocationInterpolated(const Vec3& from, const Vec3& to, float durationMs) {
    locationMode_ = INTERPOLATED;
    location_.begin(from, to, durationMs);
}

void BriefingShip::setHeadingDirection(const Vec3& direction) {
    headingMode_ = FIXED;
    faceAlong(Vec3(direction.x, 0, direction.z));
}

void BriefingShip::setHeadingRelative(Object3d* reference) {
    headingMode_ = RELATIVE;
    headingReference_ = reference;
}

void BriefingShip::setHeadingInterpolated(const Vec3& from, const Vec3& to, float durationMs) {
    headingMode_ = INTERPOLATED;
    heading_.begin(from, to, durationMs);
}

void BriefingShip::setColor(const Color& color) {
    setMesh(new Mesh(modelFile_, color, 0));
    color_ = color;
}

void BriefingShip::reset() {
    locationMode_ = FIXED;
    headingMode_ = FIXED;
    locationReference_ = nullptr;
    visible = true;
}

void BriefingShip::update() {
    if (locationMode_ == RELATIVE && locationReference_) {
        Object3d* r = locationReference_;
        // The offset is read in the reference's frame: x along its right, y along its up, z along
        // its forward.
        setPosition(r->getPosition() + r->getRight() * offset_.x + r->getUp() * offset_.y +
                    r->getForward() * offset_.z);
    } else if (locationMode_ == INTERPOLATED) {
        const float t = location_.fraction();
        setPosition(location_.from * (1.0f - t) + location_.to * t);
    }

    if (headingMode_ == INTERPOLATED) {
        const float t = heading_.fraction();
        const Vec3& from = heading_.from;
        const Vec3& to = heading_.to;
        const Vec3 rightFrom = from.cross(kUp);
        const Vec3 rightTo = to.cross(kUp);
        Vec3 f;
        Vec3 third;
        if (from + to == Vec3()) {
            // Opposite directions: half a turn about the vertical instead of
            // passing through nothing.
            f = from.rotate(kUp, t * kHalfTurn);
            third = rightFrom.rotate(kUp, t * kHalfTurn);
        } else {
            // For from (1, 0, 0) and to (0, 0, 1) at t = 0.5 the blend is (0.5, 0, 0.5),
            // normalised to about (0.71, 0, 0.71).
            f = from * (1.0f - t) + to * t;
            third = rightFrom * (1.0f - t) + rightTo * t;
        }
        f = f.normalized();
        third = third.normalized();
        // A zero axis, as when a direction lies along up, leaves the orientation as it was.
        if (!(f == Vec3()) && !(third == Vec3())) setOrientation(f, kUp, third);
    } else if (headingMode_ == RELATIVE && headingReference_) {
        Object3d* r = headingReference_;
        setOrientation(r->getForward(), r->getUp(), r->getRight());
    }
}
