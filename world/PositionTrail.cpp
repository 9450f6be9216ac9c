/*
 * Records points in a ring buffer, skipping a point that lies within the minimum distance of the
 * last kept one and evicting the oldest point when the buffer is full.
 */
#include "world/PositionTrail.h"

PositionTrail::PositionTrail(float minDistance, int capacity)
    : buffer_(capacity), minDistanceSquared_(minDistance * minDistance), capacity_(capacity) {}

void PositionTrail::add(const Vec3& p) {
    if (capacity_ <= 0) return;
    if (buffer_.count() > 0 && p.distanceSquared(lastPoint_) < minDistanceSquared_) return;
    if (buffer_.isFull()) buffer_.removeOldest();
    buffer_.add(p);
    lastPoint_ = p;
}
