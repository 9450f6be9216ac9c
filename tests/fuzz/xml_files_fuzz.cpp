// libFuzzer entry for the readers of the XML files a player may be handed
// with a campaign or find changed on disk: the same bytes go to each of them
// in turn, as save games, high scores, settings, a sector, a comms file, a
// campaign, a briefing, the menu file "gameflow.xml", a kill board and the
// messages. Any bytes either read or throw one of the data-file exceptions
// (FileNotFoundException with its subclasses, OutOfBoundsException); nothing
// crashes or leaks, and every reader hands over what it built, which is read
// back and freed.
//
// The readers build what the game builds (textures, meshes, pictures), so
// the program opens a GL window once (it runs under a virtual X server, as
// tools/fuzz.sh starts it). It works in a folder of its own holding a
// settings file (sound and music off, so no sample is loaded), a picture
// "t.bmp" and frames "f0.bmp" / "f0.png", and a model "box.mesh.bin", which
// the fuzzed files may name.

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>

#include "core/Exceptions.h"
#include "core/Settings.h"
#include "core/Vec3.h"
#include "graphics/Light.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "mission/Campaign.h"
#include "mission/CommsFile.h"
#include "mission/SectorXmlHandler.h"
#include "mission/briefing/Briefing.h"
#include "mission/briefing/BriefingNav.h"
#include "mission/briefing/BriefingShip.h"
#include "mission/briefing/BriefingXmlHandler.h"
#include "shell/dialogs/MessageViewer.h"
#include "shell/menus/FrameAnimation.h"
#include "shell/menus/GameFlowXmlHandler.h"
#include "shell/menus/HighScores.h"
#include "shell/menus/KillBoardXmlHandler.h"
#include "shell/menus/SaveGameReader.h"
#include "tests/fuzz/FuzzAssets.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/support/SceneProgram.h"
#include "world/effects/Billboard.h"

namespace {

constexpr const char* kFile = "fuzz.xml";

// Swallows the readers' console lines, which would only slow the fuzzer.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

// Once per process: the window, the folder and its files.
void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    buildSqrtTables();
    int argc = 1;
    char name[] = "xml_files_fuzz";
    char* argv[] = {name, nullptr};
    if (!testsupport::openSceneWindow(argc, argv, "xml_files_fuzz", 64, 64)) std::abort();
    fuzzsupport::enterFuzzFolder("xml_files_fuzz");
    fuzzsupport::writeBytes("settings.xml",
                            "<settings resolution=\"640x480:16\" sound=\"false\" music=\"false\" nebula=\"true\"/>\n");
    const std::string picture = fuzzsupport::tinyBmp();
    for (const char* file : {"t.bmp", "f0.bmp", "f0.png"}) fuzzsupport::writeBytes(file, picture);
    fuzzsupport::writeBytes("box.mesh.bin", fuzzsupport::boxMesh());
    Settings::instance();
    static NullBuffer quiet;
    std::cout.rdbuf(&quiet);
}

// Runs one reader; the data-file exceptions are its answer to bad bytes.
template <class Read>
void attempt(Read read) {
    try {
        read();
    } catch (const FileNotFoundException&) {
        // Also DataFileException and MeshFormatException.
    } catch (const OutOfBoundsException&) {
    }
}

size_t sum(const std::string& a, const std::string& b = "", const std::string& c = "") {
    return a.size() + b.size() + c.size();
}

void readAll() {
    volatile size_t sink = 0;
    attempt([&] {
        SaveGameReader reader(kFile);
        for (const SaveGame& s : reader.getSaves()) {
            sink = sink + sum(s.name, s.campaign, s.mission) + sum(s.callsign) + static_cast<size_t>(s.playerKills);
            for (const Variable& v : s.variables) sink = sink + sum(v.getName(), v.getValue()) + v.getType();
        }
    });
    attempt([&] {
        HighScoreXmlHandler reader(kFile);
        for (const HighScore& h : reader.getScores()) sink = sink + h.playername.size() + static_cast<size_t>(h.score);
    });
    attempt([&] {
        SettingsXmlHandler reader(kFile);
        sink = sink + reader.getResolution().size() + reader.isSound() + reader.isNebula() +
               static_cast<size_t>(reader.getAnisotropy()) + static_cast<size_t>(reader.getMusicVolume()) +
               static_cast<size_t>(reader.getTextureCompression());
    });
    attempt([&] {
        SectorXmlHandler reader(kFile);
        sink = sink + reader.hasStars() + (reader.getBackgroundTexture() != nullptr);
        for (const auto& planet : reader.getPlanets()) sink = sink + (planet->getPosition().x != 0);
        for (const auto& light : reader.getLights()) sink = sink + light->isA("DiffuseLight");
    });
    attempt([&] {
        CommsFile reader(kFile);
        for (const CommEntry& e : reader.getEntries()) sink = sink + sum(e.video, e.sound, e.caption) + e.key.size();
    });
    attempt([&] {
        CampaignXmlHandler reader(kFile);
        sink = sink + sum(reader.getName(), reader.getPlayerName());
        for (const auto& m : reader.getMissions()) sink = sink + sum(m->file, m->win, m->lose) + m->prelaunch.size();
    });
    attempt([&] {
        BriefingXmlHandler reader(kFile, true);
        const auto navs = reader.getNavs();
        const auto ships = reader.getShips();
        for (const auto& n : navs) sink = sink + n->getName().size();
        for (const auto& s : ships) sink = sink + (s->getPosition().z != 0);
        Briefing::getInstance()->clear();
    });
    attempt([&] {
        GameFlowXmlHandler reader(kFile);
        sink = sink + reader.getMusic().defaultMusic.size() + (reader.getTextColor().r > 0.5f);
        for (const auto& room : reader.getRooms()) {
            sink = sink + room->getBackground().size();
            for (int h = 0; h < room->getHotspotCount(); ++h) {
                const Hotspot* s = room->getHotspot(h);
                int x = 0, y = 0;
                s->getCenter(x, y);
                sink = sink + static_cast<size_t>(x) + static_cast<size_t>(y) + static_cast<size_t>(s->getCommand()) + s->getParam().size() +
                       (s->contains(x, y) ? 1 : 0);
                if (const FrameAnimation* a = s->getAnimation()) sink = sink + static_cast<size_t>(a->getFrameCount());
            }
        }
    });
    attempt([&] {
        KillBoardXmlHandler reader(kFile);
        for (const KillRecord& k : reader.getKills()) sink = sink + k.getCallsign().size() + k.isAlive();
    });
    attempt([&] {
        MessageParser reader(kFile);
        for (const Message& m : reader.getMessages())
            for (const std::string& line : m.lines) sink = sink + line.size();
    });
    // What the readers loaded goes as it goes at a mission's end.
    Mesh::deleteAll();
    freeAllTextures();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    fuzzsupport::writeBytes(kFile, std::string(reinterpret_cast<const char*>(data), size));
    readAll();
    return 0;
}
