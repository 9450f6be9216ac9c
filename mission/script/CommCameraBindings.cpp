// The mission script's functions for staging: radio messages and the
// script's own comm menu, the cameras, scripted cut scenes, the text
// overlay, music and the sky.
#include "mission/script/MissionBindings.h"

#include <memory>
#include <string>

#include "audio/Sound.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/CommMenu.h"
#include "cockpit/ScriptedCamera.h"
#include "cockpit/TextOverlay.h"
#include "cockpit/cutscenes/ScriptedCutScene.h"
#include "mission/CommQueue.h"
#include "mission/MusicManager.h"
#include "mission/RunningMission.h"
#include "mission/script/BindingSupport.h"
#include "mission/script/CameraBindings.h"
#include "mission/script/HostFunction.h"
#include "mission/script/LuaArgs.h"
#include "mission/script/MissionScreenControl.h"
#include "mission/script/Script.h"
#include "world/ship/Ship.h"

namespace {

using binding::findShip;
using binding::findShipInRead;

// Shared by the fixed, interpolated and dust functions below. Calling Camera_setCameraType with 6
// is the one path shown here that makes this camera the current one.
ScriptedCamera& scriptedCamera() { return *ScriptedCamera::getInstance(); }

// Radio messages that may wait in the queue when a script adds one: some
// minutes of radio, each message holding its sound and texts.
constexpr int MAX_WAITING_MESSAGES = 32;

// Called from run() after any ship lookup and before anything is queued, so a refused message
// leaves the queue unchanged. The ScriptRefusal reaches the calling script as a Lua error through
// hostcall::run. Example: with 32 messages waiting, size() >= 32 holds and the next one is
// refused; with 31 it is pushed and the queue reaches 32.
void refuseWhenRadioIsFull() {
    if (CommQueue::size() >= MAX_WAITING_MESSAGES)
        throw ScriptRefusal("the radio queue is full: at most " + std::to_string(MAX_WAITING_MESSAGES) +
                            " messages wait");
}

// These wrappers turn the ship lookups into Object3d pointers so they match binding::FindObject
// and FindObjectInRead, the function-pointer template arguments of the shared camera functions.
Object3d* findShipObject(const char* id) { return findShip(id); }
Object3d* findShipObjectInRead(lua_State* L, const char* id) { return findShipInRead(L, id); }

// The speaker and side are not arguments here: they come from the found ship's pilot and IFF, and
// the ship itself goes to the queue as the last argument.
struct Comm_playShipVideo {
    const char* soundFile;
    const char* videoFile;
    const char* caption;
    const char* id;
    void read(lua_State* L) {
        soundFile = luaL_checkstring(L, 1);
        videoFile = luaL_checkstring(L, 2);
        caption = luaL_checkstring(L, 3);
        id = luaL_checkstring(L, 4);
    }
    int run(lua_State*) const {
        ship* s = findShip(id);
        // An unknown id returns before the radio check, so a missing ship is dropped quietly even
        // when the queue is full.
        if (!s) return 0;
        refuseWhenRadioIsFull();
        CommQueue::pushFiles(soundFile, videoFile, s->getPilot(), s->getIff(), caption, s);
        return 0;
    }
};

// The caption counts only when exactly five arguments are given.
struct Comm_playVideo {
    const char* soundFile;
    const char* videoFile;
    const char* speaker;
    int side;
    const char* caption;
    void read(lua_State* L) {
        soundFile = luaL_checkstring(L, 1);
        videoFile = luaL_checkstring(L, 2);
        speaker = luaL_checkstring(L, 3);
        side = checkIntArg(L, 4);
        // lua_gettop counts every argument passed, so a call with six arguments also gets an empty
        // caption. With four arguments, argument 5 is never checked.
        caption = lua_gettop(L) == 5 ? luaL_checkstring(L, 5) : "";
    }
    int run(lua_State*) const {
        refuseWhenRadioIsFull();
        // No ship is passed here, where Comm_playShipVideo passes the one it found.
        CommQueue::pushFiles(soundFile, videoFile, speaker, side, caption, nullptr);
        return 0;
    }
};

// The caption counts only when exactly two arguments are given. The queue
// owns the sound from here on.
struct Comm_playSound {
    const char* soundFile;
    const char* caption;
    void read(lua_State* L) {
        soundFile = luaL_checkstring(L, 1);
        caption = lua_gettop(L) == 2 ? luaL_checkstring(L, 2) : "";
    }
    int run(lua_State*) const {
        // The check comes first, so a refused call never builds a Sound.
        refuseWhenRadioIsFull();
        // The unique_ptr owns the Sound until release() hands the raw pointer to pushSound, which
        // is the call marked HandedOver.
        auto sound = std::make_unique<Sound>(soundFile);
        CommQueue::pushSound(sound.release(), "", caption, CommQueue::SoundOwnership::HandedOver);
        return 0;
    }
};

// checkIntArg truncates the script's number to an int. No range check is made here, so what an
// index outside the menu does is up to CommMenu::setText.
struct Comm_setMenuText {
    int index;
    const char* text;
    void read(lua_State* L) {
        index = checkIntArg(L, 1);
        text = luaL_checkstring(L, 2);
    }
    int run(lua_State*) const {
        CommMenu::getInstance()->setText(index, text);
        return 0;
    }
};

struct Comm_setMenuOverride {
    int on;
    // Only a true or false argument passes luaL_checkboolean, so a script passing 1 gets an
    // argument error instead of turning the override on.
    void read(lua_State* L) { on = luaL_checkboolean(L, 1); }
    int run(lua_State*) const {
        CommMenu::getInstance()->setOverride(on != 0);
        return 0;
    }
};

struct Comm_getLastChoice {
    void read(lua_State*) {}
    int run(lua_State* L) const {
        // Takes no arguments, and any extra ones are ignored. The last choice comes back to the
        // script as a Lua number.
        lua_pushnumber(L, CommMenu::getInstance()->getLastChoice());
        return 1;
    }
};

// 0 cockpit, 1 left, 2 right, 3 back, 4 chase, 5 autopilot, 6 scripted; any
// other number leaves the current camera.
struct Camera_setCameraType {
    int type;
    void read(lua_State* L) { type = checkIntArg(L, 1); }
    int run(lua_State*) const {
        Camera* camera = nullptr;
        switch (type) {
            case 0: camera = CockpitCamera::getInstance(); break;
            case 1: camera = LeftCamera::getInstance(); break;
            case 2: camera = RightCamera::getInstance(); break;
            case 3: camera = BackCamera::getInstance(); break;
            case 4: camera = ChaseCamera::getInstance(); break;
            case 5: camera = AutoPilotCamera::getInstance(); break;
            case 6: camera = ScriptedCamera::getInstance(); break;
            // Returning here keeps setCurrent from ever getting a null camera. For example, type 7
            // or -1 leaves the view as it was.
            default: return 0;
        }
        Camera::setCurrent(camera);
        return 0;
    }
};

struct Camera_setFocusShip {
    const char* id;
    void read(lua_State* L) { id = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        // Camera::setTarget is a static call, not one made on the scripted camera. An unknown id
        // keeps the previous target.
        if (ship* s = findShip(id)) Camera::setTarget(s);
        return 0;
    }
};

struct Camera_setLocationFixed {
    Vec3 at;
    // Arguments 1, 2 and 3 are x, y and z. Camera_setLookAtFixed below reads its point the same
    // way.
    void read(lua_State* L) { at = checkVec3Args(L, 1); }
    int run(lua_State*) const {
        scriptedCamera().setLocationFixed(at.x, at.y, at.z);
        return 0;
    }
};

struct Camera_setLookAtFixed {
    Vec3 at;
    void read(lua_State* L) { at = checkVec3Args(L, 1); }
    int run(lua_State*) const {
        scriptedCamera().setLookAtFixed(at.x, at.y, at.z);
        return 0;
    }
};

// Two points and a duration in whole milliseconds.
struct GlideArgs {
    Vec3 from;
    Vec3 to;
    int durationMs;
    void read(lua_State* L) {
        from = checkVec3Args(L, 1);
        // Each checkVec3Args call takes three slots, so the second point starts at 4 and the
        // duration is at 7. Example: (0,0,0, 10,0,0, 2000) glides from the origin to x=10 over
        // 2000 ms.
        to = checkVec3Args(L, 4);
        durationMs = checkIntArg(L, 7);
    }
};

// Both glides inherit GlideArgs::read, so they share one argument layout.
struct Camera_setLocationInterpolated : GlideArgs {
    int run(lua_State*) const {
        scriptedCamera().setLocationInterpolated(from.x, from.y, from.z, to.x, to.y, to.z, durationMs);
        return 0;
    }
};

struct Camera_setLookAtInterpolated : GlideArgs {
    int run(lua_State*) const {
        scriptedCamera().setLookAtInterpolated(from.x, from.y, from.z, to.x, to.y, to.z, durationMs);
        return 0;
    }
};

struct Camera_setShowDust {
    int on;
    void read(lua_State* L) { on = luaL_checkboolean(L, 1); }
    int run(lua_State*) const {
        scriptedCamera().setShowDust(on != 0);
        return 0;
    }
};

// The new scene becomes current at once and runs from the next frame; one
// started inside a scripted scene's function takes that scene's place.
struct Cutscene_start {
    const char* function;
    void read(lua_State* L) { function = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        RunningMission* m = binding::mission();
        // Without a running mission there is no script to hand the scene, so nothing starts.
        if (!m) return 0;
        new ScriptedCutScene(function, m->getScript());  // the current-scene slot owns it
        return 0;
    }
};

// Ends only a scripted scene; the autopilot, landing and the other kinds go on.
struct Cutscene_end {
    void read(lua_State*) {}
    int run(lua_State*) const {
        // dynamic_cast answers null both when no scene is current and when the current one is
        // another kind. In either case nothing ends.
        if (auto* scene = dynamic_cast<ScriptedCutScene*>(CutScene::getCurrent())) scene->finish();
        return 0;
    }
};

struct Overlay_setText {
    const char* text;
    void read(lua_State* L) { text = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        TextOverlay::getInstance()->setText(text);
        return 0;
    }
};

struct Overlay_setEnabled {
    int on;
    void read(lua_State* L) { on = luaL_checkboolean(L, 1); }
    int run(lua_State*) const {
        TextOverlay::getInstance()->setEnabled(on != 0);
        return 0;
    }
};

struct Music_play {
    const char* file;
    void read(lua_State* L) { file = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        MusicManager::getInstance()->playScriptMusic(file);
        return 0;
    }
};

// The whole file name as given: no ending is added.
struct Sector_change {
    const char* file;
    void read(lua_State* L) { file = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        // Without a mission screen the call does nothing.
        if (MissionScreenControl* screen = MissionScreenControl::get()) screen->changeSector(file);
        return 0;
    }
};

}  // namespace

// These five functions name no ship, so they can be added to a table on their own, apart from the
// ship-bound camera functions.
void addViewFunctions(HostFunctionTable& table) {
    table.add("Camera_setLocationFixed", hostFunction<Camera_setLocationFixed>);
    table.add("Camera_setLookAtFixed", hostFunction<Camera_setLookAtFixed>);
    table.add("Camera_setLocationInterpolated", hostFunction<Camera_setLocationInterpolated>);
    table.add("Camera_setLookAtInterpolated", hostFunction<Camera_setLookAtInterpolated>);
    table.add("Overlay_setText", hostFunction<Overlay_setText>);
}

// A later add under an existing name replaces that name's function. The names added here are all
// distinct.
void addCommCameraFunctions(HostFunctionTable& table) {
    table.add("Comm_playShipVideo", hostFunction<Comm_playShipVideo>);
    table.add("Comm_playVideo", hostFunction<Comm_playVideo>);
    table.add("Comm_playSound", hostFunction<Comm_playSound>);
    table.add("Comm_setMenuText", hostFunction<Comm_setMenuText>);
    table.add("Comm_setMenuOverride", hostFunction<Comm_setMenuOverride>);
    table.add("Comm_getLastChoice", hostFunction<Comm_getLastChoice>);
    table.add("Camera_setCameraType", hostFunction<Camera_setCameraType>);
    table.add("Camera_setFocusShip", hostFunction<Camera_setFocusShip>);
    addViewFunctions(table);
    // The shared camera templates are instantiated with the ship lookups, so their ids name
    // mission ships.
    binding::addCameraObjectFunctions<&findShipObject, &findShipObjectInRead>(table);
    table.add("Camera_setShowDust", hostFunction<Camera_setShowDust>);
    table.add("Cutscene_start", hostFunction<Cutscene_start>);
    table.add("Cutscene_end", hostFunction<Cutscene_end>);
    table.add("Overlay_setEnabled", hostFunction<Overlay_setEnabled>);
    table.add("Music_play", hostFunction<Music_play>);
    table.add("Sector_change", hostFunction<Sector_change>);
}
