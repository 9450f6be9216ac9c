#pragma once

// Prints a pending OpenGL error (two lines) with the caller's line and file.
void checkGLError(int line, const char* file);
