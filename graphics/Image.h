#pragma once

#include <string>

// A block of pixels: rows from the bottom row up, packed with no gap between
// rows, 3 bytes (RGB) or 4 bytes (RGBA) per pixel.
class Image {
public:
    virtual const unsigned char* getData() = 0;
    virtual int getHeight() = 0;
    virtual int getWidth() = 0;
    virtual ~Image() = default;
};

// Makes sure the image library is initialised, rows come bottom-up and no
// earlier error is left pending.
void prepareImageLibrary();

// One image file decoded by the image library, converted to RGBA when
// keepAlpha, else to RGB. Throws FileNotFoundException with the file name
// when the file is missing or cannot be decoded or converted.
class ImageFile : public Image {
public:
    ImageFile(const char* fileName, bool keepAlpha);
    ~ImageFile() override;
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // Throws FileNotFoundException("imagefile") when the library reports an error.
    const unsigned char* getData() override;
    int getHeight() override;
    int getWidth() override;

    // The file itself had 4 bytes per pixel.
    bool hasAlpha() const { return hasAlpha_; }
    int getFileBytesPerPixel() const { return fileBytesPerPixel_; }

private:
    unsigned int imageName_ = 0;
    bool hasAlpha_ = false;
    int fileBytesPerPixel_ = 0;
    std::string fileName_;
};
