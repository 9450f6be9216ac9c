#pragma once

// A screen made for a fixed size (the menus' 640 x 480) shown in a window of
// any size: scaled as large as the window allows with its aspect kept and
// centred, the window's pixels beside it left as bars. The one mapping
// between the window and the screen, for drawing (the viewport) and for the
// pointer (window pixels to screen pixels and back). A window of the
// screen's own size maps one to one.
//
// Window and screen pixels both count from the top left, y downward, as the
// window toolkit reports the pointer; the viewport counts from the bottom
// left, as OpenGL does.
class ScreenSpace {
public:
    // A window that has no size yet is taken to be of the screen's size.
    ScreenSpace(int windowWidth, int windowHeight, int screenWidth, int screenHeight);

    // The screen's place in the window, as an OpenGL viewport.
    int viewportX() const { return left_; }
    int viewportY() const { return windowHeight_ - top_ - height_; }
    int viewportWidth() const { return width_; }
    int viewportHeight() const { return height_; }

    // The screen pixel under a window pixel. False when the window pixel
    // lies on a bar; x and y then lie outside the screen.
    bool toScreen(int windowX, int windowY, int& x, int& y) const;
    // The window pixel nearest the middle of a screen pixel; for a window at
    // least the screen's size, toScreen maps it back to that screen pixel.
    void toWindow(int x, int y, int& windowX, int& windowY) const;

private:
    int windowHeight_;
    int screenWidth_;
    int screenHeight_;
    int left_ = 0;
    int top_ = 0;
    int width_;
    int height_;
};
