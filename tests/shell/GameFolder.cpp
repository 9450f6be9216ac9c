/*
 * Builds a game folder for tests. The constructor copies the whole demo data tree into a temporary
 * directory, deletes the demo's top-level game-flow scripts, and writes settings.xml with the
 * given resolution and one flag for both music and sound. addSmokeMission then writes a mission
 * with only the player's ship, its comms file, a starless sector, a music file and a flat blue 64
 * x 64 background into the same folder. All files go through write or file, so they land inside
 * the temporary directory.
 */
#include "tests/shell/GameFolder.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/imagewrite/ImageWrite.h"

namespace shelltest {

GameFolder::GameFolder(const std::string& resolution, bool sound) {
    // The recursive copy brings sub-folders along. dir_ already exists here because members are
    // built before the constructor body.
    std::filesystem::copy(VORANTIS_DEMO_DATA_DIR, dir_.path(), std::filesystem::copy_options::recursive);
    // The demo's game-flow hooks call host functions that only the game
    // itself registers; a test that runs hooks writes scripts of its own.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        // Only top-level entries are looked at, since directory_iterator does not descend.
        const std::string name = entry.path().filename().string();
        // ".gameflow.lua" is 13 characters. The size test keeps compare within the name and spares
        // a file called exactly ".gameflow.lua".
        if (name.size() > 13 && name.compare(name.size() - 13, 13, ".gameflow.lua") == 0)
            std::filesystem::remove(entry.path());
    }
    // One flag fills both the music and the sound attributes.
    const std::string on = sound ? "true" : "false";
    write("settings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings resolution=\"" + resolution +
                              "\" smooth=\"true\" music=\"" + on + "\" sound=\"" + on +
                              "\" mipmap=\"true\" nebula=\"true\" cockpitdetails=\"true\" dynamiclights=\"true\""
                              " texturecompression=\"0\" anisotropy=\"1\" vsync=\"false\" reflections=\"false\""
                              " shadows=\"true\" commvolume=\"100\" effectsvolume=\"80\" musicvolume=\"60\""
                              " mouse=\"false\" captions=\"true\"/>\n");
}

void GameFolder::write(const std::string& name, const std::string& text) const {
    testsupport::writeFile(dir_.file(name), text);
}

void GameFolder::addSmokeMission() const {
    write("smoke.mission.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<mission name=\"Smoke\" sector=\"smoke\" can_eject=\"true\">\n"
          "   <navpoints number=\"1\">\n"
          "      <navpoint name=\"Start\" numships=\"1\">\n"
          "         <ship name=\"kestrel\" pilot=\"player\" alignment=\"friend\" scriptid=\"player\""
          " comm=\"smoke\">\n"
          "            <location><point x=\"100\" y=\"50\" z=\"-200\"/></location>\n"
          "         </ship>\n"
          "         <location><point x=\"0\" y=\"0\" z=\"0\"/></location>\n"
          "      </navpoint>\n"
          "   </navpoints>\n"
          "</mission>\n");
    // The player's radio voice: the game reads it for every ship it builds.
    write("smoke.comms.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<comms>\n"
          "   <comm key=\"formup\" caption=\"Form on me.\"/>\n"
          "</comms>\n");
    write("smoke.sector.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<sector background_texture=\"blue.png\" stars=\"false\">\n"
          "   <lights num_lights=\"0\"/>\n"
          "</sector>\n");
    // Every piece names the same file, so whichever music the mission asks for, it gets that one.
    write("music.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<music briefing=\"quiet.none\" combat1=\"quiet.none\" combat2=\"quiet.none\" death=\"quiet.none\""
          " eject=\"quiet.none\" killed_an_enemy=\"quiet.none\" landing=\"quiet.none\""
          " missionend_bad=\"quiet.none\" missionend_good=\"quiet.none\" noenemies=\"quiet.none\""
          " takeoff=\"quiet.none\" wingman_died=\"quiet.none\"/>\n");
    const int size = 64;
    // 64 * 64 pixels of four bytes each is 16384 bytes.
    std::vector<uint8_t> blue(static_cast<size_t>(size * size * 4));
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i] = 0;
        blue[i + 1] = 0;
        // Each pixel is red 0, green 0, blue 255 and alpha 255: opaque blue.
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    // Four channels per pixel, matching the buffer's layout. The result of writePng is not
    // checked.
    imagewrite::writePng(file("blue.png"), size, size, 4, blue.data());
}

}  // namespace shelltest
