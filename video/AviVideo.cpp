#include "video/AviVideo.h"

#include "core/Exceptions.h"
#include "core/Timer.h"
#include "graphics/DibImage.h"
#include "graphics/ScreenImage.h"

AviVideo::AviVideo(const char* fileName) {
    // A stream without frames counts as no video stream: it has nothing to show.
    if (!source_.open(fileName)) throw FileNotFoundException(fileName);
    length_ = source_.length();
    msPerFrame_ = static_cast<float>(source_.millisecondsPerFrame());
}

AviVideo::~AviVideo() { delete frameImage_; }

void AviVideo::play() {
    // Without a decoder for the stream every frame fails and getImage keeps
    // what it has.
    if (!source_.isDecoderOpen()) source_.openDecoder();
    playing_ = true;
    finished_ = false;
    startTime_ = Timer::now();
}

void AviVideo::stop() {
    if (source_.isDecoderOpen()) source_.closeDecoder();
    playing_ = false;
}

ScreenImage* AviVideo::makeFrameImage(const unsigned char* rgb, int width, int height) {
    return new BmpImage(rgb, width, height);
}

bool AviVideo::showFrame(int index) {
    if (!source_.readFrame(index)) return false;
    DibImage frame(DibHeader{source_.width(), source_.height()}, source_.frameData().data());
    const unsigned char* rgb = frame.getData();
    if (!frameImage_) {
        frameImage_ = makeFrameImage(rgb, frame.getWidth(), frame.getHeight());
    } else {
        frameImage_->updateTexture(rgb, frame.getWidth(), frame.getHeight());
    }
    // A frame centred on a larger canvas says where it lies on it.
    frameImage_->setPictureArea(frame.getFrameArea());
    return true;
}

ScreenImage* AviVideo::getImage() {
    if (!playing_) return nullptr;
    if (!frameImage_) showFrame(0);

    uint32_t elapsed = Timer::now() - startTime_;
    double position = static_cast<double>(elapsed) / msPerFrame_;
    if (position < static_cast<double>(length_)) {
        int frame = static_cast<int>(position);
        if (frame == currentFrame_) return frameImage_;
        // A frame that fails keeps the last picture; the index still moves on
        // so the same broken frame is not tried again on every call.
        showFrame(frame);
        currentFrame_ = frame;
        return frameImage_;
    }

    finished_ = true;
    if (!loop_) return frameImage_;
    currentFrame_ = 0;
    startTime_ = Timer::now();
    showFrame(0);
    return frameImage_;
}
