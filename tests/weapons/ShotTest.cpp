/*
 * Tests the gun shot class weapon: which objects it may damage, how hit damage is computed and
 * counted for the player, ownership through a turret and its carrier, straight flight until its
 * range is spent, its local light, and the release of its sound. makeGun builds a GunDef with
 * speed 50 and a fixed light colour, varying damage, the capship and turret flags, and range. fire
 * places a shot at the origin flying along +z, carrying a FakeSound. ShotSoundTest adds a real
 * audio service on a counting backend to check that the sounds of many short-lived shots are
 * released as they stop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "core/Constants.h"
#include "graphics/LightManager.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/TestSupport.h"
#include "tests/weapons/WeaponClock.h"
#include "tests/weapons/WeaponDoubles.h"
#include "world/weapons/WeaponDef.h"
#include "world/weapons/Weapon.h"

namespace {

using namespace weapontest;
using Calls = std::vector<std::string>;

// Range defaults to 100. The colour (0.2, 0.4, 0.6) is the one the shot's light is expected to
// carry.
GunDef makeGun(int damage, bool capships, bool turrets, float range = 100.0f) {
    return GunDef(range, damage, "", 50.0f, 0, 0, 0, "Laser", 1, 100, 0, "", 1, 1, "", capships,
                  turrets, Color(0.2f, 0.4f, 0.6f), 0);
}

class ShotTest : public testing::Test {
protected:
    // Clock 100000 with step 100, so at speed 50 each update moves a shot 5 units.
    void SetUp() override {
        distanceFactor = 1.0f;
        angleFactor = 1.0f;
        setClock(100000, 100);
    }
    void TearDown() override { restoreClock(); }

    // A shot at the origin flying along +z, with a fake sound.
    std::unique_ptr<weapon> fire(GunDef* gun, FakeSound** sound = nullptr) {
        auto* s = new FakeSound();
        if (sound) *sound = s;
        return std::make_unique<weapon>(gun, Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0),
                                        Vec3(1, 0, 0), s);
    }
};

// The same table as the missile's, except that a dying ship takes no damage from a shot. Bit 2 of
// flags sets capships and bit 1 sets turrets, and flags indexes expected.
TEST_F(ShotTest, CanDamageTakesTheFirstRuleThatApplies) {
    const HitCase cases[] = {
        {"turret", TURRET, false, {false, true, true, true}},
        {"component", COMPONENT, false, {false, false, true, true}},
        {"debris", PLAIN, false, {false, false, false, false}},
        {"capital hull", CAPITAL, false, {false, false, false, false}},
        {"ship", SHIP, false, {true, true, true, true}},
        {"dying ship", SHIP, true, {false, false, false, false}},
        {"eject pod", TARGETABLE, false, {true, true, true, true}},
    };
    for (const HitCase& c : cases) {
        for (int flags = 0; flags < 4; ++flags) {
            GunDef gun = makeGun(10, flags & 2, flags & 1);
            auto shot = fire(&gun);
            std::unique_ptr<Object3d> other = makeStandIn(c.kind, c.dying);
            EXPECT_EQ(shot->canDamage(other.get()), c.expected[flags])
                << c.what << " capships " << ((flags & 2) != 0) << " turrets " << (flags & 1);
        }
    }
}

TEST_F(ShotTest, KindsAndNames) {
    GunDef gun = makeGun(10, false, false);
    auto shot = fire(&gun);
    EXPECT_TRUE(shot->isKind(0x8));
    EXPECT_TRUE(shot->isKind(0x1));
    EXPECT_FALSE(shot->isKind(0x2 | 0x4 | 0x10 | 0x200));
    EXPECT_TRUE(shot->isA("weapon"));
    EXPECT_TRUE(shot->isA("Object3d"));
    EXPECT_FALSE(shot->isA("Missile"));
}

TEST_F(ShotTest, HitDamageIsTruncatedAndEveryContactSpendsTheShot) {
    struct Case {
        int damage;
        float multiplier;
        int amount;
    };
    const Case cases[] = {{10, 1.0f, 10}, {10, 0.55f, 5}, {7, 0.99f, 6}, {10, 0.0f, 0}};
    for (const Case& c : cases) {
        GunDef gun = makeGun(c.damage, false, false);
        auto shot = fire(&gun);
        shot->setPosition(Vec3(1, 2, 3));
        shot->setDamageMultiplier(c.multiplier);
        Dummy ship(SHIP);
        shot->collide(&ship);
        ASSERT_EQ(ship.hits.size(), 1u);
        EXPECT_EQ(ship.hits[0].amount, c.amount) << c.damage << " x " << c.multiplier;
        EXPECT_EQ(ship.hits[0].point, Vec3(1, 2, 3));
        EXPECT_FALSE(ship.hits[0].byPlayer);
        EXPECT_TRUE(shot->isDead());
    }
    // No damage done, still spent.
    GunDef gun = makeGun(10, false, false);
    auto shot = fire(&gun);
    Thing component(COMPONENT);
    shot->collide(&component);
    EXPECT_TRUE(component.hits.empty());
    EXPECT_TRUE(shot->isDead());
}

// Hull 15 and damage 10: the first player hit leaves 5 and logs addGunHit. The second brings the
// ship down, logging addPlayerKill before addGunHit. A third hit on the dying ship records nothing
// but still spends the shot.
TEST_F(ShotTest, PlayerHitsAreCountedOnceForTheKill) {
    testsupport::RecordingMission mission;
    GunDef gun = makeGun(10, false, false);
    Dummy ship(SHIP, 15);

    auto first = fire(&gun);
    first->setFiredByPlayer();
    first->collide(&ship);
    EXPECT_EQ(mission.calls(), Calls{"addGunHit"});
    mission.clearCalls();

    auto second = fire(&gun);
    second->setFiredByPlayer();
    second->collide(&ship);
    EXPECT_TRUE(ship.dying);
    EXPECT_EQ(mission.calls(), (Calls{"addPlayerKill", "addGunHit"}));
    EXPECT_TRUE(ship.hits.back().byPlayer);
    mission.clearCalls();

    // Later shots at the dying ship do nothing at all.
    auto third = fire(&gun);
    third->setFiredByPlayer();
    third->collide(&ship);
    EXPECT_TRUE(mission.calls().empty());
    EXPECT_EQ(ship.hits.size(), 2u);
    EXPECT_TRUE(third->isDead());

    // Another pilot's shots are not the player's statistics.
    Dummy other(SHIP, 5);
    auto ai = fire(&gun);
    ai->collide(&other);
    EXPECT_TRUE(other.dying);
    EXPECT_TRUE(mission.calls().empty());

    // A player's hit on a capital hull counts nothing either.
    Dummy capital(CAPITAL);
    auto hull = fire(&gun);
    hull->setFiredByPlayer();
    hull->collide(&capital);
    EXPECT_TRUE(capital.hits.empty());
    EXPECT_TRUE(mission.calls().empty());
}

// No RecordingMission exists here, so the hit still damages the ship with no mission to count it.
TEST_F(ShotTest, HitWithoutMissionDamagesAndCountsNothing) {
    GunDef gun = makeGun(10, false, false);
    Dummy ship(SHIP, 5);
    auto shot = fire(&gun);
    shot->setFiredByPlayer();
    shot->collide(&ship);
    EXPECT_TRUE(ship.dying);
    EXPECT_TRUE(shot->isDead());
}

// Both the turret given to setOwner and the ship given to setOwnerShip count as owners; any other
// object does not.
TEST_F(ShotTest, TurretShotPassesItsTurretAndCarrier) {
    GunDef gun = makeGun(10, true, true);
    auto shot = fire(&gun);
    Thing turret(TURRET);
    Dummy carrier(CAPITAL);
    Dummy stranger(SHIP);
    EXPECT_FALSE(shot->isOwnedBy(&turret));
    shot->setOwner(&turret);
    shot->setOwnerShip(&carrier);
    EXPECT_TRUE(shot->isOwnedBy(&turret));
    EXPECT_TRUE(shot->isOwnedBy(&carrier));
    EXPECT_FALSE(shot->isOwnedBy(&stranger));
}

TEST_F(ShotTest, FliesStraightUntilItsRangeIsUsed) {
    // 50 per second, range 12: 0.1 s frames move 5; the third frame passes 12.
    GunDef gun = makeGun(10, false, false, 12.0f);
    FakeSound* sound = nullptr;
    auto shot = fire(&gun, &sound);
    // yawPositive is called to show that a shot does not turn: its forward stays +z every frame.
    shot->yawPositive();
    for (int frame = 1; frame <= 3; ++frame) {
        shot->update();
        EXPECT_NEAR(shot->getPosition().z, 5.0f * frame, 1e-4f);
        EXPECT_EQ(shot->getPosition().x, 0.0f);
        EXPECT_EQ(shot->getForward(), Vec3(0, 0, 1));
        EXPECT_FLOAT_EQ(shot->getSpeed(), 50.0f);
        EXPECT_EQ(shot->isDead(), frame == 3);
        // Sound and light travel with it.
        EXPECT_EQ(sound->position(), shot->getPosition());
        EXPECT_EQ(shot->getLight().getPosition(), shot->getPosition());
    }
    // The sound is applied once per update.
    EXPECT_EQ(sound->applied, 3);
}

// The shot's light is among the LightManager's local lights, in the gun's colour, while the shot
// exists, and leaves when the shot is destroyed. The count is compared with the one before, so
// lights left by other tests do not matter.
TEST_F(ShotTest, LightIsLocalWhileTheShotLives) {
    GunDef gun = makeGun(10, false, false);
    LightManager& lights = LightManager::getInstance();
    size_t before = lights.getLocalLights().size();
    {
        auto shot = fire(&gun);
        ASSERT_EQ(lights.getLocalLights().size(), before + 1);
        const DiffuseLight* light = lights.getLocalLights().back();
        EXPECT_EQ(light, &shot->getLight());
        EXPECT_FLOAT_EQ(light->getDiffuse().r, 0.2f);
        EXPECT_FLOAT_EQ(light->getDiffuse().g, 0.4f);
        EXPECT_FLOAT_EQ(light->getDiffuse().b, 0.6f);
    }
    EXPECT_EQ(lights.getLocalLights().size(), before);
}

// A stopped sound is deleted by the next update, after which getSound answers null. A shot
// destroyed while its sound is stopped deletes the sound with it. Either way, the FakeSound live
// count returns to where it started.
TEST_F(ShotTest, SoundIsReleasedWhenItStopsOrWhenTheShotGoes) {
    GunDef gun = makeGun(10, false, false);
    int live = FakeSound::live();
    FakeSound* sound = nullptr;
    auto shot = fire(&gun, &sound);
    shot->update();
    EXPECT_EQ(shot->getSound(), sound);
    sound->playing = false;
    shot->update();
    EXPECT_EQ(shot->getSound(), nullptr);
    EXPECT_EQ(FakeSound::live(), live);
    shot.reset();
    EXPECT_EQ(FakeSound::live(), live);

    // Stopped when the shot goes: deleted with it.
    auto quiet = fire(&gun, &sound);
    sound->playing = false;
    quiet.reset();
    EXPECT_EQ(FakeSound::live(), live);
}

// The audio service, sound on, on a device that needs no sound card.
class ShotSoundTest : public ShotTest {
protected:
    // Runs the base SetUp first for the clock and tears down in reverse. The sounds.xml written
    // here lists one weapon sound, the one createWeaponSound(0) uses.
    void SetUp() override {
        ShotTest::SetUp();
        testsupport::writeFile(dir.file("sounds.xml"), audiotest::soundsXml({"laser.wav"}));
        audiotest::setAudioSettings(true, false);
        testing::internal::CaptureStdout();
        audio = SoundFactory::getInstance();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        SoundFactory::destroyInstance();
        ShotTest::TearDown();
    }

    // Counts backend channels in the Playing state. The test ends a sound by marking its channel
    // Stopped directly.
    int playingChannels() const {
        int n = 0;
        for (const auto& entry : backend.channels) {
            if (entry.second == audioplatform::ChannelState::Playing) ++n;
        }
        return n;
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside{dir.path()};
    audiotest::CountingBackend backend;
    audiotest::ScopedBackend use{&backend};
    SoundFactory* audio = nullptr;
};

// Ten shots a frame for 100 frames; each shot lives two frames and its sound
// plays five. The audio service ends up holding only what still plays.
TEST_F(ShotSoundTest, BurstLeavesOnlyPlayingSources) {
    // Range 6 at 5 units a frame: a shot passes its range on its second update and is freed that
    // frame, so only the ten fired in the last frame remain. Each sound is stopped five frames
    // after firing, so at frame 99 the sounds fired in frames 95 to 99 still play. That makes 50
    // channels, 40 of them belonging to shots already gone and held by the audio service.
    GunDef gun = makeGun(10, false, false, 6.0f);
    struct Fired {
        std::unique_ptr<weapon> shot;
        audioplatform::ChannelHandle channel;
        int frame;
    };
    std::vector<Fired> fired;
    std::vector<std::pair<audioplatform::ChannelHandle, int>> channels;
    size_t peakTracked = 0;
    for (int frame = 0; frame < 100; ++frame) {
        for (int i = 0; i < 10; ++i) {
            SoundSource* sound = audio->createWeaponSound(0);
            sound->play();
            // Takes the channel count after play as the handle of the new channel, used below to
            // stop it.
            audioplatform::ChannelHandle channel = backend.channels.size();
            channels.push_back({channel, frame});
            fired.push_back({std::make_unique<weapon>(&gun, Vec3(), Vec3(0, 0, 1), Vec3(0, 1, 0),
                                                      Vec3(1, 0, 0), sound),
                             channel, frame});
        }
        for (auto& f : fired) {
            if (f.shot) f.shot->update();
        }
        for (auto& f : fired) {
            if (f.shot && f.shot->isDead()) f.shot.reset();
        }
        for (const auto& c : channels) {
            // A sound fired in frame f plays through frames f to f + 4 and is stopped in frame f +
            // 5.
            if (frame - c.second >= 5) backend.channels[c.first] = audioplatform::ChannelState::Stopped;
        }
        // reapFinished drops the stopped sounds the service holds. The peak therefore stays at 40:
        // the still-playing sounds of four frames of ten shots already gone.
        audio->reapFinished();
        peakTracked = std::max(peakTracked, audio->trackedCount());
    }
    int liveShots = 0;
    for (auto& f : fired) {
        if (f.shot) ++liveShots;
    }
    EXPECT_EQ(liveShots, 10);
    // Tracked: the sounds of shots already gone that are still playing.
    EXPECT_EQ(static_cast<int>(audio->trackedCount()) + liveShots, playingChannels());
    EXPECT_EQ(playingChannels(), 50);
    EXPECT_LE(peakTracked, 40u);
    // Destroying the last ten shots while their sounds play hands those sounds over, so the
    // tracked count then equals every playing channel.
    fired.clear();
    EXPECT_EQ(static_cast<int>(audio->trackedCount()), playingChannels());
}

}  // namespace
