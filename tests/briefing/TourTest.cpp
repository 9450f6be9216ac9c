// The automatic tour on the system clock: the announcements of each phase,
// when phases end, a clock that moves while it is read, a frame clock that
// stands still, and 'r' in the middle of the tour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/Camera.h"
#include "cockpit/ScriptedCamera.h"
#include "cockpit/TextOverlay.h"
#include "core/Timer.h"
#include "mission/briefing/BriefingNav.h"
#include "mission/briefing/BriefingShip.h"
#include "mission/script/Script.h"
#include "tests/briefing/BriefingFixture.h"
#include "tests/support/FakeClock.h"

namespace {

struct Announcement {
    uint32_t at;
    std::string sound;
    std::string text;
    bool operator==(const Announcement& o) const { return at == o.at && sound == o.sound && text == o.text; }
};

std::ostream& operator<<(std::ostream& out, const Announcement& a) {
    return out << a.at << " " << a.sound << " '" << a.text << "'";
}

uint32_t& clockReads() {
    static uint32_t reads = 0;
    return reads;
}

// The hand-driven time, one millisecond later at every read.
uint32_t creepingClock() { return testsupport::fakeTime() + ++clockReads(); }

class TourTest : public briefingtest::BriefingTest {
protected:
    void SetUp() override {
        BriefingTest::SetUp();
        installFakeTool();
    }
    void TearDown() override {
        Timer::setClockSource(&testsupport::readFakeTime);
        BriefingTest::TearDown();
    }

    // Frames every stepMs from start on; the announcements they made.
    std::vector<Announcement> run(uint32_t start, int frames, bool tick = true, uint32_t stepMs = 100) {
        std::vector<Announcement> seen;
        for (int i = 0; i < frames; ++i) {
            const uint32_t at = start + static_cast<uint32_t>(i) * stepMs;
            const size_t before = audio_.played.size();
            testsupport::fakeTime() = at;
            if (tick) Timer::tick();
            grid_->update();
            if (audio_.played.size() > before)
                seen.push_back({at, audio_.played.back(), TextOverlay::getInstance()->getLine(0)});
        }
        return seen;
    }
    static std::vector<Announcement> sevenPhasesFrom(uint32_t start) {
        const char* sounds[] = {"nav0_at.wav", "nav0_leaving.wav", "nav1_at.wav", "nav1_leaving.wav",
                                "nav2_at.wav", "nav2_leaving.wav", "nav0_at.wav"};
        const char* texts[] = {"Arrive 0", "Leave 0", "Arrive 1", "Leave 1", "Arrive 2", "Leave 2", "Arrive 0"};
        std::vector<Announcement> list;
        for (int k = 0; k < 7; ++k) list.push_back({start + static_cast<uint32_t>(k) * 10200, sounds[k], texts[k]});
        return list;
    }
};

// A phase ends in the first frame past 10000 ms, the next starts in the
// frame after: every 10200 ms with 100 ms frames.
TEST_F(TourTest, AnnouncementsComeInOrderEveryPhase) {
    writeBriefing(briefingtest::threePointBriefing());
    NavGrid& grid = makeGrid();
    EXPECT_TRUE(grid.hasTour());
    EXPECT_EQ(Camera::getCurrent(), ScriptedCamera::getInstance());
    EXPECT_EQ(run(5100, 7 * 102), sevenPhasesFrom(5100));
}

TEST_F(TourTest, APhaseEndsInTheFirstFramePastItsLength) {
    writeBriefing(briefingtest::threePointBriefing());
    NavGrid& grid = makeGrid();
    run(5100, 101);  // up to 15100: exactly one phase long
    EXPECT_TRUE(grid.isTurning());
    EXPECT_DOUBLE_EQ(grid.getPhaseFraction(), 1.0);
    run(15200, 1);
    EXPECT_FALSE(grid.isTurning());
    EXPECT_EQ(grid.getTourIndex(), 0);
    // The leg from point 0 to point 1 ends on point 1, the wingman in
    // formation at its offset along the leader's third axis.
    run(15300, 102);
    BriefingShip* player = grid.getPlayerShip();
    const Vec3 at = player->getPosition();
    EXPECT_NEAR(at.x, 1000.0f, 1e-2f);
    EXPECT_NEAR(at.z, 0.0f, 1e-2f);
    ASSERT_EQ(grid.getAutopilotShips().size(), 1u);
    const Vec3 wing = grid.getAutopilotShips()[0]->getPosition();
    const Vec3 expected = at + player->getRight() * 20.0f;
    EXPECT_NEAR(wing.x, expected.x, 1e-2f);
    EXPECT_NEAR(wing.z, expected.z, 1e-2f);
}

// The phase's start and its fraction come from one reading, so a clock that
// moves between reads loses nothing.
TEST_F(TourTest, AClockThatMovesAtEveryReadLosesNoAnnouncement) {
    writeBriefing(briefingtest::threePointBriefing());
    makeGrid();
    clockReads() = 0;
    Timer::setClockSource(&creepingClock);
    const auto seen = run(5100, 7 * 102);
    const auto expected = sevenPhasesFrom(5100);
    // The creeping clock runs a little faster than the frames.
    ASSERT_GE(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].sound, expected[i].sound);
        EXPECT_EQ(seen[i].text, expected[i].text);
    }
}

// A phase that starts at system time 0 (the clock's wrap) starts once.
TEST_F(TourTest, APhaseStartingAtTimeZeroStartsOnce) {
    writeBriefing(briefingtest::threePointBriefing());
    makeGrid();
    const auto seen = run(0, 3 * 102, false);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Announcement{0, "nav0_at.wav", "Arrive 0"}));
    EXPECT_EQ(seen[1], (Announcement{10200, "nav0_leaving.wav", "Leave 0"}));
    EXPECT_EQ(seen[2], (Announcement{20400, "nav1_at.wav", "Arrive 1"}));
}

// The tour runs on the system clock: it moves on while the frame clock
// stands still; a script's ticks follow the frame clock and do not.
TEST_F(TourTest, OnlyTheTourMovesWithoutFrameTicks) {
    writeBriefing(briefingtest::threePointBriefing());
    makeGrid();
    EXPECT_EQ(run(5100, 2 * 102 + 1, false).size(), 3u);

    grid_.reset();
    writeBriefing(briefingtest::threePointBriefing(),
                  "calls = 0\nfunction startup() end\nfunction advance() calls = calls + 1; record(calls) end\n");
    NavGrid& scripted = makeGrid();
    run(30000, 20, false);
    EXPECT_EQ(briefingtest::recorded(scripted.getScript()), "n=-1");
    run(30000, 3, true);
    EXPECT_EQ(briefingtest::recorded(scripted.getScript()), "n=1 v1=1");
}

// 'r' in the middle of the tour: the ships go back to fixed modes, the
// player's model to the first point, and the tour starts again with the
// arrival at point 0.
TEST_F(TourTest, RestartingMidTourBeginsAgainAtTheFirstPoint) {
    writeBriefing(briefingtest::threePointBriefing());
    NavGrid& grid = makeGrid();
    run(5100, 3 * 102 + 30);  // travelling from point 1 to point 2
    BriefingShip* player = grid.getPlayerShip();
    ASSERT_EQ(player->getLocationMode(), BriefingShip::INTERPOLATED);
    BriefingShip* standing = grid.getShips()[2].get();
    standing->setLocationRelative(player, Vec3(0, 0, 5));
    standing->setVisible(false);

    grid.restart();
    EXPECT_EQ(player->getLocationMode(), BriefingShip::FIXED);
    EXPECT_EQ(player->getPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(standing->getLocationMode(), BriefingShip::FIXED);
    EXPECT_TRUE(standing->isVisible());
    const auto seen = run(40000, 103);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Announcement{40000, "nav0_at.wav", "Arrive 0"}));
    EXPECT_EQ(seen[1], (Announcement{50200, "nav0_leaving.wav", "Leave 0"}));
}

// The tour's camera looks at the player's model itself, whatever point an
// earlier script left the scripted camera looking at.
TEST_F(TourTest, TheCameraLooksAtThePlayersModel) {
    ScriptedCamera* camera = ScriptedCamera::getInstance();
    camera->setLookAtFixed(500, 40, -300);
    writeBriefing(briefingtest::threePointBriefing());
    NavGrid& grid = makeGrid();
    run(5100, 3);
    camera->recompute();
    EXPECT_EQ(camera->getLookAtMode(), ScriptedCamera::LOOK_OBJECT);
    EXPECT_EQ(camera->getTargetPoint(), grid.getPlayerShip()->getPosition());
    // Behind the model: (-50, 20, -30) in its own axes.
    BriefingShip* player = grid.getPlayerShip();
    const Vec3 expected = player->getPosition() + player->getRight() * -50.0f + player->getUp() * 20.0f +
                          player->getForward() * -30.0f;
    const Vec3 eye = camera->getPosition();
    EXPECT_NEAR(eye.x, expected.x, 1e-3f);
    EXPECT_NEAR(eye.y, expected.y, 1e-3f);
    EXPECT_NEAR(eye.z, expected.z, 1e-3f);
}

// Without the player's model or a second point there is no tour: the map
// shows, nothing is announced, nothing fails.
TEST_F(TourTest, NoTourWithoutAPlayerModelOrTwoPoints) {
    using briefingtest::briefingXml;
    using briefingtest::navXml;
    const std::string cases[] = {
        briefingXml("playership=\"dart.mesh.bin\"", navXml("name=\"A\"", "<atmessage>Hi</atmessage>\n", Vec3(5, 0, 5))),
        briefingXml("", navXml("name=\"A\"", "", Vec3()) + navXml("name=\"B\"", "", Vec3(500, 0, 0))),
        briefingXml("playership=\"dart.mesh.bin\"", ""),
        briefingXml("", ""),
    };
    for (const std::string& xml : cases) {
        SCOPED_TRACE(xml);
        grid_.reset();
        writeBriefing(xml);
        NavGrid& grid = makeGrid();
        EXPECT_FALSE(grid.hasTour());
        EXPECT_EQ(Camera::getCurrent(), ScriptedCamera::getInstance());
        EXPECT_TRUE(run(5100, 250).empty());
        if (grid.getPlayerShip() && !grid.getNavs().empty()) EXPECT_EQ(grid.getPlayerShip()->getPosition(), Vec3(5, 0, 5));
    }
}

}  // namespace
