#pragma once

#include <memory>
#include <string>

#include "shell/GlutHandler.h"

class Movie;
class Music;

// Plays one queued movie with its own sound track, which sets its length:
// the movie stops on its last frame and that frame stays until the track
// ends (or a key cuts it short); then the game flow manager takes over and
// deletes the room. While music is switched off (or there is no sound
// device) the track never plays, and the movie's last frame ends the room.
// It draws on every idle step.
class MovieRoom : public GlutHandler {
public:
    // Throws FileNotFoundException with the movie's name when the movie
    // cannot be opened.
    MovieRoom(const std::string& movieFile, const std::string& soundFile);
    ~MovieRoom() override;
    MovieRoom(const MovieRoom&) = delete;
    MovieRoom& operator=(const MovieRoom&) = delete;

    void display() override;
    void keyboard(unsigned char key, int x, int y) override;
    void idle() override;

    // Where the frame is drawn and how much it is enlarged: a 512-wide
    // frame twice its size, centred on the 640-wide screen.
    static constexpr float kFrameX = -192.0f;
    static constexpr float kFrameScale = 2.0f;

private:
    // Frees the sound track and hands over to the game flow manager.
    void leave();

    std::unique_ptr<Music> soundTrack_;
    Movie* movie_ = nullptr;  // the movie cache's
    bool started_ = false;
};
