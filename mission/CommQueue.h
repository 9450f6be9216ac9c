#pragma once

#include <string>

class Movie;
class Sound;
class ship;

// Every radio message of a mission waits here, so voices never talk over
// each other: the front message plays its sound (and its video on the comm
// screen) while the others wait; when it has ended, the next one starts
// after a pause of more than 250 ms. Class-wide state only; used by the main
// thread only.
//
// Ownership: the queue never owns a video (the movie cache does) and never
// owns a sound it is lent (a voice's lines are played again later, the audio
// service's sounds belong to it). It owns the sounds pushFiles makes, the
// sounds handed to it with SoundOwnership::HandedOver and the silent
// stand-ins it makes itself; it stops and deletes each when its message
// leaves the queue or at clear.
class CommQueue {
public:
    enum class SoundOwnership { Lent, HandedOver };

    static constexpr unsigned kPauseMs = 250;

    CommQueue() = delete;

    // Appends a message; one without a sound is dropped. A sound that
    // cannot play (Sound::canPlay) gives way to a silent two-second
    // TimedSound of the queue's own; a handed-over one is deleted then.
    // Pushed into an empty queue, it starts at once and ends any pause.
    // side: 1 friend, 0 neutral, other enemy; video and sender may be null.
    static void push(Sound* sound, Movie* video, const std::string& speaker, int side, const std::string& caption,
                     ship* sender, SoundOwnership ownership = SoundOwnership::Lent);
    // A friendly message without video or sender.
    static void pushSound(Sound* sound, const std::string& speaker, const std::string& caption,
                          SoundOwnership ownership = SoundOwnership::Lent);
    // A message with a video from the movie cache and a sound made from the
    // sound file (a silent two-second TimedSound when that file is missing).
    // Nothing is queued when the video file is missing or holds no usable
    // video; the latter prints the movie cache's line.
    static void pushFiles(const std::string& soundFile, const std::string& videoFile, const std::string& speaker,
                          int side, const std::string& caption, ship* sender);

    // Once a mission frame: ends the front message when its sound has
    // stopped, and starts the next one when the pause is over.
    static void update();

    // The front message; for an empty queue the empty text, null or false.
    // The texts show also while the front waits for the pause to end.
    static std::string getSpeaker();
    static std::string getCaption();
    // The front's video only while it plays: null during a pause.
    static Movie* getVideo();
    static bool isFriendly();
    static bool isNeutral();
    static ship* getShip();

    // Discards every message and ends any pause. Sounds the queue was lent
    // are not stopped; those it owns are stopped and deleted.
    static void clear();

    // Messages queued, the front included.
    static int size();
    // Whether a pause runs (the front, if any, waits for it to end).
    static bool isPausing();
};
