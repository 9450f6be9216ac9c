#include "tests/support/GlTest.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "core/Vec3.h"
#include "tests/support/SceneProgram.h"
#include "tools/imagewrite/ImageWrite.h"

namespace testsupport {

namespace {
int glutWindow = 0;
// The tests draw and read back themselves; GLUT only needs a callback to exist.
void displayNothing() {}
}

GlEnvironment::GlEnvironment(int width, int height) : width_(width), height_(height) {}

void GlEnvironment::SetUp() {
    buildSqrtTables();
    // Mesa unloads its driver before the leak checker runs, which leaves the
    // driver's own allocations unattributable; keeping it loaded lets the
    // suppressions for system libraries name it.
    keepGlDriverLoaded();
    // A busy X server can refuse a connection for a moment while many test
    // programs start at once; freeglut would end the program on the first
    // refusal, so wait for the display here. No display at all still fails.
    // The probe connection stays open until GLUT has its own: an X server
    // resets when its last client leaves and refuses connections meanwhile.
    int attempts = 0;
    Display* probe = nullptr;
    while (!(probe = XOpenDisplay(nullptr))) {
        ASSERT_LT(++attempts, 100) << "cannot open the X display";
        usleep(100000);
    }
    int argc = 1;
    char arg0[] = "gltest";
    char* argv[] = {arg0, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(width_, height_);
    glutInitWindowPosition(0, 0);
    glutWindow = glutCreateWindow("Vorantis GL test");
    XCloseDisplay(probe);
    ASSERT_NE(glutWindow, 0) << "no GLUT window";
    glutDisplayFunc(&displayNothing);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    // The window must be mapped and sized before anything reads its size.
    for (int i = 0; i < 20; ++i) glutMainLoopEvent();
    GLenum glewStatus = glewInit();
    ASSERT_EQ(glewStatus, static_cast<GLenum>(GLEW_OK)) << glewGetErrorString(glewStatus);
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLubyte* renderer = glGetString(GL_RENDERER);
    std::cout << "GL_RENDERER: " << (renderer ? reinterpret_cast<const char*>(renderer) : "(none)")
              << std::endl;
}

void GlEnvironment::TearDown() {
    if (glutWindow) glutDestroyWindow(glutWindow);
    glutWindow = 0;
    glutMainLoopEvent();
    glutExit();
}

int GlEnvironment::window() { return glutWindow; }

void resetGlState() {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, kGlWindowWidth, kGlWindowHeight);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClearStencil(0);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_FOG);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
    glPointSize(1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glColor4f(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    while (glGetError() != GL_NO_ERROR) {
    }
}

void setPixelProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kGlWindowWidth, 0, kGlWindowHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

Rgba readPixel(int x, int y) {
    Rgba p{};
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

std::vector<uint8_t> readRegion(int x, int y, int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool writePng(const std::string& path, int x, int y, int w, int h) {
    std::vector<uint8_t> pixels = readRegion(x, y, w, h);
    // GL rows run bottom up.
    return imagewrite::writePng(path, w, h, 4, pixels.data(), imagewrite::RowOrder::BottomFirst);
}

void GlTest::SetUp() {
    ASSERT_NE(GlEnvironment::window(), 0) << "GL environment not set up";
    resetGlState();
}

void GlTest::TearDown() {
    GLenum err = glGetError();
    EXPECT_EQ(err, static_cast<GLenum>(GL_NO_ERROR)) << "OpenGL error left pending: " << err;
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace testsupport
