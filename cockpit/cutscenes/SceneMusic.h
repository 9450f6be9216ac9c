#pragma once

// The music the take-off and landing scenes start and wait for. The
// mission's music manager provides it; without a provider the scenes run
// silent and never wait.
class SceneMusic {
public:
    // Stops what plays and starts the take-off piece.
    virtual void playTakeoff() = 0;
    // Stops what plays and starts the landing piece.
    virtual void playLanding() = 0;
    // Whether the current piece still plays.
    virtual bool isPlaying() = 0;

    // The provider's music (asked each time: it may be made on first use
    // and throw what making it throws), else a silent stand-in.
    static SceneMusic* get();
    // Null: none.
    static void install(SceneMusic* (*provider)());

protected:
    ~SceneMusic() = default;
};
