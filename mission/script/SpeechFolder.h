#pragma once

// Where the speech that briefing scripts ask for (TextToSpeech) is kept: the
// folder SPEECH_FOLDER in the game's folder, which the game keeps for that
// alone. A script names its speech ("brief1.wav") and plays it by that name
// (Briefing_playSound); the file itself is the folder's file of that name's
// number, so whatever a script names, the speech tool never writes over a
// file of the game's data or of the player's (a sound, a save, the
// settings), whether the game's folder holds plain files or links.
//
// Each briefing script empties the folder as it first speaks, so what an
// earlier briefing or an earlier run of the game left there goes (the
// folder only ever holds speech), and the files in it never hold more than
// SPEECH_FOLDER_LIMIT bytes once a speech has been kept, across briefings
// and runs alike. Only regular files and links are removed, never followed.
//
// Every speech, and every play of one, first asks for the folder
// (Folder::open): it is the game's own only while SPEECH_FOLDER is a real
// folder, looked at without following a link. A link there (leading to a
// folder or nowhere) or anything but a folder is not the game's: nothing is
// spoken into it. The folder is held open for the speech, and everything
// done in it is done relative to the folder held, so what is counted and
// removed is only ever the folder's own, whatever the name comes to lead to
// meanwhile; there is no other way to reach it.

#include <cstdint>
#include <optional>
#include <string>

constexpr const char* SPEECH_FOLDER = "briefingspeech";
// Bytes the folder's speech may hold: about 25 minutes of speech.
constexpr std::uintmax_t SPEECH_FOLDER_LIMIT = std::uintmax_t{64} << 20;

namespace speechfolder {

// The game's own speech folder, held for one speech.
class Folder {
public:
    // The folder, made when missing; nothing when the name is taken by a
    // link or anything but a folder, or the folder cannot be made or opened.
    static std::optional<Folder> open();

    Folder(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    Folder& operator=(Folder&&) = delete;
    ~Folder();

    // Removes the files and links in the folder (never what a link leads
    // to); anything else in it stays.
    void empty() const;
    // The file of a script's speech number n (from 1), as the game names it
    // from its own folder: where the speech tool writes it, and whence it
    // plays.
    std::string fileFor(int n) const;
    // Makes way for the speech tool's file of speech n: whatever stands
    // under that name and is not a regular file (a link, an empty folder)
    // is removed. False when something stays.
    bool makeWayFor(int n) const;
    // Bytes the regular files in the folder hold.
    std::uintmax_t bytesHeld() const;
    // Removes the file of speech n (a speech that was not kept).
    void remove(int n) const;

private:
    explicit Folder(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

}  // namespace speechfolder
