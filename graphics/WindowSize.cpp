/*
 * Answers currentWindowSize through a replaceable function pointer that starts as the freeglut
 * window query.
 */
#include "graphics/WindowSize.h"

#include <GL/freeglut.h>

namespace {

WindowSize toolkitWindowSize() { return WindowSize{glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)}; }

WindowSizeQuery& windowSizeQuery() {
    static WindowSizeQuery query = &toolkitWindowSize;
    return query;
}

}  // namespace

WindowSize currentWindowSize() { return windowSizeQuery()(); }

// Null restores the default, so the pointer called above is never null.
void setWindowSizeQuery(WindowSizeQuery query) { windowSizeQuery() = query ? query : &toolkitWindowSize; }
