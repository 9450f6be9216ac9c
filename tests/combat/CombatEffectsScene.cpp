// The combat effects in one scene on a fake clock in 10 ms frames, drawn by
// the World: an explosion whose 19 frames are distinct solid colours, a
// capital ship's shock wave and a jump hole. Pictures of the key moments
// are written as PNG files beside the program; the pixels are checked.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "graphics/LightManager.h"
#include "tests/combat/EffectFixtures.h"
#include "tests/combat/EffectSceneSupport.h"
#include "tests/support/RecordingMission.h"
#include "world/effects/Explosion.h"
#include "world/effects/JumpHole.h"
#include "world/effects/Shockwave.h"
#include "world/World.h"

namespace {

using combattest::clockAt;
using testsupport::readPixel;
using testsupport::Rgba;

// When each effect was deleted (ms of the fake clock).
std::map<std::string, int>& deletions() {
    static std::map<std::string, int> d;
    return d;
}
int sceneTime = 0;

class WatchedExplosion : public Explosion {
public:
    using Explosion::Explosion;
    ~WatchedExplosion() override { deletions()["explosion"] = sceneTime; }
};

class WatchedShockwave : public Shockwave {
public:
    using Shockwave::Shockwave;
    ~WatchedShockwave() override { deletions()["shock wave"] = sceneTime; }
};

class WatchedJumpHole : public JumpHole {
public:
    using JumpHole::JumpHole;
    ~WatchedJumpHole() override { deletions()["jump hole"] = sceneTime; }
};

bool lit(const Rgba& p) { return p[0] > 8 || p[1] > 8 || p[2] > 8; }

// Lit pixels of the row through the centre: the distance of the farthest
// one from the centre, and the width between the outermost ones.
int outerRadius(int cx, int cy, int reach) {
    int r = 0;
    for (int d = 0; d <= reach; ++d) {
        if (lit(readPixel(cx + d, cy))) r = d;
    }
    return r;
}

int litWidth(int cx, int cy, int reach) {
    int left = 0, right = -1;
    bool any = false;
    for (int x = cx - reach; x <= cx + reach; ++x) {
        if (lit(readPixel(x, cy))) {
            if (!any) left = x;
            right = x;
            any = true;
        }
    }
    return any ? right - left + 1 : 0;
}

bool areaIsBackground(int cx, int cy, int half) {
    std::vector<uint8_t> pixels = testsupport::readRegion(cx - half, cy - half, 2 * half, 2 * half);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] || pixels[i + 1] || pixels[i + 2]) return false;
    }
    return true;
}

using CombatEffectsScene = combattest::EffectGlTest;

TEST_F(CombatEffectsScene, EffectsFollowTheirTimetables) {
    testsupport::RecordingMission mission;
    World* world = World::instance();
    world->clear();
    world->setCollisionsEnabled(false);
    deletions().clear();

    const Vec3 blast(45, 0, 100), ringCentre(0, 0, 100), hole(-45, 0, 100);
    world->addExplosion(new WatchedExplosion(blast.x, blast.y, blast.z, 20));
    auto* ring = new WatchedShockwave(Shockwave::getMesh(), 1.0f, 2.0f);
    ring->setPosition(ringCentre);
    // The ring's plane faces the camera.
    ring->setOrientation(Vec3(0, 1, 0), Vec3(0, 0, -1), Vec3(1, 0, 0));
    world->add(ring);
    auto* jump = new WatchedJumpHole(JumpHole::getMesh());
    jump->setPosition(hole);
    jump->setSize(8, 8, 8);
    world->addEffect(jump);

    viewThroughCamera();
    int blastX, blastY, ringX, ringY, holeX, holeY;
    project(blast, blastX, blastY);
    project(ringCentre, ringX, ringY);
    project(hole, holeX, holeY);

    std::map<int, Rgba> blastCentre;
    std::map<int, int> ringRadius, holeWidth;
    std::map<int, bool> blastGone;
    const std::vector<int> pictures = {0, 100, 450, 935, 1500, 3000, 5190, 6110};
    // Frames every 10 ms, and one at 935 ms, halfway through the hole's growth.
    std::vector<int> frames;
    for (int t = 0; t <= 6300; t += 10) {
        if (t == 940) frames.push_back(935);
        frames.push_back(t);
    }
    for (int t : frames) {
        sceneTime = t;
        clockAt(sceneTime);
        world->update();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewThroughCamera();
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
        world->draw();
        bool picture = false;
        for (int t : pictures) picture = picture || t == sceneTime;
        if (!picture) continue;
        blastCentre[sceneTime] = readPixel(blastX, blastY);
        blastGone[sceneTime] = areaIsBackground(blastX, blastY, 20);
        ringRadius[sceneTime] = outerRadius(ringX, ringY, 100);
        holeWidth[sceneTime] = litWidth(holeX, holeY, 60);
        testsupport::writePng(std::string(COMBAT_SCENE_OUTPUT) + "/combat_effects_" +
                                  std::to_string(sceneTime) + "ms.png",
                              0, 0, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight);
    }

    // The explosion: frame 0 at 100 ms, frame 5 at 450 ms, nothing before or after.
    for (auto [t, frame] : std::vector<std::pair<int, int>>{{100, 0}, {450, 5}}) {
        combattest::Rgb c = combattest::frameColour(frame);
        EXPECT_NEAR(blastCentre[t][0], c.r, 2) << t;
        EXPECT_NEAR(blastCentre[t][1], c.g, 2) << t;
        EXPECT_NEAR(blastCentre[t][2], c.b, 2) << t;
    }
    EXPECT_TRUE(blastGone[0]);
    EXPECT_TRUE(blastGone[1500]);
    EXPECT_FALSE(blastGone[100]);

    // The ring widens as 1.5 : 3 : 4.5.
    ASSERT_GT(ringRadius[0], 10);
    EXPECT_NEAR(static_cast<double>(ringRadius[1500]) / ringRadius[0], 2.0, 0.1);
    EXPECT_NEAR(static_cast<double>(ringRadius[3000]) / ringRadius[0], 3.0, 0.15);

    // The hole is half as wide while growing and shrinking, then gone.
    ASSERT_GT(holeWidth[3000], 40);
    EXPECT_NEAR(holeWidth[935], holeWidth[3000] / 2.0, 2.5);
    EXPECT_NEAR(holeWidth[5190], holeWidth[3000] / 2.0, 2.5);
    EXPECT_EQ(holeWidth[6110], 0);

    // Deleted by the World: the explosion at its first update at 6000 ms,
    // the ring and the hole at the update after the drawing that ended them.
    EXPECT_EQ(deletions()["explosion"], 6000);
    EXPECT_EQ(deletions()["shock wave"], 6020);
    EXPECT_EQ(deletions()["jump hole"], 6120);
    EXPECT_TRUE(world->effects().empty());
    EXPECT_TRUE(world->objects().empty());
    EXPECT_TRUE(LightManager::getInstance().getLocalLights().empty());
    world->clear();
}

}  // namespace
