#include "galaxy/viewing_tree.h"

#include <algorithm>

#include "core/text_log.h"

ViewList viewList(const StarGrid& grid, int x, int y) {
    const ViewingLists* lists = grid.viewLists.rowsFrom.empty() ? nullptr : &grid.viewLists;
    // A cell outside the galaxy (a position from a broken file) lists nothing;
    // its square would index past the columns.
    if (!StarGrid::inside(x, y)) return ViewList(nullptr, 0, -1, 0, -1);
    return ViewList(lists, std::max(x - kViewRadius, 0), std::min(x + kViewRadius, kGalaxySize - 1),
                    std::max(y - kViewRadius, 0), std::min(y + kViewRadius, kGalaxySize - 1));
}

// A list is the occupied rows y - 5 .. y + 5 of each column x - 5 .. x + 5: with
// the rows of every column in rising order and, for every row, where the
// column's rows from there on begin, each run is found by two look-ups.
void buildViewingTree(StarGrid& grid) {
    logDebug("Building viewing tree");
    ViewingLists& lists = grid.viewLists;
    lists.rows.clear();
    lists.rowsFrom.assign(static_cast<size_t>(kGalaxySize) * kViewColumnEntries, 0);
    for (int x = 0; x < kGalaxySize; x++) {
        int32_t* from = &lists.rowsFrom[static_cast<size_t>(x) * kViewColumnEntries];
        for (int y = 0; y < kGalaxySize; y++) {
            from[y] = static_cast<int32_t>(lists.rows.size());
            if (grid.at(x, y).system) lists.rows.push_back(static_cast<int16_t>(y));
        }
        from[kGalaxySize] = static_cast<int32_t>(lists.rows.size());
    }
    lists.rows.shrink_to_fit();
}

void freeViewingTree(StarGrid& grid) {
    grid.viewLists.rows = {};
    grid.viewLists.rowsFrom = {};
}
