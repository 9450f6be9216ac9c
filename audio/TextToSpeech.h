#pragma once

class Sound;

// Speech through the narrato tool: a text is spoken into a WAV file, which is
// then loaded as a Sound. Whether the tool works is learnt once, when the
// object is made; without it every request gives a silent TimedSound, so its
// users never have to care.
class TextToSpeech {
public:
    // The game's one speech client. The game touches it first thing in main,
    // so the probe runs before anything else is printed.
    static TextToSpeech* instance();

    // Probes the tool and prints whether speech is available.
    TextToSpeech();
    virtual ~TextToSpeech();
    TextToSpeech(const TextToSpeech&) = delete;
    TextToSpeech& operator=(const TextToSpeech&) = delete;

    // Speaks text into wavFile and returns a new Sound loaded from it, not yet
    // playing; without speech, a new TimedSound. The caller owns the result.
    Sound* speakTo(const char* text, const char* wavFile);
    // The same into "speechout.wav", already playing (the silent stand-in is
    // returned unplayed).
    Sound* speak(const char* text);
    // Runs the tool on the text and waits for it to end; nothing without
    // speech. A null text or file name is taken as an empty one.
    void speakToFile(const char* wavFile, const char* text);
    // Speaks a test word into "temp.wav": true when the file appeared. The
    // file is removed again.
    bool probe();

private:
    bool available_;
};
