#pragma once

// What the graphics driver offers, as far as the engine cares. Read once from
// the extension loader when the first window exists (loadGlCapabilities in
// graphics/GlCapabilitiesReader.h); tests install their own with
// setGlCapabilities.
struct GlCapabilities {
    bool textureCompression = false;  // GL_ARB_texture_compression
    bool s3tc = false;                // GL_EXT_texture_compression_s3tc
    bool anisotropicFilter = false;   // GL_EXT_texture_filter_anisotropic
    int maxAnisotropy = 1;            // GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1 without the extension
    bool generateMipmap = false;      // GL_SGIS_generate_mipmap
    bool cubeMap = false;             // GL_ARB_texture_cube_map
    int maxTextureSize = 4096;        // GL_MAX_TEXTURE_SIZE: the longest side a texture may have
};

// The installed capabilities; a driver offering nothing until some are installed.
const GlCapabilities& glCapabilities();
void setGlCapabilities(const GlCapabilities& caps);
bool glCapabilitiesInstalled();

// 0 without generic compression, 2 when S3TC is offered too, else 1.
int compressionModeOf(const GlCapabilities& caps);
// The largest anisotropy, 1 without the extension.
int maxAnisotropyOf(const GlCapabilities& caps);
