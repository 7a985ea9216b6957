#include "galaxy/viewing_tree.h"

#include <algorithm>
#include <vector>

#include "core/text_log.h"

// The lists hold one node per (cell, nearby system) pair: up to 121 per system,
// millions in a dense galaxy. Instead of visiting 121 neighbours of every cell
// and allocating node by node, the build counts each column's systems with a
// running sum, so the systems of an 11-row window of a column are one slice of
// that column's rising rows; all nodes go into one block, filled in list order
// (x outer, y inner), which is the order of the neighbour search.
void buildViewingTree(StarGrid& grid) {
    logDebug("Building viewing tree");
    constexpr int n = kGalaxySize;
    constexpr int r = kViewRadius;

    std::vector<int32_t> rows;               // occupied rows, column by column, rising
    std::vector<int32_t> columnStart(n + 1);  // where each column's rows begin in `rows`
    std::vector<int32_t> windowStart(n * n);  // [x * n + y]: first of the column's rows >= y - r
    std::vector<int32_t> windowCount(n * n);  // [x * n + y]: its rows within y - r .. y + r
    std::vector<int32_t> below(n + 1);
    for (int x = 0; x < n; x++) {
        columnStart[x] = static_cast<int32_t>(rows.size());
        for (int y = 0; y < n; y++) {
            bool occupied = grid.at(x, y).system != nullptr;
            if (occupied) rows.push_back(y);
            below[y + 1] = below[y] + (occupied ? 1 : 0);
        }
        for (int y = 0; y < n; y++) {
            int32_t first = below[std::max(y - r, 0)];
            windowStart[x * n + y] = columnStart[x] + first;
            windowCount[x * n + y] = below[std::min(y + r, n - 1) + 1] - first;
        }
    }
    columnStart[n] = static_cast<int32_t>(rows.size());
    if (rows.empty()) return;

    // Every column's window stands in the lists of the up to 11 columns around it.
    size_t total = 0;
    for (int x = 0; x < n; x++) {
        size_t columns = static_cast<size_t>(std::min(x + r, n - 1) - std::max(x - r, 0) + 1);
        for (int y = 0; y < n; y++) total += columns * static_cast<size_t>(windowCount[x * n + y]);
    }

    // Never freed by the game: the lists live as long as the galaxy.
    ViewNode* node = new ViewNode[total];
    std::vector<int32_t> listLength(n, 0);  // of the cells of column cx, kept as a sliding sum
    for (int x = 0; x < r && x < n; x++)
        for (int y = 0; y < n; y++) listLength[y] += windowCount[x * n + y];
    for (int cx = 0; cx < n; cx++) {
        int left = std::max(cx - r, 0), right = std::min(cx + r, n - 1);
        if (cx + r < n)
            for (int y = 0; y < n; y++) listLength[y] += windowCount[(cx + r) * n + y];
        if (cx - r - 1 >= 0)
            for (int y = 0; y < n; y++) listLength[y] -= windowCount[(cx - r - 1) * n + y];
        for (int cy = 0; cy < n; cy++) {
            if (listLength[cy] == 0) continue;
            ViewNode* head = node;
            for (int x = left; x <= right; x++) {
                const int32_t* row = rows.data() + windowStart[x * n + cy];
                for (int32_t i = windowCount[x * n + cy]; i > 0; i--, row++, node++) {
                    node->x = x;
                    node->y = *row;
                    node->next = node + 1;
                }
            }
            node[-1].next = nullptr;
            grid.at(cx, cy).viewList = head;
        }
    }
}

// The first list in cell order starts the block that the build allocated.
void freeViewingTree(StarGrid& grid) {
    ViewNode* block = nullptr;
    for (GridCell& cell : grid.cells) {
        if (!block) block = cell.viewList;
        cell.viewList = nullptr;
    }
    delete[] block;
}
