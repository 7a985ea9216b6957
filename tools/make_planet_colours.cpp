// Writes data/PlanetColor.txt (or the file given as the first argument): eight
// banks of 256 colours, one per hydrosphere, from deep liquid through shore,
// lowland and highland to the peaks. Heights cluster around 128, so the shore
// of every world lies a little below the middle.
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct Key { int height, r, g, b; };  // a colour the bank passes through at that height

struct Bank { const char* scheme; Key keys[12]; int keyCount; };

// In bank order; every bank starts at height 0.
const Bank kBanks[] = {
    {"Metalic Hydrogen",  // a banded gas giant: the heights become cloud belts
     {{0, 70, 40, 25}, {50, 150, 95, 55}, {95, 215, 175, 125}, {120, 240, 228, 205}, {140, 205, 145, 95},
      {165, 175, 110, 70}, {190, 235, 215, 185}, {215, 190, 140, 100}, {255, 250, 240, 230}},
     9},
    {"Helium",  // pale superfluid seas on a frozen crust
     {{0, 60, 90, 130}, {100, 140, 185, 220}, {118, 195, 228, 245}, {122, 215, 222, 230}, {160, 175, 185, 200},
      {200, 140, 150, 172}, {230, 210, 215, 228}, {255, 252, 252, 255}},
     8},
    {"Methane",  // dark hydrocarbon lakes under orange haze
     {{0, 15, 12, 8}, {100, 45, 32, 20}, {118, 85, 58, 30}, {122, 170, 120, 60}, {150, 195, 140, 70},
      {190, 150, 100, 50}, {220, 200, 170, 120}, {255, 240, 222, 185}},
     8},
    {"Carbon Dioxide",  // liquid carbon dioxide, rusty plains, frost on the peaks
     {{0, 35, 45, 65}, {100, 75, 95, 118}, {118, 130, 150, 170}, {122, 185, 145, 110}, {150, 175, 95, 50},
      {190, 130, 70, 40}, {220, 200, 170, 150}, {255, 248, 248, 252}},
     8},
    {"Water",  // oceans, beaches, green lowlands, brown hills, rock and snow
     {{0, 0, 0, 70}, {100, 10, 45, 150}, {118, 45, 110, 205}, {122, 215, 200, 140}, {126, 75, 150, 50},
      {150, 40, 110, 30}, {172, 125, 115, 60}, {196, 140, 132, 122}, {216, 232, 232, 238}, {255, 255, 255, 255}},
     10},
    {"Molten Tin",  // silvery liquid metal, bronze shores
     {{0, 130, 135, 150}, {100, 185, 190, 202}, {118, 222, 225, 232}, {122, 125, 100, 75}, {150, 145, 112, 72},
      {190, 110, 85, 60}, {220, 160, 140, 120}, {255, 222, 212, 202}},
     8},
    {"Molten Iron",  // white-hot iron seas, slag, dark cooled ridges
     {{0, 255, 245, 210}, {100, 250, 165, 80}, {118, 205, 90, 35}, {122, 90, 70, 60}, {160, 110, 90, 80},
      {200, 140, 130, 125}, {255, 200, 195, 190}},
     7},
    {"Lava",  // glowing lava, black crust, basalt highlands, ash
     {{0, 255, 235, 100}, {100, 255, 125, 15}, {118, 205, 45, 0}, {122, 60, 22, 15}, {150, 40, 32, 30},
      {190, 72, 62, 56}, {220, 112, 102, 96}, {255, 172, 162, 152}},
     8},
};

// Sign token of a step: the reader adds on "+" and subtracts on anything else.
const char* sign(int step) { return step >= 0 ? "+" : "-"; }

constexpr int kRampLength = 4;  // entries per colour line; whole steps stay close to the curve

// The colour component at height h on the line from key `from` to key `to`.
int between(int a, int b, int h, int h0, int h1) {
    return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(h - h0) / (h1 - h0)));
}

// Colour lines every few heights, each followed by a short ramp towards the
// next one. A bank is written as exactly 256 entries, 0 to 255, so the reader
// moves on to the next bank after it.
void writeBank(FILE* out, const Bank& bank) {
    fprintf(out, "# %s\n", bank.scheme);
    for (int k = 0; k < bank.keyCount; k++) {
        const Key& from = bank.keys[k];
        const Key& to = k + 1 < bank.keyCount ? bank.keys[k + 1] : from;
        int h1 = k + 1 < bank.keyCount ? to.height : 256;
        const int a[3] = {from.r, from.g, from.b}, b[3] = {to.r, to.g, to.b};
        for (int start = from.height; start < h1; start += kRampLength) {
            int end = start + kRampLength - 1 < h1 - 1 ? start + kRampLength - 1 : h1 - 1;
            int colour[3], steps[3];
            for (int c = 0; c < 3; c++) {
                colour[c] = between(a[c], b[c], start, from.height, h1);
                int target = between(a[c], b[c], end + 1, from.height, h1);
                double slope = static_cast<double>(target - colour[c]) / (end + 1 - start);
                steps[c] = static_cast<int>(slope < 0 ? slope - 0.5 : slope + 0.5);
                while (colour[c] + (end - start) * steps[c] > 255) steps[c]--;
                while (colour[c] + (end - start) * steps[c] < 0) steps[c]++;
            }
            fprintf(out, "%d, %d, %d, %d\n", start, colour[0], colour[1], colour[2]);
            if (end == start) continue;
            fprintf(out, ". %s %s %s\n", sign(steps[0]), sign(steps[1]), sign(steps[2]));
            fprintf(out, "%d, %d, %d, %d\n", end, abs(steps[0]), abs(steps[1]), abs(steps[2]));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "data/PlanetColor.txt";
    FILE* out = fopen(path, "w");
    if (!out) {
        fprintf(stderr, "Cannot write %s\n", path);
        return 1;
    }
    fprintf(out, "# Planet colour ramps, written by tools/make_planet_colours.\n");
    fprintf(out, "# Eight banks of 256 heights, one per hydrosphere in this order:\n");
    fprintf(out, "# Metalic Hydrogen, Helium, Methane, Carbon Dioxide, Water, Molten Tin, Molten Iron, Lava.\n");
    fprintf(out, "# index, red, green, blue / . signs / ramp end, red step, green step, blue step\n");
    for (const Bank& bank : kBanks) writeBank(out, bank);
    fclose(out);
    return 0;
}
