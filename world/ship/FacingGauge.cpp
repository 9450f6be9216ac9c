/*
 * Keeps four facings of current and maximum points, plus a recharge rate per second. Recharge
 * moves every facing toward a fraction of its maximum each frame, and absorb spends one facing's
 * points and returns the overflow. Indices outside 0 to 3 are ignored, and getters return 0 for
 * them.
 */
#include "world/ship/FacingGauge.h"

#include "core/IntRange.h"
#include "core/Timer.h"

FacingGauge::FacingGauge() : FacingGauge(100, 100, 100, 100, 0) {}

FacingGauge::FacingGauge(int front, int rear, int left, int right)
    : FacingGauge(front, rear, left, right, 0) {}

FacingGauge::FacingGauge(int front, int rear, int left, int right, int rate) {
    const int values[4] = {front, rear, left, right};
    for (int i = 0; i < 4; ++i) {
        facings_[i].max = static_cast<float>(values[i]);
        facings_[i].current = static_cast<float>(values[i]);
    }
    rate_ = static_cast<float>(rate);
}

void FacingGauge::recharge(float fraction) {
    // With rate 10 and a frame of 0.1 s, step is 1; with maximum 100 and fraction 0.5 the cap is
    // 50, so 49.5 rises to 50 and 80 drops straight to 50.
    float step = Timer::frameSeconds() * rate_;
    for (Facing& f : facings_) {
        float cap = f.max * fraction;
        if (f.current + step > cap) {
            f.current = cap;
        } else {
            f.current += step;
        }
    }
}

int FacingGauge::absorb(int facing, int damage) {
    if (!valid(facing)) return 0;
    Facing& f = facings_[facing];
    float rest = f.current - static_cast<float>(damage);
    if (rest >= 0.0f) {
        f.current = rest;
        return 0;
    }
    float old = f.current;
    f.current = 0.0f;
    // Current 30 hit by 50 leaves the facing at 0 and returns 20.
    return truncateToInt(static_cast<float>(damage) - old);
}

int FacingGauge::getMax(int facing) const {
    return valid(facing) ? truncateToInt(facings_[facing].max) : 0;
}

int FacingGauge::get(int facing) const {
    return valid(facing) ? truncateToInt(facings_[facing].current) : 0;
}

void FacingGauge::set(int facing, int value) {
    if (valid(facing)) facings_[facing].current = static_cast<float>(value);
}

bool FacingGauge::isAnyBelow(float fraction) const {
    // The facings are checked in the order front, left, rear, right, and the first one below the
    // fraction ends the search.
    static const int order[4] = {FRONT, LEFT, REAR, RIGHT};
    for (int i : order) {
        const Facing& f = facings_[i];
        // 0 / 0 has no value; an empty facing counts as below any fraction.
        if (f.max == 0.0f && f.current == 0.0f) return true;
        if (f.current / f.max < fraction) return true;
    }
    return false;
}

bool FacingGauge::hasAny() const {
    for (const Facing& f : facings_) {
        if (f.max > 0.0f) return true;
    }
    return false;
}

void FacingGauge::restore() {
    for (Facing& f : facings_) f.current = f.max;
}
