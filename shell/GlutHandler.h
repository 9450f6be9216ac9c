#pragma once

// A screen of the game: the window toolkit's events reach the current
// screen through these operations (EventDispatch.h). A screen overrides only
// what it needs; mouseDown and mouseUp get the toolkit's button state as it
// came (0 pressed, 1 released).
class GlutHandler {
public:
    GlutHandler() = default;
    GlutHandler(const GlutHandler&) = delete;
    GlutHandler& operator=(const GlutHandler&) = delete;
    virtual ~GlutHandler() = default;

    // Window pixels, origin top left.
    virtual void motion(int x, int y) {}
    virtual void mouseDown(int button, int state, int x, int y) {}
    virtual void mouseUp(int button, int state, int x, int y) {}
    virtual void display() {}
    // Sets the viewport to the whole window.
    virtual void reshape(int width, int height);
    virtual void keyboardUp(unsigned char key, int x, int y) {}
    virtual void keyboard(unsigned char key, int x, int y) {}
    // key: the toolkit's special-key code.
    virtual void specialUp(int key, int x, int y) {}
    virtual void special(int key, int x, int y) {}
    virtual void idle() {}
};
