/*
 * Gives every screen the default reshape: the viewport follows the whole window.
 */
#include "shell/GlutHandler.h"

#include <GL/gl.h>

void GlutHandler::reshape(int width, int height) { glViewport(0, 0, width, height); }
