#include "planet/terrain.h"

#include <algorithm>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr int kLastSquares = 256;       // squares a side in the ninth pass
constexpr int kLastAmplitude = 255 / kPasses;

// Jumps [k] of a row of draws, kept in 16-bit halves so that the draws can be
// worked eight at a time in 16-bit lanes.
template <int kCount>
struct JumpRow {
    // Room past the last for whole groups of sixteen, never read into a result.
    static constexpr int kRoom = (kCount + 15) / 16 * 16;
    uint16_t multiplierLow[kRoom], multiplierHigh[kRoom], incrementLow[kRoom], incrementHigh[kRoom];
    void set(int k, RandomJump jump) {
        multiplierLow[k] = static_cast<uint16_t>(jump.multiplier);
        multiplierHigh[k] = static_cast<uint16_t>(jump.multiplier >> 16);
        incrementLow[k] = static_cast<uint16_t>(jump.increment);
        incrementHigh[k] = static_cast<uint16_t>(jump.increment >> 16);
    }
    RandomJump at(int k) const {
        return {uint32_t{multiplierHigh[k]} << 16 | multiplierLow[k], uint32_t{incrementHigh[k]} << 16 | incrementLow[k]};
    }
};

// Where a pass's draws stand, for any seed. Draw k of a run (from 0) is made by
// the state k + 1 steps after the seed. In the pass of n squares a side, centre
// (j, i) is its draw i n + j, the far u edge of square (j, i) its draw
// n n + 2 (i n + j) and the far v edge the draw after. So the draws of one row of
// squares (one j) are a fixed jump from the row's first draw, the same jump for
// every seed and every row: each row's draws are made on their own, in the order
// the grid is laid out in memory, rather than one after another.
struct PassJumps {
    RandomJump toCentres;  // from the seed to the state of centre (0, 0)
    RandomJump toEdges;    // and of the far u edge of square (0, 0)
    // [i] for the squares i = 0 .. n - 1 of a row: from the row's first draw of
    // its kind to the draw of square i.
    JumpRow<kLastSquares> centre, farU, farV;
};

constexpr RandomJump kOneStep = randomJump(1), kTwoSteps = randomJump(2);

// [p - 1] for pass p.
const PassJumps* passJumps() {
    static const std::unique_ptr<PassJumps[]> made = [] {
        std::unique_ptr<PassJumps[]> jumps(new PassJumps[kPasses]());  // zero past each row's squares
        uint64_t drawsBefore = 0;
        for (int pass = 0; pass < kPasses; pass++) {
            const uint64_t n = uint64_t{1} << pass;
            PassJumps& to = jumps[pass];
            to.toCentres = randomJump(drawsBefore + 1);
            to.toEdges = randomJump(drawsBefore + n * n + 1);
            // Square i + 1 of a row draws n centres, or 2 n edges, after square i.
            const RandomJump byCentres = randomJump(n), byEdges = randomJump(2 * n);
            RandomJump centre{}, farU{};
            for (int i = 0; i < static_cast<int>(n); i++) {
                to.centre.set(i, centre);
                to.farU.set(i, farU);
                to.farV.set(i, followedBy(farU, kOneStep));
                centre = followedBy(centre, byCentres);
                farU = followedBy(farU, byEdges);
            }
            drawsBefore += 3 * n * n;
        }
        return jumps;
    }();
    return made.get();
}

constexpr uint64_t kDrawsOfARun = (uint64_t{1} << (2 * kPasses)) - 1;  // 3 (1 + 4 + ... + 4^8)

// x / divisor as (x * multiplier) >> (16 + shift), exact for every x up to kLargest.
struct Division {
    uint16_t multiplier;
    int shift;
};
template <int kDivisor, int kLargest>
constexpr Division divisionByMultiplying() {
    for (int shift = 0; shift < 16; shift++) {
        const uint32_t multiplier = ((uint32_t{1} << (16 + shift)) + kDivisor - 1) / kDivisor;
        if (multiplier > 0xFFFF) break;
        bool exact = true;
        for (uint32_t x = 0; x <= kLargest && exact; x++) exact = (x * multiplier) >> (16 + shift) == x / kDivisor;
        if (exact) return {static_cast<uint16_t>(multiplier), shift};
    }
    return {0, -1};
}

// The offsets of `count` draws, draw k made by the state jumps[k] from `base`:
// r mod amplitude, less the amplitude above half of it, which is the same as
// (r + below) mod amplitude - below, `below` being the number of negative
// offsets. The loop has no chain from one draw to the next.
template <int kAmplitude, typename Jumps>
void jittersOneByOne(uint32_t base, const Jumps& jumps, int count, int8_t* out) {
    constexpr int kBelow = kAmplitude - 1 - kAmplitude / 2;
    for (int k = 0; k < count; k++)
        out[k] = static_cast<int8_t>((randomDrawOf(jumps.at(k).from(base)) + kBelow) % kAmplitude - kBelow);
}

#if defined(__SSE2__)
// The same eight at a time: only bits 16 to 30 of a state make its draw, so the
// states are worked out in 16-bit halves, the low half only for its carry.
template <int kAmplitude, typename Jumps>
void jittersEightAtATime(uint32_t base, const Jumps& jumps, int count, int8_t* out) {
    constexpr int kBelow = kAmplitude - 1 - kAmplitude / 2;
    constexpr Division kByAmplitude = divisionByMultiplying<kAmplitude, kRandomMax + kBelow>();
    static_assert(kByAmplitude.shift >= 0, "a 16-bit multiplier divides every draw exactly");
    const __m128i baseLow = _mm_set1_epi16(static_cast<int16_t>(base & 0xFFFF));
    const __m128i baseHigh = _mm_set1_epi16(static_cast<int16_t>(base >> 16));
    const __m128i signBit = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    const __m128i drawBits = _mm_set1_epi16(kRandomMax);
    const __m128i below = _mm_set1_epi16(kBelow);
    const __m128i amplitude = _mm_set1_epi16(kAmplitude);
    const __m128i divide = _mm_set1_epi16(static_cast<int16_t>(kByAmplitude.multiplier));
    auto eight = [&](int at) {
        auto load = [at](const uint16_t* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)); };
        const __m128i multiplierLow = load(jumps.multiplierLow), incrementLow = load(jumps.incrementLow);
        const __m128i low = _mm_add_epi16(_mm_mullo_epi16(multiplierLow, baseLow), incrementLow);
        // The low half carries when it wraps below the increment added to it.
        const __m128i carried = _mm_cmplt_epi16(_mm_xor_si128(low, signBit), _mm_xor_si128(incrementLow, signBit));
        __m128i high = _mm_add_epi16(_mm_mulhi_epu16(multiplierLow, baseLow), _mm_mullo_epi16(multiplierLow, baseHigh));
        high = _mm_add_epi16(high, _mm_mullo_epi16(load(jumps.multiplierHigh), baseLow));
        high = _mm_sub_epi16(_mm_add_epi16(high, load(jumps.incrementHigh)), carried);
        const __m128i shifted = _mm_add_epi16(_mm_and_si128(high, drawBits), below);
        const __m128i quotient = _mm_srli_epi16(_mm_mulhi_epu16(shifted, divide), kByAmplitude.shift);
        return _mm_sub_epi16(_mm_sub_epi16(shifted, _mm_mullo_epi16(quotient, amplitude)), below);
    };
    for (int k = 0; k < count; k += 16) {
        const __m128i sixteen = _mm_packs_epi16(eight(k), eight(k + 8));
        if (k + 16 <= count) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), sixteen);
        } else {
            int8_t last[16];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(last), sixteen);
            std::copy(last, last + (count - k), out + k);
        }
    }
}
#endif

// The one place that the way of working out the offsets changes. Eight at a
// time saves about a fifth of a ten-planet system entry's maps (1.4 ms of 6.5).
template <JitterPath kPath, int kAmplitude, typename Jumps>
void jittersFrom(uint32_t base, const Jumps& jumps, int count, int8_t* out) {
#if defined(__SSE2__)
    if constexpr (kPath == JitterPath::EightAtATime) return jittersEightAtATime<kAmplitude>(base, jumps, count, out);
#endif
    jittersOneByOne<kAmplitude>(base, jumps, count, out);
}

uint8_t raised(int a, int b, int c, int d, int jitter) { return clampHeight(average(a, b, c, d) + jitter); }

// A pass works on levels: the grid's cells at the spacing that the passes before
// it have filled, packed row by row. The pass of n squares a side reads the level
// of (n + 1) x (n + 1) cells (its corners, in[j][i] = G[j s][i s]) and writes the
// next one, (2 n + 1) x (2 n + 1), with the corners between its new values; the
// last row and column of a level repeat its first. Packed, every value of a row
// of squares is one run along memory, for corners, centres and edges alike.
constexpr int levelWidth(int squares) { return squares + 1; }

// Centre (j, i) of the pass over n squares, for the rows j where `wanted` is set
// (every row when it is null), into centres[j * (n + 1) + i]; column n repeats 0.
template <JitterPath kPath, int kAmplitude>
void makeCentres(const uint8_t* in, int n, uint32_t seed, uint8_t* centres, const bool* wanted) {
    const PassJumps& jumps = passJumps()[__builtin_ctz(static_cast<unsigned>(n))];
    const int width = levelWidth(n);
    int8_t jitters[kLastSquares];
    uint32_t base = jumps.toCentres.from(seed);
    for (int j = 0; j < n; j++, base = kOneStep.from(base)) {
        if (wanted && !wanted[j]) continue;
        jittersFrom<kPath, kAmplitude>(base, jumps.centre, n, jitters);
        const uint8_t* near = in + j * width;
        const uint8_t* far = near + width;
        uint8_t* row = centres + j * width;
        for (int i = 0; i < n; i++) row[i] = raised(near[i], far[i], near[i + 1], far[i + 1], jitters[i]);
        row[n] = row[0];
    }
}

// The pass over n squares a side from level `in` to level `out`; `centres` is
// room for n x (n + 1) cells and `farU` for n x n.
template <JitterPath kPath, int kAmplitude>
void runPass(const uint8_t* in, uint8_t* out, int n, uint32_t seed, uint8_t* centres, uint8_t* farU) {
    makeCentres<kPath, kAmplitude>(in, n, seed, centres, nullptr);
    const PassJumps& jumps = passJumps()[__builtin_ctz(static_cast<unsigned>(n))];
    const int width = levelWidth(n), outWidth = levelWidth(2 * n);
    int8_t jitters[kLastSquares], farVJitters[kLastSquares];
    uint8_t farV[kLastSquares + 1];  // [i + 1] for square i, [0] its copy of the last
    uint32_t base = jumps.toEdges.from(seed);
    for (int j = 0; j < n; j++, base = kTwoSteps.from(base)) {
        jittersFrom<kPath, kAmplitude>(base, jumps.farU, n, jitters);
        jittersFrom<kPath, kAmplitude>(base, jumps.farV, n, farVJitters);
        const uint8_t* near = in + j * width;
        const uint8_t* far = near + width;
        const uint8_t* centre = centres + j * width;
        const uint8_t* nextCentre = centres + (j + 1) % n * width;  // the square past the last is the first
        uint8_t* farURow = farU + j * n;
        for (int i = 0; i < n; i++) {
            farURow[i] = raised(centre[i], nextCentre[i], far[i], far[i + 1], jitters[i]);
            farV[i + 1] = raised(near[i + 1], far[i + 1], centre[i], centre[i + 1], farVJitters[i]);
        }
        farV[0] = farV[n];
        // The odd row of the next level: far v edges of the squares before and centres.
        uint8_t* oddRow = out + (2 * j + 1) * outWidth;
        for (int i = 0; i < n; i++) {
            oddRow[2 * i] = farV[i];
            oddRow[2 * i + 1] = centre[i];
        }
        oddRow[2 * n] = farV[n];
    }
    // The even rows: corners and the far u edges of the squares before (row 0 of
    // the copy of the last).
    for (int j = 0; j <= n; j++) {
        const uint8_t* corners = in + j * width;
        const uint8_t* edges = farU + (j + n - 1) % n * n;
        uint8_t* evenRow = out + 2 * j * outWidth;
        for (int i = 0; i < n; i++) {
            evenRow[2 * i] = corners[i];
            evenRow[2 * i + 1] = edges[i];
        }
        evenRow[2 * n] = corners[n];
    }
}

// Room for the levels and the centres and edges of one pass.
struct PassRoom {
    // Passes 1 to 8 take turns between the two; the ninth pass's level is the grid.
    uint8_t levels[2][levelWidth(kLastSquares) * levelWidth(kLastSquares)];
    uint8_t centres[kLastSquares * levelWidth(kLastSquares)];
    uint8_t farU[kLastSquares * kLastSquares];
};

// Runs passes 1 to 8 (pass p: 2^(p - 1) squares a side, amplitude 255 / p) and
// returns the level they leave, 257 x 257 cells.
template <JitterPath kPath>
const uint8_t* runFirstPasses(uint32_t seed, PassRoom* room) {
    static_assert(kPasses == 9, "one amplitude per pass");
    uint8_t* const even = room->levels[0];
    uint8_t* const odd = room->levels[1];
    even[0] = even[1] = even[2] = even[3] = 128;  // the four corners of the grid
    runPass<kPath, 255 / 1>(even, odd, 1, seed, room->centres, room->farU);
    runPass<kPath, 255 / 2>(odd, even, 2, seed, room->centres, room->farU);
    runPass<kPath, 255 / 3>(even, odd, 4, seed, room->centres, room->farU);
    runPass<kPath, 255 / 4>(odd, even, 8, seed, room->centres, room->farU);
    runPass<kPath, 255 / 5>(even, odd, 16, seed, room->centres, room->farU);
    runPass<kPath, 255 / 6>(odd, even, 32, seed, room->centres, room->farU);
    runPass<kPath, 255 / 7>(even, odd, 64, seed, room->centres, room->farU);
    runPass<kPath, 255 / 8>(odd, even, 128, seed, room->centres, room->farU);
    return even;
}

// The generator goes on from where a whole run leaves it.
void leaveRandomAfterRun(uint32_t seed) { seedRandom(randomJump(kDrawsOfARun).from(seed)); }

// Where the map samples the grid, and what of the ninth pass it needs. Column x
// reads grid row gridRow[x], and map row y grid column v. The positions are
// accumulated in single precision on purpose: a few cells read a different grid
// cell than x * 1.425 would give, and the maps of the planets depend on it.
// Cells with two even indices come from the earlier passes, with two odd ones
// they are centres of the ninth pass; an even u is the far u edge of the square
// before it (u = 0 is the copy of u = 512), an even v the far v edge likewise.
struct SamplePlan {
    struct Rows {
        int count;
        uint8_t y[kMapRows];   // map rows
        uint16_t v[kMapRows];  // and the grid columns they read
        // For the far edge values on those columns, from the first far edge draw
        // of a row of squares to the square's draw (far u for odd v, far v for even v).
        JumpRow<kMapRows> edges;
        uint8_t square[kMapRows];  // i of the square (j, i) whose edge that is
    };
    uint16_t gridRow[kMapColumns];
    Rows rows[2];  // [v & 1]
    bool centreRow[kLastSquares];  // the centres of row of squares j are read, directly or by an edge
};

const SamplePlan& samplePlan() {
    static const std::unique_ptr<SamplePlan> plan = [] {
        auto made = std::make_unique<SamplePlan>();
        const PassJumps& last = passJumps()[kPasses - 1];
        float u = 0.0f;
        for (int x = 0; x < kMapColumns; x++) {
            const int row = static_cast<int>(u);
            made->gridRow[x] = static_cast<uint16_t>(row);
            // Odd rows hold centres; an even one's edges read the centres on either side.
            for (int centre : {row - 1, row, row + 1}) {
                if (centre & 1) made->centreRow[(centre + kGridLast) % kGridLast / 2] = true;
            }
            u += 1.425f;
        }
        float v = 0.0f;
        for (int y = 0; y < kMapRows; y++) {
            const int column = static_cast<int>(v);
            SamplePlan::Rows& rows = made->rows[column & 1];
            rows.y[rows.count] = static_cast<uint8_t>(y);
            rows.v[rows.count] = static_cast<uint16_t>(column);
            const int square = column & 1 ? column / 2 : (column / 2 + kLastSquares - 1) % kLastSquares;
            rows.square[rows.count] = static_cast<uint8_t>(square);
            rows.edges.set(rows.count, (column & 1 ? last.farU : last.farV).at(square));
            rows.count++;
            v += 2.85f;
        }
        return made;
    }();
    return *plan;
}

template <JitterPath kPath>
void generateTerrainGridBy(int32_t seed, std::vector<uint8_t>& grid) {
    auto room = std::make_unique<PassRoom>();
    grid.resize(kTerrainGridSize * kTerrainGridSize);
    const uint32_t start = static_cast<uint32_t>(seed);
    const uint8_t* level = runFirstPasses<kPath>(start, room.get());
    runPass<kPath, kLastAmplitude>(level, grid.data(), kLastSquares, start, room->centres, room->farU);
    leaveRandomAfterRun(start);
}

template <JitterPath kPath>
void generateTerrainBy(TerrainMap* map, int32_t seed) {
    // Kept from run to run: fresh blocks of this size come from the system a page
    // at a time, and entering a system generates a map for every planet. Every
    // cell a run reads it has written before.
    static const std::unique_ptr<PassRoom> room = std::make_unique<PassRoom>();
    const uint32_t start = static_cast<uint32_t>(seed);
    const uint8_t* const corners = runFirstPasses<kPath>(start, room.get());  // G[2 a][2 b] is corners[a * 257 + b]
    // The ninth pass writes three quarters of the grid, but the map reads a
    // quarter of those cells: only the rows of centres it reads, directly or
    // through an edge, are made, and an edge value only where the map reads it.
    const SamplePlan& plan = samplePlan();
    constexpr int kWidth = levelWidth(kLastSquares);
    const uint8_t* const centres = room->centres;  // G[2 j + 1][2 i + 1] is centres[j * 257 + i]
    makeCentres<kPath, kLastAmplitude>(corners, kLastSquares, start, room->centres, plan.centreRow);
    const PassJumps& last = passJumps()[kPasses - 1];
    uint32_t edgeBase[kLastSquares];  // [j]: the state of the far u edge draw of square (j, 0)
    edgeBase[0] = last.toEdges.from(start);
    for (int j = 1; j < kLastSquares; j++) edgeBase[j] = kTwoSteps.from(edgeBase[j - 1]);
    int8_t jitters[kMapRows];
    for (int x = 0; x < kMapColumns; x++) {
        const int u = plan.gridRow[x];
        uint8_t* const column = &map->cells[x * kMapRows];
        const int half = u / 2;
        const SamplePlan::Rows& direct = plan.rows[u & 1];  // same parity as u: a corner or a centre
        const SamplePlan::Rows& edges = plan.rows[~u & 1];  // the other: an edge midpoint
        const uint8_t* const directRow = (u & 1 ? centres : corners) + half * kWidth;
        const int directCount = direct.count, edgeCount = edges.count;
        for (int n = 0; n < directCount; n++) column[direct.y[n]] = directRow[direct.v[n] / 2];
        if (u & 1) {
            // Far v edges of the squares (half, i): the corners above and below, the centres left and right.
            jittersFrom<kPath, kLastAmplitude>(edgeBase[half], edges.edges, edgeCount, jitters);
            const uint8_t* const centre = centres + half * kWidth;
            const uint8_t* const near = corners + half * kWidth;
            const uint8_t* const far = near + kWidth;
            for (int n = 0; n < edgeCount; n++) {
                const int i = edges.square[n];
                column[edges.y[n]] = raised(near[i + 1], far[i + 1], centre[i], centre[i + 1], jitters[n]);
            }
        } else {
            // Far u edges of the squares (half - 1, i): the centres above and below, the corners left and right.
            const int square = (half + kLastSquares - 1) % kLastSquares;
            jittersFrom<kPath, kLastAmplitude>(edgeBase[square], edges.edges, edgeCount, jitters);
            const uint8_t* const above = centres + square * kWidth;
            const uint8_t* const below = centres + half % kLastSquares * kWidth;
            const uint8_t* const row = corners + half * kWidth;
            for (int n = 0; n < edgeCount; n++) {
                const int i = edges.square[n];
                column[edges.y[n]] = raised(above[i], below[i], row[i], row[i + 1], jitters[n]);
            }
        }
    }
    leaveRandomAfterRun(start);
}

uint32_t terrainWrites = 0;  // terrainGeneration: every generated, smoothed or written map

}  // namespace

uint32_t terrainGeneration() { return terrainWrites; }

void noteTerrainWritten() { terrainWrites++; }

void generateTerrain(TerrainMap* map, int32_t seed) {
    generateTerrainBy<kFastestJitterPath>(map, seed);
    noteTerrainWritten();
}

void generateTerrainWith(JitterPath path, TerrainMap* map, int32_t seed) {
    noteTerrainWritten();
#if defined(__SSE2__)
    if (path == JitterPath::EightAtATime) return generateTerrainBy<JitterPath::EightAtATime>(map, seed);
#endif
    (void)path;
    generateTerrainBy<JitterPath::OneByOne>(map, seed);
}

void generateTerrainGrid(int32_t seed, std::vector<uint8_t>& grid, JitterPath path) {
#if defined(__SSE2__)
    if (path == JitterPath::EightAtATime) return generateTerrainGridBy<JitterPath::EightAtATime>(seed, grid);
#endif
    (void)path;
    generateTerrainGridBy<JitterPath::OneByOne>(seed, grid);
}

namespace {

constexpr int kReach = 3;  // the kernel's reach from its middle

// The weight of the pair of columns x - d and x + d at row offset dy, as the
// share beside a column weighs it: [|dy|][d - 1]. The kernel is the same left
// and right and up and down, so these twelve make all its 42 taps off the column.
constexpr int kPairWeight[kReach + 1][kReach] = {{8, 4, 2}, {4, 2, 2}, {2, 2, 1}, {2, 1, 1}};
constexpr bool pairWeightsAreTheKernel() {
    for (int dy = -kReach; dy <= kReach; dy++) {
        for (int d = 1; d <= kReach; d++) {
            const int weight = kPairWeight[dy < 0 ? -dy : dy][d - 1];
            if (kSmoothKernel[kReach + d][kReach + dy] != weight || kSmoothKernel[kReach - d][kReach + dy] != weight)
                return false;
        }
    }
    return true;
}
static_assert(pairWeightsAreTheKernel(), "the share beside a column is the kernel's");

// The share of the six columns beside column x in the smoothed value of each of
// its rows, and for the rows that do not wrap (3 to 176) also the share of the
// column's own rows y to y + 3, which still hold their old values when row y is
// reached. With s1, s2, s3 the sums of the pairs of columns 1, 2 and 3 apart, the
// rows at offsets 0, 1, 2 and 3 weigh 8 s1 + 4 s2 + 2 s3, 2 (2 s1 + s2 + s3),
// 2 s1 + 2 s2 + s3 and 2 s1 + s2 + s3, so three sums a row are enough.
void besideShareOf(const TerrainMap* map, int x, uint16_t* besideShare) {
    constexpr int kPadded = kMapRows + 2 * kReach;  // a column with its wrapped rows above and below
    // 16 bits are enough (at most 126 x 255 before the rows above join in) and
    // let the sums run eight rows at a time.
    uint16_t middle[kPadded], near[kPadded], halfway[kPadded];  // offsets 0; 1 and 3; 2
    const uint8_t* column[2 * kReach];  // x - 1, x + 1, x - 2, x + 2, x - 3, x + 3
    for (int d = 1; d <= kReach; d++) {
        column[2 * d - 2] = &map->cells[((x - d + kMapColumns) % kMapColumns) * kMapRows];
        column[2 * d - 1] = &map->cells[((x + d) % kMapColumns) * kMapRows];
    }
    for (int y = 0; y < kMapRows; y++) {
        const int s1 = column[0][y] + column[1][y], s2 = column[2][y] + column[3][y], s3 = column[4][y] + column[5][y];
        const int twoOneZero = 2 * s1 + s2;
        near[y + kReach] = static_cast<uint16_t>(twoOneZero + s3);
        halfway[y + kReach] = static_cast<uint16_t>(twoOneZero + s2 + s3);
        middle[y + kReach] = static_cast<uint16_t>(2 * (2 * twoOneZero + s3));
    }
    // The wrapped rows: the last three above the column, the first three below it.
    for (uint16_t* sums : {middle, near, halfway}) {
        for (int i = 0; i < kReach; i++) {
            sums[i] = sums[kMapRows + i];
            sums[kMapRows + kReach + i] = sums[kReach + i];
        }
    }
    static_assert(kPairWeight[1][0] == 2 * kPairWeight[3][0] && kPairWeight[1][1] == 2 * kPairWeight[3][1] &&
                      kPairWeight[1][2] == 2 * kPairWeight[3][2],
                  "offset 1 weighs twice what offset 3 does");
    for (int y = 0; y < kMapRows; y++) {
        besideShare[y] = static_cast<uint16_t>(middle[y + 3] + 2 * (near[y + 2] + near[y + 4]) + halfway[y + 1] +
                                               halfway[y + 5] + near[y] + near[y + 6]);
    }
    const uint8_t* own = &map->cells[x * kMapRows];
    const int* weights = kSmoothKernel[kReach];
    for (int y = kReach; y < kMapRows - kReach; y++) {
        for (int dy = 0; dy <= kReach; dy++)
            besideShare[y] = static_cast<uint16_t>(besideShare[y] + weights[dy + kReach] * own[y + dy]);
    }
}

// Row y of a column near the wrap, all its own taps read as they stand.
void smoothWrappedRow(uint8_t* own, const uint16_t* besideShare, int y) {
    const int* weights = kSmoothKernel[kReach];
    int sum = besideShare[y];
    for (int dy = -kReach; dy <= kReach; dy++) sum += weights[dy + kReach] * own[(y + dy + kMapRows) % kMapRows];
    own[y] = static_cast<uint8_t>(sum / kSmoothDivisor);
}

}  // namespace

void smoothTerrain(TerrainMap* map) {
    noteTerrainWritten();
    // In place: neighbours earlier in the scan already hold their smoothed value,
    // and the planets' surfaces are defined by that. While column x is smoothed
    // only column x changes, so the share of the columns beside it is summed
    // first; the column's rows then run in scan order on the live cells.
    const int* weights = kSmoothKernel[kReach];
    constexpr Division kByDivisor = divisionByMultiplying<kSmoothDivisor, kSmoothDivisor * 255>();
    static_assert(kByDivisor.shift >= 0, "a 16-bit multiplier divides every sum exactly");
    uint16_t besideShare[kMapRows];
    for (int x = 0; x < kMapColumns; x++) {
        besideShareOf(map, x, besideShare);
        uint8_t* own = &map->cells[x * kMapRows];
        for (int y = 0; y < kReach; y++) smoothWrappedRow(own, besideShare, y);
        // The three rows above, already smoothed, ride along in registers.
        uint32_t above3 = own[0], above2 = own[1], above1 = own[2];
        for (int y = kReach; y < kMapRows - kReach; y++) {
            uint32_t before = besideShare[y] + weights[0] * above3 + weights[1] * above2;
#if defined(__GNUC__)
            // Summed apart: the compiler would otherwise start from the row before,
            // which makes a ten-planet system entry's smoothing about 0.7 ms slower.
            asm("" : "+r"(before));
#endif
            // Each row waits on the one before, so the division is one
            // multiplication, exact for every sum of 140 heights.
            const uint32_t smoothed = ((before + weights[2] * above1) * kByDivisor.multiplier) >> (16 + kByDivisor.shift);
            own[y] = static_cast<uint8_t>(smoothed);
            above3 = above2;
            above2 = above1;
            above1 = smoothed;
        }
        for (int y = kMapRows - kReach; y < kMapRows; y++) smoothWrappedRow(own, besideShare, y);
    }
}
