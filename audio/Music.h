#pragma once

#include "platform/audio/AudioBackend.h"

#include <atomic>

// A piece of music that the caller owns, plays, stops and deletes.
class Music {
public:
    virtual ~Music() = default;
    virtual void setVolume(int volume) = 0;
    virtual bool isPlaying() = 0;
    virtual void stop() = 0;
    virtual void play() = 0;
};

// An MP3 or WAV file decoded while it plays. Loads only while music is on;
// made with music off it stays silent for its whole life.
class StreamMusic : public Music {
public:
    StreamMusic(const char* fileName, bool loop);
    ~StreamMusic() override;
    StreamMusic(const StreamMusic&) = delete;
    StreamMusic& operator=(const StreamMusic&) = delete;

    void setVolume(int volume) override;
    bool isPlaying() override;
    // Plays from the start and adds one more end sync.
    void play() override;
    // Raises no end event.
    void stop() override;

protected:
    audioplatform::StreamHandle stream_ = 0;

private:
    bool loop_ = false;
};

// Music for names that are neither MP3 nor WAV: plays nothing.
class SilentMusic : public Music {
public:
    void setVolume(int) override {}
    bool isPlaying() override { return false; }
    void stop() override {}
    void play() override {}
};

class MusicFactory {
public:
    static MusicFactory* getInstance();
    virtual ~MusicFactory() = default;

    // A stream when the name contains "mp3" or "wav" (case-sensitive), else
    // silence. The caller owns the result.
    Music* getMusic(const char* name, bool loop);

private:
    MusicFactory() = default;
};

// Set when a music stream has played to its end, on the streaming thread; the
// music manager reads and clears it on the game thread. Reaching it needs no
// manager, so nothing is built on the streaming thread.
std::atomic<bool>& musicTrackEnded();

// The end-of-stream procedure of every music stream: only raises the flag.
void musicEndSync(audioplatform::StreamHandle stream, void* user);
