#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cockpit/cutscenes/SceneMusic.h"
#include "mission/MusicList.h"

class Mission;
class Music;

// Chooses the mission's music from what happens: a looped briefing piece, a
// take-off piece, two combat pieces that take turns while enemies are alive,
// a calm piece when none are left, short pieces for a destroyed enemy or
// friend, death, eject and landing pieces, and a good or bad piece once the
// mission is over. A script may take the music over with a piece of its own.
//
// A piece is chosen at once when an event operation is called, and at the
// end of a piece, when the next update finds the track-ended flag
// (musicTrackEnded(), audio/Music.h) raised. The flag is raised by the end of
// every music stream on the streaming thread; that is the only thing the
// thread touches. Everything else runs on the main thread.
//
// The manager owns every piece it makes. Pieces made on first need are kept;
// the death, eject, take-off and script pieces are made anew by their
// operations, replacing (stopping and deleting) the previous one of their
// kind; the take-off piece also goes once it has ended and the next piece is
// chosen, the mission-end piece at reset. The current piece is only a
// reference, cleared whenever its piece is deleted.
class MusicManager : public SceneMusic {
public:
    // Makes one piece: the file name and whether it loops. The caller owns it.
    using MusicMaker = std::function<Music*(const std::string& fileName, bool loop)>;

    // The one manager of the game, made on the first call (on the main
    // thread) from "music.xml"; a missing file throws FileNotFoundException
    // from that call.
    static MusicManager* getInstance();

    // A manager over these names, making its pieces with the music factory.
    explicit MusicManager(const MusicList& names);
    virtual ~MusicManager();
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // Replaces how pieces are made (tests use pieces of their own); an empty
    // maker goes back to the music factory.
    void setMaker(MusicMaker maker);

    // The running mission, asked at every choice.
    void setMission(Mission* mission);

    // Stops the current piece and plays the looped briefing piece, script
    // override or not.
    void playBriefing();
    // Stops the current piece and plays a new take-off piece, or restarts the
    // script piece while a script has the music; clears the track-ended flag.
    void playTakeoff() override;
    // Unless a script has the music: stop the current piece and play the
    // landing piece, or a new death or eject piece.
    void playLanding() override;
    void playDeath();
    void playEject();
    // Unless a script has the music or the death or eject piece is current:
    // stop the current piece and play the killed-an-enemy or wingman-died piece.
    void playKilledEnemy();
    void playWingmanDied();
    // The player entered the next navigation point. Unless a script has the
    // music: the mission-end piece when the mission is complete, else combat
    // 1 from its start when enemies are alive, else no change.
    void onNavArrival();
    // The enemies-alive state changed. Unless a script has the music: stop
    // the current piece and choose the next one at once.
    void reevaluate();
    // The next update chooses a piece.
    void requestNextTrack();
    // A stream has ended: only raises the track-ended flag. Safe on any thread.
    static void onTrackEnded();
    // Once a mission frame; see MusicManager.cpp for the steps.
    void update();
    // A new looped piece of that file takes the music over from the next update.
    void playScriptMusic(const std::string& fileName);
    // False while a script has the music; else whether the current piece plays.
    bool isPlaying() override;
    // At the mission's end: stops and forgets the current piece, clears the
    // track-ended flag and the script override, deletes the mission-end piece.
    void reset();
    // Stops the current piece when it plays.
    void stopCurrent();

    const MusicList& getTrackNames() const { return names_; }
    bool isScriptOverride() const { return scriptOverride_; }

private:
    Music* make(const std::string& fileName, bool loop);
    // The piece, made now when it does not exist yet.
    Music* getOrMake(std::unique_ptr<Music>& piece, const std::string& fileName, bool loop = false);
    // A new piece in place of the old one, which is stopped and deleted.
    Music* makeAnew(std::unique_ptr<Music>& piece, const std::string& fileName, bool loop = false);
    // Bad or good by the mission's failure, chosen when first made after a reset.
    Music* missionEndPiece();
    // The piece becomes current and plays.
    void startPiece(Music* piece);
    bool isCurrent(const std::unique_ptr<Music>& piece) const { return current_ && current_ == piece.get(); }
    // The current piece may not be interrupted by a kill or a death of a friend.
    bool deathOrEjectPlays() const { return isCurrent(death_) || isCurrent(eject_); }

    Music* current_ = nullptr;
    std::unique_ptr<Music> takeoff_;
    std::unique_ptr<Music> noEnemies_;
    std::unique_ptr<Music> missionEnd_;
    std::unique_ptr<Music> landing_;
    std::unique_ptr<Music> death_;
    std::unique_ptr<Music> eject_;
    std::unique_ptr<Music> killedEnemy_;
    std::unique_ptr<Music> wingmanDied_;
    std::unique_ptr<Music> combat1_;
    std::unique_ptr<Music> combat2_;
    std::unique_ptr<Music> briefing_;
    std::unique_ptr<Music> script_;
    Mission* mission_ = nullptr;
    bool scriptOverride_ = false;
    MusicList names_;
    MusicMaker maker_;
};
