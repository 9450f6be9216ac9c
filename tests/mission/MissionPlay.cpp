/*
 * Supplies the running-mission tests with mission files assembled from ship and navpoint parts,
 * Lua-callable host functions, a shared log and an ordered end-of-mission clean-up. Each host
 * function is a small struct: read takes and checks its arguments from the Lua stack into fields,
 * and run acts on them and returns how many values it pushed. Most act on
 * RunningMission::current() through mission(), which throws when no mission runs; test_isRunning
 * reports that state instead. addTestFunctions registers every struct under its script name in
 * missionHostFunctions().
 */
#include "tests/mission/MissionPlay.h"

#include <lua.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Timer.h"
#include "graphics/LightManager.h"
#include "mission/CommQueue.h"
#include "mission/RunningMission.h"
#include "world/ship/ShipRecord.h"
#include "mission/script/HostFunction.h"
#include "mission/script/LuaArgs.h"
#include "tests/support/TestSupport.h"
#include "video/MovieFactory.h"
#include "world/World.h"
#include "world/ship/ShipFactory.h"

namespace missionplay {

namespace fs = std::filesystem;

// overwrite_existing replaces files already in the working directory. music.xml is written after
// the copy, so it replaces any music.xml the data set brings.
void copyDemoData(const std::string& dataDir) {
    fs::copy(dataDir, fs::current_path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    testsupport::writeFile("music.xml", "<?xml version=\"1.0\"?>\n<music/>\n");
}

namespace {

// %g keeps six significant digits and drops trailing zeros. For example, 300.0f becomes "300" and
// -0.5f becomes "-0.5", which keeps the written attributes short.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string pointXml(Vec3 p) {
    return "<point x=\"" + number(p.x) + "\" y=\"" + number(p.y) + "\" z=\"" + number(p.z) + "\"/>\n";
}

std::string locationXml(Vec3 p) { return "<location>\n" + pointXml(p) + "</location>\n"; }

}  // namespace

// attributes and hooks are written as raw text. A script child appears only when hooks is
// non-empty, and the location always comes last. For example, {"kestrel", "scriptid=\"a\"",
// Vec3(1,0,0), ""} gives a ship element holding only a location with point (1, 0, 0).
std::string shipXml(const ShipLine& s) {
    std::string xml = "<ship name=\"" + s.type + "\" " + s.attributes + ">\n";
    if (!s.hooks.empty()) xml += "<script " + s.hooks + "/>\n";
    return xml + locationXml(s.at) + "</ship>\n";
}

std::string navpointXml(const std::string& name, int waves, const std::vector<ShipLine>& ships, Vec3 at,
                        const std::string& extra) {
    // numships is taken from ships.size(), so the declared count always equals the ship elements
    // written below it.
    std::string xml = "<navpoint name=\"" + name + "\" numships=\"" + std::to_string(ships.size()) +
                      "\" numwaves=\"" + std::to_string(waves) + "\">\n";
    for (const ShipLine& s : ships) xml += shipXml(s);
    // extra goes after the ships and before the location, which is the order the function's
    // callers rely on for asteroids and script elements.
    return xml + extra + locationXml(at) + "</navpoint>\n";
}

std::string missionXml(const std::string& name, const std::vector<std::string>& navpoints,
                       const std::string& objectives, const std::string& attributes) {
    // sector is always "none". The navpoints count comes from the vector's size, and attributes go
    // onto the root element after the sector.
    std::string xml = "<?xml version=\"1.0\"?>\n<mission name=\"" + name + "\" sector=\"none\" " + attributes +
                      ">\n<navpoints number=\"" + std::to_string(navpoints.size()) + "\">\n";
    for (const std::string& n : navpoints) xml += n;
    return xml + "</navpoints>\n" + objectives + "</mission>\n";
}

// A single static list shared by test_log and every reader. Nothing here clears it, so readers
// keep their own count of lines already seen.
std::vector<std::string>& log() {
    static std::vector<std::string> lines;
    return lines;
}

namespace {

// Throws instead of returning null, so a host function called with no mission running fails loudly
// rather than dereferencing null.
RunningMission& mission() {
    RunningMission* m = RunningMission::current();
    if (!m) throw std::logic_error("no mission runs");
    return *m;
}

struct Log {
    const char* text;
    void read(lua_State* L) { text = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        // push_back copies the characters into a std::string, so the log does not keep the pointer
        // into Lua's string.
        log().push_back(text);
        return 0;
    }
};

struct SetScriptControl {
    int on;
    void read(lua_State* L) { on = luaL_checkboolean(L, 1); }
    int run(lua_State*) const {
        // The int from the argument check is turned into a bool with != 0.
        mission().setScriptControl(on != 0);
        return 0;
    }
};

struct SetTotalScore {
    int score;
    void read(lua_State* L) { score = checkIntArg(L, 1); }
    int run(lua_State*) const {
        mission().setTotalScore(score);
        return 0;
    }
};

struct SetOverallPercent {
    double percent;
    void read(lua_State* L) { percent = luaL_checknumber(L, 1); }
    int run(lua_State*) const {
        // The Lua number is a double; it is narrowed to float for the mission.
        mission().setOverallPercent(static_cast<float>(percent));
        return 0;
    }
};

struct SetFormation {
    int index;
    void read(lua_State* L) { index = checkIntArg(L, 1); }
    int run(lua_State*) const {
        mission().setFormation(index);
        return 0;
    }
};

struct SetPlayerTraitor {
    void read(lua_State*) {}
    int run(lua_State*) const {
        mission().setPlayerTraitor();
        return 0;
    }
};

struct SetEnemiesAreAlive {
    int on;
    void read(lua_State* L) { on = luaL_checkboolean(L, 1); }
    int run(lua_State*) const {
        mission().setEnemiesAreAlive(on != 0);
        return 0;
    }
};

struct SetNextNav {
    int index;
    void read(lua_State* L) { index = checkIntArg(L, 1); }
    int run(lua_State*) const {
        mission().setNextScriptNavpoint(index);
        return 0;
    }
};

struct SetFailed {
    void read(lua_State*) {}
    int run(lua_State*) const {
        mission().setFailed();
        return 0;
    }
};

struct SetAccomplished {
    void read(lua_State*) {}
    int run(lua_State*) const {
        mission().setAccomplished();
        return 0;
    }
};

struct IsRunning {
    void read(lua_State*) {}
    int run(lua_State* L) const {
        lua_pushboolean(L, RunningMission::current() != nullptr);
        return 1;
    }
};

struct CreateShip {
    const char* type;
    void read(lua_State* L) { type = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        ShipRecord record;
        // Only the type is set, so the record keeps ShipRecord's default alignment of -1, which is
        // the enemy side.
        record.setShipType(type);
        mission().createShip(record);
        return 0;
    }
};

struct AddShip {
    const char* type;
    const char* id;
    int side;
    void read(lua_State* L) {
        type = luaL_checkstring(L, 1);
        id = luaL_checkstring(L, 2);
        side = checkIntArg(L, 3);
    }
    int run(lua_State*) const {
        ShipRecord record;
        record.setShipType(type);
        record.scriptId = id;
        record.setAlignment(side);
        // Every added ship starts at (0, 0, 300), whatever the script asks.
        record.setLocation(Vec3(0, 0, 300));
        mission().addShip(record);
        return 0;
    }
};

struct Destroy {
    const char* id;
    void read(lua_State* L) { id = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        // An id that matches no ship is ignored, and the script gets no error.
        if (ship* s = mission().getShipById(id)) s->destroy();
        return 0;
    }
};

struct Remove {
    const char* id;
    void read(lua_State* L) { id = luaL_checkstring(L, 1); }
    int run(lua_State*) const {
        if (ship* s = mission().getShipById(id)) s->remove();
        return 0;
    }
};

struct ShipName {
    const char* id;
    void read(lua_State* L) { id = luaL_checkstring(L, 1); }
    int run(lua_State* L) const {
        ship* s = mission().getShipById(id);
        // Pushes nil when the id matches no ship, so a script can test the result against nil.
        if (s) lua_pushstring(L, s->getName().c_str());
        else lua_pushnil(L);
        return 1;
    }
};

}  // namespace

// The scenario calls this before it constructs its RunningMission, so the names exist when the
// mission's script runs.
void addTestFunctions() {
    HostFunctionTable& table = missionHostFunctions();
    table.add("test_log", hostFunction<Log>);
    table.add("test_setScriptControl", hostFunction<SetScriptControl>);
    table.add("test_setTotalScore", hostFunction<SetTotalScore>);
    table.add("test_setOverallPercent", hostFunction<SetOverallPercent>);
    table.add("test_setFormation", hostFunction<SetFormation>);
    table.add("test_setPlayerTraitor", hostFunction<SetPlayerTraitor>);
    table.add("test_setEnemiesAreAlive", hostFunction<SetEnemiesAreAlive>);
    table.add("test_setNextNav", hostFunction<SetNextNav>);
    table.add("test_setFailed", hostFunction<SetFailed>);
    table.add("test_setAccomplished", hostFunction<SetAccomplished>);
    table.add("test_isRunning", hostFunction<IsRunning>);
    table.add("test_createShip", hostFunction<CreateShip>);
    table.add("test_addShip", hostFunction<AddShip>);
    table.add("test_destroy", hostFunction<Destroy>);
    table.add("test_remove", hostFunction<Remove>);
    table.add("test_shipName", hostFunction<ShipName>);
}

void endMission(std::unique_ptr<RunningMission>& mission) {
    // The pointer is cleared before the object is deleted, so Mission::getInstance() gives null
    // from this point on. reset leaves the caller's unique_ptr empty.
    Mission::clearInstance();
    mission.reset();
    Camera::setCurrent(nullptr);
    CutScene::deleteCurrent();
    CommQueue::clear();
    // The World's end clean-up and the releases of factories, lights and caches that follow it run
    // only after the mission object is gone.
    World::instance()->endMissionCleanUp(nullptr);
    ShipFactory::instance()->clearShips();
    LightManager::getInstance().clear();
    ShipFactory::releaseCombatAssets();
    MovieFactory::getInstance().clear();
    SoundFactory::destroyInstance();
}

}  // namespace missionplay
