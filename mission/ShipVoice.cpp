/*
 * Builds a radio voice by sorting comms entries into three lists of lines, each line holding a
 * caption, a sound and a video made once at load time. A voice made from a prototype copies its
 * vectors, so the shared_ptr sounds and the movie pointers are shared rather than loaded again.
 * Speaking picks a line with the game's generator and pushes it to the comm queue with this
 * voice's name, side and ship.
 */
#include "mission/ShipVoice.h"

#include <iostream>

#include "audio/Sound.h"
#include "core/Exceptions.h"
#include "core/GameRandom.h"
#include "core/Sax.h"
#include "core/Settings.h"
#include "mission/CommQueue.h"
#include "mission/CommsFile.h"
#include "video/MovieFactory.h"

ShipVoice::ShipVoice(const std::vector<CommEntry>& entries, std::string name, int side, ship* speaker)
    : name_(std::move(name)), side_(side), ship_(speaker) {
    loadLines(dead_, entries, "dead");
    loadLines(insult_, entries, "insult");
    loadLines(eject_, entries, "eject");
}

ShipVoice::ShipVoice(const ShipVoice& prototype, std::string name, int side, ship* speaker)
    : insult_(prototype.insult_),
      dead_(prototype.dead_),
      eject_(prototype.eject_),
      name_(std::move(name)),
      side_(side),
      ship_(speaker) {}

ShipVoice::~ShipVoice() = default;

void ShipVoice::sayDead() { sayRandom(dead_); }
void ShipVoice::sayInsult() { sayRandom(insult_); }
void ShipVoice::sayEject() { sayRandom(eject_); }

void ShipVoice::sayRandom(const VoiceLines& lines) {
    if (lines.empty()) return;
    // The generator's value modulo the list size picks the index; with three lines a value of 7
    // picks the second (7 % 3 = 1).
    const VoiceLine& line = lines[static_cast<size_t>(gameRand()) % lines.size()];
    CommQueue::push(line.sound.get(), line.video, name_, side_, line.caption, ship_);
}

std::shared_ptr<Sound> ShipVoice::makeSound(const std::string& fileName) {
    if (fileName.empty() || !Settings::instance()->isSoundOn() || !fileExists(fileName.c_str()))
        return std::make_shared<TimedSound>();
    auto sound = std::make_shared<Sound>(fileName.c_str());
    sound->setVoice();
    return sound;
}

Movie* ShipVoice::makeVideo(const std::string& fileName) {
    if (fileName.empty() || !fileExists(fileName.c_str())) return nullptr;
    try {
        // Only FileNotFoundException is caught here; anything else the movie cache throws leaves
        // loadLines and the constructor.
        return MovieFactory::getInstance().getMovie(fileName.c_str());
    } catch (const FileNotFoundException& e) {
        // A file that holds no usable video is a missing video: the line
        // plays without one and the mission goes on.
        e.print(std::cout);
        return nullptr;
    }
}

void ShipVoice::loadLines(VoiceLines& lines, const std::vector<CommEntry>& entries, const std::string& key) {
    for (const CommEntry& entry : entries) {
        if (entry.key != key) continue;
        lines.push_back(VoiceLine{entry.caption, makeSound(entry.sound), makeVideo(entry.video)});
    }
}
