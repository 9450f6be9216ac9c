#pragma once

#include <string>

#include "core/Color.h"
#include "graphics/Texture.h"

// The texture cache. Every loader returns the texture already cached under
// the name, whichever loader made it; otherwise it decodes the file once and
// keeps the new texture until freeAllTextures. A file that is missing or
// cannot be decoded throws FileNotFoundException with its name and leaves
// the cache as it was.

// The file as an opaque RGB texture.
Texture* loadTexture(const std::string& fileName);
// Pixels equal to the key are transparent; a file with its own alpha keeps
// it and ignores the key.
Texture* loadColorKeyedTexture(const std::string& fileName, const Color& key);
// The file's own alpha.
Texture* loadAlphaTexture(const std::string& fileName);
// Alpha from each pixel's brightness.
Texture* loadLuminanceAlphaTexture(const std::string& fileName);
// An RGB texture of that size with undefined contents; kept until
// freeAllTextures but not entered under a name.
Texture* createBlankTexture(int width, int height);
// Destroys every texture made here and empties the cache.
void freeAllTextures();

// 0 none, 1 generic compression, 2 S3TC as well; asked once per process.
int textureCompressionMode();
// The card's largest anisotropy, 1 without the extension.
int maxAnisotropy();
