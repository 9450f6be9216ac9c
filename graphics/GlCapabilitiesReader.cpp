#include "graphics/GlCapabilitiesReader.h"

#include <GL/glew.h>
#include <GL/glxew.h>

GlCapabilities readGlCapabilities() {
    GlCapabilities caps;
    caps.textureCompression = GLEW_ARB_texture_compression != 0;
    caps.s3tc = GLEW_EXT_texture_compression_s3tc != 0;
    caps.anisotropicFilter = GLEW_EXT_texture_filter_anisotropic || GLEW_ARB_texture_filter_anisotropic;
    caps.maxAnisotropy = 1;
    if (caps.anisotropicFilter) {
        GLint value = 1;
        glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &value);
        caps.maxAnisotropy = value;
    }
    caps.generateMipmap = GLEW_SGIS_generate_mipmap != 0;
    caps.cubeMap = GLEW_ARB_texture_cube_map || GLEW_EXT_texture_cube_map;
    caps.pointParameters = GLEW_ARB_point_parameters || GLEW_EXT_point_parameters;
    caps.pointSprites = GLEW_NV_point_sprite || GLEW_ARB_point_sprite;
    caps.swapControl = GLXEW_EXT_swap_control || GLXEW_MESA_swap_control || GLXEW_SGI_swap_control;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    if (side > 0) caps.maxTextureSize = side;
    return caps;
}

void loadGlCapabilities() { setGlCapabilities(readGlCapabilities()); }

namespace {

bool readCurrentDriver(GlCapabilities& out) {
    if (!glXGetCurrentContext()) return false;
    // The extension loader has not looked at this context yet (every driver
    // offers OpenGL 1.1): let it, so that its answers are the driver's.
    if (!GLEW_VERSION_1_1 && glewInit() != GLEW_OK) return false;
    out = readGlCapabilities();
    return true;
}

}  // namespace

// Installed while the program starts; installing only stores a pointer, so
// nothing here can fail before main. The library's link options keep this
// object in every program that links the library.
extern "C" const bool vorantisGlCapabilitiesReaderInstalled =
    (installGlCapabilitiesReader(&readCurrentDriver), true);
