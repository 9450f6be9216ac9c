#include "graphics/Image.h"

#include <IL/il.h>

#include <iostream>

#include "core/Exceptions.h"

void prepareImageLibrary() {
    static bool initialised = false;
    if (!initialised) {
        ilInit();
        initialised = true;
    }
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
    // Errors left by earlier work must not be blamed on this image.
    while (ilGetError() != IL_NO_ERROR) {
    }
}

ImageFile::ImageFile(const char* fileName, bool keepAlpha) : fileName_(fileName ? fileName : "") {
    prepareImageLibrary();
    ilGenImages(1, &imageName_);
    ilBindImage(imageName_);
    bool ok = ilLoadImage(fileName_.c_str()) == IL_TRUE;
    if (ok) {
        fileBytesPerPixel_ = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
        hasAlpha_ = fileBytesPerPixel_ == 4;
        ok = ilConvertImage(keepAlpha ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE) == IL_TRUE;
    }
    if (ok) ok = ilGetError() == IL_NO_ERROR && ilGetData() != nullptr && getWidth() > 0 && getHeight() > 0;
    if (!ok) {
        ilDeleteImages(1, &imageName_);
        while (ilGetError() != IL_NO_ERROR) {
        }
        throw FileNotFoundException(fileName_);
    }
}

ImageFile::~ImageFile() {
    ilDeleteImages(1, &imageName_);
    ILenum error = ilGetError();
    if (error != IL_NO_ERROR) {
        std::cout << "Image library error " << error << " releasing " << fileName_ << std::endl;
        while (ilGetError() != IL_NO_ERROR) {
        }
    }
}

const unsigned char* ImageFile::getData() {
    ilBindImage(imageName_);
    const unsigned char* data = ilGetData();
    if (ilGetError() != IL_NO_ERROR || !data) throw FileNotFoundException("imagefile");
    return data;
}

int ImageFile::getHeight() {
    ilBindImage(imageName_);
    return ilGetInteger(IL_IMAGE_HEIGHT);
}

int ImageFile::getWidth() {
    ilBindImage(imageName_);
    return ilGetInteger(IL_IMAGE_WIDTH);
}
