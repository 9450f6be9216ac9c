#include "graphics/DibImage.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <iostream>

#include "core/Exceptions.h"

namespace {

void clearImageErrors() {
    while (ilGetError() != IL_NO_ERROR) {
    }
}

}  // namespace

DibImage::DibImage(const DibHeader& header, const unsigned char* bgr) {
    prepareImageLibrary();
    static bool utilitiesReady = false;
    if (!utilitiesReady) {
        iluInit();
        utilitiesReady = true;
    }
    ilGenImages(1, &imageName_);
    ilBindImage(imageName_);
    width_ = header.width;
    height_ = header.height;
    ilClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    bool ok = width_ > 0 && height_ > 0 && bgr != nullptr &&
              ilTexImage(static_cast<ILuint>(width_), static_cast<ILuint>(height_), 1, 3, IL_BGR, IL_UNSIGNED_BYTE,
                         const_cast<unsigned char*>(bgr)) == IL_TRUE &&
              ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE) == IL_TRUE;
    // A taller frame would not fit the canvas.
    if (ok && width_ == 320 && height_ <= 256) {
        iluImageParameter(ILU_PLACEMENT, ILU_CENTER);
        ok = iluEnlargeCanvas(512, 256, 1) == IL_TRUE;
        if (ok) {
            width_ = 512;
            height_ = 256;
        }
    }
    if (ok) ok = ilGetError() == IL_NO_ERROR;
    if (!ok) {
        ilDeleteImages(1, &imageName_);
        clearImageErrors();
        throw FileNotFoundException("imagefile");
    }
}

DibImage::~DibImage() {
    ilDeleteImages(1, &imageName_);
    ILenum error = ilGetError();
    if (error != IL_NO_ERROR) {
        std::cout << "Image library error " << error << " releasing a video frame" << std::endl;
        clearImageErrors();
    }
}

const unsigned char* DibImage::getData() {
    ilBindImage(imageName_);
    return ilGetData();
}
