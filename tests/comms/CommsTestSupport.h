#pragma once

// What the comms tests share: the fixture comms file, in which every key
// stands 0, 1 or 3 times (and "Yes" once, which no voice uses), and the
// radio's front message as one comparable record.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

class ship;

namespace commstest {

// Key and number of lines; the captions are "<key> 1", "<key> 2", ...
const std::vector<std::pair<std::string, int>>& fixtureKeys();
// The fixture file's text. Every line has the given sound (none by default).
std::string fixtureComms(const std::string& sound = "");

// The front message of the comm queue.
struct Heard {
    std::string speaker;
    std::string caption;
    int side = 0;  // 1, 0 or -1 as the queue tells friend, neutral, other
    ship* sender = nullptr;
    bool operator==(const Heard& other) const {
        return speaker == other.speaker && caption == other.caption && side == other.side &&
               sender == other.sender;
    }
};
inline void PrintTo(const Heard& h, std::ostream* out) {
    *out << "{" << h.speaker << ": \"" << h.caption << "\" side " << h.side << " ship " << h.sender << "}";
}
// The queue's front, or nothing for an empty queue.
std::vector<Heard> front();
// Every queued message in order, heard by moving the fake frame clock on
// past each line's end and pause (lines of silent two-second sounds or of
// sounds that never play); the queue is left empty.
std::vector<Heard> drain();

}  // namespace commstest
