#pragma once

// What the graphics driver offers, as far as the engine cares. The graphics
// library installs a reader that asks the driver of the current GL context
// (graphics/GlCapabilitiesReader.h); the first question asked while a
// context is current reads the driver's answer and keeps it. Tests may
// install their own with setGlCapabilities.
// Each flag takes the ARB or the EXT form of its extension.
struct GlCapabilities {
    bool textureCompression = false;  // GL_ARB_texture_compression
    bool s3tc = false;                // GL_EXT_texture_compression_s3tc
    bool anisotropicFilter = false;   // GL_EXT_ or GL_ARB_texture_filter_anisotropic
    int maxAnisotropy = 1;            // GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1 without the extension
    bool generateMipmap = false;      // GL_SGIS_generate_mipmap
    bool cubeMap = false;             // GL_ARB_ or GL_EXT_texture_cube_map
    bool pointParameters = false;     // GL_ARB_ or GL_EXT_point_parameters
    bool pointSprites = false;        // GL_NV_ or GL_ARB_point_sprite
    bool swapControl = false;         // GLX_EXT_, GLX_MESA_ or GLX_SGI_swap_control
    int maxTextureSize = 4096;        // GL_MAX_TEXTURE_SIZE: the longest side a texture may have
};

// Fills in what the driver of the current GL context offers; false, leaving
// out alone, when no context is current.
using GlCapabilitiesReader = bool (*)(GlCapabilities& out);
void installGlCapabilitiesReader(GlCapabilitiesReader reader);

// The installed capabilities. Until some are installed, each call asks the
// installed reader and keeps its answer once it has one; without a reader
// or a current context, a driver offering nothing.
const GlCapabilities& glCapabilities();
void setGlCapabilities(const GlCapabilities& caps);
bool glCapabilitiesInstalled();

// 0 without generic compression, 2 when S3TC is offered too, else 1.
int compressionModeOf(const GlCapabilities& caps);
// The largest anisotropy, 1 without the extension.
int maxAnisotropyOf(const GlCapabilities& caps);
