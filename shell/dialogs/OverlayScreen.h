#pragma once

#include "core/Color.h"

// A full-screen dialog of the menus, drawn in place of the room. Mouse
// positions arrive in window coordinates of the 640 x 480 menu space (origin
// top left); the dialog draws in menu drawing coordinates (origin bottom
// left) under the projection the menu sets up.
class OverlayScreen {
public:
    virtual ~OverlayScreen() = default;
    virtual void draw() = 0;
    // A button press; true when the dialog has closed.
    virtual bool mouse(int button, int state, int x, int y) = 0;
    // A key; true when the dialog has closed.
    virtual bool keyboard(unsigned char key, int x, int y) = 0;
    // Once a frame while the dialog is open.
    virtual void idle() {}

    // The text colour of every dialog ("gameflow.xml"; black until set).
    static void setTextColor(const Color& color);
    static Color getTextColor();
};

// The keys a dialog takes into a typed name: printable ASCII only. Names are
// written to files, which keep no control characters, and the toolkit's
// bytes past ASCII are Latin-1, which would read back as other text.
inline bool isTypableKey(unsigned char key) { return key >= 32 && key <= 126; }
