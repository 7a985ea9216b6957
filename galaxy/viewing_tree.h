// For every galaxy cell, the ready list of systems within five cells of it.
#pragma once
#include <cstdint>

#include "galaxy/star_map.h"

constexpr int kViewRadius = 5;  // cells on each side of the cell a list belongs to

struct ViewNode {
    int32_t x, y;    // cell of a nearby system
    ViewNode* next;
};

// Start-up, once, right after loadStarMap while every viewList is null. Every
// list runs in x-then-y order; all nodes of one build share one allocation.
void buildViewingTree(StarGrid& grid);
// Releases the lists of one build and sets every viewList to null. The game keeps
// its tree for the whole run; tests and benchmarks that build many use this.
void freeViewingTree(StarGrid& grid);
