#pragma once

#include <vector>

#include "graphics/Image.h"

// Size of one decoded video frame.
struct DibHeader {
    int width = 0;
    int height = 0;
};

// One decoded video frame as RGB pixels. A 320-wide frame no taller than
// 256 rows is centred on a black 512 x 256 canvas, so it uploads as a
// power-of-two texture; other sizes stay as they are.
class DibImage : public Image {
public:
    // bgr: width x height pixels of 3 bytes (blue, green, red), bottom row
    // first, rows packed with no gap. Throws FileNotFoundException("imagefile")
    // for a frame without pixels or with a side below 1.
    DibImage(const DibHeader& header, const unsigned char* bgr);
    DibImage(const DibImage&) = delete;
    DibImage& operator=(const DibImage&) = delete;

    const unsigned char* getData() override { return rgb_.data(); }
    int getHeight() override { return height_; }
    int getWidth() override { return width_; }
    // Where the frame itself lies: all of the pixels, or its place on the
    // canvas.
    const PictureArea& getFrameArea() const { return frame_; }

private:
    std::vector<unsigned char> rgb_;
    PictureArea frame_;
    int width_ = 0;
    int height_ = 0;
};
