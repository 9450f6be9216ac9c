#pragma once

#include <string>

#include "core/Color.h"
#include "core/Vec3.h"
#include "graphics/ScreenSpace.h"

class Font;
class Object3d;
class ScreenImage;

// Everything the menus, the splash screen, the movie rooms and the dialogs
// do to the window: pictures and texts in the 640 x 480 menu space, the
// frame around them, the window's size, the pointer and the system cursor.
// The game draws through the OpenGL canvas; tests install one that records
// what is drawn.
//
// The menu space fills the window as far as its aspect allows, centred,
// with black bars beside it (screenSpace); a window of 640 x 480 shows
// it pixel for pixel. Menu drawing coordinates have their origin at the
// bottom left, y upwards.
class MenuCanvas {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    virtual ~MenuCanvas() = default;

    // Pictures; the caller owns them. A file that cannot be read throws
    // FileNotFoundException with its name.
    virtual ScreenImage* makeImage(const std::string& fileName) = 0;
    virtual ScreenImage* makeSizedImage(const std::string& fileName, int width, int height) = 0;
    // Pixels of the key colour are transparent.
    virtual ScreenImage* makeKeyedImage(const std::string& fileName, const Color& key) = 0;
    // The small font of the font set (owned by it).
    virtual Font* smallFont() = 0;

    // Texturing, depth test, face culling and lighting off, and depth
    // writes too unless keepDepthWrites.
    virtual void flatState(bool keepDepthWrites) = 0;
    // The menu's state after a mission: texturing on; depth test, depth
    // writes, face culling and lighting off.
    virtual void menuState() = 0;
    // Reports a pending OpenGL error under the source's name.
    virtual void reportErrors(const char* source) = 0;
    // The menu's answer to a new window size: viewport, a frustum
    // projection, texturing on and the flat state.
    virtual void reshape(int width, int height) = 0;

    // A frame: the window cleared to black, the viewport on the menu space,
    // the menu projection (-0.01 to 640.01 by 0 to 480) and an identity
    // model view, both kept to be restored by endFrame.
    virtual void beginFrame() = 0;
    // Restores the matrices and the whole window's viewport, flushes, shows
    // the frame and reports a pending OpenGL error under the source's name.
    virtual void endFrame(const char* source) = 0;
    // Source alpha against one minus source alpha, or no blending.
    virtual void setBlending(bool on) = 0;

    virtual void drawImage(ScreenImage* image, float x, float y) = 0;
    // The colour of the texts that follow.
    virtual void setColor(const Color& color) = 0;
    // The text as it is (never a format).
    virtual void drawText(Font* font, float x, float y, const std::string& text) = 0;
    // An object in 3D over the menu, seen from eye towards lookAt with that
    // up: a 45-degree perspective of aspect 4/3 from 0.5 to 500000, the
    // depth buffer cleared, depth test, depth writes and back-face culling
    // on only around the drawing; projection and model view are restored.
    // A canvas without a 3D view draws nothing.
    virtual void drawObject(Object3d* object, const Vec3& eye, const Vec3& lookAt, const Vec3& up);

    // The window's size in pixels.
    virtual int windowWidth() = 0;
    virtual int windowHeight() = 0;
    // The 640 x 480 menu space in the window: where the menus draw, and
    // between the pointer's window pixels and menu pixels (both with the
    // origin at the top left).
    ScreenSpace screenSpace();
    // Moves the pointer to window pixels (origin top left).
    virtual void warpPointer(int x, int y) = 0;
    virtual void showSystemCursor(bool show) = 0;
};

// The game's canvas: OpenGL in the current window.
class GlMenuCanvas : public MenuCanvas {
public:
    ScreenImage* makeImage(const std::string& fileName) override;
    ScreenImage* makeSizedImage(const std::string& fileName, int width, int height) override;
    ScreenImage* makeKeyedImage(const std::string& fileName, const Color& key) override;
    Font* smallFont() override;
    void flatState(bool keepDepthWrites) override;
    void menuState() override;
    void reportErrors(const char* source) override;
    void reshape(int width, int height) override;
    void beginFrame() override;
    void endFrame(const char* source) override;
    void setBlending(bool on) override;
    void drawImage(ScreenImage* image, float x, float y) override;
    void setColor(const Color& color) override;
    void drawText(Font* font, float x, float y, const std::string& text) override;
    void drawObject(Object3d* object, const Vec3& eye, const Vec3& lookAt, const Vec3& up) override;
    int windowWidth() override;
    int windowHeight() override;
    void warpPointer(int x, int y) override;
    void showSystemCursor(bool show) override;

protected:
    // Swaps the window's buffers.
    virtual void showFrame();
};

// The canvas in use: the OpenGL one unless a test has installed another.
MenuCanvas& menuCanvas();
// Test hook: nullptr restores the OpenGL canvas. The caller keeps ownership.
void setMenuCanvas(MenuCanvas* canvas);

