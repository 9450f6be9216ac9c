#include "graphics/GlCapabilitiesReader.h"

#include <GL/glew.h>

GlCapabilities readGlCapabilities() {
    GlCapabilities caps;
    caps.textureCompression = GLEW_ARB_texture_compression != 0;
    caps.s3tc = GLEW_EXT_texture_compression_s3tc != 0;
    caps.anisotropicFilter = GLEW_EXT_texture_filter_anisotropic != 0;
    caps.maxAnisotropy = 1;
    if (caps.anisotropicFilter) {
        GLint value = 1;
        glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &value);
        caps.maxAnisotropy = value;
    }
    caps.generateMipmap = GLEW_SGIS_generate_mipmap != 0;
    caps.cubeMap = GLEW_ARB_texture_cube_map != 0;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    if (side > 0) caps.maxTextureSize = side;
    return caps;
}

void loadGlCapabilities() {
    if (!glCapabilitiesInstalled()) setGlCapabilities(readGlCapabilities());
}
