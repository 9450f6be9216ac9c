// The game's start path flying "controls.mission.xml" in its real window,
// with keys and pointer events sent through the display (XTest) while the
// display's key auto-repeat is on. The mission screen's idle step runs a
// script after each frame that sends the next events, watches what they
// did and prints one line per check:
//   "charge shots N multiplier M silent-while-held yes|no"
//   "afterburner held-frames N off-while-held N after-release on|off"
//   "release NAME held yes|no stopped yes|no", one per key let go in
//   another form than it was pressed in
//   "navigation label before B after B cockpit B"
//   "order log <entries>"
//   "wheel changed nothing yes|no"
//   "cursor X Y expected X Y"
//   "ejected yes|no"
// and, when the mission has ended, "Mission ended with status S".

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Settings.h"
#include "cockpit/Cockpit.h"
#include "cockpit/cutscenes/CutScene.h"
#include "mission/RunningMission.h"
#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls_x11/FakeInput.h"
#include "tests/shell/TestGame.h"
#include "world/World.h"
#include "world/ship/Ship.h"
#include "world/weapons/Weapon.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The mission screen that runs the script after each of its frames.
class ScriptedEngine : public GameEngine {
public:
    void idle() override {
        GameEngine::idle();
        if (step) step();
    }
    std::function<void()> step;
};

class Screens : public shelltest::ProgramScreens {
public:
    using ProgramScreens::ProgramScreens;
    std::unique_ptr<MissionScreen> makeMissionScreen() override {
        auto screen = std::make_unique<ScriptedEngine>();
        engine = screen.get();
        return screen;
    }
    ScriptedEngine* engine = nullptr;
};

ship* player() {
    GameEngine* engine = GameEngine::instance();
    RunningMission* mission = engine ? engine->getMission() : nullptr;
    return mission ? mission->getPlayer() : nullptr;
}

// The player's display; null until the first frame with a player.
Cockpit* cockpit() { return GameEngine::instance() ? GameEngine::instance()->getCockpit() : nullptr; }

// The shots in the World the player fired.
std::vector<weapon*> playerShots() {
    std::vector<weapon*> shots;
    ship* p = player();
    for (Object3d* o : World::instance()->objects()) {
        auto* shot = dynamic_cast<weapon*>(o);
        if (shot && p && shot->getOwner() == p) shots.push_back(shot);
    }
    return shots;
}

const char* yesNo(bool v) { return v ? "yes" : "no"; }

// The steps of the script: each runs once per frame until it returns true.
class EventScript {
public:
    EventScript(FakeInput& keys, shelltest::Log& log) : keys_(keys), log_(log) {}

    void step() {
        if (phase_ >= steps_.size()) return;
        if (steps_[phase_]()) {
            ++phase_;
            since_ = Clock::now();
            frames_ = 0;
        } else {
            ++frames_;
        }
    }

    void build() {
        auto wait = [this](double seconds) { return [this, seconds] { return secondsSince(since_) > seconds; }; };
        // Settle: the window is mapped and drawn, the pointer rests in its
        // centre (mouse steering is on: the centre steers nowhere).
        steps_.push_back([this] { return frames_ > 20 && secondsSince(since_) > 0.5 && player(); });
        steps_.push_back([this] {
            keys_.repeatOn();
            keys_.pointerTo(width() / 2, height() / 2);
            return true;
        });
        steps_.push_back(wait(0.3));
        // Space held for a second and a half on the chargeable gun (its
        // charge takes 0.9 s of game time; a loaded machine delivers the press
        // late, so the hold leaves room).
        steps_.push_back([this] {
            std::cout << "auto-repeat " << (keys_.autoRepeatOn() ? "on" : "off") << std::endl;
            for (weapon* s : playerShots()) before_.insert(s);
            keys_.key("space", true);
            return true;
        });
        steps_.push_back([this] {
            collectShots();
            if (secondsSince(since_) < 1.5) {
                if (!shots_.empty()) firedWhileHeld_ = true;
                return false;
            }
            keys_.key("space", false);
            return true;
        });
        steps_.push_back([this] {
            collectShots();
            if (secondsSince(since_) < 0.5) return false;
            float multiplier = 0.0f;
            for (weapon* s : shots_) multiplier = s->getDamageMultiplier();
            std::cout << "charge shots " << shots_.size() << " multiplier " << multiplier << " silent-while-held "
                      << yesNo(!firedWhileHeld_) << std::endl;
            return true;
        });
        // Tab held for a second.
        steps_.push_back([this] {
            keys_.key("Tab", true);
            return true;
        });
        steps_.push_back([this] {
            ship* p = player();
            if (p->isAfterburning()) {
                burning_ = true;
                ++heldFrames_;
            } else if (burning_) {
                ++offWhileHeld_;
            }
            if (secondsSince(since_) < 1.0) return false;
            keys_.key("Tab", false);
            return true;
        });
        steps_.push_back([this] {
            if (secondsSince(since_) < 0.3) return false;
            std::cout << "afterburner held-frames " << heldFrames_ << " off-while-held " << offWhileHeld_
                      << " after-release " << (player()->isAfterburning() ? "on" : "off") << std::endl;
            return true;
        });
        // Keys let go with a modifier key down, or after another key was
        // tapped: each held control stops on its key's release.
        struct Release {
            const char* name;
            std::vector<std::pair<const char*, bool>> hold, letGo;
            bool (*acting)();
        };
        using Keys = std::vector<std::pair<const char*, bool>>;
        const Release releases[] = {
            {"tab-while-i-tapped", Keys{{"Tab", true}, {"i", true}, {"i", false}}, Keys{{"Tab", false}},
             [] { return player()->isAfterburning(); }},
            // With Shift down, Tab's release never reaches the toolkit's
            // callbacks: the display is asked.
            {"tab-with-shift", Keys{{"Tab", true}}, Keys{{"Shift_L", true}, {"Tab", false}, {"Shift_L", false}},
             [] { return player()->isAfterburning(); }},
            {"q-with-shift", Keys{{"q", true}}, Keys{{"Shift_L", true}, {"q", false}, {"Shift_L", false}},
             [] { return player()->getRoll() < 0.0f; }},
            {"w-with-ctrl", Keys{{"w", true}}, Keys{{"Control_L", true}, {"w", false}, {"Control_L", false}},
             [] { return player()->getRoll() > 0.0f; }},
            {"space-with-ctrl", Keys{{"space", true}},
             Keys{{"Control_L", true}, {"space", false}, {"Control_L", false}}, [] { return player()->isCharging(); }},
            // With Num Lock on, Shift makes the number pad's 9 Page Up;
            // let go after Shift it comes up as '9'.
            {"pad-page-up-shift-first",
             Keys{{"Num_Lock", true}, {"Num_Lock", false}, {"Shift_L", true}, {"KP_Prior", true}},
             Keys{{"Shift_L", false}, {"KP_Prior", false}, {"Num_Lock", true}, {"Num_Lock", false}},
             [] { return player()->getRoll() > 0.0f; }},
        };
        for (const Release& r : releases) {
            steps_.push_back([this, r] {
                for (const auto& k : r.hold) keys_.key(k.first, k.second);
                return true;
            });
            steps_.push_back([this, r] {
                if (secondsSince(since_) < 0.3) return false;
                releaseHeld_ = r.acting();
                for (const auto& k : r.letGo) keys_.key(k.first, k.second);
                return true;
            });
            steps_.push_back([this] {
                if (secondsSince(since_) < 0.3) return false;
                player()->stopRotation();
                return true;
            });
            steps_.push_back([this, r] {
                if (secondsSince(since_) < 0.2) return false;
                std::cout << "release " << r.name << " held " << yesNo(releaseHeld_) << " stopped "
                          << yesNo(!r.acting()) << std::endl;
                return true;
            });
        }
        // Ctrl+N.
        steps_.push_back([this] {
            labelBefore_ = GameEngine::instance()->isNavLabelVisible();
            keys_.key("Control_L", true);
            keys_.key("n", true);
            keys_.key("n", false);
            keys_.key("Control_L", false);
            return true;
        });
        steps_.push_back(wait(0.3));
        steps_.push_back([this] {
            std::cout << "navigation label before " << labelBefore_ << " after "
                      << GameEngine::instance()->isNavLabelVisible() << " cockpit "
                      << (cockpit() ? cockpit()->isNavSelectedVisible() : labelBefore_) << std::endl;
            log_.clear();
            keys_.key("Alt_L", true);
            keys_.key("a", true);
            keys_.key("a", false);
            keys_.key("Alt_L", false);
            return true;
        });
        steps_.push_back(wait(0.3));
        steps_.push_back([this] {
            std::cout << "order log";
            for (const std::string& entry : log_) std::cout << " <" << entry << ">";
            std::cout << std::endl;
            // The wheel, both ways, at the centre.
            wheelBefore_ = snapshot();
            for (unsigned int b : {4u, 5u, 4u, 5u}) {
                keys_.button(b, true);
                keys_.button(b, false);
            }
            return true;
        });
        steps_.push_back(wait(0.3));
        steps_.push_back([this] {
            std::cout << "wheel changed nothing " << yesNo(snapshot() == wheelBefore_) << std::endl;
            keys_.pointerTo(width() / 4, height() / 3);
            return true;
        });
        steps_.push_back(wait(0.3));
        steps_.push_back([this] {
            std::cout << "cursor " << (cockpit() ? cockpit()->getCursorX() : -1) << " "
                      << (cockpit() ? cockpit()->getCursorY() : -1) << " expected " << width() / 4 << " "
                      << height() - height() / 3 << std::endl;
            keys_.pointerTo(width() / 2, height() / 2);
            keys_.key("Control_L", true);
            keys_.key("e", true);
            keys_.key("e", false);
            keys_.key("Control_L", false);
            return true;
        });
        steps_.push_back([this] {
            if (player() && secondsSince(since_) < 2.0) return false;
            std::cout << "ejected " << yesNo(player() == nullptr && CutScene::getCurrent() &&
                                             CutScene::getCurrent()->isA("EjectCutscene"))
                      << std::endl;
            keys_.key("Escape", true);
            keys_.key("Escape", false);
            return true;
        });
    }

private:
    static int width() { return GameEngine::instance()->getWidth(); }
    static int height() { return GameEngine::instance()->getHeight(); }
    void collectShots() {
        for (weapon* s : playerShots())
            if (!before_.count(s)) shots_.insert(s);
    }
    // What the wheel must leave alone.
    std::string snapshot() {
        ship* p = player();
        return std::to_string(p->isAfterburning()) + " " + std::to_string(playerShots().size()) + " " +
               std::to_string(p->getMissileAmmo()) + " " + std::to_string(p->getSelectedGunType()) + " " +
               std::to_string(GameEngine::instance()->isOrdersMenuOpen()) + " " + std::to_string(log_.size());
    }

    FakeInput& keys_;
    shelltest::Log& log_;
    std::vector<std::function<bool()>> steps_;
    size_t phase_ = 0;
    Clock::time_point since_ = Clock::now();
    int frames_ = 0;
    std::set<weapon*> before_;
    std::set<weapon*> shots_;
    bool firedWhileHeld_ = false;
    bool burning_ = false;
    int heldFrames_ = 0;
    int offWhileHeld_ = 0;
    bool labelBefore_ = false;
    bool releaseHeld_ = false;
    std::string wheelBefore_;
};

}  // namespace

int main(int, char** argv) {
    // Mesa's software rasteriser keeps the window's frame buffer to the end
    // of the process, in frames the leak checker cannot name; the controls
    // are leak-checked in process by their GL tests.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    FakeInput keys;
    if (!keys.isOpen()) {
        std::cout << "no display" << std::endl;
        return 1;
    }
    shelltest::Log log;
    controlstest::RecordingParts parts(log);
    installMissionScreenParts(&parts);
    EventScript script(keys, log);
    script.build();
    Screens* made = nullptr;
    Screens screens([&made, &script](shelltest::ScriptedSplash& splash) {
        if (splash.frame++ != 0) return;
        // The game flow manager has made the mission screen by now.
        made->engine->step = [&script] { script.step(); };
        GameFlowManager::instance()->startMission("controls.mission.xml", "none");
    });
    made = &screens;
    screens.onMenuMade = [](shelltest::ProgramMenu& menu) {
        menu.onReturn = [](int status) {
            std::cout << "Mission ended with status " << status << std::endl;
            GameWindow::current().leaveMainLoop();
        };
    };
    installScreenFactory(&screens);
    const int result = shelltest::runGame(argv[0]);
    installMissionScreenParts(nullptr);
    return result;
}
