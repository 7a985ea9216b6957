/*
 * Checks the lists that buildViewingTree prepares for the cells of the star grid: which systems
 * lie within five cells in both x and y, ordered by x and then y. TreeGrid places the systems,
 * builds the tree and frees it again, and the tests read lists through viewList. They go from an
 * empty grid through single systems to a dense corner compared with a direct search.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "galaxy/viewing_tree.h"

namespace {

// A grid whose cells point at one shared record: the tree only asks whether a
// cell holds a system.
struct TreeGrid {
    std::unique_ptr<StarGrid> grid = std::make_unique<StarGrid>();
    StarSystem record{};
    explicit TreeGrid(const std::vector<std::pair<int, int>>& systems) {
        // Systems are placed before the build, because the lists come from it: a grid that was not
        // built answers with empty ones.
        for (auto [x, y] : systems) grid->atInside(x, y).system = &record;
        buildViewingTree(*grid);
    }
    // Runs before the members are destroyed, so the grid still exists here. The unique_ptr rules
    // out copies, so one tree is not freed twice.
    ~TreeGrid() { freeViewingTree(*grid); }
    std::vector<std::pair<int, int>> list(int x, int y) const {
        std::vector<std::pair<int, int>> nodes;
        for (const ViewNode node : viewList(*grid, x, y)) nodes.push_back({node.x, node.y});
        return nodes;
    }
    // How many lists are not empty, and whether each of them is exactly the one
    // system (x, y) and belongs to a cell within five cells of it.
    int listsNamingOnly(int x, int y, bool* alone) const {
        int lists = 0;
        *alone = true;
        for (int cx = 0; cx < kGalaxySize; cx++) {
            for (int cy = 0; cy < kGalaxySize; cy++) {
                const std::vector<std::pair<int, int>> nodes = list(cx, cy);
                if (nodes.empty()) continue;
                lists++;
                bool only = nodes.size() == 1 && nodes[0] == std::make_pair(x, y);
                if (!only || std::abs(cx - x) > 5 || std::abs(cy - y) > 5) *alone = false;
            }
        }
        return lists;
    }
};

}  // namespace

TEST(ViewingTree, EveryListIsEmptyInAnEmptyGalaxyAndBeforeTheBuild) {
    TreeGrid tree({});
    auto unbuilt = std::make_unique<StarGrid>();
    // A system without a build, to show that viewList does not search the cells itself.
    unbuilt->atInside(250, 250).system = &tree.record;
    for (int x = 0; x < kGalaxySize; x++) {
        for (int y = 0; y < kGalaxySize; y++) {
            ASSERT_TRUE(viewList(*tree.grid, x, y).empty()) << x << ", " << y;
            ASSERT_TRUE(viewList(*unbuilt, x, y).empty()) << x << ", " << y;
        }
    }
}

TEST(ViewingTree, ASystemStandsInTheListsOfItsSquareOnly) {
    struct Case { const char* name; int x, y, lists; };
    // The counts are the squares clipped to the grid: 11 by 11 is 121, a corner keeps 6 by 6, and
    // x = 3 keeps columns 0 to 8, so 9 by 11 is 99.
    const Case cases[] = {{"middle", 250, 250, 121}, {"corner", 0, 0, 36}, {"far corner", 499, 499, 36},
                          {"edge", 3, 200, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeGrid tree({{c.x, c.y}});
        bool alone = false;
        EXPECT_EQ(tree.listsNamingOnly(c.x, c.y, &alone), c.lists);
        EXPECT_TRUE(alone);
    }
}

TEST(ViewingTree, ListsRunInXThenYOrder) {
    // Given out of order, so the lists must sort them. The system at (16, 10) is six columns from
    // x = 10 and missing there, but five from x = 11 and listed.
    TreeGrid tree({{10, 10}, {12, 8}, {10, 9}, {16, 10}, {4, 15}});
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(tree.list(10, 10), (Cells{{10, 9}, {10, 10}, {12, 8}}));
    EXPECT_EQ(tree.list(11, 10), (Cells{{10, 9}, {10, 10}, {12, 8}, {16, 10}}));
    EXPECT_EQ(tree.list(9, 13), (Cells{{4, 15}, {10, 9}, {10, 10}, {12, 8}}));
    EXPECT_EQ(tree.list(20, 20), Cells{});
}

TEST(ViewingTree, MatchesTheNeighbourSearchOnAFullCorner) {
    std::vector<std::pair<int, int>> systems;
    for (int x = 0; x < 20; x++)
        for (int y = 0; y < 20; y++)
            if ((x * 7 + y * 3) % 5 == 0) systems.push_back({x, y});
    TreeGrid tree(systems);
    // Runs past the systems: column 24 still reaches 19, while column 25 reaches none.
    for (int cx = 0; cx < 26; cx++) {
        for (int cy = 0; cy < 26; cy++) {
            std::vector<std::pair<int, int>> want;
            for (int dx = -5; dx <= 5; dx++)
                for (int dy = -5; dy <= 5; dy++) {
                    int x = cx + dx, y = cy + dy;
                    // The bounds are tested first, since cells near the edge give negative
                    // coordinates. Looping over dx outside dy produces the expected order too, so
                    // the comparison also covers sorting.
                    if (x >= 0 && x < kGalaxySize && y >= 0 && y < kGalaxySize && tree.grid->at(x, y).system)
                        want.push_back({x, y});
                }
            ASSERT_EQ(tree.list(cx, cy), want) << "cell " << cx << ", " << cy;
        }
    }
}
