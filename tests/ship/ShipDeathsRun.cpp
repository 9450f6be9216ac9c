/*
 * Runs ships through death, ejection and jumps inside the real World with the game's effects, GL
 * meshes and sound settings. frame() advances the shared clock, steps the World and draws objects
 * of one kind so that those objects can end. Each test owns its ships in `ships` while the World
 * holds raw pointers from add(). The checks cover report counts, shared meshes, what waits in the
 * dropped list, and that the effect list ends empty.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <set>

#include "audio/SoundFactory.h"
#include "core/GameRandom.h"
#include "graphics/Mesh.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/combat/EffectFixtures.h"
#include "tests/combat/EffectSceneSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/RecordingMission.h"
#include "world/effects/Debris.h"
#include "world/effects/EjectPod.h"
#include "world/effects/JumpHole.h"
#include "world/effects/Shockwave.h"
#include "world/World.h"

namespace {

using shiptest::makeShip;
using shiptest::ShipValues;

// Ships dying and ejecting with the game's own effects in the World, from
// the first hit to the mission's clean-up.
class ShipDeaths : public combattest::EffectGlTest {
protected:
    // Sound settings and a sounds.xml are written into the test directory before any ship can play
    // a sound. Collisions are switched off, so ships are hit only by the scripted damage.
    void SetUp() override {
        EffectGlTest::SetUp();
        audiotest::setAudioSettings(false, false);
        testsupport::useTestSettings();
        testsupport::writeFile(dir.file("sounds.xml"), audiotest::soundsXml());
        World::instance()->clear();
        World::instance()->setCollisionsEnabled(false);
    }
    // The World is cleared before `ships` releases the ships, because the World still holds the
    // raw pointers it was given by add().
    void TearDown() override {
        World::instance()->clear();
        World::instance()->freeDropped();
        World::instance()->setCollisionsEnabled(true);
        ships.clear();
        SoundFactory::destroyInstance();
        EffectGlTest::TearDown();
    }

    // One frame of the mission: the World's step and the drawing that ends
    // the shock waves.
    void frame(int t) {
        combattest::clockAt(t);
        World* world = World::instance();
        world->update();
        for (Object3d* o : world->objects()) {
            // Drawing these objects each frame is what lets them finish, as the checks after the
            // run depend on.
            if (o && o->isKind(0x200)) o->draw();
        }
    }

    testsupport::RecordingMission mission;
    std::vector<std::unique_ptr<ship>> ships;
};

// There are 20 ships, each copied from a type with 3 debris pieces. Ships 0 to 3 are forced to
// eject on the hit, so 16 start dying at t=10. Ship 4 ejects while dying at t=1000, which gives 5
// ejections. The other 15 die about 4000 ms after the hit, which gives 15 shock waves and 20 × 3 =
// 60 wreck pieces.
TEST_F(ShipDeaths, TwentyHullsGoFiveEjectEachReportedOnceAndNothingIsLeft) {
    seedGameRand(15);
    ShipValues v;
    v.shields = FacingGauge(0, 0, 0, 0);
    v.armor = FacingGauge(0, 0, 0, 0);
    v.hitPoints = 10;
    v.debris = new std::vector<Debris*>;
    for (int i = 0; i < 3; ++i) v.debris->push_back(new Debris(nullptr, 60.0f, 0, 0, 0));
    auto type = makeShip(v);

    World* world = World::instance();
    for (int i = 0; i < 20; ++i) {
        auto s = std::make_unique<ship>(*type);
        s->setIff(-1);
        s->setPilot("Pilot " + std::to_string(i));
        s->setPosition(Vec3(100.0f * static_cast<float>(i), 0, 50));
        s->setForceEject(i < 4);
        world->add(s.get());
        ships.push_back(std::move(s));
    }
    const std::size_t meshesBefore = Mesh::all().size();

    frame(10);
    for (auto& s : ships) {
        // A 50-point hit on a 10-point hull with a draw that hits no system sends each ship below
        // zero.
        scriptGameRand({32767});  // the hit reaches the hull, no system takes it
        s->damage(50, s->getPosition() + Vec3(0, 0, 5), false);
    }
    int dying = 0;
    for (auto& s : ships) dying += s->isDying() ? 1 : 0;
    EXPECT_EQ(dying, 16);

    std::set<Mesh*> waveMeshes;
    std::size_t wavesSeen = 0;
    for (int t = 20; t <= 12000; t += 10) {
        if (t == 1000) ships[4]->eject();  // already dying
        frame(t);
        // By 4100 the 15 dying ships have been destroyed and their shock waves still exist, so
        // they are counted here.
        if (t == 4100) {
            for (Object3d* o : world->objects()) {
                if (auto* w = dynamic_cast<Shockwave*>(o)) {
                    ++wavesSeen;
                    waveMeshes.insert(w->getMesh());
                }
            }
        }
    }

    int reports = 0, ejections = 0;
    for (const std::string& c : mission.calls()) {
        // A rfind at position 0 tests whether the call starts with "shipDestroyed".
        if (c.rfind("shipDestroyed", 0) != 0) continue;
        ++reports;
        if (c.find("ejected") != std::string::npos) ++ejections;
    }
    EXPECT_EQ(reports, 20);
    EXPECT_EQ(ejections, 5);
    for (auto& s : ships) EXPECT_TRUE(s->isDead());

    // Fifteen shock waves share one ring mesh; the pods share theirs.
    EXPECT_EQ(wavesSeen, 15u);
    EXPECT_EQ(waveMeshes.size(), 1u);
    // Exactly two new meshes appear: one shared by every shock wave and one shared by every pod.
    EXPECT_EQ(Mesh::all().size(), meshesBefore + 2);

    // Every pod and wreck piece waits in the dropped list for the clean-up.
    int pods = 0, pieces = 0;
    for (Object3d* o : world->dropped()) {
        if (o->isKind(0x400)) ++pods;
        if (o->isKind(0x800)) ++pieces;
    }
    EXPECT_EQ(pods, 5);
    EXPECT_EQ(pieces, 60);
    // Shock waves and explosions have ended and gone.
    for (Object3d* o : world->objects()) EXPECT_FALSE(o && o->isKind(0x200));
    EXPECT_TRUE(world->effects().empty());

    world->clear();
    world->freeDropped();
    EXPECT_TRUE(world->dropped().empty());
}

// Even ships jump in and odd ships jump out. Each makes a jump hole effect, and all six share one
// new mesh. Leaving ships are reported as removed, never destroyed, and end up dead. Ships that
// arrive stay alive.
TEST_F(ShipDeaths, JumpsInAndOutShareOneHoleMeshAndLeaveNothingBehind) {
    ShipValues v;
    auto type = makeShip(v);
    World* world = World::instance();
    for (int i = 0; i < 6; ++i) {
        auto s = std::make_unique<ship>(*type);
        s->setPosition(Vec3(50.0f * static_cast<float>(i), 0, 40));
        world->add(s.get());
        ships.push_back(std::move(s));
    }
    const std::size_t meshesBefore = Mesh::all().size();
    frame(10);
    for (int i = 0; i < 6; ++i) {
        if (i % 2 == 0) {
            ships[i]->jumpIn();
        } else {
            ships[i]->jumpOut();
        }
    }
    std::set<Mesh*> holeMeshes;
    for (Object3d* e : world->effects()) {
        if (auto* h = dynamic_cast<JumpHole*>(e)) holeMeshes.insert(h->getMesh());
    }
    EXPECT_EQ(world->effects().size(), 6u);
    EXPECT_EQ(holeMeshes.size(), 1u);
    EXPECT_EQ(Mesh::all().size(), meshesBefore + 1);
    // Holes end when drawn after their time; the leavers have gone.
    for (int t = 20; t <= 7000; t += 10) {
        frame(t);
        for (Object3d* e : world->effects()) {
            // Holes end only when drawn after their time, so every live effect is drawn each frame
            // until 7000.
            if (e && !e->isDead()) e->draw();
        }
    }
    EXPECT_TRUE(world->effects().empty());
    int removed = 0;
    for (const std::string& c : mission.calls()) {
        if (c.rfind("shipRemoved", 0) == 0) ++removed;
        EXPECT_NE(c.rfind("shipDestroyed", 0), 0u) << c;
    }
    EXPECT_EQ(removed, 3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ships[i]->isDead(), i % 2 == 1) << i;
}

}  // namespace
