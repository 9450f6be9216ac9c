// The cockpit's life: pictures that cannot be had, the display list that
// cannot be made, the warning sounds, the state a frame leaves behind and
// the cockpit's end after the mission's clean-up.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "cockpit/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/CommMenu.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Settings.h"
#include "graphics/Decoration.h"
#include "graphics/Font.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "graphics/Thruster.h"
#include "mission/Mission.h"
#include "shell/MissionCleanUp.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/hud/CockpitFixture.h"
#include "tests/ship/ShipTestSupport.h"
#include "world/World.h"
#include "world/effects/EjectPod.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"
#include "world/ship/ShipXmlHandler.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

using hudtest::CockpitGlTest;

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

using CockpitLife = CockpitGlTest;

TEST_F(CockpitLife, AMissingPictureIsReportedOnceAndLeftOut) {
    // Two names of missing files, every other name empty.
    testsupport::writeFile("missing.hud.xml",
                           "<hud autopilot=\"nosuch_autopilot.png\" fuel=\"nosuch_fuel.png\">\n"
                           "<text><color r=\"1\" g=\"1\" b=\"1\"/></text>\n</hud>\n");
    makePlayer();
    player->setHudFile("missing.hud.xml");
    mission.setCanAutopilot(true);
    testing::internal::CaptureStdout();
    {
        Cockpit c(player);
        c.setFont(&font);
        // The autopilot sign is loaded when first shown, and only tried once.
        c.draw();
        c.draw();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count(out, "Could not find file nosuch_fuel.png\n"), 1) << out;
    EXPECT_EQ(count(out, "Could not find file nosuch_autopilot.png\n"), 1) << out;
    EXPECT_EQ(count(out, "Could not find file"), 2) << out;
    EXPECT_EQ(count(out, "GL error"), 0) << out;
}

TEST_F(CockpitLife, ATargetWithoutAPictureHasNone) {
    makePlayer();
    shiptest::ShipValues v;
    v.name = "Seeker";
    std::unique_ptr<ship> target = shiptest::makeShip(v);
    target->setIff(-1);
    target->setPosition(0, 0, 100);
    World::instance()->add(target.get());
    player->setTarget(target.get());
    cockpit().drawShipHud();
    // Placed as for a picture of height 0: x = 0.71 W - d, y = 0.15 H + 3 lh + 2 d.
    const hudtest::DrawnText* name = font.find("Seeker");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->x, 556.0f, 0.01f);
    EXPECT_NEAR(name->y, 150.0f - 13.0f, 0.01f);
    player->setTarget(nullptr);
    World::instance()->clear();
}

TEST_F(CockpitLife, AFrameLeavesTheWholeWindowAndThe3DStateBehind) {
    makePlayer();
    ship* target = addFighter(-1, Vec3(10, 0, 200));
    player->setTarget(target);
    glViewport(0, 0, 10, 10);
    cockpit().draw();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The target's picture is drawn in its own box; the viewport is the
    // window's again afterwards.
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    // The cockpit camera follows the player again.
    EXPECT_EQ(Camera::getCurrent(), CockpitCamera::getInstance());
    EXPECT_EQ(Camera::getTarget(), static_cast<Object3d*>(player));
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

TEST_F(CockpitLife, InViewMeansInsideTheCurrentCamerasCone) {
    makePlayer();
    ship* ahead = addFighter(-1, Vec3(0, 0, 100));
    ship* behind = addFighter(-1, Vec3(0, 0, -100));
    ship* wide = addFighter(-1, Vec3(300, 0, 100));
    Cockpit& c = cockpit();
    EXPECT_TRUE(c.isInView(ahead));
    EXPECT_FALSE(c.isInView(behind));
    EXPECT_FALSE(c.isInView(wide));

    FixedCamera* back = FixedCamera::getInstance();
    back->setPosition(0, 0, 0);
    back->setLookAt(0, 0, -1);
    back->setUp(0, 1, 0);
    Camera::setCurrent(back);
    EXPECT_FALSE(c.isInView(ahead));
    EXPECT_TRUE(c.isInView(behind));
    Camera::setCurrent(nullptr);
}

// A backend that also remembers whether each playback loops.
class LoopRecordingBackend : public audiotest::CountingBackend {
public:
    struct Play {
        SampleHandle sample;
        bool loop;
        ChannelHandle channel;
    };
    ChannelHandle playSample(SampleHandle sample, int volume, bool loop) override {
        const ChannelHandle channel = CountingBackend::playSample(sample, volume, loop);
        plays.push_back({sample, loop, channel});
        return channel;
    }
    // The sample last loaded from that file.
    SampleHandle sampleOf(const std::string& file) const {
        for (size_t i = loaded.size(); i-- > 0;) {
            if (loaded[i] == file) return static_cast<SampleHandle>(i + 1);
        }
        return 0;
    }
    std::vector<Play> playsOf(SampleHandle sample) const {
        std::vector<Play> out;
        for (const Play& p : plays) {
            if (p.sample == sample) out.push_back(p);
        }
        return out;
    }
    bool isStopped(ChannelHandle channel) {
        return channels.count(channel) && channels[channel] == ChannelState::Stopped;
    }
    std::vector<Play> plays;
};

TEST_F(CockpitLife, WarningSoundsLoopWhileTheirConditionHoldsAndStopAfterIt) {
    LoopRecordingBackend backend;
    audiotest::ScopedBackend use(&backend);
    SoundFactory::destroyInstance();
    audiotest::setAudioSettings(true, false);
    resetSettings();
    SoundFactory::getInstance();
    const auto eject = backend.sampleOf("ejectsound.wav");
    const auto alert = backend.sampleOf("missilealert.wav");
    ASSERT_NE(eject, 0u);
    ASSERT_NE(alert, 0u);

    makePlayer();
    Cockpit& c = cockpit();
    struct Warning {
        const char* what;
        audioplatform::SampleHandle sample;
        std::function<void(bool)> set;
    };
    const Warning warnings[] = {
        {"eject",
         eject,
         [&](bool on) {
             // Badly damaged: hull damage of 0.75 or more and a shield below a quarter.
             player->setHitPointsFraction(on ? 0.25f : 1.0f);
             player->shieldsGauge()->set(0, on ? 10 : 100);
         }},
        {"missile alert", alert, [&](bool on) { player->setMissileIncoming(on); }},
    };
    for (const Warning& w : warnings) {
        SCOPED_TRACE(w.what);
        c.updateWarningSounds();
        EXPECT_TRUE(backend.playsOf(w.sample).empty());
        w.set(true);
        c.updateWarningSounds();
        c.updateWarningSounds();
        c.updateWarningSounds();
        const auto plays = backend.playsOf(w.sample);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_TRUE(plays[0].loop);
        EXPECT_FALSE(backend.isStopped(plays[0].channel));
        // Drawing the display leaves the sounds alone.
        w.set(false);
        c.draw();
        EXPECT_FALSE(backend.isStopped(plays[0].channel));
        c.updateWarningSounds();
        EXPECT_TRUE(backend.isStopped(plays[0].channel));
        EXPECT_EQ(backend.playsOf(w.sample).size(), 1u);
    }

    // Both sound when the cockpit goes; neither outlives it.
    for (const Warning& w : warnings) w.set(true);
    c.updateWarningSounds();
    const auto lastEject = backend.playsOf(eject).back();
    const auto lastAlert = backend.playsOf(alert).back();
    EXPECT_FALSE(backend.isStopped(lastEject.channel));
    EXPECT_FALSE(backend.isStopped(lastAlert.channel));
    dropCockpit();
    EXPECT_TRUE(backend.isStopped(lastEject.channel));
    EXPECT_TRUE(backend.isStopped(lastAlert.channel));

    // A lost ship sounds neither, whatever its state.
    Cockpit& lost = cockpit();
    player->kill();
    lost.updateWarningSounds();
    EXPECT_EQ(backend.playsOf(eject).size(), 2u);
    EXPECT_EQ(backend.playsOf(alert).size(), 2u);

    SoundFactory::destroyInstance();
    audiotest::setAudioSettings(false, false);
    resetSettings();
}

// The next texture name the driver hands out: names only grow.
GLuint nextTextureName() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glDeleteTextures(1, &name);
    return name;
}

// Textures alive among the names [first, last).
int liveTextures(GLuint first, GLuint last) {
    int alive = 0;
    for (GLuint name = first; name < last; ++name) alive += glIsTexture(name) == GL_TRUE;
    return alive;
}

// A mission's end in the mission screen's order: the running cut scene
// goes, the World's end clean-up, the caches emptied, the mission let go,
// the comm menu put back, and only then the cockpit. Afterwards nothing of
// the mission is left: no display list or texture made for it, no mesh, no
// ship of the factory, nothing in the World.
TEST_F(CockpitLife, TheCockpitGoesCleanlyAfterTheMissionsCleanUp) {
    Settings::instance()->setCockpitDetails(true);
    Settings::instance()->setMouse(true);
    const GLuint firstTexture = nextTextureName();
    makePlayer();
    ship* target = addShipFile("wraith.ship.xml", -1, Vec3(10, 0, 200));
    player->setTarget(target);
    std::unique_ptr<Cockpit> c = std::make_unique<Cockpit>(player);
    c->draw();
    const GLuint radarCross = c->getRadarCrossList();
    ASSERT_EQ(glIsList(radarCross), GL_TRUE);
    ASSERT_GT(liveTextures(firstTexture, nextTextureName()), 0);
    ASSERT_FALSE(Mesh::all().empty());

    CutScene::deleteCurrent();
    World::instance()->endMissionCleanUp(nullptr);
    emptyMissionCaches();
    Mission::clearInstance();
    CommMenu::getInstance()->reset();
    c.reset();

    EXPECT_EQ(glIsList(radarCross), GL_FALSE);
    EXPECT_EQ(liveTextures(firstTexture, nextTextureName()), 0);
    EXPECT_TRUE(Mesh::all().empty());
    EXPECT_EQ(ShipFactory::instance()->getCreatedCount(), 0);
    EXPECT_TRUE(World::instance()->objects().empty());
    EXPECT_TRUE(World::instance()->effects().empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    Settings::instance()->setMouse(false);
}

}  // namespace
