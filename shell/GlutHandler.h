#pragma once

// A screen: every window event reaches the current screen through one of
// these operations. A screen overrides only what it needs.
class GlutHandler {
public:
    virtual void motion(int x, int y) {}
    virtual void mouseDown(int button, int state, int x, int y) {}
    virtual void mouseUp(int button, int state, int x, int y) {}
    virtual void display() {}
    virtual void reshape(int width, int height);
    virtual void keyboardUp(unsigned char key, int x, int y) {}
    virtual void keyboard(unsigned char key, int x, int y) {}
    virtual void specialUp(int key, int x, int y) {}
    virtual void special(int key, int x, int y) {}
    virtual void idle() {}
    virtual ~GlutHandler() = default;
};
