// The one pseudo-random generator of the game. Planets re-seed it with their
// seed, so it must give the same sequence on every machine and every build:
// a fixed linear congruential generator, not the C library's rand().
#pragma once
#include <cstdint>

void seedRandom(uint32_t seed);
// 0 .. kRandomMax.
int drawRandom();
constexpr int kRandomMax = 32767;
