/*
 * Supplies the comms tests with a fixture comms text and with records of what the radio says.
 * fixtureComms expands the key table into numbered lines. front() reads the comm queue's head into
 * a Heard record. drain() repeatedly records the head and then moves the fake clock past a line
 * and its pause, so each queued message is heard once and in order.
 */
#include "tests/comms/CommsTestSupport.h"

#include <ostream>

#include "audio/Sound.h"
#include "mission/CommQueue.h"
#include "tests/support/FakeClock.h"

namespace commstest {

// Built once on first call; fixtureComms writes the lines in this order, and a count of 0 gives a
// key no lines at all.
const std::vector<std::pair<std::string, int>>& fixtureKeys() {
    static const std::vector<std::pair<std::string, int>> keys = {
        {"insult", 1},       {"dead", 3},           {"eject", 0},          {"statusgood", 1},
        {"statusbad", 3},    {"statusmedium", 1},   {"watchit", 1},        {"traitor", 0},
        {"Yes", 1},          {"yes", 1},            {"no", 3},             {"askstatus", 1},
        {"attackmytarget", 1}, {"breakandattack", 3}, {"formup", 1},       {"help", 1},
        {"requestland", 0},  {"landing", 1},        {"landing_bad", 3},
    };
    return keys;
}

std::string fixtureComms(const std::string& sound) {
    std::string xml = "<comms>\n";
    for (const auto& [key, count] : fixtureKeys()) {
        // For example {"dead", 3} yields captions "dead 1", "dead 2" and "dead 3", while {"eject",
        // 0} yields nothing.
        for (int i = 1; i <= count; ++i) {
            xml += "  <comm key=\"" + key + "\" caption=\"" + key + " " + std::to_string(i) + "\"";
            if (!sound.empty()) xml += " sound=\"" + sound + "\"";
            xml += "/>\n";
        }
    }
    return xml + "</comms>\n";
}

std::vector<Heard> front() {
    if (CommQueue::size() == 0) return {};
    // Friendly wins over neutral; anything neither maps to -1.
    const int side = CommQueue::isFriendly() ? 1 : CommQueue::isNeutral() ? 0 : -1;
    return {Heard{CommQueue::getSpeaker(), CommQueue::getCaption(), side, CommQueue::getShip()}};
}

std::vector<Heard> drain() {
    std::vector<Heard> heard;
    // A message is heard once, when it comes to the front.
    int heardAt = -1;
    // The guard bounds the loop at 100 rounds.
    for (int guard = 0; CommQueue::size() > 0 && guard < 100; ++guard) {
        if (!CommQueue::isPausing() && CommQueue::size() != heardAt) {
            std::vector<Heard> now = front();
            heard.insert(heard.end(), now.begin(), now.end());
            heardAt = CommQueue::size();
        }
        // One round first passes the line's duration and updates, then passes the pause and
        // updates again, so each round can finish one line and the gap after it.
        const uint32_t t = testsupport::fakeTime() + TimedSound::kDurationMs + 1;
        testsupport::tickAt(t);
        CommQueue::update();
        testsupport::tickAt(t + CommQueue::kPauseMs + 1);
        CommQueue::update();
    }
    return heard;
}

}  // namespace commstest
