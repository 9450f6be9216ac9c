#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ScreenImage;

// A hover animation of a menu hotspot: the frames "<base>0.png",
// "<base>1.png", ... with black transparent, drawn at (x, y) in menu drawing
// coordinates. A looping animation cycles all the time; the others hold a
// frame until played forward (from frame 0 to the last) or backward (from
// the frame shown down to frame 0).
class FrameAnimation {
public:
    enum Mode { FORWARD = 0, BACKWARD = 1, HOLD = 2, LOOP = 3 };

    FrameAnimation(const std::string& fileBase, int frameCount, float fps, int x, int y, bool loop);
    virtual ~FrameAnimation();
    FrameAnimation(const FrameAnimation&) = delete;
    FrameAnimation& operator=(const FrameAnimation&) = delete;

    // Draws the frame the clock points at, which becomes the current frame.
    // Without frames nothing is drawn.
    void draw();
    void playForward();
    void playBackward();
    // Shows frame 0 again; a looping animation goes on cycling.
    void reset();

    int getMode() const { return mode_; }
    int getCurrentFrame() const { return currentFrame_; }
    int getFrameCount() const { return static_cast<int>(frames_.size()); }
    int getX() const { return x_; }
    int getY() const { return y_; }

    // The frame to show elapsedMs after the running mode began, or -1 when
    // there are no frames. A negative, infinite or undefined frame rate
    // stays on the mode's first frame.
    static int frameAt(int mode, int startFrame, int currentFrame, int frameCount, float fps, uint32_t elapsedMs);

private:
    void play(Mode mode);

    int x_;
    int y_;
    std::vector<std::unique_ptr<ScreenImage>> frames_;
    int currentFrame_ = 0;
    int startFrame_ = 0;
    float fps_;
    uint32_t startTime_;
    int mode_;
};
