// comms_transcript: flies the wingman-order fixture mission on the mission
// screen, on a hand-driven clock of 16 ms a frame and a fixed seed, gives
// every wingman order through GameEngine::sendWingmanOrder and prints each
// radio message as it starts: time, speaker and caption. The printout is
// compared with a golden transcript.
//
//   comms_transcript
//
// Sound is off, so every line is a silent two-second one.
#include <GL/glew.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/Constants.h"
#include "core/GameRandom.h"
#include "core/Timer.h"
#include "mission/CommQueue.h"
#include "mission/CommsManager.h"
#include "mission/RunningMission.h"
#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/comms/CommsMission.h"
#include "tests/shell/GameFolder.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SceneProgram.h"
#include "tests/support/TestSupport.h"
#include "world/ship/Ship.h"

namespace {

constexpr uint32_t kFrameMs = 16;
constexpr uint32_t kStart = 1000;

class Transcript {
public:
    Transcript(GameFlowManager& manager) : manager_(manager) {}

    // Frames for the given time; every message that starts is printed.
    void fly(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += kFrameMs) {
            testsupport::fakeTime() += kFrameMs;
            Timer::tick();
            manager_.getCurrentHandler()->idle();
            listen();
        }
    }

    // The player's target is set first (the game may have moved it on).
    void order(int digit, const char* target, const char* what) {
        ship* player = GameEngine::instance()->getMission()->getPlayer();
        player->setTarget(GameEngine::instance()->getMission()->getShipById(target));
        std::printf("%8.3f  -- key %d: %s\n", seconds(), digit, what);
        GameEngine::instance()->sendWingmanOrder(digit);
        listen();
        fly(7000);
    }

private:
    static double seconds() { return (testsupport::fakeTime() - kStart) / 1000.0; }

    // A message starts when the queue goes from idle or pausing to playing.
    void listen() {
        const bool playing = CommQueue::size() > 0 && !CommQueue::isPausing();
        if (playing && !playing_)
            std::printf("%8.3f  %-16s %s\n", seconds(), CommQueue::getSpeaker().c_str(),
                        CommQueue::getCaption().c_str());
        playing_ = playing;
    }

    GameFlowManager& manager_;
    bool playing_ = false;
};

int fly() {
    shelltest::Log log;
    shelltest::RecordingWindow window(log);
    shelltest::ScopedWindow installed(window);
    audiotest::CountingBackend audio;
    audiotest::ScopedBackend backend(&audio);
    CommsManager comms;
    CommsManager::setInstance(&comms);
    shelltest::FakeScreens screens(log, true);
    GameFlowManager manager(screens);
    manager.advance();  // past the splash screen

    commstest::writeMissionComms();
    std::string mission = commstest::ordersMission();
    mission.replace(mission.find("sector=\"none\""), 13, "sector=\"smoke\"");
    testsupport::writeFile("orders.mission.xml", mission);
    manager.startMission("orders.mission.xml", "none");
    GameEngine* engine = GameEngine::instance();
    engine->reshape(400, 300);
    seedGameRand(29);

    Transcript radio(manager);
    radio.fly(500);
    radio.order(1, "krag", "taunt the enemy");
    radio.order(2, "krag", "break and attack");
    radio.order(2, "krag", "form up");
    radio.order(3, "krag", "attack my target");
    radio.order(4, "krag", "wingmen's status");
    radio.order(5, "krag", "help");
    radio.order(1, "hulk", "the neutral's status");
    radio.order(3, "hulk", "attack the neutral");
    radio.order(1, "base", "request landing before the mission is complete");
    engine->getMission()->setScriptControl(true);
    engine->getMission()->setComplete();
    radio.order(1, "base", "request landing");

    engine->endMission(2);
    CommsManager::setInstance(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int window = testsupport::openSceneWindow(argc, argv, "comms transcript", 400, 300);
    if (!window) return 1;
    int status = 1;
    {
        shelltest::GameFolder folder("400x300:16", false);
        folder.addSmokeMission();
        testsupport::ScopedWorkingDir cwd(folder.path());
        loadGlobalConstants("constants.xml");
        testsupport::useFakeClock();
        testsupport::fakeTime() = kStart;
        status = testsupport::runSceneBody(fly);
        testsupport::restoreClock();
    }
    testsupport::closeSceneWindow(window);
    return status;
}
