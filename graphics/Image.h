#pragma once

#include <string>
#include <vector>

// A rectangle of a picture's pixels: columns from the left, rows from the
// bottom.
struct PictureArea {
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
};

// A block of pixels: rows from the bottom row up, packed with no gap between
// rows, 3 bytes (RGB) or 4 bytes (RGBA) per pixel.
class Image {
public:
    virtual const unsigned char* getData() = 0;
    virtual int getHeight() = 0;
    virtual int getWidth() = 0;
    virtual ~Image() = default;
};

// One picture file (BMP, PNG, JPEG or TGA) decoded into pixels of its own,
// RGBA when keepAlpha, else RGB. The size the file declares is checked
// before decoding: no side over the largest texture the installed
// capabilities allow and no more pixels than the decoder's budget
// (platform/picture/PictureDecoder.h). A file that is missing, not a regular
// file, over those limits or that cannot be decoded throws
// FileNotFoundException with the file name.
class ImageFile : public Image {
public:
    ImageFile(const char* fileName, bool keepAlpha);
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // width x height x (4 when keepAlpha, else 3) bytes.
    const unsigned char* getData() override { return pixels_.data(); }
    int getHeight() override { return height_; }
    int getWidth() override { return width_; }

    // Hands the pixels over; the image holds none afterwards.
    std::vector<unsigned char> releasePixels() {
        std::vector<unsigned char> out;
        out.swap(pixels_);
        return out;
    }

    // The file itself had an alpha channel (or a transparent colour).
    bool hasAlpha() const { return hasAlpha_; }

private:
    std::vector<unsigned char> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
};
