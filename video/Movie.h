#pragma once

class ScreenImage;

// A video whose current frame, chosen by the frame clock, is a 2D picture
// for the caller to draw.
class Movie {
public:
    virtual bool isFinished() = 0;
    virtual void setLoop(bool loop) = 0;
    virtual bool isPlaying() = 0;
    virtual void stop() = 0;
    // The current frame; null while not playing. The movie keeps the
    // picture, whose picture area is the frame itself (its canvas may be
    // larger).
    virtual ScreenImage* getImage() = 0;
    virtual void play() = 0;
    virtual ~Movie() = default;
};
