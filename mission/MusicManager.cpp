#include "mission/MusicManager.h"

#include <atomic>

#include "audio/Music.h"
#include "mission/Mission.h"
#include "mission/MusicParser.h"

MusicManager* MusicManager::getInstance() {
    // A throw from the reader leaves the instance unmade, so the next call
    // tries again. Never deleted: no stream is released after the audio
    // service at exit.
    static MusicManager* manager = new MusicManager(MusicParser("music.xml").getMusicList());
    return manager;
}

MusicManager::MusicManager(const MusicList& names) : names_(names) {}

// The pieces go with their owners; the current piece is one of them.
MusicManager::~MusicManager() { current_ = nullptr; }

void MusicManager::setMaker(MusicMaker maker) { maker_ = std::move(maker); }

void MusicManager::setMission(Mission* mission) { mission_ = mission; }

Music* MusicManager::make(const std::string& fileName, bool loop) {
    if (maker_) return maker_(fileName, loop);
    return MusicFactory::getInstance()->getMusic(fileName.c_str(), loop);
}

Music* MusicManager::getOrMake(std::unique_ptr<Music>& piece, const std::string& fileName, bool loop) {
    if (!piece) piece.reset(make(fileName, loop));
    return piece.get();
}

Music* MusicManager::makeAnew(std::unique_ptr<Music>& piece, const std::string& fileName, bool loop) {
    std::unique_ptr<Music> made(make(fileName, loop));
    if (piece) {
        if (current_ == piece.get()) current_ = nullptr;
        if (piece->isPlaying()) piece->stop();
    }
    piece = std::move(made);
    return piece.get();
}

Music* MusicManager::missionEndPiece() {
    if (!missionEnd_) {
        const bool failed = mission_ && mission_->isFailed();
        missionEnd_.reset(make(failed ? names_.missionEndBad : names_.missionEndGood, false));
    }
    return missionEnd_.get();
}

void MusicManager::startPiece(Music* piece) {
    current_ = piece;
    piece->play();
}

void MusicManager::stopCurrent() {
    if (current_ && current_->isPlaying()) current_->stop();
}

void MusicManager::playBriefing() {
    stopCurrent();
    startPiece(getOrMake(briefing_, names_.briefing, true));
}

void MusicManager::playTakeoff() {
    stopCurrent();
    if (scriptOverride_ && script_) {
        startPiece(script_.get());
    } else {
        startPiece(makeAnew(takeoff_, names_.takeoff));
    }
    musicTrackEnded().store(false);
}

void MusicManager::playLanding() {
    if (scriptOverride_) return;
    stopCurrent();
    startPiece(getOrMake(landing_, names_.landing));
}

void MusicManager::playDeath() {
    if (scriptOverride_) return;
    stopCurrent();
    startPiece(makeAnew(death_, names_.death));
}

void MusicManager::playEject() {
    if (scriptOverride_) return;
    stopCurrent();
    startPiece(makeAnew(eject_, names_.eject));
}

void MusicManager::playKilledEnemy() {
    if (scriptOverride_ || deathOrEjectPlays()) return;
    stopCurrent();
    startPiece(getOrMake(killedEnemy_, names_.killedAnEnemy));
}

void MusicManager::playWingmanDied() {
    if (scriptOverride_ || deathOrEjectPlays()) return;
    stopCurrent();
    startPiece(getOrMake(wingmanDied_, names_.wingmanDied));
}

void MusicManager::onNavArrival() {
    if (scriptOverride_ || !mission_) return;
    if (mission_->isComplete()) {
        stopCurrent();
        startPiece(missionEndPiece());
    } else if (mission_->areEnemiesAlive()) {
        stopCurrent();
        startPiece(getOrMake(combat1_, names_.combat1));
    }
}

void MusicManager::reevaluate() {
    if (scriptOverride_) return;
    stopCurrent();
    musicTrackEnded().store(true);
    update();
}

void MusicManager::requestNextTrack() { musicTrackEnded().store(true); }

void MusicManager::onTrackEnded() { musicTrackEnded().store(true); }

// 1. A script has the music: its piece becomes current and plays (the piece
//    current before is stopped); the flag is left alone.
// 2. No piece has ended: nothing. Nor has one when the current piece still
//    plays: the flag came from another stream, or from a piece that ended
//    after the last update while an event started the current one. That
//    flag is stale; it is cleared and nothing starts over the piece.
// 3. The take-off piece has ended: it is deleted.
// 4. The landing, death, briefing or eject piece has ended: nothing follows
//    it; the flag stays raised.
// 5. The next piece: the mission-end piece once the mission is complete, else
//    the no-enemies piece when no enemies are left, else combat 2 after
//    combat 1, else combat 1.
// 6. It becomes current and plays; the flag is cleared.
// No piece is stopped in steps 3 to 6: the current one has ended (or was
// stopped by reevaluate).
void MusicManager::update() {
    if (scriptOverride_) {
        if (!script_ || current_ == script_.get()) return;
        stopCurrent();
        startPiece(script_.get());
        return;
    }
    std::atomic<bool>& trackEnded = musicTrackEnded();
    if (!trackEnded.load()) return;
    if (current_ && current_->isPlaying()) {
        trackEnded.store(false);
        // A piece that ends between the two questions has its end counted:
        // a stream reads stopped before its end is reported.
        if (current_->isPlaying()) return;
        trackEnded.store(true);
    }
    if (isCurrent(takeoff_)) {
        current_ = nullptr;
        takeoff_.reset();
    }
    if (isCurrent(landing_) || isCurrent(death_) || isCurrent(briefing_) || isCurrent(eject_)) return;
    // Without a mission there is nothing to choose by; the flag waits.
    if (!mission_) return;
    Music* next = nullptr;
    if (mission_->isComplete()) {
        next = missionEndPiece();
    } else if (!mission_->areEnemiesAlive()) {
        next = getOrMake(noEnemies_, names_.noEnemies);
    } else if (isCurrent(combat1_)) {
        next = getOrMake(combat2_, names_.combat2);
    } else {
        next = getOrMake(combat1_, names_.combat1);
    }
    startPiece(next);
    trackEnded.store(false);
}

void MusicManager::playScriptMusic(const std::string& fileName) {
    makeAnew(script_, fileName, true);
    scriptOverride_ = true;
}

bool MusicManager::isPlaying() { return !scriptOverride_ && current_ && current_->isPlaying(); }

void MusicManager::reset() {
    stopCurrent();
    current_ = nullptr;
    musicTrackEnded().store(false);
    scriptOverride_ = false;
    missionEnd_.reset();
}
