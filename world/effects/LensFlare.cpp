/*
 * Draws the sun's lens flare in window pixels. render projects the sun through the current 3D
 * matrices and tests it against the window and the depth buffer. When it passes, render hands the
 * window centre and the sun's pixel to drawElements, which draws each element from
 * lensFlareElements with additive blending. begin2d and end2d wrap the drawing in a pixel-space
 * projection and put both matrices back.
 */
#include "world/effects/LensFlare.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include "world/Camera.h"
#include "core/GLError.h"
#include "core/Settings.h"
#include "graphics/LightManager.h"
#include "graphics/ScreenImage.h"

namespace {

std::unique_ptr<ScreenImage> keyedPicture(const char* file) {
    return std::unique_ptr<ScreenImage>(ImageFactory::createTransparentImage(file, Color(0, 0, 0)));
}

}  // namespace

LensFlare::LensFlare()
    : halo(keyedPicture("Halo.bmp")),
      hardGlow(keyedPicture("HardGlow.bmp")),
      bigGlow(keyedPicture("BigGlow.bmp")),
      streaks(keyedPicture("Streaks.bmp")) {}

LensFlare::~LensFlare() = default;

// The return after the switch covers a value outside the four enumerators.
ScreenImage* LensFlare::picture(FlarePicture which) const {
    switch (which) {
        case FlarePicture::Halo: return halo.get();
        case FlarePicture::HardGlow: return hardGlow.get();
        case FlarePicture::BigGlow: return bigGlow.get();
        case FlarePicture::Streaks: return streaks.get();
    }
    return bigGlow.get();
}

void LensFlare::render() {
    // Read each frame, so a resized window is followed.
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
    LightManager& lights = LightManager::getInstance();

    // A sector without a sun has nothing to flare.
    bool visible = lights.hasSun();
    GLdouble winX = 0, winY = 0, winZ = 0;
    if (visible) {
        // The sun's position is an offset from the eye: it stays put in the sky.
        const Vec3 sunWorld = lights.getSunPosition() + Camera::getCurrent()->getPosition();
        GLdouble modelView[16];
        GLdouble projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        // Uses the matrices the 3D view left in place, so this must come before begin2d replaces
        // them.
        visible = gluProject(sunWorld.x, sunWorld.y, sunWorld.z, modelView, projection, viewport, &winX, &winY,
                             &winZ) == GL_TRUE;
    }
    // In front of the eye, and inside the window: only a pixel there has a
    // depth to read.
    visible = visible && winZ < 1.0 && winX >= 0.0 && winX < width && winY >= 0.0 && winY < height;
    if (visible) {
        GLfloat depth = 0.0f;
        glReadPixels(static_cast<GLint>(winX), static_cast<GLint>(winY), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        // A stored depth nearer than the sun means something was drawn in front of it, and the
        // flare is hidden.
        visible = !(depth < winZ);
    }

    // Called whether or not the flare shows, so the GL state ends the same either way.
    begin2d();
    if (visible) {
        drawElements(Vec3(width * 0.5f, height * 0.5f, 0.0f),
                     Vec3(static_cast<float>(winX), static_cast<float>(winY), 0.0f), lights.getSunColor());
    }
    end2d();
    checkGLError(__LINE__, "LensFlare");
}

void LensFlare::drawElements(const Vec3& centre_, const Vec3& sun_, const Color& sunColor) {
    // Kept in members because drawElement computes each element's point from them, not from the
    // element's own centre.
    centre = centre_;
    sun = sun_;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    for (const FlareElement& e : lensFlareElements(centre, sun, sunColor, Settings::instance()->isCockpitDetails()))
        drawElement(picture(e.picture), e.t, e.color, e.size);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void LensFlare::drawElement(ScreenImage* image, float t, const Color& color, float size) {
    const Vec3 at = flarePoint(centre, sun, t);
    image->setScale(size);
    image->setColor(color);
    // Offset by half the picture's size so the picture is centred on its point.
    image->draw(at.x - static_cast<float>(image->getWidth()) * 0.5f,
                at.y - static_cast<float>(image->getHeight()) * 0.5f);
}

void LensFlare::begin2d() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels with y counted from the bottom, the same frame in which gluProject gave the
    // sun's position.
    glOrtho(-0.01, width + 0.01, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
}

void LensFlare::end2d() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
