// The game's start path flying "controls.mission.xml" in its real window,
// with keys and pointer events sent through the display (XTest) while the
// display's key auto-repeat is on. The mission screen's idle step runs a
// script after each frame that sends the next events, watches what they
// did and prints one line per check:
//   "charge shots N multiplier M silent-while-held yes|no"
//   "double-tap shots N": space tapped twice within one frame
//   "afterburner held-frames N off-while-held N after-release on|off"
//   "lag e decoys N", "lag tab presses CODES releases CODES off-while-held
//   N after-release on|off", "lag e-with-ctrl presses CODES releases
//   CODES": keys held over the display's repeats while the game runs slow
//   frames, and the characters the screen received
//   "repeat space-beside-ctrl-2 presses CODES releases CODES": space held
//   over its repeats while '2', pressed before it, is let go under Ctrl
//   "presses NAME CODES releases CODES [orders-menu open|shut]": the
//   characters the screen received while keys were pressed, one row each
//   "release NAME held yes|no [kept yes|no] stopped yes|no", one per key
//   let go in another form than it was pressed in, or where the toolkit
//   never hands its release over ("kept": acting still after other keys
//   came and went)
//   "navigation label before B after B cockpit B"
//   "order log <entries>"
//   "wheel changed nothing yes|no"
//   "cursor X Y expected X Y"
//   "ejected yes|no"
// and, when the mission has ended, "Mission ended with status S" and
//   "keymap looks N max-per-frame M quiet-frames Q looks-when-quiet L
//   requests-per-look A-B lookups K lookup-requests R": how often the event
//   dispatch asked the display which keys are down (at most once a frame,
//   never in the frames well after every key was let go) and what that and
//   its look-ups of a key's codes cost in requests to the display;
//   "event-keys asked N unknown U requests R": how often it asked the key
//   of an event handed over, how often that was not known, and the
//   requests that cost, with those of asking which releases are on their
//   way; "event-requests presses N toolkit T dispatch D
//   releases M toolkit T dispatch D": the most requests the toolkit sent
//   as it took one key press, and the event dispatch as it handled it; the
//   same for one release.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <chrono>
#include <climits>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Settings.h"
#include "cockpit/Cockpit.h"
#include "cockpit/cutscenes/CutScene.h"
#include "mission/RunningMission.h"
#include "shell/EventDispatch.h"
#include "shell/GameEngine.h"
#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls_x11/FakeInput.h"
#include "tests/shell/TestGame.h"
#include "world/World.h"
#include "world/ship/Ship.h"
#include "world/weapons/Weapon.h"

#include <GL/freeglut.h>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The display's keyboard, counted: how often, and at what cost in requests,
// the event dispatch asks it.
class CountingKeyboard : public Keyboard {
public:
    explicit CountingKeyboard(Keyboard& keyboard) : keyboard_(keyboard) {}
    Keys keysGiving(const KeyForm& form, int modifiers) override {
        Keys keys;
        ++lookups;
        lookupRequests += requestsToTheGamesDisplay([&] { keys = keyboard_.keysGiving(form, modifiers); });
        return keys;
    }
    bool tellsKeysDown() override { return keyboard_.tellsKeysDown(); }
    bool repeatsArePresses() override { return keyboard_.repeatsArePresses(); }
    int keyOfEvent(const KeyForm& form, bool down) override {
        int key = -1;
        ++eventKeys;
        eventKeyRequests += requestsToTheGamesDisplay([&] { key = keyboard_.keyOfEvent(form, down); });
        if (key < 0) ++unknownEventKeys;
        return key;
    }
    // Read from the same events kept: its requests count with theirs.
    Keys releasesOnTheirWay() override {
        Keys keys;
        eventKeyRequests += requestsToTheGamesDisplay([&] { keys = keyboard_.releasesOnTheirWay(); });
        return keys;
    }
    bool keysDown(Keys& down) override {
        bool told = false;
        const long requests = requestsToTheGamesDisplay([&] { told = keyboard_.keysDown(down); });
        ++looks;
        ++looksThisFrame;
        fewestRequests = std::min(fewestRequests, requests);
        mostRequests = std::max(mostRequests, requests);
        return told;
    }
    // At the screen's idle step, after the dispatch's look of the frame.
    void endFrame() {
        mostPerFrame = std::max(mostPerFrame, looksThisFrame);
        if (quiet) {
            ++quietFrames;
            looksWhenQuiet += looksThisFrame;
        }
        looksThisFrame = 0;
        quiet = false;
    }
    void print() const {
        std::cout << "keymap looks " << looks << " max-per-frame " << mostPerFrame << " quiet-frames " << quietFrames
                  << " looks-when-quiet " << looksWhenQuiet << " requests-per-look " << fewestRequests << "-"
                  << mostRequests << " lookups " << lookups << " lookup-requests " << lookupRequests << std::endl;
        std::cout << "event-keys asked " << eventKeys << " unknown " << unknownEventKeys << " requests "
                  << eventKeyRequests << std::endl;
    }

    // Set by the script: the next frame comes well after every key was let go.
    bool quiet = false;

private:
    Keyboard& keyboard_;
    int lookups = 0;
    long lookupRequests = 0;
    int eventKeys = 0;
    int unknownEventKeys = 0;
    long eventKeyRequests = 0;
    int looks = 0;
    int looksThisFrame = 0;
    int mostPerFrame = 0;
    int quietFrames = 0;
    int looksWhenQuiet = 0;
    long fewestRequests = LONG_MAX;
    long mostRequests = 0;
};

// The requests sent to the display for each key event the toolkit hands
// over: by the toolkit as it takes the event (and those before it that it
// dropped), counted from the end of the event or frame before; and by the
// event dispatch as it handles it, but for the screen's own work (Esc ends
// the mission, and the window changes mode). Most of one press, most of one
// release.
struct EventRequests {
    struct Most {
        int events = 0;
        long toolkit = 0;
        long dispatch = 0;
    };
    Most presses;
    Most releases;
    unsigned long mark = 0;
    unsigned long entry = 0;
    long screen = 0;

    void markNow() { mark = nextRequestToTheGamesDisplay(); }
    void enter() {
        entry = nextRequestToTheGamesDisplay();
        screen = 0;
    }
    void byTheScreen(const std::function<void()>& work) { screen += requestsToTheGamesDisplay(work); }
    void leave(bool down) {
        const unsigned long now = nextRequestToTheGamesDisplay();
        if (now != 0 && mark != 0) {
            Most& most = down ? presses : releases;
            ++most.events;
            most.toolkit = std::max(most.toolkit, static_cast<long>(entry - mark));
            most.dispatch = std::max(most.dispatch, static_cast<long>(now - entry) - screen);
        }
        markNow();
    }
    void print() const {
        std::cout << "event-requests presses " << presses.events << " toolkit " << presses.toolkit << " dispatch "
                  << presses.dispatch << " releases " << releases.events << " toolkit " << releases.toolkit
                  << " dispatch " << releases.dispatch << std::endl;
    }
};

EventRequests& eventRequests() {
    static EventRequests counted;
    return counted;
}

template <void (*handle)(unsigned char, int, int), bool down>
void countedKey(unsigned char key, int x, int y) {
    eventRequests().enter();
    handle(key, x, y);
    eventRequests().leave(down);
}

template <void (*handle)(int, int, int), bool down>
void countedSpecial(int key, int x, int y) {
    eventRequests().enter();
    handle(key, x, y);
    eventRequests().leave(down);
}

// The pointer's events are no key's: what they cost counts for none.
void uncountedMotion(int x, int y) {
    onMotion(x, y);
    eventRequests().markNow();
}

void uncountedMouse(int button, int state, int x, int y) {
    onMouse(button, state, x, y);
    eventRequests().markNow();
}

// The toolkit's window with its keyboard, and the requests of its key
// events, counted.
class CountingWindow : public GlutGameWindow {
public:
    Keyboard& keyboard() override { return counting; }
    void registerCallbacks() override {
        GlutGameWindow::registerCallbacks();
        glutKeyboardFunc(countedKey<onKeyboard, true>);
        glutKeyboardUpFunc(countedKey<onKeyboardUp, false>);
        glutSpecialFunc(countedSpecial<onSpecial, true>);
        glutSpecialUpFunc(countedSpecial<onSpecialUp, false>);
        glutMotionFunc(uncountedMotion);
        glutPassiveMotionFunc(uncountedMotion);
        glutMouseFunc(uncountedMouse);
    }
    CountingKeyboard counting{GlutGameWindow::keyboard()};
};

CountingWindow& window() {
    static CountingWindow w;
    return w;
}

// The mission screen that runs the script after each of its frames, then
// sleeps while the script has it run slow frames; it keeps the characters
// it receives while the script asks, and then passes on none of them if
// the script says so.
class ScriptedEngine : public GameEngine {
public:
    void idle() override {
        window().counting.endFrame();
        GameEngine::idle();
        if (step) step();
        if (lagMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(lagMs));
        eventRequests().markNow();
    }
    void keyboard(unsigned char key, int x, int y) override {
        if (keeping) pressed.push_back(key);
        if (!swallowing) eventRequests().byTheScreen([&] { GameEngine::keyboard(key, x, y); });
    }
    void keyboardUp(unsigned char key, int x, int y) override {
        if (keeping) released.push_back(key);
        if (!swallowing) eventRequests().byTheScreen([&] { GameEngine::keyboardUp(key, x, y); });
    }
    void special(int key, int x, int y) override {
        eventRequests().byTheScreen([&] { GameEngine::special(key, x, y); });
    }
    void specialUp(int key, int x, int y) override {
        eventRequests().byTheScreen([&] { GameEngine::specialUp(key, x, y); });
    }
    // Keeps the characters from now on, none before; passes them on or not.
    void keepFromNow(bool passOn) {
        pressed.clear();
        released.clear();
        keeping = true;
        swallowing = !passOn;
    }
    // The characters kept, with that code when it is not 0.
    static std::string list(const std::vector<int>& keys, int code = 0) {
        std::string text;
        for (int key : keys)
            if (code == 0 || key == code) text += (text.empty() ? "" : " ") + std::to_string(key);
        return text.empty() ? "none" : text;
    }
    std::function<void()> step;
    int lagMs = 0;
    bool keeping = false;
    bool swallowing = false;
    std::vector<int> pressed;
    std::vector<int> released;
};

ScriptedEngine& scripted() { return dynamic_cast<ScriptedEngine&>(*GameEngine::instance()); }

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

// One thing the script does at the display: a key goes down or up, or the
// keyboard focus moves.
struct Action {
    enum Kind { Key, Away, Back, Remap, Restore, Pause, Timer } kind;
    const char* name;
    bool down;
    // Remap: the key's two new symbols.
    const char* first = nullptr;
    const char* second = nullptr;
    // Pause: how long the script waits, within the frame; Timer: how long
    // the timer waits before the key goes.
    int ms = 0;
};

Action down(const char* name) { return {Action::Key, name, true}; }
Action up(const char* name) { return {Action::Key, name, false}; }
Action focusAway() { return {Action::Away, nullptr, false}; }
Action focusBack() { return {Action::Back, nullptr, false}; }
// The layout changes: the key gives these two symbols, alone and with
// Shift; and back.
Action remap(const char* name, const char* first, const char* second) {
    return {Action::Remap, name, false, first, second};
}
Action restoreLayout() { return {Action::Restore, nullptr, false}; }
Action pause(int ms) { return {Action::Pause, nullptr, false, nullptr, nullptr, ms}; }
// The key goes down or up from a toolkit timer, which runs after the
// toolkit has read the frame's events and before the frame's look at the
// keyboard; after a wait, where one is given. The timers of one frame run
// in turn.
Action downFromATimer(const char* name, int waitMs = 0) {
    return {Action::Timer, name, true, nullptr, nullptr, waitMs};
}
Action upFromATimer(const char* name, int waitMs = 0) {
    return {Action::Timer, name, false, nullptr, nullptr, waitMs};
}

// The keys the timers send, in turn, and the display they go through.
FakeInput* timerKeys = nullptr;
std::deque<Action> timerActions;

void sendTimerKey(int) {
    const Action action = timerActions.front();
    timerActions.pop_front();
    if (action.ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(action.ms));
    timerKeys->key(action.name, action.down);
    timerKeys->sync();
}

std::vector<Action> join(std::vector<Action> a, const std::vector<Action>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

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
        // Space tapped twice within one frame: the taps are sent from the
        // mission's idle step, which then holds the frame past the gun's
        // refire delay (220 ms), so both charges can fire.
        steps_.push_back([this] {
            shots_.clear();
            before_.clear();
            for (weapon* s : playerShots()) before_.insert(s);
            keys_.key("space", true);
            keys_.key("space", false);
            keys_.key("space", true);
            keys_.key("space", false);
            keys_.sync();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return true;
        });
        steps_.push_back([this] {
            collectShots();
            if (secondsSince(since_) < 0.5) return false;
            std::cout << "double-tap shots " << shots_.size() << std::endl;
            return true;
        });
        // Tab held for a second.
        steps_.push_back([this] {
            keys_.key("Tab", true);
            return true;
        });
        steps_.push_back([this] {
            watchAfterburner();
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
        // Slow frames (250 ms each), with the display repeating a held key
        // every 50 ms from 150 ms on: the key held over its repeats is one
        // press and one release. Each key is let go 200 ms into a frame,
        // behind the repeats of that frame.
        auto letGoLate = [this](const char* name) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            keys_.key(name, false);
            keys_.sync();
        };
        // 'e' launches a decoy at each press.
        steps_.push_back([this] {
            scripted().lagMs = 250;
            decoysBefore_ = player()->getDecoys();
            keys_.key("e", true);
            return true;
        });
        steps_.push_back([this, letGoLate] {
            if (secondsSince(since_) < 1.2) return false;
            letGoLate("e");
            return true;
        });
        steps_.push_back([this] {
            if (secondsSince(since_) < 0.8) return false;
            std::cout << "lag e decoys " << decoysBefore_ - player()->getDecoys() << std::endl;
            scripted().keepFromNow(true);
            burning_ = false;
            heldFrames_ = 0;
            offWhileHeld_ = 0;
            keys_.key("Tab", true);
            return true;
        });
        // Tab: the afterburner burns from the first frame to the release,
        // and goes out once.
        steps_.push_back([this, letGoLate] {
            watchAfterburner();
            if (secondsSince(since_) < 1.2) return false;
            letGoLate("Tab");
            return true;
        });
        steps_.push_back([this] {
            if (secondsSince(since_) < 0.8) return false;
            ScriptedEngine& engine = scripted();
            std::cout << "lag tab presses " << ScriptedEngine::list(engine.pressed, 9) << " releases "
                      << ScriptedEngine::list(engine.released, 9) << " off-while-held " << offWhileHeld_
                      << " after-release " << (player()->isAfterburning() ? "on" : "off") << std::endl;
            // 'e' again, and Ctrl down while it is held: its repeats are
            // Ctrl+E (5), which would eject; the screen passes none of them
            // on here.
            engine.keepFromNow(false);
            keys_.key("e", true);
            return true;
        });
        steps_.push_back([this] {
            if (secondsSince(since_) < 0.6) return false;
            keys_.key("Control_L", true);
            return true;
        });
        steps_.push_back([this, letGoLate] {
            if (secondsSince(since_) < 0.6) return false;
            letGoLate("e");
            return true;
        });
        steps_.push_back([this] {
            if (secondsSince(since_) < 0.3) return false;
            keys_.key("Control_L", false);
            return true;
        });
        steps_.push_back([this] {
            if (secondsSince(since_) < 0.8) return false;
            ScriptedEngine& engine = scripted();
            std::cout << "lag e-with-ctrl presses " << ScriptedEngine::list(engine.pressed) << " releases "
                      << ScriptedEngine::list(engine.released) << std::endl;
            engine.keeping = false;
            engine.swallowing = false;
            engine.lagMs = 0;
            return true;
        });
        // Space held over its repeats while '2', held from before it, comes
        // up under Ctrl (0, as space gives with Ctrl): one press and one
        // release of space, so its charge fires once, at the end.
        steps_.push_back([this] {
            scripted().keepFromNow(true);
            keys_.key("2", true);
            keys_.key("space", true);
            return true;
        });
        steps_.push_back([this] {
            if (secondsSince(since_) < 0.3) return false;
            keys_.key("Control_L", true);
            keys_.key("2", false);
            keys_.key("Control_L", false);
            return true;
        });
        steps_.push_back([this] {
            if (secondsSince(since_) < 0.5) return false;
            keys_.key("space", false);
            return true;
        });
        steps_.push_back([this] {
            if (secondsSince(since_) < 0.3) return false;
            ScriptedEngine& engine = scripted();
            std::cout << "repeat space-beside-ctrl-2 presses " << ScriptedEngine::list(engine.pressed, ' ')
                      << " releases " << ScriptedEngine::list(engine.released, ' ') << std::endl;
            engine.keeping = false;
            return true;
        });
        // Every press a key makes reaches the screen: a second key of the
        // character of one held, a double tap whose first press the frame's
        // look finds on its way, a digit tapped within a frame while the
        // pad's arrow on its key is held, a tap in slow frames. Each row is
        // a list of frames (0.3 s apart, or slow ones) of keys sent; the
        // screen counts the characters it receives (and passes them on only
        // where the row says).
        struct Presses {
            const char* name;
            std::vector<std::vector<Action>> frames;
            bool passOn = false;
            int lagMs = 0;
        };
        const std::vector<Action> numLockKey = {down("Num_Lock"), up("Num_Lock")};
        const Presses pressRows[] = {
            {"minus-beside-pad-minus", {{down("minus")}, {down("KP_Subtract")}, {up("minus"), up("KP_Subtract")}}},
            {"minus-beside-pad-minus-within-a-frame",
             {{down("minus"), down("KP_Subtract")}, {up("KP_Subtract"), up("minus")}}},
            {"return-beside-pad-enter", {{down("Return")}, {down("KP_Enter")}, {up("KP_Enter")}, {up("Return")}}},
            {"one-beside-pad-one", {numLockKey, {down("1")}, {down("KP_1")}, join({up("1"), up("KP_1")}, numLockKey)}},
            {"d-tapped-twice-as-the-look-finds-it-on-its-way",
             {{down("Up")}, {downFromATimer("d")}, {up("d"), down("d"), up("d")}, {up("Up")}}},
            {"digit-tapped-beside-its-pad-arrow",
             {{down("KP_2")}, {down("c"), up("c"), down("2"), up("2")}, {up("KP_2")}},
             true},
            // Tab held under Shift over 70 repeats, which the toolkit drops
            // (Shift+Tab gives nothing), then alone: one press, as it gives
            // Tab.
            {"tab-repeating-under-shift-then-alone",
             {{down("Shift_L"), down("Tab")}, {pause(1700)}, {pause(1700)}, {up("Shift_L")}, {up("Tab")}}},
            {"d-tapped-in-slow-frames", {{down("d"), pause(30), up("d"), pause(40), down("d")}, {up("d")}}, false,
             250},
            // A key let go from a timer 80 ms in, its last repeat (every
            // 50 ms) and its release unread until the frame's look finds it
            // up: one press each hold. Tab let go under Shift gives nothing:
            // its repeat before Shift went down is no press either, and a
            // tap after Shift within that look is one (after 'x', tapped
            // between).
            {"d-let-go-from-a-timer-behind-its-last-repeat",
             {{down("d")}, {upFromATimer("d", 80)}, {down("d")}, {upFromATimer("d", 80)}, {down("d")},
              {upFromATimer("d", 80)}, {down("d")}, {upFromATimer("d", 80)}}},
            {"tab-let-go-under-shift-behind-its-last-repeat-then-tapped",
             {{down("Tab")},
              {downFromATimer("Shift_L", 80), upFromATimer("Tab"), upFromATimer("Shift_L"), downFromATimer("x"),
               upFromATimer("x"), downFromATimer("Tab"), upFromATimer("Tab")}}},
        };
        for (const Presses& row : pressRows) {
            for (size_t i = 0; i < row.frames.size(); ++i) {
                steps_.push_back([this, row, i] {
                    if (i == 0) {
                        scripted().keepFromNow(row.passOn);
                        scripted().lagMs = row.lagMs;
                    } else if (!row.frames[i - 1].empty() && row.frames[i - 1].back().kind == Action::Timer) {
                        // The frame right after the timer's, at once: its
                        // look found the timer's keys as they went.
                    } else if (secondsSince(since_) < (row.lagMs > 0 ? 0.5 : 0.3)) {
                        return false;
                    }
                    send(row.frames[i]);
                    // On their way to the game before its next events.
                    keys_.sync();
                    return true;
                });
            }
            steps_.push_back([this, row] {
                if (secondsSince(since_) < 0.8) return false;
                ScriptedEngine& engine = scripted();
                std::cout << "presses " << row.name << " " << ScriptedEngine::list(engine.pressed) << " releases "
                          << ScriptedEngine::list(engine.released);
                if (row.passOn) std::cout << " orders-menu " << (engine.isOrdersMenuOpen() ? "open" : "shut");
                std::cout << std::endl;
                engine.keeping = false;
                engine.swallowing = false;
                engine.lagMs = 0;
                return true;
            });
        }
        // Keys let go with a modifier key down, or after another key was
        // tapped, or with the focus on another window: each held control
        // stops once its key is up, and not while it is down.
        struct Release {
            const char* name;
            std::vector<Action> hold, letGo;
            bool (*acting)();
            // Sent while the control is held; it must act still after them.
            std::vector<Action> meanwhile = {};
            // Sent once the row is done.
            std::vector<Action> after = {};
        };
        auto afterburning = [] { return player()->isAfterburning(); };
        auto rollNegative = [] { return player()->getRoll() < 0.0f; };
        auto rollPositive = [] { return player()->getRoll() > 0.0f; };
        auto yawLeft = [] { return player()->getYaw() > 0.0f; };
        auto pitchUp = [] { return player()->getPitch() > 0.0f; };
        auto charging = [] { return player()->isCharging(); };
        const std::vector<Action> numLock = {down("Num_Lock"), up("Num_Lock")};
        const Release releases[] = {
            {"tab-while-i-tapped", {down("Tab"), down("i"), up("i")}, {up("Tab")}, afterburning},
            // With Shift down, Tab's release never reaches the toolkit's
            // callbacks: the display is asked.
            {"tab-with-shift", {down("Tab")}, {down("Shift_L"), up("Tab"), up("Shift_L")}, afterburning},
            {"q-with-shift", {down("q")}, {down("Shift_L"), up("q"), up("Shift_L")}, rollNegative},
            {"w-with-ctrl", {down("w")}, {down("Control_L"), up("w"), up("Control_L")}, rollPositive},
            {"space-with-ctrl", {down("space")}, {down("Control_L"), up("space"), up("Control_L")}, charging},
            // With Num Lock on, Shift makes the number pad's 9 Page Up;
            // let go after Shift it comes up as '9'.
            {"pad-page-up-shift-first", join(numLock, {down("Shift_L"), down("KP_Prior")}),
             join({up("Shift_L"), up("KP_Prior")}, numLock), rollPositive},
            // Ctrl, Tab, Shift, then Tab let go: the toolkit drops it.
            {"ctrl-tab-then-shift", {down("Control_L"), down("Tab"), down("Shift_L")},
             {up("Tab"), up("Shift_L"), up("Control_L")}, afterburning},
            // Tab let go with Ctrl down is 9, as Ctrl+I gives, and space 0,
            // as Ctrl+2 gives: neither ends the key held beside it.
            {"tab-with-ctrl-while-i-held", {down("Tab"), down("i")},
             {down("Control_L"), up("Tab"), up("Control_L"), up("i")}, afterburning},
            {"space-with-ctrl-while-2-held", {down("space"), down("2")},
             {down("Control_L"), up("space"), up("Control_L"), up("2")}, charging},
            // Num Lock on, Shift and the pad's 8 (Up) or 7 (Home), let go
            // with Ctrl down: 127 and 31.
            {"pad-8-with-ctrl", join(numLock, {down("Shift_L"), down("KP_8")}),
             join({up("Shift_L"), down("Control_L"), up("KP_8"), up("Control_L")}, numLock), pitchUp},
            {"pad-7-with-ctrl", join(numLock, {down("Shift_L"), down("KP_7")}),
             join({up("Shift_L"), down("Control_L"), up("KP_7"), up("Control_L")}, numLock), rollNegative},
            // The focus goes to another window, the key comes up there: the
            // control is out before the focus comes back.
            {"tab-focus-elsewhere", {down("Tab")}, {focusAway(), up("Tab")}, afterburning, {}, {focusBack()}},
            {"left-focus-elsewhere", {down("Left")}, {focusAway(), up("Left")}, yawLeft, {}, {focusBack()}},
            // Left held keeps turning while Shift+4 is tapped and let go
            // after Shift (the pad's 4 gives Left too).
            {"left-while-shift-4", {down("Left")}, {up("Left")}, yawLeft,
             {down("Shift_L"), down("4"), up("Shift_L"), up("4")}},
            // Two keys that give one form: it acts until both are up.
            {"tab-beside-ctrl-i", {down("Control_L"), down("i"), down("Tab")}, {up("Tab"), up("Control_L")},
             afterburning, {up("i")}},
            {"left-beside-pad-4", {down("Left"), down("KP_4")}, {up("KP_4")}, yawLeft, {up("Left")}},
            // A '4' pressed while the focus was elsewhere and let go here is
            // no release of the pad's 4 (Left) held.
            {"pad-left-while-stray-4", {focusAway(), down("4"), focusBack(), down("KP_4")}, {up("KP_4")}, yawLeft,
             {up("4")}},
            // The layout changes while 'q' is held, so that its key comes up
            // as 'a'.
            {"q-while-the-layout-changes", {down("q")}, {up("q")}, rollNegative, {remap("q", "a", "A")},
             {restoreLayout()}},
        };
        // The arrows steer only without mouse steering.
        steps_.push_back([] {
            Settings::instance()->setMouse(false);
            return true;
        });
        for (const Release& r : releases) {
            steps_.push_back([this, r] {
                // Each row from a clean start: every key is up, and nothing
                // the rows before left held or acting counts.
                clearPendingEventException();
                GameEngine::instance()->clearControls();
                player()->stopRotation();
                send(r.hold);
                return true;
            });
            steps_.push_back([this, r] {
                if (secondsSince(since_) < 0.3) return false;
                releaseHeld_ = r.acting();
                send(r.meanwhile);
                return true;
            });
            if (!r.meanwhile.empty()) {
                steps_.push_back([this] {
                    if (secondsSince(since_) < 0.3) return false;
                    player()->stopRotation();
                    return true;
                });
                steps_.push_back([this, r] {
                    if (secondsSince(since_) < 0.2) return false;
                    releaseKept_ = r.acting();
                    return true;
                });
            }
            steps_.push_back([this, r] {
                send(r.letGo);
                return true;
            });
            steps_.push_back([this] {
                quietAfter(3);
                if (secondsSince(since_) < 0.3) return false;
                player()->stopRotation();
                return true;
            });
            steps_.push_back([this, r] {
                quietAfter(0);
                if (secondsSince(since_) < 0.2) return false;
                std::cout << "release " << r.name << " held " << yesNo(releaseHeld_);
                if (!r.meanwhile.empty()) std::cout << " kept " << yesNo(releaseKept_);
                std::cout << " stopped " << yesNo(!r.acting()) << std::endl;
                send(r.after);
                return true;
            });
        }
        steps_.push_back([] {
            Settings::instance()->setMouse(true);
            return true;
        });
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
    void send(const std::vector<Action>& actions) {
        for (const Action& a : actions) {
            if (a.kind == Action::Key) {
                keys_.key(a.name, a.down);
            } else if (a.kind == Action::Away) {
                keys_.focusElsewhere();
            } else if (a.kind == Action::Back) {
                keys_.focusBack();
            } else if (a.kind == Action::Remap) {
                keys_.remap(a.name, a.first, a.second);
            } else if (a.kind == Action::Pause) {
                keys_.sync();
                std::this_thread::sleep_for(std::chrono::milliseconds(a.ms));
            } else if (a.kind == Action::Timer) {
                timerKeys = &keys_;
                timerActions.push_back(a);
                glutTimerFunc(0, sendTimerKey, 0);
            } else {
                keys_.restoreKeys();
            }
        }
    }
    // A frame with Tab held: burning, or out after it burned.
    void watchAfterburner() {
        if (player()->isAfterburning()) {
            burning_ = true;
            ++heldFrames_;
        } else if (burning_) {
            ++offWhileHeld_;
        }
    }
    // From that many frames into the step on, every key has been let go
    // long enough for the dispatch to have seen it.
    void quietAfter(int frames) {
        if (frames_ >= frames) window().counting.quiet = true;
    }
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
    bool releaseKept_ = false;
    int decoysBefore_ = 0;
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
    GameWindow::install(&window());
    const int result = shelltest::runGame(argv[0]);
    window().counting.print();
    eventRequests().print();
    GameWindow::install(nullptr);
    installMissionScreenParts(nullptr);
    return result;
}
