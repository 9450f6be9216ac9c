// The demo campaign as the game reads it: each data file through its own
// reader to its end, every file a file or a hook names present with its
// exact name, every element, attribute, command, comm key, music piece and
// script kind of the formats used somewhere, every picture a texture the
// game takes, and full-screen pictures and movies that differ enough for
// the screen tests to tell them apart.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/Tokenize.h"
#include "graphics/Light.h"
#include "core/Sax.h"
#include "core/Variable.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "mission/Campaign.h"
#include "mission/MissionFile.h"
#include "mission/MusicList.h"
#include "mission/MusicParser.h"
#include "mission/Navpoint.h"
#include "mission/Objective.h"
#include "mission/SectorXmlHandler.h"
#include "mission/briefing/Briefing.h"
#include "mission/briefing/BriefingNav.h"
#include "mission/briefing/BriefingShip.h"
#include "mission/briefing/BriefingXmlHandler.h"
#include "mission/script/BriefingBindings.h"
#include "mission/script/HostFunction.h"
#include "mission/script/MissionBindings.h"
#include "mission/script/Script.h"
#include "platform/picture/PictureDecoder.h"
#include "platform/video/AviFrameSource.h"
#include "shell/GameflowBindings.h"
#include "shell/dialogs/MessageViewer.h"
#include "shell/dialogs/SimulatorScreen.h"
#include "shell/menus/FrameAnimation.h"
#include "shell/menus/GameFlowXmlHandler.h"
#include "shell/menus/Hotspot.h"
#include "shell/menus/KillBoardXmlHandler.h"
#include "shell/menus/Room.h"
#include "shell/menus/SaveGameReader.h"
#include "tests/support/GlTest.h"
#include "tests/support/ScreenPictures.h"
#include "tests/support/TestSupport.h"
#include "world/effects/Billboard.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// The name must be strictly longer than the tail, so a file named just ".xml" does not count.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), std::string::npos, tail) == 0;
}

// Only the top level of the working directory is searched; sorting gives a stable order for the
// loops and failure messages.
std::vector<std::string> filesEnding(const std::string& ending) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator("."))
        if (endsWith(e.path().filename().string(), ending)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Exact names, as a case-sensitive file system sees them.
bool present(const std::string& name) {
    // Comparing listed names, rather than asking the file system, keeps a case-insensitive system
    // from matching "Hawk.ship.xml" to "hawk.ship.xml"; a folder with the name gives false.
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().filename().string() == name) return e.is_regular_file();
    return false;
}

// Everything before the first dot: "demo1.mission.xml" gives "demo1", whose script is "demo1.lua".
std::string baseOf(const std::string& file) { return file.substr(0, file.find('.')); }

// Element names, "element@attribute" pairs, attribute values by that key,
// and whether the root element was closed: the reader got to the end.
class Collector : public SAX::HandlerBase {
public:
    // The first element seen is the root. Each attribute is stored as an "element@attribute" key,
    // for example "ship@name", both in elements and in values, in the order of appearance.
    void startElement(const std::string& name, SAX::AttributeList* a) override {
        if (root.empty()) root = name;
        elements.insert(name);
        // A null attribute list is treated as having no attributes.
        for (int i = 0; a && i < a->getLength(); ++i) {
            elements.insert(name + "@" + a->getName(i));
            values[name + "@" + a->getName(i)].push_back(a->getValue(i));
        }
    }
    void endElement(const std::string& name) override {
        // Set only when the parser reaches an end tag with the root's name, so a parse that stops
        // early leaves it false.
        if (name == root) closed = true;
    }
    std::string root;
    bool closed = false;
    Names elements;
    std::map<std::string, std::vector<std::string>> values;
};

Collector collect(const std::string& file) {
    Collector c;
    parseXmlFile(file.c_str(), &c);
    return c;
}

// The union of what every file of that ending holds.
Collector collectAll(const std::string& ending) {
    // Only elements and values are merged; root and closed stay empty and false in the union.
    Collector all;
    for (const std::string& f : filesEnding(ending)) {
        Collector c = collect(f);
        all.elements.insert(c.elements.begin(), c.elements.end());
        // Values are appended in file order and duplicates are kept.
        for (auto& [k, v] : c.values) all.values[k].insert(all.values[k].end(), v.begin(), v.end());
    }
    return all;
}

void expectAll(const Names& have, const Names& want, const std::string& what) {
    // Each name that is never used is reported as a failure of its own.
    for (const std::string& w : want) EXPECT_TRUE(have.count(w)) << what << " never uses " << w;
}

// The host functions a Lua file calls: every Word_word( and TextToSpeech(.
Names calledFunctions(const std::string& file) {
    const std::string text = testsupport::readFile(file);
    // Matches a capitalised word, an underscore, letters, then optional blanks and "(":
    // "Mission_setScriptControl (" yields "Mission_setScriptControl", while "mission_x(" does not
    // match. Text in Lua comments and strings is matched too.
    static const std::regex call(R"(\b([A-Z][A-Za-z]*_[A-Za-z]+|TextToSpeech)\s*\()");
    Names out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1].str());
    return out;
}

Names tableNames(const HostFunctionTable& table) {
    Names out;
    for (const auto& e : table.entries()) out.insert(e.name);
    return out;
}

// The global functions a Lua file defines when its top level runs with the
// standard libraries and an empty "savedvars".
Names definedFunctions(const std::string& file) {
    // A fresh Lua state for each file; an empty savedvars table lets top-level code index
    // savedvars without erroring on nil.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_newtable(L);
    lua_setglobal(L, "savedvars");
    Names out;
    // On failure the error message is on top of the stack, and an empty set is returned.
    if (luaL_dofile(L, file.c_str()) != 0) {
        ADD_FAILURE() << file << ": " << lua_tostring(L, -1);
    } else {
        lua_pushnil(L);
        // Walks the globals table through the Lua 5.1 pseudo-index. The standard libraries' own
        // global functions, such as print, land in the set along with the file's.
        while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TFUNCTION) out.insert(lua_tostring(L, -2));
            // Only the value is popped; the key stays on the stack for lua_next to continue from.
            lua_pop(L, 1);
        }
    }
    lua_close(L);
    return out;
}

// What the game-flow hooks ask of the game, recorded instead of done.
std::vector<std::string> hookLog;

int recordMovie(lua_State* L) {
    // luaL_checkstring raises a Lua error if either of the first two arguments is not a string.
    hookLog.push_back(std::string("movie ") + luaL_checkstring(L, 1) + " " + luaL_checkstring(L, 2));
    return 0;
}
int recordRoom(lua_State* L) {
    // The number is truncated to an int: 1.7 is recorded as "room 1".
    hookLog.push_back("room " + std::to_string(static_cast<int>(luaL_checknumber(L, 1))));
    return 0;
}
int recordSound(lua_State* L) {
    hookLog.push_back(std::string("sound ") + luaL_checkstring(L, 1));
    return 0;
}
int recordNext(lua_State* L) {
    hookLog.push_back(std::string("next ") + luaL_checkstring(L, 1));
    return 0;
}

class DemoContent : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Tests run inside the folder named by VORANTIS_DATA_DIR, so every relative name below
        // resolves there.
        cwd_ = std::make_unique<testsupport::ScopedWorkingDir>(VORANTIS_DATA_DIR);
    }
    void TearDown() override {
        // The shared Briefing is cleared so contents left by one test do not carry into the next.
        Briefing::getInstance()->clear();
        Mesh::deleteAll();
        freeAllTextures();
        cwd_.reset();
        GlTest::TearDown();
    }
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd_;
};

// --------------------------------------------------------------- the files

TEST_F(DemoContent, EveryXmlFileReadsToItsEndWithEveryTagOnOneLine) {
    const auto xml = filesEnding(".xml");
    // Requiring more than 30 files keeps an empty or wrong folder from passing without checking
    // anything.
    ASSERT_GT(xml.size(), 30u);
    for (const std::string& f : xml) {
        EXPECT_TRUE(collect(f).closed) << f << " does not read to the end of its root element";
        std::ifstream in(f);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            // Counts of '<' and '>' must match on each line: a tag split across lines, such as
            // '<ship name="a"', gives 1 against 0. A '>' in text counts as well.
            EXPECT_EQ(std::count(line.begin(), line.end(), '<'), std::count(line.begin(), line.end(), '>'))
                << f << ":" << number << " splits a tag over lines: " << line;
        }
    }
    for (const std::string& f : filesEnding(".lua")) {
        lua_State* L = luaL_newstate();
        // luaL_loadfile only compiles the file, so this catches syntax errors without running
        // anything.
        EXPECT_EQ(luaL_loadfile(L, f.c_str()), 0) << (lua_tostring(L, -1) ? lua_tostring(L, -1) : f);
        lua_close(L);
        // Any occurrence of "require", even in a comment, fails the check.
        EXPECT_EQ(testsupport::readFile(f).find("require"), std::string::npos) << f;
    }
}

TEST_F(DemoContent, TheCampaignChainsItsThreeMissions) {
    Campaign campaign("demo.campaign.xml");
    ASSERT_EQ(campaign.getMissionCount(), 3);
    EXPECT_EQ(campaign.getFirstMission(), "demo1.mission.xml");
    EXPECT_EQ(campaign.getWinMission("demo1.mission.xml"), "demo2.mission.xml");
    // The last mission has no prelaunch ("none"); the first one has one.
    EXPECT_EQ(campaign.getPrelaunch("demo3.mission.xml"), "none");
    EXPECT_NE(campaign.getPrelaunch("demo1.mission.xml"), "none");
    for (const char* m : {"demo1.mission.xml", "demo2.mission.xml", "demo3.mission.xml"}) {
        EXPECT_TRUE(present(campaign.getWinMission(m))) << m;
        EXPECT_TRUE(present(campaign.getLoseMission(m))) << m;
    }
    EXPECT_FALSE(campaign.getName().empty());
}

// Each mission: its sector, ship types, comms files and hook functions
// exist, and each host function its script calls is one its kind has.
TEST_F(DemoContent, EveryMissionNamesFilesAndHooksThatExist) {
    // The mission functions are registered before the table is read, so the table lists them all.
    addMissionScriptFunctions();
    const Names missionFunctions = tableNames(missionHostFunctions());
    const auto missions = filesEnding(".mission.xml");
    ASSERT_GE(missions.size(), 4u);
    for (const std::string& file : missions) {
        SCOPED_TRACE(file);
        MissionFile reader(file);
        EXPECT_FALSE(reader.getName().empty());
        EXPECT_TRUE(present(reader.getSector() + ".sector.xml")) << reader.getSector();
        const std::string script = baseOf(file) + ".lua";
        // ASSERT returns from the whole test, so a mission without a script stops the check of the
        // missions after it.
        ASSERT_TRUE(present(script));
        const Names defined = definedFunctions(script);
        for (const std::string& f : calledFunctions(script)) EXPECT_TRUE(missionFunctions.count(f)) << f;
        auto navs = reader.getNavpoints();
        int players = 0;
        // An empty name means the hook is unused and is not checked.
        auto hook = [&](const std::string& name) {
            if (!name.empty()) EXPECT_TRUE(defined.count(name)) << "hook " << name << " of " << script;
        };
        for (const auto& nav : navs) {
            hook(nav->getScriptHooks().getOncreate());
            hook(nav->getScriptHooks().getOndestroy());
            hook(nav->getScriptHooks().getDuring());
            for (int w = 0; w < nav->getWaveCount(); ++w)
                for (int i = 0; i < nav->getWaveSize(w); ++i) {
                    const ShipRecord r = nav->getShipDesc(w, i);
                    EXPECT_TRUE(present(r.getShipFile())) << r.getShipFile();
                    // A pilot's comm names a comms file: comm "alpha" needs "alpha.comms.xml".
                    EXPECT_TRUE(present(r.getComm() + ".comms.xml")) << r.getPilot() << " has comm '" << r.getComm() << "'";
                    // The bool result adds 1 for each player pilot; exactly one is required per
                    // mission.
                    players += r.getPilot() == "player";
                    hook(r.hooks.getOncreate());
                    hook(r.hooks.getOndestroy());
                    hook(r.hooks.getDuring());
                }
        }
        EXPECT_EQ(players, 1);
        EXPECT_FALSE(reader.getObjectives().empty());
    }
}

// The first mission's shape, which the end-to-end run flies through: the
// player's group and a tanker, two waves (one jumping in) among rocks, then
// the carrier straight ahead of where the player arrives.
TEST_F(DemoContent, TheFirstMissionHasItsThreeNavigationPoints) {
    MissionFile reader("demo1.mission.xml");
    auto navs = reader.getNavpoints();
    ASSERT_EQ(navs.size(), 3u);
    Vec3 playerStart;
    int wingmen = 0, tankers = 0;
    // Only the first wave of the first navigation point is examined.
    for (int i = 0; i < navs[0]->getWaveSize(0); ++i) {
        const ShipRecord r = navs[0]->getShipDesc(0, i);
        // The else-if chain counts each ship once: a player pilot that is also a refueler counts
        // only as the player.
        if (r.getPilot() == "player") playerStart = r.getLocation();
        else if (r.getRefueler()) ++tankers;
        else if (r.getAlignment() == 1 && r.getAutopilot()) ++wingmen;
    }
    EXPECT_GE(wingmen, 2);
    EXPECT_EQ(tankers, 1);
    ASSERT_EQ(navs[1]->getWaveCount(), 2);
    EXPECT_TRUE(navs[1]->isAsteroidField());
    EXPECT_GT(navs[1]->countEnemiesInWave(0), 0);
    bool jumps = false;
    for (int i = 0; i < navs[1]->getWaveSize(1); ++i) jumps = jumps || navs[1]->getShipDesc(1, i).getJumpIn();
    EXPECT_TRUE(jumps);
    ASSERT_EQ(navs[2]->getWaveSize(0), 1);
    const ShipRecord carrier = navs[2]->getShipDesc(0, 0);
    EXPECT_TRUE(carrier.getLand());
    EXPECT_EQ(carrier.getShipFile(), "bastion.ship.xml");
    // Straight ahead means the same x and y as the player's start and more than 300 further along
    // z.
    const Vec3 ahead = carrier.getLocation() - playerStart;
    EXPECT_GT(ahead.z, 300.0f);
    EXPECT_FLOAT_EQ(ahead.x, 0.0f);
    EXPECT_FLOAT_EQ(ahead.y, 0.0f);
}

TEST_F(DemoContent, SectorsBriefingsMusicAndComms) {
    const auto sectors = filesEnding(".sector.xml");
    ASSERT_GE(sectors.size(), 2u);
    for (const std::string& file : sectors) {
        SCOPED_TRACE(file);
        SectorXmlHandler sector(file.c_str());
        EXPECT_GT(sector.getPlanetCount(), 0);
        EXPECT_GE(sector.getLightCount(), 2);
        EXPECT_NE(sector.getBackgroundTexture(), nullptr);
        auto planets = sector.getPlanets();
        auto lights = sector.getLights();
    }
    for (const std::string& file : filesEnding(".briefing.xml")) {
        SCOPED_TRACE(file);
        BriefingXmlHandler reader(file, true);
        ASSERT_NE(reader.getPlayerShip(), nullptr);
        auto navs = reader.getNavs();
        auto ships = reader.getShips();
        EXPECT_GE(navs.size(), 2u);
        for (const auto& nav : navs) EXPECT_FALSE(nav->getAtMessage().empty());
        // Cleared after each file so one briefing's contents do not carry into the next file's
        // check.
        Briefing::getInstance()->clear();
    }
    Collector briefings = collectAll(".briefing.xml");
    // In briefings, ship@name and briefing@playership hold model file names, each of which must
    // exist.
    for (const std::string& model : briefings.values["ship@name"]) EXPECT_TRUE(present(model)) << model;
    for (const std::string& model : briefings.values["briefing@playership"]) EXPECT_TRUE(present(model)) << model;
    addBriefingScriptFunctions();
    const Names briefingFunctions = tableNames(briefingHostFunctions());
    for (const std::string& script : filesEnding(".briefing.lua")) {
        const Names defined = definedFunctions(script);
        EXPECT_TRUE(defined.count("startup") && defined.count("advance")) << script;
        for (const std::string& f : calledFunctions(script)) EXPECT_TRUE(briefingFunctions.count(f)) << script << " " << f;
    }

    MusicParser music("music.xml");
    MusicList pieces = music.getMusicList();
    for (const char* name : {"briefing", "combat1", "combat2", "death", "eject", "killed_an_enemy", "landing",
                             "missionend_bad", "missionend_good", "noenemies", "takeoff", "wingman_died"}) {
        // byName returns null for a name music.xml lacks, which ends this test.
        const std::string* file = pieces.byName(name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_TRUE(endsWith(*file, ".mp3") && present(*file)) << name << " = '" << *file << "'";
    }

    Collector comms = collectAll(".comms.xml");
    // Exactly four comms files, whose comm keys together must form the set below.
    EXPECT_EQ(filesEnding(".comms.xml").size(), 4u);
    const Names keys(comms.values["comm@key"].begin(), comms.values["comm@key"].end());
    // A set comparison: duplicates across files collapse, and an extra key fails just as a missing
    // one does.
    EXPECT_EQ(keys, (Names{"insult", "dead", "eject", "statusgood", "statusbad", "statusmedium", "watchit", "traitor",
                           "yes", "no", "askstatus", "attackmytarget", "breakandattack", "formup", "help",
                           "requestland", "landing", "landing_bad"}));
    for (const char* attribute : {"comm@sound", "comm@video", "comms@defaultvideo"})
        for (const std::string& file : comms.values[attribute]) EXPECT_TRUE(present(file)) << attribute << " " << file;
    for (const std::string& caption : comms.values["comm@caption"]) EXPECT_FALSE(caption.empty());
}

// The menus: two rooms with all twelve commands, a looping and a one-shot
// animation, hover sounds, the four music names and a colour; the hooks of
// both game-flow scripts, run with recording stand-ins for the game, name
// movies and sounds that exist.
TEST_F(DemoContent, MenusAndGameFlowHooks) {
    GameFlowXmlHandler reader("gameflow.xml");
    auto rooms = reader.getRooms();
    ASSERT_EQ(rooms.size(), 2u);
    std::set<int> commands;
    std::vector<std::string> movieHooks;
    bool looping = false, oneShot = false, hoverSound = false;
    for (const auto& room : rooms) {
        EXPECT_TRUE(present(room->getBackground())) << room->getBackground();
        for (int i = 0; i < room->getHotspotCount(); ++i) {
            Hotspot* h = room->getHotspot(i);
            EXPECT_FALSE(h->getMouseOverText().empty());
            commands.insert(h->getCommand());
            // A command 12 hotspot's parameter names a movie hook; these names are later called as
            // game-flow functions.
            if (h->getCommand() == 12) movieHooks.push_back(h->getParam());
            // Command 11's integer parameter must be below 2.
            if (h->getCommand() == 11) EXPECT_LT(h->getParamInt(), 2);
            if (FrameAnimation* a = h->getAnimation()) {
                looping = looping || a->getMode() == FrameAnimation::LOOP;
                oneShot = oneShot || a->getMode() == FrameAnimation::HOLD;
            }
            hoverSound = hoverSound || h->getSound() != nullptr;
        }
    }
    EXPECT_EQ(commands, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(looping && oneShot && hoverSound);
    const Collector gameflow = collect("gameflow.xml");
    for (const auto& [attribute, files] : gameflow.values) {
        // rfind(prefix, 0) == 0 is a prefix test, so every "music@..." attribute is covered.
        if (attribute == "hotspot@sound" || attribute.rfind("music@", 0) == 0)
            for (const std::string& f : files) EXPECT_TRUE(present(f)) << attribute << " " << f;
        if (attribute == "animation@filebase")
            for (const std::string& f : files) EXPECT_TRUE(present(f + "0.png")) << f;
    }
    const GameFlowMusic music = reader.getMusic();
    for (const std::string* name : {&music.debriefingGoodMusic, &music.debriefingBadMusic, &music.backgroundSound, &music.defaultMusic})
        EXPECT_TRUE(present(*name)) << *name;
    const Color colour = reader.getTextColor();
    // The summed colour components must exceed 0.5, so the text colour is not near black.
    EXPECT_GT(colour.r + colour.g + colour.b, 0.5f);

    addGameflowFunctions();
    // The table must hold exactly these four functions before they are replaced, so no host
    // function goes unrecorded.
    EXPECT_EQ(tableNames(gameflowHostFunctions()),
              (Names{"Gameflow_addMovie", "Gameflow_setStartingRoom", "Gameflow_setBackgroundSound", "Gameflow_setNextMission"}));
    // Replacing the functions sends every request the hooks make into hookLog instead of acting on
    // it.
    gameflowHostFunctions().add("Gameflow_addMovie", recordMovie);
    gameflowHostFunctions().add("Gameflow_setStartingRoom", recordRoom);
    gameflowHostFunctions().add("Gameflow_setBackgroundSound", recordSound);
    gameflowHostFunctions().add("Gameflow_setNextMission", recordNext);
    struct HookFile {
        std::string file;
        std::string prefix;
    };
    // The default file's functions carry the "Default_" prefix; demo2's have none.
    for (const HookFile& hooks : {HookFile{"default.gameflow.lua", "Default_"}, HookFile{"demo2.gameflow.lua", ""}}) {
        SCOPED_TRACE(hooks.file);
        std::vector<std::string> names = {"startup", "beforeBriefing", "beforeMission", "afterMission"};
        names.insert(names.end(), movieHooks.begin(), movieHooks.end());
        const Names defined = definedFunctions(hooks.file);
        // Each hook runs with mission_status "0" and "1", so both outcome branches get run.
        for (const std::string& status : {"0", "1"}) {
            for (const std::string& name : names) {
                ASSERT_TRUE(defined.count(hooks.prefix + name)) << hooks.prefix + name;
                // A fresh Script for each call, so no state left by one hook reaches the next.
                Script script(Script::GAMEFLOW, hooks.file, nullptr, false);
                const std::vector<Variable> debriefing = {Variable("player_damage", "0.0", 2),
                                                          Variable("mission_status", status, 2)};
                // The debriefing variables are restored before run, so the file's top level
                // already sees them.
                script.restoreSavedVars("debriefing", &debriefing);
                script.run();
                script.call(hooks.prefix + name);
            }
        }
    }
    ASSERT_FALSE(hookLog.empty());
    int movies = 0;
    for (const std::string& line : hookLog) {
        SCOPED_TRACE(line);
        std::vector<std::string> words;
        tokenize(line, words, " ");
        // A movie line is "movie <avi> <second file>"; both files must exist, and the first must
        // end in ".avi".
        if (words[0] == "movie") {
            ++movies;
            EXPECT_TRUE(endsWith(words[1], ".avi") && present(words[1]));
            EXPECT_TRUE(present(words[2]));
        } else if (words[0] == "sound" || words[0] == "next") {
            EXPECT_TRUE(present(words[1]));
        }
    }
    // The intro before the first briefing, the outro after a won mission,
    // Cinder Watch's own, and the hangar reel from both files.
    EXPECT_GE(movies, 5);
}

TEST_F(DemoContent, MessagesKillBoardsSimulatorShipViewerAndSaves) {
    for (const char* base : {"demo1", "demo2", "demo3"}) {
        MessageParser messages(std::string(base) + ".messages.xml");
        ASSERT_FALSE(messages.getMessages().empty()) << base;
        for (const Message& m : messages.getMessages()) EXPECT_FALSE(m.lines.empty());
        KillBoardXmlHandler board(std::string(base) + ".killboard.xml");
        EXPECT_FALSE(board.getKills().empty()) << base;
    }
    // A text line that starts with a blank, or an end tag indented on a
    // line of its own inside a text, would show as a line of blanks.
    for (const std::string& file : filesEnding(".messages.xml")) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            // An end tag of text or coloredtext indented on its own line is rejected, as are tabs
            // below.
            EXPECT_FALSE(std::regex_search(line, std::regex(R"(^\s+</(text|coloredtext)>)"))) << file << ": " << line;
            EXPECT_EQ(line.find('\t'), std::string::npos) << file << ": " << line;
        }
    }
    std::ifstream sim("simulator.xml");
    for (std::string line; std::getline(sim, line);)
        EXPECT_FALSE(std::regex_search(line, std::regex(R"(^\s+</description>)"))) << line;

    SimulatorXmlHandler simulator("simulator.xml");
    auto missions = simulator.getMissions();
    ASSERT_GE(missions.size(), 1u);
    for (const auto& m : missions) {
        EXPECT_TRUE(present(m->missionFile)) << m->missionFile;
        EXPECT_FALSE(m->shipChoices.empty());
        for (const std::string& s : m->shipChoices) EXPECT_TRUE(present(s)) << s;
        ASSERT_FALSE(m->description.empty());
        // find_first_not_of(' ') returns npos for an empty or all-blank line, which fails.
        for (const std::string& line : m->description) EXPECT_NE(line.find_first_not_of(' '), std::string::npos);
    }
    std::ifstream viewer("shipviewer.txt");
    int ships = 0;
    // Each line of shipviewer.txt names a file; the loop counts the lines as ships.
    for (std::string line; std::getline(viewer, line); ++ships) EXPECT_TRUE(present(line)) << line;
    EXPECT_GE(ships, 4);

    SaveGameReader saves("savegames.xml");
    // The save file must hold no saves: its only element is the root.
    EXPECT_EQ(saves.getCount(), 0);
    EXPECT_EQ(collect("savegames.xml").elements, Names{"savegames"});
}

// What each format offers is used somewhere, so a reader's every path runs
// on the demo.
TEST_F(DemoContent, EveryElementAttributeAndScriptKindIsUsed) {
    expectAll(collectAll(".mission.xml").elements,
              {"mission@name", "mission@sector", "mission@can_eject", "navpoints@number", "navpoint@name",
               "navpoint@numships", "navpoint@numwaves", "ship@pilot", "ship@comm", "ship@autopilot",
               "ship@last_autopilot_nav", "ship@name", "ship@scriptid", "ship@alignment", "ship@land",
               "ship@must_survive", "ship@wave", "ship@refueler", "ship@jumpin", "location", "rotation", "point@x",
               "point@y", "point@z", "asteroids@number", "asteroids@radius", "script@oncreate", "script@ondestroy",
               "script@during", "objective@name", "objective@category", "objective@default", "briefing"},
              "the mission files");
    const Collector missions = collectAll(".mission.xml");
    const auto& alignments = missions.values.at("ship@alignment");
    // Each of the three alignments must appear on at least one ship.
    for (const char* a : {"friend", "neutral", "enemy"})
        EXPECT_NE(std::find(alignments.begin(), alignments.end(), a), alignments.end()) << a;
    expectAll(collectAll(".sector.xml").elements,
              {"sector@background_texture", "sector@stars", "planets@num_planets", "planet@texture", "planet@width",
               "planet@height", "lights@num_lights", "ambientlight", "diffuselight", "point@x", "point@y", "point@z",
               "color@r", "color@g", "color@b"},
              "the sector files");
    expectAll(collectAll(".briefing.xml").elements,
              {"briefing@playership", "navpoint@radius", "navpoint@name", "navpoint@scriptid", "ship@name",
               "ship@autopilot", "ship@alignment", "ship@capship", "ship@scale", "ship@lastautopilotnav",
               "ship@scriptid", "atmessage", "leavingmessage", "point@x", "point@y", "point@z"},
              "the briefing files");
    expectAll(collectAll(".campaign.xml").elements,
              {"campaign@name", "campaign@playername", "mission@file", "mission@win", "mission@lose",
               "mission@prelaunch"},
              "the campaign");
    expectAll(collectAll(".comms.xml").elements,
              {"comms@defaultvideo", "comm@key", "comm@caption", "comm@sound", "comm@video"}, "the comms files");
    expectAll(collect("gameflow.xml").elements,
              {"gameflow", "music@debriefing_good_music", "music@debriefing_bad_music", "music@background_sound",
               "music@default_music", "color@r", "color@g", "color@b", "room@background", "hotspot@mouseovertext",
               "hotspot@sound", "rect@x", "rect@y", "rect@width", "rect@height", "animation@filebase",
               "animation@numframes", "animation@fps", "animation@x", "animation@y", "animation@loop", "command@id",
               "command@param"},
              "gameflow.xml");
    expectAll(collectAll(".messages.xml").elements, {"message", "text", "coloredtext"}, "the messages");
    expectAll(collectAll(".killboard.xml").elements, {"kill@callsign", "kill@kills", "kill@alive"}, "the kill boards");
    expectAll(collect("simulator.xml").elements, {"mission@file", "shipchoice@name", "description"}, "simulator.xml");

    // The three kinds of script: a mission's, a scripted briefing's and a
    // game flow's, beside an unscripted briefing.
    EXPECT_TRUE(present("demo1.lua") && present("demo2.lua"));
    EXPECT_TRUE(present("demo1.briefing.lua"));
    EXPECT_FALSE(present("demo2.briefing.lua"));
    EXPECT_TRUE(present("default.gameflow.lua") && present("demo2.gameflow.lua"));
    const Names demo2 = calledFunctions("demo2.lua");
    for (const char* f : {"Mission_setScriptControl", "Comm_setMenuOverride", "Cutscene_start", "Camera_setCameraType",
                          "Sector_change", "Music_play"})
        EXPECT_TRUE(demo2.count(f)) << f;
    const Names demo1 = calledFunctions("demo1.lua");
    EXPECT_TRUE(demo1.count("Overlay_setText"));
    // The first mission's script must use savedvars, so the saved-variable path runs.
    EXPECT_NE(testsupport::readFile("demo1.lua").find("savedvars."), std::string::npos);
}

// ------------------------------------------------------------ the pictures

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

TEST_F(DemoContent, EveryPictureIsATextureTheGameTakes) {
    int pictures = 0;
    for (const auto& e : fs::recursive_directory_iterator(".")) {
        // Relative names with forward slashes, such as "textures/hull.png", are what readFile and
        // the decoder are given.
        const std::string name = fs::relative(e.path(), ".").generic_string();
        if (!(endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".bmp") || endsWith(name, ".tga")))
            continue;
        SCOPED_TRACE(name);
        const std::string bytes = testsupport::readFile(name);
        picture::Picture pic;
        ASSERT_TRUE(picture::decodePicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), name,
                                           4096, false, pic));
        EXPECT_TRUE(powerOfTwo(pic.width) && powerOfTwo(pic.height)) << pic.width << " x " << pic.height;
        ++pictures;
    }
    EXPECT_GT(pictures, 100);
}

// The screens the end-to-end test tells apart by their own pictures: every
// full-screen picture and movie reads, and no two of them (no frame of one
// movie and any frame of another) come near enough to be taken for one
// another. The movies are 320 x 240 and last at least two seconds.
TEST_F(DemoContent, FullScreenPicturesAndMoviesAreToldApartByTheirContent) {
    using screenpictures::Catalogue;
    std::vector<std::string> missing;
    const Catalogue screens = screenpictures::demoScreens(".", &missing);
    // The stream after << is evaluated only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(missing.empty()) << missing.front();
    const std::vector<std::string> names = screens.names();
    EXPECT_EQ(names.size(), 12u);
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_GT(screens.separation(names[i], names[j]), 2 * Catalogue::kTolerance)
                << names[i] << " and " << names[j];
    for (const char* file : {"intro.avi", "outro.avi", "cinder.avi", "hangarreel.avi"}) {
        SCOPED_TRACE(file);
        AviFrameSource movie;
        ASSERT_TRUE(movie.open(file));
        EXPECT_EQ(movie.width(), 320);
        EXPECT_EQ(movie.height(), 240);
        // Frames times milliseconds per frame: 50 frames at 40 ms give exactly 2000 and pass.
        EXPECT_GE(movie.length() * movie.millisecondsPerFrame(), 2000.0);
    }
}

TEST_F(DemoContent, TheSetStaysSmall) {
    uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(".")) {
        if (!e.is_regular_file()) continue;
        total += e.file_size();
        // No single file may exceed 1 MiB, and the whole set must stay under 10 MiB.
        EXPECT_LE(e.file_size(), 1024u * 1024u) << e.path();
    }
    EXPECT_LT(total, 10u * 1024u * 1024u);
}

}  // namespace
