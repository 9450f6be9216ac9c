/*
 * Checks how CommsManager builds voices from a crew comms file, shares their samples, picks the
 * kind of each voice and frees everything exactly once. Each test runs in its own temporary folder
 * with a counting audio backend, the fake clock at 10000 and one fixture comms file whose lines
 * all name line.wav. frees() turns the backend's records into a count per sample handle. TearDown
 * detaches the global instance before it clears the manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "core/Exceptions.h"
#include "mission/CommQueue.h"
#include "mission/CommsManager.h"
#include "mission/ShipVoice.h"
#include "mission/VoiceKinds.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/combat-ai/CombatAiSupport.h"
#include "tests/comms/CommsTestSupport.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestSupport.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/Ship.h"

namespace {

using testsupport::writeFile;

class CommsManagerTest : public testing::Test {
protected:
    void SetUp() override {
        audiotest::setAudioSettings(true, true);
        testsupport::useFakeClock();
        testsupport::tickAt(10000);
        // Every line has a real sound file, so each is a sample of its own.
        writeFile("line.wav", "a sample");
        writeFile("crew.comms.xml", commstest::fixtureComms("line.wav"));
        CommQueue::clear();
    }
    void TearDown() override {
        CommsManager::setInstance(nullptr);
        comms.clear();
        testsupport::restoreClock();
    }

    // How often each loaded sample was freed.
    std::map<audioplatform::SampleHandle, int> frees() const {
        std::map<audioplatform::SampleHandle, int> count;
        // Seeds handles 1 up to the number loaded with 0, so a loaded sample that was never freed
        // shows up as a 0 count.
        for (size_t i = 1; i <= backend.loaded.size(); ++i) count[i] = 0;
        for (auto handle : backend.freed) ++count[handle];
        return count;
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside{dir.path()};
    audiotest::CountingBackend backend;
    audiotest::ScopedBackend use{&backend};
    CommsManager comms;
};

int linesInFile() {
    int n = 0;
    for (const auto& [key, count] : commstest::fixtureKeys()) n += count;
    return n;
}

TEST_F(CommsManagerTest, LaterShipsOfAFileShareThePrototypesSoundsUnderTheirOwnNames) {
    auto a = shiptest::makeShip({});
    auto b = shiptest::makeShip({});
    ShipVoice* first = comms.createShipVoice("crew", "Krag", -1, a.get());
    const size_t loadedByFirst = backend.loaded.size();
    // The second voice from the same file, with no pilot name, reuses the first one's samples and
    // takes the generic name of its side.
    ShipVoice* second = comms.createShipVoice("crew", "", -1, b.get());

    EXPECT_EQ(loadedByFirst, 4u);  // one insult, three dead lines
    // The second voice loads nothing new.
    EXPECT_EQ(backend.loaded.size(), loadedByFirst);
    ASSERT_EQ(second->getDeadLines().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(second->getDeadLines()[i].sound, first->getDeadLines()[i].sound) << i;
    EXPECT_EQ(second->getInsultLines()[0].sound, first->getInsultLines()[0].sound);
    EXPECT_EQ(first->getName(), "Krag");
    EXPECT_EQ(second->getName(), "Enemy vessel");
    EXPECT_EQ(first->getShip(), a.get());
    EXPECT_EQ(second->getShip(), b.get());
    EXPECT_EQ(comms.getVoiceCount(), 2);
}

TEST_F(CommsManagerTest, TheFirstVoiceOfAFileDecidesTheKindOfTheRest) {
    writeFile("other.comms.xml", commstest::fixtureComms());
    struct Case {
        const char* what;
        const char* file;
        const char* pilot;
        int side;
        const char* name;
        bool status;
    };
    // The first voice read from a file decides whether later ones are status voices: crew starts
    // with an enemy, so its neutral is not one; other starts with a neutral, which gets a status
    // voice; and friend, alone on its file, gets one too.
    const Case cases[] = {
        {"first ship of the file, an enemy", "crew", "", -1, "Enemy vessel", false},
        {"a neutral after it", "crew", "", 0, "Neutral vessel", false},
        {"a friend after it", "crew", "Ace", 1, "Ace", false},
        {"first neutral of a file", "other", "", 0, "Neutral vessel", true},
        {"an enemy after it", "other", "", 7, "Enemy vessel", false},
        {"a friend on a file of its own", "friend", "", 1, "Friendly vessel", true},
    };
    // friend.comms.xml is written before the loop reaches its case.
    writeFile("friend.comms.xml", commstest::fixtureComms());
    for (const Case& c : cases) {
        ShipVoice* voice = comms.createShipVoice(c.file, c.pilot, c.side, nullptr);
        EXPECT_EQ(voice->getName(), c.name) << c.what;
        EXPECT_EQ(voice->getSide(), c.side) << c.what;
        EXPECT_EQ(dynamic_cast<StatusVoice*>(voice) != nullptr, c.status) << c.what;
    }
}

TEST_F(CommsManagerTest, EveryCreateReadsTheFileAgainAndAMissingOneThrowsItsName) {
    comms.createShipVoice("crew", "Krag", -1, nullptr);
    // The first create succeeded; with the file now removed, each later create has to read it
    // again and throw, naming crew.comms.xml.
    std::remove("crew.comms.xml");
    using Make = std::function<void()>;
    const std::vector<std::pair<const char*, Make>> makers = {
        {"ship", [&] { comms.createShipVoice("crew", "Krag", -1, nullptr); }},
        {"player", [&] { comms.createPlayerVoice("crew"); }},
        {"wingman", [&] { comms.createWingmanVoice("crew", "Vega", nullptr); }},
        {"landing", [&] { comms.createLandingVoice("crew", "Dock", nullptr); }},
    };
    for (const auto& [what, make] : makers) {
        try {
            make();
            ADD_FAILURE() << what << ": no throw";
        } catch (const FileNotFoundException& e) {
            EXPECT_EQ(e.getFileName(), "crew.comms.xml") << what;
        }
    }
    // Failed creates add no voice.
    EXPECT_EQ(comms.getVoiceCount(), 1);
}

TEST_F(CommsManagerTest, WingmanAndLandingVoicesKeepTheNameGivenOnSideOne) {
    ShipVoice* wingman = comms.createWingmanVoice("crew", "", nullptr);
    ShipVoice* landing = comms.createLandingVoice("crew", "Dock", nullptr);
    ShipVoice* player = comms.createPlayerVoice("crew");
    // An empty wingman name stays empty instead of becoming a generic name.
    EXPECT_EQ(wingman->getName(), "");
    EXPECT_EQ(wingman->getSide(), 1);
    EXPECT_NE(dynamic_cast<WingmanVoice*>(wingman), nullptr);
    EXPECT_EQ(landing->getName(), "Dock");
    EXPECT_EQ(landing->getSide(), 1);
    EXPECT_NE(dynamic_cast<LandingComms*>(landing), nullptr);
    EXPECT_EQ(player->getSide(), 1);
    EXPECT_EQ(player->getShip(), nullptr);
    EXPECT_NE(dynamic_cast<PlayerComms*>(player), nullptr);
}

TEST_F(CommsManagerTest, VoicesReplacedBySideChangesAndLandingAreKeptAndFreedOnce) {
    CommsManager::setInstance(&comms);
    auto fighter = shiptest::makeShip({});
    fighter->setIff(-1);
    fighter->setComm(comms.createShipVoice("crew", "Krag", -1, fighter.get()), "crew");
    // Moving the fighter to side 1 replaces its voice with a wingman voice that keeps the pilot
    // name.
    fighter->setIff(1);  // a wingman voice
    auto* turned = dynamic_cast<ShipVoice*>(fighter->getCommVoice());
    EXPECT_NE(dynamic_cast<WingmanVoice*>(turned), nullptr);
    EXPECT_EQ(turned->getName(), "Krag");
    fighter->setIff(-1);  // keeps it, on side -1
    EXPECT_EQ(fighter->getCommVoice(), turned);
    EXPECT_EQ(turned->getSide(), -1);
    fighter->setIff(1);  // another one
    EXPECT_NE(fighter->getCommVoice(), turned);

    // A landing capital ship from a record: its landing voice, then another
    // when landing is allowed.
    auto carrier = aitest::makeCapital({10});
    carrier->setIff(1);
    carrier->setComm(comms.createLandingVoice("crew", "Dock", carrier.get()), "crew");
    RadioVoice* recordVoice = carrier->getCommVoice();
    // Allowing landing swaps the record's landing voice for another landing voice under the same
    // name.
    carrier->setLandOn(true);
    EXPECT_NE(carrier->getCommVoice(), recordVoice);
    EXPECT_NE(dynamic_cast<LandingComms*>(carrier->getCommVoice()), nullptr);
    EXPECT_EQ(carrier->getCommVoice()->getName(), "Dock");
    // Five voices: Krag's ship voice, two wingman voices from the side changes and the carrier's
    // two landing voices.
    EXPECT_EQ(comms.getVoiceCount(), 5);

    // A line of an old voice still queued when the mission ends.
    testsupport::tickAt(20000);
    // Voices that were replaced earlier can still queue lines, so clear must also drop those lines
    // from the queue.
    recordVoice->sayDead();
    turned->sayDead();
    EXPECT_EQ(CommQueue::size(), 2);
    comms.clear();
    EXPECT_EQ(CommQueue::size(), 0);
    EXPECT_EQ(comms.getVoiceCount(), 0);
    // Each sample is freed exactly once, even though the replaced voices share it.
    for (const auto& [handle, count] : frees()) EXPECT_EQ(count, 1) << "sample " << handle;
    EXPECT_EQ(backend.freed.size(), backend.loaded.size());
    EXPECT_GT(backend.loaded.size(), 0u);
}

TEST_F(CommsManagerTest, ClearForgetsThePrototypesSoTheNextMissionReadsAfresh) {
    comms.createShipVoice("crew", "Krag", -1, nullptr);
    comms.clear();
    // After clear, this neutral is the first voice of the file again and so gets a status voice.
    ShipVoice* voice = comms.createShipVoice("crew", "", 0, nullptr);
    EXPECT_NE(dynamic_cast<StatusVoice*>(voice), nullptr);
    EXPECT_EQ(voice->getName(), "Neutral vessel");
}

TEST_F(CommsManagerTest, ADestroyedManagerFreesItsVoicesAndIsNoLongerInUse) {
    {
        CommsManager own;
        CommsManager::setInstance(&own);
        own.createWingmanVoice("crew", "Vega", nullptr)->sayYes();
        EXPECT_EQ(CommQueue::size(), 1);
    }
    // Destroying the manager that was set as the instance leaves the instance null and empties the
    // lines it queued.
    EXPECT_EQ(CommsManager::getInstance(), nullptr);
    EXPECT_EQ(CommQueue::size(), 0);
    for (const auto& [handle, count] : frees()) EXPECT_EQ(count, 1) << "sample " << handle;
}

}  // namespace
