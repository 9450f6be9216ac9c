#pragma once

#include <memory>

#include "shell/GlutHandler.h"

class Music;
class ScreenImage;

// The first screen: "splashscreen2.png" with the opening music, until a key
// is pressed or a mouse button released. It draws only when the window
// asks for it.
class SplashScreen : public GlutHandler {
public:
    SplashScreen();
    ~SplashScreen() override;
    SplashScreen(const SplashScreen&) = delete;
    SplashScreen& operator=(const SplashScreen&) = delete;

    void display() override;
    // Any key ends the splash screen.
    void keyboard(unsigned char key, int x, int y) override;
    // The release of any button ends it; a press does nothing.
    void mouseUp(int button, int state, int x, int y) override;

private:
    // Stops and frees the music and the picture, then hands over to the
    // game flow manager, which deletes this screen.
    void end();

    std::unique_ptr<ScreenImage> image_;
    std::unique_ptr<Music> music_;
    bool started_ = false;
};
