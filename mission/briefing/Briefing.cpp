/*
 * Holds the briefing's single registry: two name tables of ships and navigation points it does not
 * own, a start time on the frame clock, and one owned voice that each new sound or restart
 * replaces.
 */
#include "mission/briefing/Briefing.h"

#include "audio/Music.h"
#include "core/Timer.h"

Briefing* Briefing::getInstance() {
    static Briefing* briefing = new Briefing();
    return briefing;
}

Briefing::Briefing() = default;
Briefing::~Briefing() = default;

void Briefing::addShip(const std::string& scriptId, BriefingShip* ship) { ships_.add(scriptId, ship); }

void Briefing::addNav(const std::string& scriptId, BriefingNav* nav) { navs_.add(scriptId, nav); }

BriefingShip* Briefing::getShip(const std::string& scriptId) const {
    const int i = ships_.indexOf(scriptId);
    // A negative index means the id is absent; the cast back holds because addShip is the only
    // member that adds to this table.
    return i < 0 ? nullptr : static_cast<BriefingShip*>(ships_.valueAt(i));
}

BriefingNav* Briefing::getNav(const std::string& scriptId) const {
    const int i = navs_.indexOf(scriptId);
    return i < 0 ? nullptr : static_cast<BriefingNav*>(navs_.valueAt(i));
}

void Briefing::start() {
    startTime_ = Timer::now();
    dropVoice();
}

uint32_t Briefing::getElapsedTime() const { return Timer::now() - startTime_; }

void Briefing::playSound(const std::string& fileName) {
    // Stopping the old voice first keeps two briefing voices from playing at once.
    dropVoice();
    voice_.reset(MusicFactory::getInstance()->getMusic(fileName.c_str(), false));
    voice_->play();
}

void Briefing::dropVoice() {
    if (!voice_) return;
    voice_->stop();
    voice_.reset();
}

void Briefing::clear() {
    ships_.clear();
    navs_.clear();
}
