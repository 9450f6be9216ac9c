/*
 * Shows the splash picture through the menu canvas and plays the opening music from the first
 * drawn frame, until a key press or a button release calls end.
 */
#include "shell/menus/SplashScreen.h"

#include "audio/Music.h"
#include "audio/SoundFactory.h"
#include "graphics/ScreenImage.h"
#include "shell/GameFlowManager.h"
#include "shell/menus/MenuCanvas.h"

SplashScreen::SplashScreen() {
    MenuCanvas& canvas = menuCanvas();
    canvas.flatState(true);
    image_.reset(canvas.makeImage("splashscreen2.png"));
    SoundFactory::getInstance();
    music_.reset(MusicFactory::getInstance()->getMusic("openingtheme.mp3", false));
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::display() {
    // started_ makes the music start only once, at the first frame that is drawn.
    if (!started_ && music_) {
        music_->play();
        started_ = true;
    }
    MenuCanvas& canvas = menuCanvas();
    canvas.beginFrame();
    canvas.drawImage(image_.get(), 0, 0);
    canvas.endFrame("SplashScreen");
}

void SplashScreen::keyboard(unsigned char, int, int) { end(); }

void SplashScreen::mouseUp(int, int, int, int) { end(); }

void SplashScreen::end() {
    if (music_ && music_->isPlaying()) music_->stop();
    music_.reset();
    image_.reset();
    // This comes last because the manager deletes this screen, and nothing of it may be touched
    // afterwards.
    GameFlowManager::instance()->advance();
}
