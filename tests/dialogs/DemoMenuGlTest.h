#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "graphics/Font.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "shell/dialogs/Panel.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/shell/MenuGlFixture.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"
#include "tools/imagewrite/ImageWrite.h"
#include "world/World.h"
#include "world/ship/ShipFactory.h"
#include "world/weapons/WeaponsFactory.h"

namespace menutest {

// The menu over a copy of the demo set (VORANTIS_DATA_DIR) in a folder of
// its own, in the test window, drawn through a canvas that keeps its frames.
// setUpDemoMenu writes a menu of one grey room ("room.png") holding the
// given hotspot, with sound and music off; TearDown lets go of all the demo
// ships, their weapons, sounds, fonts, meshes and textures loaded.
class DemoMenuGlTest : public MenuFolderGlTest {
protected:
    void setUpDemoMenu(const std::string& hotspot) {
        MenuFolderGlTest::SetUp();
        std::filesystem::copy(VORANTIS_DATA_DIR, dir.path(), std::filesystem::copy_options::recursive);
        std::vector<uint8_t> grey(1024 * 512 * 3, 90);
        ASSERT_TRUE(imagewrite::writePng(dir.file("room.png"), 1024, 512, 3, grey.data()));
        testsupport::writeFile(dir.file("gameflow.xml"),
                               "<gameflow>\n<room background=\"room.png\">\n" + hotspot + "</room>\n</gameflow>\n");
        testsupport::writeFile(dir.file("sounds.xml"), audiotest::soundsXml());
        audiotest::setAudioSettings(false, false);
    }
    void TearDown() override {
        World::instance()->endMissionCleanUp(nullptr);
        ShipFactory::instance()->clearShips();
        weaponsfactory::destroy();
        Mesh::deleteAll();
        MenuFolderGlTest::TearDown();
    }
};

}  // namespace menutest
