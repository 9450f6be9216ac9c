/*
 * Implements the menu canvas with OpenGL and GLUT, and chooses which canvas the menus use. A frame
 * is beginFrame, the drawing calls, then endFrame, which pops the matrices beginFrame pushed;
 * drawObject pushes and pops its own pair inside a frame. menuCanvas returns a canvas set by
 * setMenuCanvas, or else one OpenGL canvas made on first use.
 */
#include "shell/menus/MenuCanvas.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <GL/glu.h>

#include "cockpit/Camera.h"
#include "cockpit/Cameras.h"
#include "core/GLError.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "shell/GameWindow.h"
#include "world/Object3d.h"

ScreenImage* GlMenuCanvas::makeImage(const std::string& fileName) { return ImageFactory::createImage(fileName); }

ScreenImage* GlMenuCanvas::makeSizedImage(const std::string& fileName, int width, int height) {
    return ImageFactory::createBmpImage(fileName, width, height);
}

ScreenImage* GlMenuCanvas::makeKeyedImage(const std::string& fileName, const Color& key) {
    return ImageFactory::createTransparentImage(fileName, key);
}

Font* GlMenuCanvas::smallFont() { return FontSet::getInstance()->getSmallFont(); }

void GlMenuCanvas::flatState(bool keepDepthWrites) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    if (!keepDepthWrites) glDepthMask(GL_FALSE);
}

void GlMenuCanvas::menuState() {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
}

void GlMenuCanvas::reportErrors(const char* source) { checkGLError(__LINE__, source); }

void GlMenuCanvas::reshape(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // beginFrame pushes this frustum and draws under its own orthographic projection, and endFrame
    // brings the frustum back.
    glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 500.0);
    glMatrixMode(GL_MODELVIEW);
    menuState();
    checkGLError(__LINE__, "GameFlow");
}

void GlMenuCanvas::beginFrame() {
    // The bars stay black; the menu draws only into its own space.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear above covered the whole window; from here on drawing lands only in the centred
    // menu space, so the bars stay black.
    const ScreenSpace space = screenSpace();
    glViewport(space.viewportX(), space.viewportY(), space.viewportWidth(), space.viewportHeight());
    glMatrixMode(GL_PROJECTION);
    // Pushed so that endFrame can restore the projection in use before the frame; each beginFrame
    // needs exactly one endFrame, or the matrix stacks keep growing.
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-0.01, 640.01, 0.0, 480.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void GlMenuCanvas::endFrame(const char* source) {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Back to the whole window, so code that runs between frames sees the same viewport as after
    // reshape.
    glViewport(0, 0, windowWidth(), windowHeight());
    glFlush();
    showFrame();
    checkGLError(__LINE__, source);
}

void GlMenuCanvas::showFrame() { glutSwapBuffers(); }

void GlMenuCanvas::setBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void GlMenuCanvas::drawImage(ScreenImage* image, float x, float y) {
    if (image) image->draw(x, y);
}

void GlMenuCanvas::setColor(const Color& color) { color.apply(); }

// The base canvas has no 3D view, so a canvas that does not override this draws nothing.
void MenuCanvas::drawObject(Object3d*, const Vec3&, const Vec3&, const Vec3&) {}

// Built from the current window size on every call, so it follows resizes.
ScreenSpace MenuCanvas::screenSpace() { return ScreenSpace(windowWidth(), windowHeight(), kWidth, kHeight); }

void GlMenuCanvas::drawObject(Object3d* object, const Vec3& eye, const Vec3& lookAt, const Vec3& up) {
    if (!object) return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.5, 500000.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The shared fixed camera is aimed and made current, and then apply sets the model view from
    // it.
    FixedCamera* camera = FixedCamera::getInstance();
    camera->setPosition(eye.x, eye.y, eye.z);
    camera->setLookAt(lookAt.x, lookAt.y, lookAt.z);
    camera->setUp(up.x, up.y, up.z);
    Camera::setCurrent(camera);
    camera->apply();

    // Only depth is cleared, so the menu picture already drawn stays under the object.
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    // Depth writes come back on for the object, because menuState and flatState(false) switch them
    // off.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    object->draw();
    // Culling and the depth test go off again, so the menu drawing that follows stays flat.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void GlMenuCanvas::drawText(Font* font, float x, float y, const std::string& text) {
    if (font) font->drawString(x, y, text.c_str());
}

int GlMenuCanvas::windowWidth() { return glutGet(GLUT_WINDOW_WIDTH); }

int GlMenuCanvas::windowHeight() { return glutGet(GLUT_WINDOW_HEIGHT); }

void GlMenuCanvas::warpPointer(int x, int y) { glutWarpPointer(x, y); }

// Through the window, which gives a window made at a later mode switch the
// same cursor.
void GlMenuCanvas::showSystemCursor(bool show) {
    GameWindow::current().setCursor(show ? GLUT_CURSOR_INHERIT : GLUT_CURSOR_NONE);
}

namespace {

// Not owned; the caller of setMenuCanvas keeps it alive while it is installed.
MenuCanvas* installed = nullptr;

}  // namespace

MenuCanvas& menuCanvas() {
    // Created on the first call and never deleted, so the reference stays valid until the program
    // ends.
    static GlMenuCanvas* gl = new GlMenuCanvas();
    return installed ? *installed : *gl;
}

void setMenuCanvas(MenuCanvas* canvas) { installed = canvas; }
