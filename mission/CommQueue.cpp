#include "mission/CommQueue.h"

#include <cstdint>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>

#include "audio/Sound.h"
#include "core/Exceptions.h"
#include "core/Sax.h"
#include "core/Timer.h"
#include "video/Movie.h"
#include "video/MovieFactory.h"

namespace {

struct QueuedComm {
    Movie* video = nullptr;
    Sound* sound = nullptr;
    int side = 1;
    std::string speaker;
    std::string caption;
    ship* sender = nullptr;
    // Set when the queue owns the sound.
    std::unique_ptr<Sound> ownedSound;

    QueuedComm() = default;
    QueuedComm(QueuedComm&&) = default;
    QueuedComm& operator=(QueuedComm&&) = default;
    ~QueuedComm() {
        if (ownedSound) ownedSound->stop();
    }
};

struct QueueState {
    std::deque<QueuedComm> messages;
    // The stamp at which the last message ended, while its pause runs. Every
    // stamp is a real time, 0 included, so "no pause" is a state of its own.
    std::optional<uint32_t> pauseMark;
};

// Never destroyed: no sound is released after the audio service at exit.
QueueState& state() {
    static QueueState* s = new QueueState;
    return *s;
}

// The pause since mark is over; differences of stamps stay right across the
// wrap of the 32-bit clock.
bool pauseOver(uint32_t mark) { return static_cast<uint32_t>(Timer::now() - mark) > CommQueue::kPauseMs; }

void startFront(QueuedComm& front) {
    front.sound->play();
    if (front.video) front.video->play();
}

const QueuedComm* front() {
    const QueueState& s = state();
    return s.messages.empty() ? nullptr : &s.messages.front();
}

}  // namespace

void CommQueue::push(Sound* sound, Movie* video, const std::string& speaker, int side, const std::string& caption,
                     ship* sender, SoundOwnership ownership) {
    if (!sound) return;
    QueuedComm message;
    message.video = video;
    message.sound = sound;
    message.side = side;
    message.speaker = speaker;
    message.caption = caption;
    message.sender = sender;
    if (ownership == SoundOwnership::HandedOver) message.ownedSound.reset(sound);
    if (!sound->canPlay()) {
        // A sound that cannot be heard (sound off, a file that did not load)
        // would end the message at the next frame: it shows for two silent
        // seconds instead, as a voice line without a file does.
        message.ownedSound = std::make_unique<TimedSound>();
        message.sound = message.ownedSound.get();
    }

    QueueState& s = state();
    const bool wasEmpty = s.messages.empty();
    s.messages.push_back(std::move(message));
    if (wasEmpty) {
        startFront(s.messages.front());
        s.pauseMark.reset();
    }
}

void CommQueue::pushSound(Sound* sound, const std::string& speaker, const std::string& caption,
                          SoundOwnership ownership) {
    push(sound, nullptr, speaker, 1, caption, nullptr, ownership);
}

void CommQueue::pushFiles(const std::string& soundFile, const std::string& videoFile, const std::string& speaker,
                          int side, const std::string& caption, ship* sender) {
    if (!fileExists(videoFile.c_str())) return;
    Movie* video = nullptr;
    try {
        video = MovieFactory::getInstance().getMovie(videoFile.c_str());
    } catch (const FileNotFoundException& e) {
        // A broken video is a video problem: one line, and the mission goes on.
        e.print(std::cout);
        return;
    }
    std::unique_ptr<Sound> sound;
    if (fileExists(soundFile.c_str())) {
        sound = std::make_unique<Sound>(soundFile.c_str());
    } else {
        sound = std::make_unique<TimedSound>();
    }
    push(sound.release(), video, speaker, side, caption, sender, SoundOwnership::HandedOver);
}

void CommQueue::update() {
    QueueState& s = state();
    if (s.messages.empty()) {
        if (s.pauseMark && pauseOver(*s.pauseMark)) s.pauseMark.reset();
        return;
    }
    if (s.messages.front().sound->isPlaying()) return;
    if (!s.pauseMark) {
        QueuedComm& ended = s.messages.front();
        if (ended.video) ended.video->stop();
        s.messages.pop_front();
        s.pauseMark = Timer::now();
    }
    if (!s.messages.empty() && pauseOver(*s.pauseMark)) {
        startFront(s.messages.front());
        s.pauseMark.reset();
    }
}

std::string CommQueue::getSpeaker() {
    const QueuedComm* f = front();
    return f ? f->speaker : std::string();
}

std::string CommQueue::getCaption() {
    const QueuedComm* f = front();
    return f ? f->caption : std::string();
}

Movie* CommQueue::getVideo() {
    const QueuedComm* f = front();
    return f && !state().pauseMark ? f->video : nullptr;
}

bool CommQueue::isFriendly() {
    const QueuedComm* f = front();
    return f && f->side == 1;
}

bool CommQueue::isNeutral() {
    const QueuedComm* f = front();
    return f && f->side == 0;
}

ship* CommQueue::getShip() {
    const QueuedComm* f = front();
    return f ? f->sender : nullptr;
}

void CommQueue::clear() {
    QueueState& s = state();
    s.messages.clear();
    s.pauseMark.reset();
}

int CommQueue::size() { return static_cast<int>(state().messages.size()); }

bool CommQueue::isPausing() { return state().pauseMark.has_value(); }
