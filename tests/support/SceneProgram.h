#pragma once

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

}  // namespace testsupport
