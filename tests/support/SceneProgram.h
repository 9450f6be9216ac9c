#pragma once

#include <functional>
#include <string>

// What the scene programs (a scene drawn once and saved as a screenshot)
// have in common.
namespace testsupport {

// Keeps Mesa's driver loaded until exit, so the leak checker can tell its
// allocations apart (see tools/lsan.supp).
void keepGlDriverLoaded();

// Keeps the driver loaded, opens the program's GLUT window (RGBA,
// double-buffered, with depth) and starts GLEW. Answers the window, or 0 with a console line when GLEW fails.
int openSceneWindow(int& argc, char** argv, const char* title, int width, int height);
void closeSceneWindow(int window);

// Saves the window's back buffer as a PNG; false with a console line when
// the file cannot be written.
bool saveScreenshot(const std::string& path, int width, int height);

// Starts a frame over the whole window: black colour and cleared depth, a
// perspective projection of fovY degrees, an identity model-view matrix.
void beginPerspectiveFrame(int width, int height, double fovY, double nearPlane, double farPlane);

// A mission frame as the mission screen starts it: a 45-degree perspective
// from 0.5 to 5000 units, with depth test, lighting, textures and back-face
// culling on. The camera and the lights are the caller's to apply.
void beginMissionFrame(int width, int height);

// Runs a scene's body and answers its status; a data-file, overflow or
// library exception it lets out is printed as the game prints it, and the
// answer is 1.
int runSceneBody(const std::function<int()>& body);

// The whole of a program that draws one scene and saves it, run as
// `name --out shot.png`: other arguments print the usage line and answer 2.
// Builds the square-root tables, opens the window, and in an empty working
// folder of its own runs draw(out) (out made absolute) under runSceneBody,
// then finish() (in that folder, whatever draw did: the place to let go of
// what the scene loaded); a GL error left after them is reported. Answers
// draw's status, 1 when the window could not be made.
int runShotProgram(int argc, char** argv, const char* name, const char* title, int width, int height,
                   const std::function<int(const std::string& out)>& draw, const std::function<void()>& finish);

}  // namespace testsupport
