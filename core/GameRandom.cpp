#include "core/GameRandom.h"

#include <cstdint>
#include <deque>

namespace {

// 32-bit linear congruential generator; the 15 bits above the low 16 are
// returned. Any seed, 0 included, gives a full-period sequence.
uint32_t state = 1;

std::deque<int>& scripted() {
    static std::deque<int> values;
    return values;
}

}  // namespace

int gameRand() {
    auto& s = scripted();
    if (!s.empty()) {
        int v = s.front();
        s.pop_front();
        return v & GAME_RAND_MAX;
    }
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

void seedGameRand(unsigned seed) { state = seed; }

void scriptGameRand(const std::vector<int>& values) {
    auto& s = scripted();
    s.clear();
    s.insert(s.end(), values.begin(), values.end());
}
