#pragma once

#include <cstdint>

#include "platform/video/AviFrameSource.h"
#include "video/Movie.h"

// A movie read from the first video stream of an AVI file.
class AviVideo : public Movie {
public:
    // Throws FileNotFoundException with the file name when the file is
    // missing or unreadable, or has no video stream with frames in it.
    explicit AviVideo(const char* fileName);
    ~AviVideo() override;
    AviVideo(const AviVideo&) = delete;
    AviVideo& operator=(const AviVideo&) = delete;

    bool isFinished() override { return finished_; }
    void setLoop(bool loop) override { loop_ = loop; }
    bool isPlaying() override { return playing_; }
    // Closes the decoder when it is open; a second stop, or one before
    // play, changes nothing.
    void stop() override;
    // The frame the clock points at, decoded when it changes. A frame that
    // cannot be decoded leaves the last good picture (null before the first).
    ScreenImage* getImage() override;
    // Starts the clock from now; the decoder of a movie already playing is kept.
    void play() override;

protected:
    // Makes the picture that later frames renew through updateTexture.
    virtual ScreenImage* makeFrameImage(const unsigned char* rgb, int width, int height);
    const AviFrameSource& frameSource() const { return source_; }

private:
    // Decodes frame index into the picture; false leaves the picture as it was.
    bool showFrame(int index);

    AviFrameSource source_;  // the stream and, while playing, its decoder
    uint32_t startTime_ = 0;
    ScreenImage* frameImage_ = nullptr;
    int length_ = 0;
    int currentFrame_ = 0;
    float msPerFrame_ = 0.0f;
    bool playing_ = false;
    bool loop_ = true;
    bool finished_ = false;
};
