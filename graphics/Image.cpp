/*
 * Reads one picture file whole and decodes it within the texture size limit of the installed GL
 * capabilities. Any read or decode failure becomes a FileNotFoundException carrying the name,
 * which is empty for a null pointer.
 */
#include "graphics/Image.h"

#include "core/Exceptions.h"
#include "core/GlCapabilities.h"
#include "platform/RegularFile.h"
#include "platform/picture/PictureDecoder.h"

ImageFile::ImageFile(const char* fileName, bool keepAlpha) {
    const std::string name = fileName ? fileName : "";
    std::string bytes;
    picture::Picture decoded;
    if (!readRegularFile(name, bytes) ||
        !picture::decodePicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), name,
                                glCapabilities().maxTextureSize, keepAlpha, decoded))
        throw FileNotFoundException(name);
    pixels_ = std::move(decoded.pixels);
    width_ = decoded.width;
    height_ = decoded.height;
    hasAlpha_ = decoded.fileHasAlpha;
}
