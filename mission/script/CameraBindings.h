#pragma once

// The scripted camera bound to objects that scripts name by id. Mission
// scripts name mission ships, briefing scripts briefing ships: the four
// functions are the same but for the lookup, which each kind passes in.

#include <lua.hpp>

#include "cockpit/ScriptedCamera.h"
#include "core/Vec3.h"
#include "mission/script/HostFunction.h"
#include "mission/script/LuaArgs.h"

class Object3d;

namespace binding {

// The object of that id, or null: for a host function's run() half, and for
// its read() half (which must keep any exception for the script's caller).
using FindObject = Object3d* (*)(const char* id);
using FindObjectInRead = Object3d* (*)(lua_State* L, const char* id);

// An id, then an offset read only when the id names an object.
template <FindObjectInRead findInRead>
struct CameraOffsetArgs {
    Object3d* found;
    Vec3 offset;
    void read(lua_State* L) {
        found = findInRead(L, luaL_checkstring(L, 1));
        if (found) offset = checkVec3Args(L, 2);
    }
};

// The eye follows the object at the offset in world axes.
template <FindObjectInRead findInRead>
struct CameraLocationRelative : CameraOffsetArgs<findInRead> {
    int run(lua_State*) const {
        if (this->found)
            ScriptedCamera::getInstance()->setLocationRelative(this->found, this->offset.x, this->offset.y,
                                                               this->offset.z);
        return 0;
    }
};

// The eye follows the object at the offset in its own axes.
template <FindObjectInRead findInRead>
struct CameraLocationRelativeObject : CameraOffsetArgs<findInRead> {
    int run(lua_State*) const {
        if (this->found)
            ScriptedCamera::getInstance()->setLocationRelativeObject(this->found, this->offset.x, this->offset.y,
                                                                     this->offset.z);
        return 0;
    }
};

template <FindObject find>
struct CameraLookAtRelative {
    const char* id;
    void read(lua_State* L) { id = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        if (Object3d* o = find(id)) ScriptedCamera::getInstance()->setLookAtRelative(o);
        return 0;
    }
};

// Two ids, both read before either is looked up, then a duration read only
// when both name objects.
template <FindObjectInRead findInRead>
struct CameraLookAtInterpolatedObjects {
    Object3d* from;
    Object3d* to;
    int durationMs;
    void read(lua_State* L) {
        const char* fromId = luaL_checkstring(L, 1);
        const char* toId = luaL_checkstring(L, 2);
        from = findInRead(L, fromId);
        to = findInRead(L, toId);
        if (from && to) durationMs = checkIntArg(L, 3);
    }
    int run(lua_State*) const {
        if (from && to) ScriptedCamera::getInstance()->setLookAtInterpolatedObjects(from, to, durationMs);
        return 0;
    }
};

// Camera_setLocationRelative, Camera_setLocationRelativeObject,
// Camera_setLookAtRelative and Camera_setLookAtInterpolatedShips on the
// objects the two lookups find.
template <FindObject find, FindObjectInRead findInRead>
void addCameraObjectFunctions(HostFunctionTable& table) {
    table.add("Camera_setLocationRelative", hostFunction<CameraLocationRelative<findInRead>>);
    table.add("Camera_setLocationRelativeObject", hostFunction<CameraLocationRelativeObject<findInRead>>);
    table.add("Camera_setLookAtRelative", hostFunction<CameraLookAtRelative<find>>);
    table.add("Camera_setLookAtInterpolatedShips", hostFunction<CameraLookAtInterpolatedObjects<findInRead>>);
}

}  // namespace binding
