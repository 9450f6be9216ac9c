#pragma once

// Points per facing of a craft (shields or armor): 0 front, 1 rear, 2 left,
// 3 right. The values are floats; the interface takes and gives whole numbers
// (getters truncate toward zero). What it gives is held within the range of
// int: INT_MAX, kept as the float 2^31, reads back as INT_MAX, and damage
// passing through a facing far below 0 is at most INT_MAX.
class FacingGauge {
public:
    static constexpr int FRONT = 0;
    static constexpr int REAR = 1;
    static constexpr int LEFT = 2;
    static constexpr int RIGHT = 3;

    // 100 on every facing, no recharge.
    FacingGauge();
    FacingGauge(int front, int rear, int left, int right);
    FacingGauge(int front, int rear, int left, int right, int rate);
    virtual ~FacingGauge() = default;
    FacingGauge(const FacingGauge&) = default;
    FacingGauge& operator=(const FacingGauge&) = default;

    // One frame of recharge toward maximum x fraction; a current above that
    // cap drops to it at once.
    void recharge(float fraction);
    // Takes damage on one facing; returns what passes through (truncated).
    int absorb(int facing, int damage);
    int getMax(int facing) const;
    int get(int facing) const;
    // Unclamped: scripts may set any value.
    void set(int facing, int value);
    // Whether some facing's current / maximum is below the fraction; an empty
    // facing (0 of 0) counts as below, a positive current over 0 does not.
    bool isAnyBelow(float fraction) const;
    bool hasAny() const;
    void restore();

private:
    static bool valid(int facing) { return facing >= 0 && facing < 4; }

    struct Facing {
        float max = 0.0f;
        float current = 0.0f;
    };
    Facing facings_[4];
    float rate_ = 0.0f;
};
