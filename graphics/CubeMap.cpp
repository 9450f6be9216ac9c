/*
 * Wraps one GL cube-map texture name per object, with a file-level pointer to the program's
 * current cube map. The constructor leaves the texture bound. copyFace binds it again anyway, then
 * fills a face from the frame buffer. enable and disable switch reflection-map coordinate
 * generation on and off around drawing.
 */
#include "graphics/CubeMap.h"

#include <GL/glew.h>

#include "core/GLError.h"

namespace {
CubeMap* currentCubeMap = nullptr;
}

CubeMap::CubeMap() {
    GLuint name = 0;
    glGenTextures(1, &name);
    texture_ = name;
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture_);
    checkGLError(__LINE__, "CubeMap");
}

CubeMap::~CubeMap() {
    if (currentCubeMap == this) currentCubeMap = nullptr;
    GLuint name = texture_;
    glDeleteTextures(1, &name);
}

void CubeMap::copyFace(int face, int width, int height) {
    bind();
    // face is added to the +X target, so 0 to 5 follow GL's order of face targets; the copy uses
    // level 0, RGB and no border.
    glCopyTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB, 0, 0, width, height, 0);
    checkGLError(__LINE__, "CubeMap");
}

void CubeMap::bind() { glBindTexture(GL_TEXTURE_CUBE_MAP, texture_); }

void CubeMap::enable() {
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    checkGLError(__LINE__, "CubeMap");
}

void CubeMap::disable() {
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    checkGLError(__LINE__, "CubeMap");
}

void CubeMap::setCurrent(CubeMap* cubeMap) { currentCubeMap = cubeMap; }

CubeMap* CubeMap::getCurrent() { return currentCubeMap; }
