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

// `steps` steps of the generator at once: from state s they lead to
// multiplier * s + increment, the state `steps` draws later.
struct RandomJump {
    uint32_t multiplier = 1, increment = 0;
    uint32_t from(uint32_t state) const { return multiplier * state + increment; }
};

// `first`, then `second`.
constexpr RandomJump followedBy(RandomJump first, RandomJump second) {
    return {second.multiplier * first.multiplier, second.multiplier * first.increment + second.increment};
}

constexpr RandomJump randomJump(uint64_t steps) {
    RandomJump jump{};
    RandomJump power{1103515245u, 12345u};  // 2^k steps, for the bits of `steps`
    for (; steps; steps >>= 1) {
        if (steps & 1) jump = followedBy(jump, power);
        power = followedBy(power, power);
    }
    return jump;
}

// The draw that a state gives, as drawRandom returns it after stepping to that state.
constexpr int randomDrawOf(uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFFu); }

// The state the next draw steps from; seedRandom puts it back.
inline uint32_t randomState() { return randomDetail::state; }

