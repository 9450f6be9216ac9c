#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "mission/MusicManager.h"
#include "tests/support/RecordingMission.h"

namespace {

using Log = std::vector<std::string>;

// Pieces that play until the test ends them. A name without "mp3" or "wav"
// gives silence, as the music factory does.
class Jukebox {
public:
    class Piece : public Music {
    public:
        Piece(Jukebox& box, std::string name, bool loop) : box_(box), name_(std::move(name)), loop_(loop) {}
        ~Piece() override {
            box_.log.push_back("delete " + name_);
            box_.live_.erase(this);
        }
        void setVolume(int) override {}
        bool isPlaying() override {
            const bool answer = playing_;
            if (endAfterAnswer_) {
                endAfterAnswer_ = false;
                end();
            }
            return answer;
        }
        void stop() override {
            box_.log.push_back("stop " + name_);
            playing_ = false;
        }
        void play() override {
            box_.log.push_back("play " + name_);
            playing_ = true;
        }
        // The stream reaches its end: a looping one raises the flag and
        // plays on, any other stops first.
        void end() {
            if (!loop_) playing_ = false;
            musicTrackEnded().store(true);
        }
        // The stream ends on the streaming thread right after the next
        // question whether it plays, answered yes.
        void endAfterNextAnswer() { endAfterAnswer_ = true; }
        const std::string& name() const { return name_; }

    private:
        Jukebox& box_;
        std::string name_;
        bool loop_;
        bool playing_ = false;
        bool endAfterAnswer_ = false;
    };

    MusicManager::MusicMaker maker() {
        return [this](const std::string& name, bool loop) -> Music* {
            log.push_back("make " + name);
            if (name.find("mp3") == std::string::npos && name.find("wav") == std::string::npos)
                return new SilentMusic();
            auto* piece = new Piece(*this, name, loop);
            live_.insert(piece);
            return piece;
        };
    }

    // The names of the pieces that play now, joined by blanks ("" for silence).
    std::string playing() const {
        std::string names;
        for (Piece* piece : live_)
            if (piece->isPlaying()) names += (names.empty() ? "" : " ") + piece->name();
        return names;
    }

    // The playing piece reaches its end.
    void endPlaying() {
        for (Piece* piece : live_)
            if (piece->isPlaying()) {
                piece->end();
                return;
            }
    }

    // The piece of that name that plays now, or null.
    Piece* playingPiece(const std::string& name) const {
        for (Piece* piece : live_)
            if (piece->isPlaying() && piece->name() == name) return piece;
        return nullptr;
    }

    int count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : log) n += e == entry;
        return n;
    }

    Log log;

private:
    std::set<Piece*> live_;
};

MusicList allPieces() {
    MusicList list;
    list.briefing = "briefing.mp3";
    list.combat1 = "combat1.mp3";
    list.combat2 = "combat2.mp3";
    list.death = "death.mp3";
    list.eject = "eject.mp3";
    list.killedAnEnemy = "killed.mp3";
    list.landing = "landing.mp3";
    list.missionEndBad = "bad.mp3";
    list.missionEndGood = "good.mp3";
    list.noEnemies = "noenemies.mp3";
    list.takeoff = "takeoff.mp3";
    list.wingmanDied = "wingman.mp3";
    return list;
}

class MusicManagerTest : public testing::Test {
protected:
    void SetUp() override {
        musicTrackEnded().store(false);
        manager = std::make_unique<MusicManager>(allPieces());
        manager->setMaker(box.maker());
        manager->setMission(&mission);
    }
    void TearDown() override {
        manager.reset();
        musicTrackEnded().store(false);
    }

    // The playing piece ends and the next frame's update runs.
    void endAndUpdate() {
        box.endPlaying();
        manager->update();
    }

    testsupport::RecordingMission mission;
    Jukebox box;
    std::unique_ptr<MusicManager> manager;
};

TEST_F(MusicManagerTest, RequestsAreObeyedOrRefusedByTheManagersState) {
    using Act = std::function<void(MusicManager&, Jukebox&)>;
    // The states, in the columns' order: a script has the music; the death,
    // eject, landing or briefing piece is current.
    const std::vector<std::pair<const char*, Act>> states = {
        {"script",
         [](MusicManager& m, Jukebox&) {
             m.playScriptMusic("script.mp3");
             m.update();
         }},
        {"death", [](MusicManager& m, Jukebox&) { m.playDeath(); }},
        {"eject", [](MusicManager& m, Jukebox&) { m.playEject(); }},
        {"landing", [](MusicManager& m, Jukebox&) { m.playLanding(); }},
        {"briefing", [](MusicManager& m, Jukebox&) { m.playBriefing(); }},
    };
    struct Row {
        const char* request;
        Act act;
        // What plays afterwards in each state; "" is silence.
        const char* after[5];
    } rows[] = {
        {"playBriefing", [](MusicManager& m, Jukebox&) { m.playBriefing(); },
         {"briefing.mp3", "briefing.mp3", "briefing.mp3", "briefing.mp3", "briefing.mp3"}},
        {"playTakeoff", [](MusicManager& m, Jukebox&) { m.playTakeoff(); },
         {"script.mp3", "takeoff.mp3", "takeoff.mp3", "takeoff.mp3", "takeoff.mp3"}},
        {"playLanding", [](MusicManager& m, Jukebox&) { m.playLanding(); },
         {"script.mp3", "landing.mp3", "landing.mp3", "landing.mp3", "landing.mp3"}},
        {"playDeath", [](MusicManager& m, Jukebox&) { m.playDeath(); },
         {"script.mp3", "death.mp3", "death.mp3", "death.mp3", "death.mp3"}},
        {"playEject", [](MusicManager& m, Jukebox&) { m.playEject(); },
         {"script.mp3", "eject.mp3", "eject.mp3", "eject.mp3", "eject.mp3"}},
        {"playKilledEnemy", [](MusicManager& m, Jukebox&) { m.playKilledEnemy(); },
         {"script.mp3", "death.mp3", "eject.mp3", "killed.mp3", "killed.mp3"}},
        {"playWingmanDied", [](MusicManager& m, Jukebox&) { m.playWingmanDied(); },
         {"script.mp3", "death.mp3", "eject.mp3", "wingman.mp3", "wingman.mp3"}},
        {"onNavArrival", [](MusicManager& m, Jukebox&) { m.onNavArrival(); },
         {"script.mp3", "combat1.mp3", "combat1.mp3", "combat1.mp3", "combat1.mp3"}},
        {"reevaluate", [](MusicManager& m, Jukebox&) { m.reevaluate(); }, {"script.mp3", "", "", "", ""}},
        {"end of the track",
         [](MusicManager& m, Jukebox& box) {
             box.endPlaying();
             m.update();
         },
         {"script.mp3", "", "", "", "briefing.mp3"}},
    };
    for (const Row& row : rows) {
        for (size_t s = 0; s < states.size(); ++s) {
            SCOPED_TRACE(std::string(row.request) + " while " + states[s].first);
            musicTrackEnded().store(false);
            Jukebox rowBox;
            MusicManager rowManager(allPieces());
            rowManager.setMaker(rowBox.maker());
            rowManager.setMission(&mission);
            states[s].second(rowManager, rowBox);
            row.act(rowManager, rowBox);
            EXPECT_EQ(rowBox.playing(), row.after[s]);
            const std::string request = row.request;
            if (s > 0 && (request == "reevaluate" || request == "end of the track")) {
                // Nothing followed: the flag waits, unless the piece plays on
                // (the looped briefing), which makes it stale.
                const bool playsOn = request == "end of the track" && std::string(states[s].first) == "briefing";
                EXPECT_EQ(musicTrackEnded().load(), !playsOn);
            }
        }
    }
}

TEST_F(MusicManagerTest, TheTwoCombatPiecesTakeTurnsWhileEnemiesAreAlive) {
    manager->requestNextTrack();
    manager->update();
    EXPECT_EQ(box.playing(), "combat1.mp3");
    EXPECT_FALSE(musicTrackEnded().load());
    // Nothing has ended: nothing changes.
    manager->update();
    EXPECT_EQ(box.count("play combat1.mp3"), 1);
    endAndUpdate();
    EXPECT_EQ(box.playing(), "combat2.mp3");
    endAndUpdate();
    EXPECT_EQ(box.playing(), "combat1.mp3");
    // An arrival restarts combat 1 from its start: the same piece, made once.
    manager->onNavArrival();
    EXPECT_EQ(box.count("play combat1.mp3"), 3);
    EXPECT_EQ(box.count("make combat1.mp3"), 1);
    EXPECT_EQ(box.count("make combat2.mp3"), 1);
}

// A piece ends on the streaming thread after this frame's update; before
// the next one an event starts a new piece. The raised flag is stale then:
// the next update clears it and starts nothing over the new piece, which is
// followed as usual once it ends itself.
TEST_F(MusicManagerTest, AnEndHeardWhileTheCurrentPieceStillPlaysStartsNothing) {
    manager->requestNextTrack();
    manager->update();
    ASSERT_EQ(box.playing(), "combat1.mp3");
    box.endPlaying();
    manager->playKilledEnemy();
    for (int frame = 0; frame < 10; ++frame) manager->update();
    EXPECT_EQ(box.playing(), "killed.mp3");
    EXPECT_FALSE(musicTrackEnded().load());
    EXPECT_EQ(box.count("play combat1.mp3"), 1);
    endAndUpdate();
    EXPECT_EQ(box.playing(), "combat1.mp3");

    // Any stream's end raises the same flag (menu music, a briefing voice):
    // over whatever piece plays it changes nothing, the take-off piece stays.
    struct Case {
        const char* piece;
        std::function<void(MusicManager&)> start;
    } cases[] = {
        {"takeoff.mp3", [](MusicManager& m) { m.playTakeoff(); }},
        {"combat1.mp3",
         [](MusicManager& m) {
             m.requestNextTrack();
             m.update();
         }},
        {"wingman.mp3", [](MusicManager& m) { m.playWingmanDied(); }},
        {"good.mp3", [this](MusicManager& m) {
             mission.setComplete(true);
             m.onNavArrival();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        manager->reset();
        mission.setComplete(false);
        c.start(*manager);
        ASSERT_EQ(box.playing(), c.piece);
        const size_t before = box.log.size();
        MusicManager::onTrackEnded();
        manager->update();
        EXPECT_EQ(box.playing(), c.piece);
        EXPECT_EQ(box.log.size(), before);
        EXPECT_FALSE(musicTrackEnded().load());
    }

    // The current piece ends between the update's question whether it plays
    // and the clearing of the flag: its end still counts.
    manager->reset();
    mission.setComplete(false);
    manager->requestNextTrack();
    manager->update();
    MusicManager::onTrackEnded();
    box.playingPiece("combat1.mp3")->endAfterNextAnswer();
    manager->update();
    EXPECT_EQ(box.playing(), "combat2.mp3");
    EXPECT_FALSE(musicTrackEnded().load());
}

TEST_F(MusicManagerTest, ShortPiecesAreFollowedByCombatOneOrCalm) {
    struct Case {
        const char* name;
        std::function<void(MusicManager&)> start;
        bool enemiesAlive;
        const char* next;
    } cases[] = {
        {"killed an enemy", [](MusicManager& m) { m.playKilledEnemy(); }, true, "combat1.mp3"},
        {"wingman died", [](MusicManager& m) { m.playWingmanDied(); }, true, "combat1.mp3"},
        {"take-off", [](MusicManager& m) { m.playTakeoff(); }, true, "combat1.mp3"},
        {"killed the last enemy", [](MusicManager& m) { m.playKilledEnemy(); }, false, "noenemies.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->reset();
        mission.setEnemiesAlive(c.enemiesAlive);
        c.start(*manager);
        endAndUpdate();
        EXPECT_EQ(box.playing(), c.next);
    }
    // The take-off piece goes once it has ended.
    EXPECT_EQ(box.count("delete takeoff.mp3"), 1);
}

TEST_F(MusicManagerTest, NothingFollowsTheLandingDeathBriefingOrEjectPiece) {
    struct Case {
        const char* piece;
        std::function<void(MusicManager&)> start;
    } cases[] = {
        {"landing.mp3", [](MusicManager& m) { m.playLanding(); }},
        {"death.mp3", [](MusicManager& m) { m.playDeath(); }},
        {"briefing.mp3", [](MusicManager& m) { m.playBriefing(); }},
        {"eject.mp3", [](MusicManager& m) { m.playEject(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        manager->reset();
        c.start(*manager);
        box.endPlaying();
        const size_t before = box.log.size();
        for (int frame = 0; frame < 100; ++frame) manager->update();
        EXPECT_EQ(box.log.size(), before);
        // The flag waits, except under the looped briefing, which plays on.
        EXPECT_EQ(musicTrackEnded().load(), std::string(c.piece) != "briefing.mp3");
    }
}

TEST_F(MusicManagerTest, AnOverMissionRepeatsOneEndPieceUntilReset) {
    mission.setComplete(true);
    mission.setFailed(true);
    manager->requestNextTrack();
    manager->update();
    EXPECT_EQ(box.playing(), "bad.mp3");
    endAndUpdate();
    EXPECT_EQ(box.playing(), "bad.mp3");
    // Kept even when the failure flag changes.
    mission.setFailed(false);
    manager->onNavArrival();
    EXPECT_EQ(box.playing(), "bad.mp3");
    EXPECT_EQ(box.count("play bad.mp3"), 3);
    EXPECT_EQ(box.count("make bad.mp3"), 1);

    // The next mission chooses afresh.
    manager->reset();
    EXPECT_EQ(box.count("delete bad.mp3"), 1);
    EXPECT_EQ(box.playing(), "");
    EXPECT_FALSE(musicTrackEnded().load());
    manager->requestNextTrack();
    manager->update();
    EXPECT_EQ(box.playing(), "good.mp3");
}

TEST_F(MusicManagerTest, AScriptPieceTakesOverFromTheNextUpdateUntilReset) {
    manager->requestNextTrack();
    manager->update();
    ASSERT_EQ(box.playing(), "combat1.mp3");
    manager->playScriptMusic("script.mp3");
    EXPECT_EQ(box.playing(), "combat1.mp3");
    EXPECT_FALSE(manager->isPlaying());
    manager->update();
    EXPECT_EQ(box.playing(), "script.mp3");
    EXPECT_FALSE(manager->isPlaying());

    // Mission events change nothing; the take-off restarts the script piece.
    manager->playDeath();
    manager->playKilledEnemy();
    manager->reevaluate();
    EXPECT_EQ(box.playing(), "script.mp3");
    manager->playTakeoff();
    EXPECT_EQ(box.playing(), "script.mp3");
    EXPECT_EQ(box.count("play script.mp3"), 2);
    EXPECT_EQ(box.count("make takeoff.mp3"), 0);

    // A second script piece replaces the first from the next update.
    manager->playScriptMusic("other.mp3");
    EXPECT_EQ(box.count("delete script.mp3"), 1);
    manager->update();
    EXPECT_EQ(box.playing(), "other.mp3");

    manager->reset();
    EXPECT_FALSE(manager->isScriptOverride());
    EXPECT_EQ(box.playing(), "");
    manager->playLanding();
    EXPECT_EQ(box.playing(), "landing.mp3");
    EXPECT_TRUE(manager->isPlaying());
}

TEST_F(MusicManagerTest, WithOnlyCombatOneNamedTheMusicFallsSilentAfterOnePass) {
    MusicList list;
    list.combat1 = "combat1.mp3";
    manager = std::make_unique<MusicManager>(list);
    manager->setMaker(box.maker());
    manager->setMission(&mission);
    manager->requestNextTrack();
    manager->update();
    EXPECT_EQ(box.playing(), "combat1.mp3");
    endAndUpdate();
    // Combat 2 is silent and never ends.
    EXPECT_EQ(box.playing(), "");
    for (int frame = 0; frame < 100; ++frame) manager->update();
    EXPECT_EQ(box.count("play combat1.mp3"), 1);
    // The next event brings combat 1 back.
    manager->onNavArrival();
    EXPECT_EQ(box.playing(), "combat1.mp3");
}

TEST_F(MusicManagerTest, ThePlayersDeathReplacesTheWingmanPieceAtOnce) {
    manager->playWingmanDied();
    manager->playDeath();
    EXPECT_EQ(box.playing(), "death.mp3");
    // A death piece made anew replaces the old one, which goes.
    manager->playDeath();
    EXPECT_EQ(box.count("make death.mp3"), 2);
    EXPECT_EQ(box.count("delete death.mp3"), 1);
    EXPECT_EQ(box.playing(), "death.mp3");
}

TEST_F(MusicManagerTest, WithoutAMissionTheEndOfATrackWaits) {
    manager->setMission(nullptr);
    manager->requestNextTrack();
    manager->update();
    manager->onNavArrival();
    EXPECT_EQ(box.playing(), "");
    EXPECT_TRUE(musicTrackEnded().load());
}

TEST_F(MusicManagerTest, TheStreamsNotificationOnlyRaisesTheFlag) {
    MusicManager::onTrackEnded();
    EXPECT_TRUE(musicTrackEnded().load());
    EXPECT_TRUE(box.log.empty());
    manager->update();
    EXPECT_EQ(box.playing(), "combat1.mp3");
}

}  // namespace
