// For every galaxy cell, the ready list of systems within five cells of it.
#pragma once
#include <cstdint>

#include "galaxy/star_map.h"

struct ViewNode {
    int32_t x, y;    // cell of a nearby system
    ViewNode* next;
};

// Start-up, once, right after loadStarMap while every viewList is null.
void buildViewingTree(StarGrid& grid);
