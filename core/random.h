// The one pseudo-random generator of the game. Planets re-seed it with their
// seed, so it must give the same sequence on every machine and every build:
// a fixed linear congruential generator, not the C library's rand().
#pragma once
#include <cstdint>

constexpr int kRandomMax = 32767;

namespace randomDetail {
// The generator's state; in the header so that the millions of draws of a
// planet's terrain are inlined rather than calls.
inline uint32_t state = 1;
}  // namespace randomDetail

inline void seedRandom(uint32_t seed) { randomDetail::state = seed; }

// 0 .. kRandomMax.
inline int drawRandom() {
    randomDetail::state = randomDetail::state * 1103515245u + 12345u;
    return static_cast<int>((randomDetail::state / 65536u) % 32768u);
}
