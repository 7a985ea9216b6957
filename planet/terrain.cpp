#include "planet/terrain.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/random.h"

namespace {

constexpr int kGridLast = kTerrainGridSize - 1;  // 512, the wrap copy of 0
constexpr int kPasses = 9;                        // squares of side 512 down to 2

// Weights of the neighbour at (dx + 3, dy + 3).
constexpr int kSmoothKernel[7][7] = {
    {1, 1, 2, 2, 2, 1, 1},
    {1, 2, 2, 4, 2, 2, 1},
    {2, 2, 4, 8, 4, 2, 2},
    {2, 4, 8, 16, 8, 4, 2},
    {2, 2, 4, 8, 4, 2, 2},
    {1, 2, 2, 4, 2, 2, 1},
    {1, 1, 2, 2, 2, 1, 1},
};

constexpr int kernelWeightSum() {
    int sum = 0;
    for (const auto& row : kSmoothKernel)
        for (int weight : row) sum += weight;
    return sum;
}
constexpr int kSmoothDivisor = 140;
static_assert(kernelWeightSum() == kSmoothDivisor, "a flat map must stay flat");

uint8_t clampHeight(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

int average(int a, int b, int c, int d) { return (a + b + c + d) / 4; }

}  // namespace

namespace {

// A pass of the generator over n squares a side. Every value a pass writes
// reads only cells of earlier passes and the pass's own centres, so its jitters
// are drawn first, in the order that fixes the map (all centres, then the two
// edge values of each square, rows of squares outermost), and the cells are then
// visited along memory, one column of squares after another.
// `Jitters` gives the offset of draw k of the pass as jitters[k].
template <typename Jitters>
struct Pass {
    static constexpr int kRow = kTerrainGridSize;  // G[u][v] is g[u * kRow + v]
    uint8_t* g;
    int n, side, half;
    Jitters jitters;  // [i * n + j] for the centres, then [n * n + 2 * (i * n + j)]: far u, then far v

    Pass(uint8_t* grid, int squares, Jitters draws)
        : g(grid), n(squares), side(kGridLast / squares), half(side / 2), jitters(draws) {}

    // C(j, i); the square past the last one is the first.
    uint8_t& centre(int j, int i) const {
        return g[((j == n ? 0 : j) * side + half) * kRow + (i == n ? 0 : i) * side + half];
    }
    void makeCentres() const {
        for (int j = 0; j < n; j++) {
            for (int i = 0; i < n; i++) {
                const uint8_t* corner = g + j * side * kRow + i * side;
                centre(j, i) = clampHeight(average(corner[0], corner[side * kRow], corner[side],
                                                   corner[side * kRow + side]) +
                                           jitters[i * n + j]);
            }
        }
    }
    // The midpoint on square (j, i)'s far u edge, G[j s + s][i s + h].
    uint8_t farU(int j, int i) const {
        const uint8_t* farEdge = g + (j * side + side) * kRow + i * side;
        return clampHeight(average(centre(j, i), centre(j + 1, i), farEdge[0], farEdge[side]) +
                           jitters[n * n + 2 * (i * n + j)]);
    }
    // The midpoint on its far v edge, G[j s + h][i s + s].
    uint8_t farV(int j, int i) const {
        const uint8_t* nearEdge = g + j * side * kRow + i * side + side;
        return clampHeight(average(nearEdge[0], nearEdge[side * kRow], centre(j, i), centre(j, i + 1)) +
                           jitters[n * n + 2 * (i * n + j) + 1]);
    }
    void makeEdges() const {
        for (int j = 0; j < n; j++) {
            const int u = j * side;
            for (int i = 0; i < n; i++) {
                const int v = i * side;
                const uint8_t valueU = farU(j, i);
                g[(u + side) * kRow + v + half] = valueU;
                if (j == n - 1) g[v + half] = valueU;
                const uint8_t valueV = farV(j, i);
                g[(u + half) * kRow + v + side] = valueV;
                if (i == n - 1) g[(u + half) * kRow] = valueV;
            }
        }
    }
};

template <int kAmplitude>
void drawJitters(int8_t* jitters, int count) {
    static std::vector<uint16_t> draws;  // reused by every pass of every run
    draws.resize(count);
    drawRandomBlock(draws.data(), count);
    // The offset of a draw r is r mod amplitude, less the amplitude above half of
    // it. The amplitude is a template argument so that the remainder is a
    // multiplication, and it is worked in 16 bits, like the draws, eight at a time.
    const uint16_t* const from = draws.data();
    for (int draw = 0; draw < count; draw++) {
        const uint16_t rest = static_cast<uint16_t>(from[draw] % kAmplitude);
        jitters[draw] = static_cast<int8_t>(rest > kAmplitude / 2 ? rest - kAmplitude : rest);
    }
}

template <int kAmplitude>
void runPass(uint8_t* g, int n, int8_t* jitters) {
    drawJitters<kAmplitude>(jitters, 3 * n * n);
    const Pass<const int8_t*> pass(g, n, jitters);
    pass.makeCentres();
    pass.makeEdges();
}

constexpr int kLastSquares = 256;  // squares a side in the ninth pass
constexpr int kLastAmplitude = 255 / 9;

// Seeds the generator and runs passes 1 to 8 (pass p: 2^(p - 1) squares a side,
// amplitude 255 / p). `jitters` holds the draws of the largest pass.
void runFirstPasses(int32_t seed, std::vector<uint8_t>& grid, int8_t* jitters) {
    static_assert(kPasses == 9, "one amplitude per pass");
    seedRandom(static_cast<uint32_t>(seed));
    grid.assign(kTerrainGridSize * kTerrainGridSize, 128);
    uint8_t* const g = grid.data();
    runPass<255 / 1>(g, 1, jitters);
    runPass<255 / 2>(g, 2, jitters);
    runPass<255 / 3>(g, 4, jitters);
    runPass<255 / 4>(g, 8, jitters);
    runPass<255 / 5>(g, 16, jitters);
    runPass<255 / 6>(g, 32, jitters);
    runPass<255 / 7>(g, 64, jitters);
    runPass<255 / 8>(g, 128, jitters);
}

// Where the map samples the grid: column x reads grid row gridRow[x], and map
// row y grid column v. The positions are accumulated in single precision on
// purpose: a few cells read a different grid cell than x * 1.425 would give, and
// the maps of the planets depend on it. The map rows are kept by the parity of
// their grid column.
struct SamplePlan {
    struct Rows {
        int count;
        uint8_t y[kMapRows];   // map rows
        uint16_t v[kMapRows];  // and the grid columns they read
    };
    uint16_t gridRow[kMapColumns];
    Rows rows[2];  // [v & 1]
};

const SamplePlan& samplePlan() {
    static const SamplePlan plan = [] {
        SamplePlan made{};
        float u = 0.0f;
        for (int x = 0; x < kMapColumns; x++) {
            made.gridRow[x] = static_cast<uint16_t>(u);
            u += 1.425f;
        }
        float v = 0.0f;
        for (int y = 0; y < kMapRows; y++) {
            const int column = static_cast<int>(v);
            SamplePlan::Rows& rows = made.rows[column & 1];
            rows.y[rows.count] = static_cast<uint8_t>(y);
            rows.v[rows.count] = static_cast<uint16_t>(column);
            rows.count++;
            v += 2.85f;
        }
        return made;
    }();
    return plan;
}

// Room for the draws of the last and largest pass; not cleared, every draw is
// written before it is read.
std::unique_ptr<int8_t[]> jitterRoom() { return std::unique_ptr<int8_t[]>(new int8_t[3 * kLastSquares * kLastSquares]); }

}  // namespace

void generateTerrainGrid(int32_t seed, std::vector<uint8_t>& grid) {
    std::unique_ptr<int8_t[]> jitters = jitterRoom();
    runFirstPasses(seed, grid, jitters.get());
    runPass<kLastAmplitude>(grid.data(), kLastSquares, jitters.get());
}

void generateTerrain(TerrainMap* map, int32_t seed) {
    // Kept from run to run: fresh blocks of this size come from the system a page
    // at a time, and entering a system generates a map for every planet.
    static std::vector<uint8_t> grid;
    static std::unique_ptr<int8_t[]> jitters = jitterRoom();
    runFirstPasses(seed, grid, jitters.get());
    // The ninth pass writes three quarters of the grid, but the map reads a quarter
    // of those cells: its draws all run, its centres are made, and an edge value
    // is worked out only where the map reads it. Cells with two even indices come
    // from the earlier passes, with two odd ones they are centres; an even u is
    // the far u edge of the square before it (u = 0 is the copy of u = 512), an
    // even v the far v edge likewise.
    drawJitters<kLastAmplitude>(jitters.get(), 3 * kLastSquares * kLastSquares);
    const Pass<const int8_t*> last(grid.data(), kLastSquares, jitters.get());
    last.makeCentres();
    // The grid cells the map reads are the same for every planet; by the parity
    // of their rows, each column's cells are read in two runs rather than
    // choosing the way cell by cell.
    const SamplePlan& plan = samplePlan();
    const uint8_t* const g = grid.data();
    for (int x = 0; x < kMapColumns; x++) {
        const int u = plan.gridRow[x];
        uint8_t* const column = &map->cells[x * kMapRows];
        const uint8_t* const gridRow = g + u * kTerrainGridSize;
        const SamplePlan::Rows& direct = plan.rows[u & 1];   // same parity as u: written before
        const SamplePlan::Rows& edges = plan.rows[~u & 1];   // the other: an edge midpoint
        for (int n = 0; n < direct.count; n++) column[direct.y[n]] = gridRow[direct.v[n]];
        if (u & 1) {
            for (int n = 0; n < edges.count; n++)
                column[edges.y[n]] = last.farV(u / 2, (edges.v[n] / 2 + kLastSquares - 1) % kLastSquares);
        } else {
            const int square = (u / 2 + kLastSquares - 1) % kLastSquares;  // whose far u edge lies on row u
            for (int n = 0; n < edges.count; n++) column[edges.y[n]] = last.farU(square, edges.v[n] / 2);
        }
    }
}

void smoothTerrain(TerrainMap* map) {
    // In place: neighbours earlier in the scan already hold their smoothed value,
    // and the planets' surfaces are defined by that. While column x is smoothed
    // only column x changes, so the share of the six columns beside it is summed
    // first (the kernel is the same left and right, so each pair of columns is
    // added up before it is weighed); the column's own seven taps then run in
    // scan order on the live cells.
    constexpr int kReach = 3;
    constexpr int kPadded = kMapRows + 2 * kReach;  // a column with its wrapped rows above and below
    // 16 bits are enough (at most 126 x 255 before the rows above join in) and
    // let the weighing run eight rows at a time.
    uint16_t pairSum[kReach][kPadded];  // [d - 1]: columns x - d and x + d added, row by row
    // The kernel is also the same up and down, so the three pairs are first
    // weighed into the four distinct row weights, [k][row] for the taps k and 6 - k.
    uint16_t rowShare[kReach + 1][kPadded];
    uint16_t besideShare[kMapRows];
    auto cell = [map](int column, int paddedRow) {
        return int{map->cells[((column + kMapColumns) % kMapColumns) * kMapRows +
                              (paddedRow - kReach + kMapRows) % kMapRows]};
    };
    for (int x = 0; x < kMapColumns; x++) {
        for (int d = 1; d <= kReach; d++) {
            uint16_t* pairs = pairSum[d - 1];
            const uint8_t* left = &map->cells[((x - d + kMapColumns) % kMapColumns) * kMapRows];
            const uint8_t* right = &map->cells[((x + d) % kMapColumns) * kMapRows];
            for (int i = 0; i < kReach; i++) pairs[i] = static_cast<uint16_t>(cell(x - d, i) + cell(x + d, i));
            for (int y = 0; y < kMapRows; y++) pairs[y + kReach] = static_cast<uint16_t>(left[y] + right[y]);
            for (int i = kMapRows + kReach; i < kPadded; i++)
                pairs[i] = static_cast<uint16_t>(cell(x - d, i) + cell(x + d, i));
        }
        for (int k = 0; k <= kReach; k++) {
            const uint16_t near = static_cast<uint16_t>(kSmoothKernel[kReach + 1][k]);
            const uint16_t middle = static_cast<uint16_t>(kSmoothKernel[kReach + 2][k]);
            const uint16_t far = static_cast<uint16_t>(kSmoothKernel[kReach + 3][k]);
            for (int i = 0; i < kPadded; i++)
                rowShare[k][i] = static_cast<uint16_t>(near * pairSum[0][i] + middle * pairSum[1][i] + far * pairSum[2][i]);
        }
        for (int y = 0; y < kMapRows; y++) {
            besideShare[y] = static_cast<uint16_t>(rowShare[0][y] + rowShare[0][y + 6] + rowShare[1][y + 1] +
                                                   rowShare[1][y + 5] + rowShare[2][y + 2] + rowShare[2][y + 4] +
                                                   rowShare[3][y + 3]);
        }
        uint8_t* own = &map->cells[x * kMapRows];
        const int* weights = kSmoothKernel[kReach];
        // Rows y to y + 3 still hold their old values when row y is reached (away
        // from the wrap), so only the three rows above wait for the scan.
        for (int y = kReach; y < kMapRows - kReach; y++) {
            for (int dy = 0; dy <= kReach; dy++)
                besideShare[y] = static_cast<uint16_t>(besideShare[y] + weights[dy + kReach] * own[y + dy]);
        }
        auto wrapped = [&](int y) {
            int sum = besideShare[y];
            for (int dy = -kReach; dy <= kReach; dy++) sum += weights[dy + kReach] * own[(y + dy + kMapRows) % kMapRows];
            own[y] = static_cast<uint8_t>(sum / kSmoothDivisor);
        };
        for (int y = 0; y < kReach; y++) wrapped(y);
        // The three rows above, already smoothed, ride along in registers.
        int above3 = own[0], above2 = own[1], above1 = own[2];
        for (int y = kReach; y < kMapRows - kReach; y++) {
            const int smoothed =
                (besideShare[y] + weights[0] * above3 + weights[1] * above2 + weights[2] * above1) / kSmoothDivisor;
            own[y] = static_cast<uint8_t>(smoothed);
            above3 = above2;
            above2 = above1;
            above1 = smoothed;
        }
        for (int y = kMapRows - kReach; y < kMapRows; y++) wrapped(y);
    }
}
