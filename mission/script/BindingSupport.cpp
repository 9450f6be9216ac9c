/*
 * Looks up the running mission's ships by script id for the Lua bindings. findShipInRead routes
 * the lookup through hostcall::run, so an exception from it is kept for the script's caller
 * instead of crossing Lua.
 */
#include "mission/script/BindingSupport.h"

#include "mission/RunningMission.h"
#include "mission/script/HostFunction.h"

namespace binding {

RunningMission* mission() { return RunningMission::current(); }

ship* findShip(const char* id) {
    RunningMission* m = mission();
    return m ? m->getShipById(id) : nullptr;
}

namespace {

struct Lookup {
    const char* id;
    ship* found;
};

int lookUp(lua_State*, void* data) {
    Lookup* lookup = static_cast<Lookup*>(data);
    lookup->found = findShip(lookup->id);
    return 0;
}

}  // namespace

ship* findShipInRead(lua_State* L, const char* id) {
    Lookup lookup{id, nullptr};
    hostcall::run(L, &lookUp, &lookup);
    return lookup.found;
}

}  // namespace binding
