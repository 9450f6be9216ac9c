/*
 * Reports at most one pending OpenGL error per call, since glGetError returns and clears a single
 * error flag.
 */
#include "core/GLError.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <iostream>

void checkGLError(int line, const char* file) {
    GLenum err = glGetError();
    if (err == GL_NO_ERROR) return;
    std::cout << "GL error on line " << line << " in file " << file << std::endl;
    const GLubyte* text = gluErrorString(err);
    std::cout << (text ? reinterpret_cast<const char*>(text) : "unknown error") << std::endl;
}
