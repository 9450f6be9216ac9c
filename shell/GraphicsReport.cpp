/*
 * Prints the start-up graphics report: a vendor and renderer line, then one found-or-missing line
 * per capability. The stream form prints only from the values it is given, so it needs no GL
 * context; the no-argument form reads the current context's strings and the installed
 * capabilities, and prints to standard output.
 */
#include "shell/GraphicsReport.h"

#include <GL/gl.h>

#include <iostream>

namespace {

void line(std::ostream& out, bool present, const char* found, const char* missing) {
    // std::endl flushes each line as it is written.
    out << (present ? found : missing) << std::endl;
}

std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    // A null answer, such as when no context is current, becomes an empty name.
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

void reportGraphicsCapabilities(std::ostream& out, const std::string& vendor, const std::string& renderer,
                                const GlCapabilities& caps) {
    out << "Graphics: " << vendor << " " << renderer << std::endl;
    line(out, caps.pointParameters, "point parameters extension found", "no point parameters");
    line(out, caps.pointSprites, "point sprites extension found", "no point sprites");
    line(out, caps.generateMipmap, "Generate mipmap found", "Generate mipmap not found");
    line(out, caps.textureCompression, "Texture compression found", "No texture compression found");
    // The S3TC line is printed only when texture compression is found.
    if (caps.textureCompression) {
        line(out, caps.s3tc, "S3TC texture compression found", "No S3TC texture compression found");
    }
    line(out, caps.anisotropicFilter, "Anisotropic texture filtering found",
         "Anisotropic texture filtering  not found");
    line(out, caps.swapControl, "Swap control found", "Swap control not found");
    line(out, caps.cubeMap, "Cube mapping found", "No cube mapping found");
}

void reportGraphicsCapabilities() {
    reportGraphicsCapabilities(std::cout, glText(GL_VENDOR), glText(GL_RENDERER), glCapabilities());
}
