#include "shell/GameflowBindings.h"

#include <lua.hpp>

#include <string>

#include "mission/script/HostFunction.h"
#include "mission/script/LuaArgs.h"
#include "shell/GameFlowManager.h"
#include "shell/menus/GameFlow.h"

namespace {

// The rooms of the manager's menu screen; null when the manager shows
// another kind of menu.
GameFlow* menuRooms() { return dynamic_cast<GameFlow*>(GameFlowManager::instance()->getGameFlow()); }

// Movies a game-flow script may queue: they play one after the other
// before the menus come back.
constexpr int MAX_QUEUED_MOVIES = 16;

struct Gameflow_addMovie {
    const char* movie;
    const char* soundTrack;
    void read(lua_State* L) {
        movie = luaL_checkstring(L, 1);
        soundTrack = luaL_checkstring(L, 2);
    }
    int run(lua_State*) const {
        GameFlowManager* manager = GameFlowManager::instance();
        if (manager->queuedMovieCount() >= MAX_QUEUED_MOVIES)
            throw ScriptRefusal("the movie queue is full: at most " + std::to_string(MAX_QUEUED_MOVIES) +
                                " movies wait");
        manager->addMovie(movie, soundTrack);
        return 0;
    }
};

// The number is truncated toward zero: 2.9 is room 2, -0.5 room 0. A number
// that names no room throws OutOfBoundsException out of the script call.
struct Gameflow_setStartingRoom {
    int room;
    void read(lua_State* L) { room = checkIntArg(L, 1); }
    int run(lua_State*) const {
        if (GameFlow* rooms = menuRooms()) rooms->setStartingRoom(room);
        return 0;
    }
};

struct Gameflow_setBackgroundSound {
    const char* file;
    void read(lua_State* L) { file = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        if (GameFlow* rooms = menuRooms()) rooms->setBackgroundSound(file);
        return 0;
    }
};

struct Gameflow_setNextMission {
    const char* file;
    void read(lua_State* L) { file = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        GameFlowManager::instance()->setNextMission(file);
        return 0;
    }
};

}  // namespace

void addGameflowFunctions() {
    HostFunctionTable& table = gameflowHostFunctions();
    table.add("Gameflow_addMovie", hostFunction<Gameflow_addMovie>);
    table.add("Gameflow_setStartingRoom", hostFunction<Gameflow_setStartingRoom>);
    table.add("Gameflow_setBackgroundSound", hostFunction<Gameflow_setBackgroundSound>);
    table.add("Gameflow_setNextMission", hostFunction<Gameflow_setNextMission>);
}
