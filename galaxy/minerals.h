// The 22 minerals and the mineral deposits of the planet in orbit.
#pragma once
#include <cstdint>

#include "galaxy/star_map.h"

constexpr int kMineralCount = 22;

struct MineralDeposit {
    int32_t longitude;       // surface column 0..359
    int32_t latitude;        // surface row 0..179
    uint8_t mineral;         // index into the mineral table
    float amount;            // CU left; 0 = exhausted (or the terminator)
    MineralDeposit* next;    // null at the end
};

const char* mineralName(uint8_t index);             // "Unknown" outside 0..21
uint8_t mineralIndex(const char* name);             // exact match; 0 ("Lead") for an unknown name
uint32_t mineralColour(uint8_t index, uint32_t alpha);  // 0xRRGGBBAA; 0xFFFFFFFF outside 0..21

// On orbit entry: fills the empty list at `head` with the planet's deposits
// (re-seeds the shared generator with the planet's seed) and ends it with a
// terminator node (amount 0, next null); returns how many deposits there are.
int generateDeposits(MineralDeposit* head, const Planet* planet);
// On leaving orbit: releases every node after the head; the list is empty again.
void freeDeposits(MineralDeposit* head);
