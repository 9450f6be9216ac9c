#pragma once

#include <vector>

// The game's one pseudo-random generator: 0..32767, the same sequence on
// every machine for a given seed.
int gameRand();
void seedGameRand(unsigned seed);

constexpr int GAME_RAND_MAX = 32767;

// Test hook: the next draws return these values (each taken modulo 32768)
// in order, then the generator carries on where it was.
void scriptGameRand(const std::vector<int>& values);
