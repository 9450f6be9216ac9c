/*
 * Gives a scene program its GLUT window and GLEW entry points, starts frames with a known
 * projection, and wraps a whole screenshot program. runShotProgram checks the arguments, opens the
 * window, and then runs the scene body under exception reporting inside a throwaway working
 * folder. After that it checks for a GL error and closes the window. openSceneWindow must come
 * before any GL call, because GLEW's entry points exist only after glewInit succeeds.
 */
#include "tests/support/SceneProgram.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <dlfcn.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>

#include "core/Exceptions.h"
#include "core/GLError.h"
#include "core/Vec3.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

namespace {
// The scene draws and saves by itself; GLUT only needs a callback to exist.
void displayNothing() {}
}  // namespace

// RTLD_NODELETE keeps the library mapped even after a later dlclose; the first path that opens
// ends the loop, and when neither opens nothing else happens.
void keepGlDriverLoaded() {
    for (const char* driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        if (dlopen(driver, RTLD_LAZY | RTLD_NODELETE)) break;
}

int openSceneWindow(int& argc, char** argv, const char* title, int width, int height) {
    keepGlDriverLoaded();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    const int window = glutCreateWindow(title);
    glutDisplayFunc(&displayNothing);
    // Ten rounds of events are handled before glewInit without entering glutMainLoop, which would
    // not return to this function.
    for (int i = 0; i < 10; ++i) glutMainLoopEvent();
    if (GLenum status = glewInit(); status != GLEW_OK) {
        std::cout << "glewInit failed: " << glewGetErrorString(status) << std::endl;
        return 0;
    }
    return window;
}

void closeSceneWindow(int window) {
    // The event round after destroying the window lets GLUT finish that work before glutExit shuts
    // GLUT down.
    glutDestroyWindow(window);
    glutMainLoopEvent();
    glutExit();
}

bool saveScreenshot(const std::string& path, int width, int height) {
    if (writePng(path, 0, 0, width, height)) return true;
    std::cout << "Could not write " << path << std::endl;
    return false;
}

void beginPerspectiveFrame(int width, int height, double fovY, double nearPlane, double farPlane) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect ratio comes from the window size, matching the one perspectiveWindowPoint uses,
    // so tests can predict where a point lands.
    gluPerspective(fovY, static_cast<double>(width) / height, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void beginMissionFrame(int width, int height) {
    beginPerspectiveFrame(width, height, 45.0, 0.5, 5000.0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
}

int runSceneBody(const std::function<int()>& body) {
    try {
        return body();
    } catch (const FileNotFoundException& e) {
        e.print(std::cout);
    } catch (const OutOfBoundsException& e) {
        printOutOfBounds(std::cout, e);
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }
    return 1;
}

int runShotProgram(int argc, char** argv, const char* name, const char* title, int width, int height,
                   const std::function<int(const std::string& out)>& draw, const std::function<void()>& finish) {
    std::string out;
    // Only --out pairs are accepted and the last one wins; any other word, or a trailing --out
    // with no value, clears out so that the usage line is printed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            out.clear();
            break;
        }
    }
    if (out.empty()) {
        std::cout << "usage: " << name << " --out shot.png" << std::endl;
        return 2;
    }
    // Made absolute before the working folder changes, so the picture is saved where the caller
    // asked.
    out = std::filesystem::absolute(out).string();

    buildSqrtTables();
    const int window = openSceneWindow(argc, argv, title, width, height);
    if (!window) return 1;
    int status = 1;
    {
        TempDir work;
        ScopedWorkingDir inside(work.path());
        status = runSceneBody([&] { return draw(out); });
        finish();
    }
    checkGLError(__LINE__, name);
    closeSceneWindow(window);
    return status;
}

}  // namespace testsupport
