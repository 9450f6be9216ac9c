// The briefing script's functions. They find ships and navigation points in
// the Briefing registry, never in the running mission (which exists while
// the briefing shows): an id the briefing does not know changes nothing, and
// the location queries give three nils for it.
#include "mission/script/BriefingBindings.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "audio/Sound.h"
#include "audio/TextToSpeech.h"
#include "mission/briefing/Briefing.h"
#include "mission/briefing/BriefingNav.h"
#include "mission/briefing/BriefingShip.h"
#include "mission/script/CameraBindings.h"
#include "mission/script/HostFunction.h"
#include "mission/script/LuaArgs.h"
#include "mission/script/MissionBindings.h"
#include "mission/script/SpeechFolder.h"

namespace {

BriefingShip* findShip(const char* id) { return Briefing::getInstance()->getShip(id); }

struct Lookup {
    const char* id;
    BriefingShip* found;
};

int lookUp(lua_State*, void* data) {
    Lookup* lookup = static_cast<Lookup*>(data);
    lookup->found = findShip(lookup->id);
    return 0;
}

// findShip for a host function's read(): an exception is kept for the
// script's caller, never thrown through Lua.
BriefingShip* findShipInRead(lua_State* L, const char* id) {
    Lookup lookup{id, nullptr};
    hostcall::run(L, &lookUp, &lookup);
    return lookup.found;
}

int pushLocation(lua_State* L, bool known, const Vec3& p) {
    if (!known) {
        lua_pushnil(L);
        lua_pushnil(L);
        lua_pushnil(L);
        return 3;
    }
    lua_pushnumber(L, p.x);
    lua_pushnumber(L, p.y);
    lua_pushnumber(L, p.z);
    return 3;
}

Object3d* findShipObject(const char* id) { return findShip(id); }
Object3d* findShipObjectInRead(lua_State* L, const char* id) { return findShipInRead(L, id); }

// Speech files one script may have spoken into.
constexpr int MAX_SPOKEN_FILES = 64;
// The names a script spoke into, in its own state's registry (so they go
// with the state): each name's normal form as a key with its number in the
// speech folder, and the names in order.
const char* const SPOKEN_FILES = "vorantis.spokenFiles";

// The normal form of a script's name for its speech ("./a.wav" and "a.wav"
// are one), or the empty text when the name is no WAV file's name inside
// the game's folder (relative, no ".." part, ending in ".wav" in any case).
std::string speechName(const char* name) {
    const std::filesystem::path path(name);
    if (path.empty() || path.has_root_path()) return "";
    for (const std::filesystem::path& part : path)
        if (part == "..") return "";
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".wav") return "";
    return path.lexically_normal().string();
}

// Pushes the script's table of spoken names; false, with nothing pushed,
// while the script has spoken nothing.
bool pushSpokenFiles(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, SPOKEN_FILES);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

// The number of the speech the script keeps under that name; 0 when none.
int spokenNumber(lua_State* L, const std::string& name) {
    if (name.empty() || !pushSpokenFiles(L)) return 0;
    lua_pushstring(L, name.c_str());
    lua_rawget(L, -2);
    const int number = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 2);
    return number;
}

// Set in the script's registry once the console has said that the speech
// folder is not the game's own: it says so once per briefing, however many
// speeches are refused.
const char* const SPEECH_REFUSAL_SAID = "vorantis.speechRefusalSaid";

void sayNotTheGamesOwn(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, SPEECH_REFUSAL_SAID);
    const bool said = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (said) return;
    lua_pushboolean(L, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, SPEECH_REFUSAL_SAID);
    std::cout << "Speech folder " << SPEECH_FOLDER << " is not the game's own: nothing was spoken" << std::endl;
}

// The briefing's voice plays the named file once; a name the script spoke
// into plays that speech, from the game's own speech folder only.
struct Briefing_playSound {
    const char* file;
    void read(lua_State* L) { file = luaL_checkstring(L, 1); }
    int run(lua_State* L) const {
        const int spoken = spokenNumber(L, speechName(file));
        if (spoken == 0) {
            Briefing::getInstance()->playSound(file);
            return 0;
        }
        if (const std::optional<speechfolder::Folder> folder = speechfolder::Folder::open())
            Briefing::getInstance()->playSound(folder->fileFor(spoken));
        return 0;
    }
};

// Speaks the text into the speech folder, as the file of the name's number
// (a new name takes the next one); the sound the client hands back is let
// go unplayed: the script plays the speech with Briefing_playSound. A name
// that is not a WAV file's, a 65th name, or a speech that would pass the
// folder's bytes is the script's own error, and nothing of it is kept; a
// folder that is not the game's, at this speech, is a speech problem, said
// on the console, and nothing is spoken.
struct TextToSpeech_ {
    const char* text;
    const char* file;
    void read(lua_State* L) {
        text = luaL_checkstring(L, 1);
        file = luaL_checkstring(L, 2);
    }
    int run(lua_State* L) const {
        const std::string name = speechName(file);
        if (name.empty())
            throw ScriptRefusal(std::string("the speech file must be a .wav file inside the game's folder: '") +
                                file + "'");
        const int known = spokenNumber(L, name);
        // Whether the script has spoken nothing yet.
        const bool first = !pushSpokenFiles(L);
        int count = 0;
        if (!first) {
            count = static_cast<int>(lua_objlen(L, -1));
            lua_pop(L, 1);
        }
        if (known == 0 && count >= MAX_SPOKEN_FILES)
            throw ScriptRefusal("too many speech files: a script speaks into at most " +
                                std::to_string(MAX_SPOKEN_FILES) + " files");
        const std::optional<speechfolder::Folder> folder = speechfolder::Folder::open();
        if (!folder) {
            sayNotTheGamesOwn(L);
            return 0;
        }
        // The script's first speech into the game's folder: what earlier
        // briefings left there goes, and the script's names start.
        if (first) {
            folder->empty();
            lua_newtable(L);
            lua_setfield(L, LUA_REGISTRYINDEX, SPOKEN_FILES);
        }
        const int number = known != 0 ? known : count + 1;
        if (!folder->makeWayFor(number)) {
            sayNotTheGamesOwn(L);
            return 0;
        }
        if (folder->bytesHeld() >= SPEECH_FOLDER_LIMIT) throw noRoom();
        const std::unique_ptr<Sound> sound(TextToSpeech::instance()->speakTo(text, folder->fileFor(number).c_str()));
        if (folder->bytesHeld() > SPEECH_FOLDER_LIMIT) {
            folder->remove(number);
            throw noRoom();
        }
        if (known == 0) keep(L, name, number);
        return 0;
    }

    static ScriptRefusal noRoom() {
        return ScriptRefusal("no room for more speech: the speech of a briefing takes at most " +
                             std::to_string(SPEECH_FOLDER_LIMIT >> 20) + " MiB");
    }

    // The name under its number, and in the count.
    static void keep(lua_State* L, const std::string& name, int number) {
        pushSpokenFiles(L);
        lua_pushstring(L, name.c_str());
        lua_pushinteger(L, number);
        lua_rawset(L, -3);
        lua_pushstring(L, name.c_str());
        lua_rawseti(L, -2, number);
        lua_pop(L, 1);
    }
};

struct Mission_getElapsedTime {
    void read(lua_State*) {}
    int run(lua_State* L) const {
        lua_pushnumber(L, Briefing::getInstance()->getElapsedTime());
        return 1;
    }
};

struct BriefingShip_getLocation : IdArg {
    int run(lua_State* L) const {
        BriefingShip* s = findShip(id);
        return pushLocation(L, s != nullptr, s ? s->getPosition() : Vec3());
    }
};

struct BriefingNav_getLocation : IdArg {
    int run(lua_State* L) const {
        BriefingNav* nav = Briefing::getInstance()->getNav(id);
        return pushLocation(L, nav != nullptr, nav ? nav->getPosition() : Vec3());
    }
};

// The colour is read only for a known ship.
struct BriefingShip_setColor {
    BriefingShip* found;
    Vec3 rgb;
    void read(lua_State* L) {
        found = findShipInRead(L, luaL_checkstring(L, 1));
        if (found) rgb = checkVec3Args(L, 2);
    }
    int run(lua_State*) const {
        if (found) found->setColor(Color(rgb.x, rgb.y, rgb.z, 1.0f));
        return 0;
    }
};

struct BriefingShip_setVisible : IdAndArg<bool, checkFlagArg> {
    int run(lua_State*) const {
        if (BriefingShip* s = findShip(id)) s->setVisible(value);
        return 0;
    }
};

using IdVec3Args = IdAndArg<Vec3, checkVec3Args>;

// Straight to the position: no offset, the mode stays.
struct BriefingShip_setLocation : IdVec3Args {
    int run(lua_State*) const {
        if (BriefingShip* s = findShip(id)) s->setPosition(value.x, value.y, value.z);
        return 0;
    }
};

struct BriefingShip_setHeading : IdVec3Args {
    int run(lua_State*) const {
        if (BriefingShip* s = findShip(id)) s->setHeadingDirection(value);
        return 0;
    }
};

// Every argument is read, known id or not.
struct IdGlideArgs {
    const char* id;
    Vec3 from;
    Vec3 to;
    int durationMs;
    void read(lua_State* L) {
        id = luaL_checkstring(L, 1);
        from = checkVec3Args(L, 2);
        to = checkVec3Args(L, 5);
        durationMs = checkIntArg(L, 8);
    }
};

struct BriefingShip_setLocationInterpolated : IdGlideArgs {
    int run(lua_State*) const {
        if (BriefingShip* s = findShip(id)) s->setLocationInterpolated(from, to, static_cast<float>(durationMs));
        return 0;
    }
};

struct BriefingShip_setHeadingInterpolated : IdGlideArgs {
    int run(lua_State*) const {
        if (BriefingShip* s = findShip(id)) s->setHeadingInterpolated(from, to, static_cast<float>(durationMs));
        return 0;
    }
};

// The first id is looked up before anything else is read; reading stops at
// the first unknown id.
struct BriefingShip_setLocationRelative {
    BriefingShip* ship;
    BriefingShip* reference;
    Vec3 offset;
    void read(lua_State* L) {
        reference = nullptr;
        ship = findShipInRead(L, luaL_checkstring(L, 1));
        if (!ship) return;
        reference = findShipInRead(L, luaL_checkstring(L, 2));
        if (reference) offset = checkVec3Args(L, 3);
    }
    int run(lua_State*) const {
        if (ship && reference) ship->setLocationRelative(reference, offset);
        return 0;
    }
};

struct BriefingShip_setHeadingRelative {
    BriefingShip* ship;
    BriefingShip* reference;
    void read(lua_State* L) {
        reference = nullptr;
        ship = findShipInRead(L, luaL_checkstring(L, 1));
        if (ship) reference = findShipInRead(L, luaL_checkstring(L, 2));
    }
    int run(lua_State*) const {
        if (ship && reference) ship->setHeadingRelative(reference);
        return 0;
    }
};

}  // namespace

void addBriefingFunctions(HostFunctionTable& table) {
    table.add("Briefing_playSound", hostFunction<Briefing_playSound>);
    table.add("TextToSpeech", hostFunction<TextToSpeech_>);
    table.add("Mission_getElapsedTime", hostFunction<Mission_getElapsedTime>);
    table.add("BriefingShip_getLocation", hostFunction<BriefingShip_getLocation>);
    table.add("BriefingNav_getLocation", hostFunction<BriefingNav_getLocation>);
    table.add("BriefingShip_setColor", hostFunction<BriefingShip_setColor>);
    table.add("BriefingShip_setVisible", hostFunction<BriefingShip_setVisible>);
    table.add("BriefingShip_setLocation", hostFunction<BriefingShip_setLocation>);
    table.add("BriefingShip_setHeading", hostFunction<BriefingShip_setHeading>);
    table.add("BriefingShip_setLocationInterpolated", hostFunction<BriefingShip_setLocationInterpolated>);
    table.add("BriefingShip_setHeadingInterpolated", hostFunction<BriefingShip_setHeadingInterpolated>);
    table.add("BriefingShip_setLocationRelative", hostFunction<BriefingShip_setLocationRelative>);
    table.add("BriefingShip_setHeadingRelative", hostFunction<BriefingShip_setHeadingRelative>);
    binding::addCameraObjectFunctions<&findShipObject, &findShipObjectInRead>(table);
    addViewFunctions(table);
}

void addBriefingScriptFunctions() { addBriefingFunctions(briefingHostFunctions()); }
