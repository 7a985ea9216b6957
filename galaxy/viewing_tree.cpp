// Stub: replaced by the viewing tree module.
#include "galaxy/viewing_tree.h"
void buildViewingTree(StarGrid&) {}
