#include "core/random.h"

namespace {
uint32_t randomState = 1;  // state of the generator; 1 before the first seed
}

void seedRandom(uint32_t seed) { randomState = seed; }

int drawRandom() {
    randomState = randomState * 1103515245u + 12345u;
    return static_cast<int>((randomState / 65536u) % 32768u);
}
