#pragma once

#include <cmath>

#include "core/Vec3.h"

// Where hud_scene puts things and where its pictures show them: an 800x600
// window and display mode (scale 1), the player at the origin facing +z
// with +y up (its side axis +x points to the screen's left).
namespace hudscene {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The enemy ahead and to the right (the target, with a missile locked), a
// friend behind and a neutral exactly abeam on the right.
const Vec3 kEnemy(-50.0f, 20.0f, 250.0f);
const Vec3 kFriend(30.0f, -40.0f, -300.0f);
const Vec3 kNeutral(-200.0f, 0.0f, 0.0f);
// The capital ship target of the demo pictures.
const Vec3 kCapital(-60.0f, 30.0f, 700.0f);

// The radar: centre (W/2, 0.15·H), rings of 30 and 40 pixels.
constexpr float kRadarX = kWidth / 2.0f;
constexpr float kRadarY = 0.15f * kHeight;
constexpr float kMiddle = 30.0f;
constexpr float kOuter = 40.0f;

// The radar point of an object at p seen from the player's cockpit.
inline void radarPointOf(const Vec3& p, float* x, float* y) {
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    const float dx = p.x / len, dy = p.y / len, dz = p.z / len;
    const float across = -dx, upward = dy;
    if (dz > 0.0f) {
        *x = kRadarX + across * kMiddle;
        *y = kRadarY + upward * kMiddle;
        return;
    }
    const float q = std::sqrt(across * across + upward * upward);
    *x = kRadarX + across * kOuter / q - across * (kOuter - kMiddle);
    *y = kRadarY + upward * kOuter / q - upward * (kOuter - kMiddle);
}

// Fuel and energy both at half.
constexpr float kGaugeFraction = 0.5f;

// The player's status picture is 40 x 30 pixels at (0.29·W, 0.15·H); its
// front shield is down to 0, every other facing full.
constexpr float kStatusX = 0.29f * kWidth;
constexpr float kStatusY = 0.15f * kHeight;
constexpr float kStatusPictureWidth = 40.0f;
constexpr float kStatusPictureHeight = 30.0f;
// d = 12·s, the thickness of a bar.
constexpr float kBar = 12.0f;

// The enemy's radio message: its video box (128 pixels square at (0.1·W,
// 0.9·H - 128)) shows a frame of one colour; its caption runs from
// 0.4·W - 64 at 0.65·H.
constexpr float kVideoSide = 128.0f;
constexpr float kVideoX = 0.1f * kWidth;
constexpr float kVideoY = 0.9f * kHeight - kVideoSide;
constexpr unsigned char kVideoColor[3] = {90, 200, 160};
constexpr const char* kCaption = "Break off, pilot";
constexpr float kCaptionX = 0.4f * kWidth - 64.0f;
constexpr float kCaptionY = 0.65f * kHeight;

}  // namespace hudscene
