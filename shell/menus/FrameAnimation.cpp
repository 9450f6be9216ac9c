/*
 * The frames are loaded once. draw asks frameAt, which depends only on its arguments, for the
 * frame that matches the time since the mode began. play records that start time and the frame
 * shown, which BACKWARD counts down from.
 */
#include "shell/menus/FrameAnimation.h"

#include <cmath>

#include "core/Timer.h"
#include "graphics/ScreenImage.h"
#include "shell/menus/MenuCanvas.h"

FrameAnimation::FrameAnimation(const std::string& fileBase, int frameCount, float fps, int x, int y, bool loop)
    : x_(x), y_(y), fps_(fps), startTime_(Timer::now()), mode_(loop ? LOOP : HOLD) {
    // A looping animation starts cycling from the moment it is made.
    for (int i = 0; i < frameCount; ++i) {
        frames_.emplace_back(menuCanvas().makeKeyedImage(fileBase + std::to_string(i) + ".png", Color(0, 0, 0)));
    }
}

FrameAnimation::~FrameAnimation() = default;

int FrameAnimation::frameAt(int mode, int startFrame, int currentFrame, int frameCount, float fps,
                            uint32_t elapsedMs) {
    if (frameCount <= 0) return -1;
    const float frameTime = (1.0f / fps) * 1000.0f;
    // At 10 fps a frame lasts 100 ms, so 350 ms gives n = 3.5.
    double n = static_cast<double>(elapsedMs) / static_cast<double>(frameTime);
    // No frame rate (0 gives an endless frame time), a negative one or none
    // at all holds the first frame of the mode.
    if (!std::isfinite(n) || !(n >= 0.0)) n = 0.0;
    const int last = frameCount - 1;
    switch (mode) {
    case LOOP:
        // With 7 frames, n = 9.2 shows frame 2.
        return static_cast<int>(std::fmod(std::trunc(n), static_cast<double>(frameCount)));
    case FORWARD:
        // Forward always counts from frame 0 and stops on the last frame.
        return n >= last ? last : static_cast<int>(n);
    case BACKWARD:
        // From frame 5, n = 2.4 shows frame 3; from n = 5 on, it stays on 0.
        return n >= startFrame ? 0 : startFrame - static_cast<int>(n);
    default:
        return currentFrame < 0 ? 0 : (currentFrame > last ? last : currentFrame);
    }
}

void FrameAnimation::draw() {
    const int frame = frameAt(mode_, startFrame_, currentFrame_, getFrameCount(), fps_, Timer::now() - startTime_);
    if (frame < 0) return;
    menuCanvas().drawImage(frames_[static_cast<size_t>(frame)].get(), static_cast<float>(x_),
                           static_cast<float>(y_));
    currentFrame_ = frame;
}

void FrameAnimation::play(Mode mode) {
    // A looping animation ignores play, so hovering never stops its cycle.
    if (mode_ == LOOP) return;
    startTime_ = Timer::now();
    startFrame_ = currentFrame_;
    mode_ = mode;
}

void FrameAnimation::playForward() { play(FORWARD); }

void FrameAnimation::playBackward() { play(BACKWARD); }

void FrameAnimation::reset() {
    currentFrame_ = 0;
    // The clock is not restarted: HOLD shows currentFrame_, which is now 0.
    if (mode_ != LOOP) mode_ = HOLD;
}
