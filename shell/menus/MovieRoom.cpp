#include "shell/menus/MovieRoom.h"

#include "audio/Music.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/ScreenImage.h"
#include "shell/GameFlowManager.h"
#include "shell/menus/MenuCanvas.h"
#include "video/Movie.h"
#include "video/MovieFactory.h"

MovieRoom::MovieRoom(const std::string& movieFile, const std::string& soundFile)
    : soundTrack_(MusicFactory::getInstance()->getMusic(soundFile.c_str(), false)),
      movie_(MovieFactory::getInstance().getMovie(movieFile.c_str())) {
    // A room that follows a mission finds its depth test, culling and
    // lighting still on, and the window's depth buffer holds the mission's
    // last frame: the movie is drawn flat, as the splash screen is.
    menuCanvas().flatState(true);
    movie_->setLoop(false);
    Timer::tick();
    movie_->play();
}

MovieRoom::~MovieRoom() = default;

void MovieRoom::display() {
    if (!started_ && soundTrack_) {
        soundTrack_->play();
        started_ = true;
    }
    MenuCanvas& canvas = menuCanvas();
    canvas.beginFrame();
    // A stopped movie has no picture.
    ScreenImage* frame = movie_->getImage();
    if (frame) {
        frame->setScale(kFrameScale);
        canvas.drawImage(frame, kFrameX, 0);
    }
    canvas.endFrame("MovieRoom");
}

void MovieRoom::idle() {
    display();
    // Without music the sound track never plays, so it cannot measure the
    // movie: the movie's own last frame ends the room then.
    if (!Settings::instance()->isMusicOn()) {
        if (movie_->isFinished()) leave();
        return;
    }
    if (!soundTrack_ || !soundTrack_->isPlaying()) leave();
}

void MovieRoom::keyboard(unsigned char, int, int) {
    if (soundTrack_) soundTrack_->stop();
    movie_->stop();
    leave();
}

void MovieRoom::leave() {
    soundTrack_.reset();
    GameFlowManager::instance()->advance();
}
