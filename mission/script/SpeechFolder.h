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
// and runs alike. Only regular files and links are removed, never followed;
// a folder of that name that is a link, or anything but a folder, is not
// the game's: nothing is spoken into it.

#include <cstdint>
#include <string>

constexpr const char* SPEECH_FOLDER = "briefingspeech";
// Bytes the folder's speech may hold: about 25 minutes of speech.
constexpr std::uintmax_t SPEECH_FOLDER_LIMIT = std::uintmax_t{64} << 20;

namespace speechfolder {

// The folder, made when missing and emptied of the files and links in it;
// false when the name is taken by a link or anything but a folder, or the
// folder cannot be made.
bool startAfresh();
// The file of a script's speech number n (from 1).
std::string fileFor(int n);
// Makes way for the speech tool's file: whatever stands under that name
// and is not a regular file (a link) is removed. False when something
// stays.
bool makeWayFor(const std::string& file);
// Bytes the regular files in the folder hold.
std::uintmax_t bytesHeld();
// Removes the file (a speech that was not kept).
void remove(const std::string& file);

}  // namespace speechfolder
