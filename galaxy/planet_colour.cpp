#include "galaxy/planet_colour.h"

#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "core/text_log.h"

const char* const kColourSchemeNames[kColourBanks] = {
    "Metalic Hydrogen", "Helium", "Methane", "Carbon Dioxide", "Water", "Molten Tin", "Molten Iron", "Lava"};

namespace {

PlanetColourTable colourTable;  // the table planetColour reads; filled once at start-up

bool isIndex(int value) { return value >= 0 && value < kBankEntries; }

// Components are combined without clamping, as the file format says; the
// unsigned arithmetic only keeps a faulty component from overflowing.
uint32_t pixelValue(int64_t red, int64_t green, int64_t blue) {
    return 0xFF000000u + static_cast<uint32_t>(red) * 65536u + static_cast<uint32_t>(green) * 256u +
           static_cast<uint32_t>(blue);
}

class ColourReader {
public:
    ColourReader(PlanetColourTable& table, PlanetColourReport& report) : table_(table), report_(report) {}

    void readLine(const char* text) {
        char line[kMaxLineLength + 1];
        copyText(line, sizeof line, text);
        char* tokens[4];
        int count = splitTokens(line, tokens, 4);
        bool used;
        if (expectRamp_) {
            expectRamp_ = false;
            used = count == 4 && readRamp(tokens);
        } else if (count > 0 && tokens[0][0] == '.') {
            used = count == 4;
            if (used) readSigns(tokens);
        } else {
            used = count == 4 && readColour(tokens);
        }
        if (!used) ignore(text);
    }

    // All eight banks are filled: no later line is used.
    bool full() const { return bank_ >= kColourBanks; }

private:
    void readSigns(char** tokens) {
        for (int i = 0; i < 3; i++) adds_[i] = tokens[i + 1][0] == '+';
        expectRamp_ = true;
    }

    bool readColour(char** tokens) {
        int index = readInt(tokens[0]);
        if (!isIndex(index)) return false;
        for (int i = 0; i < 3; i++) colour_[i] = readInt(tokens[i + 1]);
        rampStart_ = index;
        return writeEntry(index);
    }

    bool readRamp(char** tokens) {
        int end = readInt(tokens[0]);
        if (!isIndex(end)) return false;
        int64_t steps[3];
        for (int i = 0; i < 3; i++) steps[i] = adds_[i] ? readInt(tokens[i + 1]) : -int64_t{readInt(tokens[i + 1])};
        for (int index = rampStart_ + 1; index <= end; index++) {
            for (int i = 0; i < 3; i++) colour_[i] += steps[i];
            if (!writeEntry(index)) return false;
        }
        return true;
    }

    // False once the eight banks are full: the entry is dropped.
    bool writeEntry(int index) {
        if (bank_ >= kColourBanks) return false;
        table_.banks[bank_][index] = pixelValue(colour_[0], colour_[1], colour_[2]);
        if (++written_ == kBankEntries) {
            written_ = 0;
            bank_++;
        }
        return true;
    }

    void ignore(const char* text) {
        if (report_.ignoredLines++ == 0) copyText(report_.firstIgnored, sizeof report_.firstIgnored, text);
    }

    PlanetColourTable& table_;
    PlanetColourReport& report_;
    bool expectRamp_ = false;            // the previous line was a sign line
    bool adds_[3] = {true, true, true};  // sign of the red, green and blue steps
    int64_t colour_[3] = {0, 0, 0};      // running colour; wide so a faulty file cannot overflow it
    int rampStart_ = 0;                  // index of the latest colour line
    int written_ = 0;                    // entries written into the current bank
    int bank_ = 0;                       // bank being filled; kColourBanks when all are full
};

void fillGrey(PlanetColourTable& table) {
    for (auto& bank : table.banks) {
        for (int i = 0; i < kBankEntries; i++) bank[i] = pixelValue(i, i, i);
    }
}

}  // namespace

bool readPlanetColourFile(PlanetColourTable& table, const char* fileName, PlanetColourReport* report) {
    PlanetColourReport local{};
    PlanetColourReport& found = report ? *report : local;
    found = PlanetColourReport{};
    table = PlanetColourTable{};
    DataFile* file = openDataFile(fileName, kMaxDataFileBytes);
    if (!file) return false;
    ColourReader reader(table, found);
    char line[kMaxLineLength + 1];
    while (!reader.full() && readDataLine(file, line)) reader.readLine(line);
    if (!closeDataFile(file)) return false;
    if (found.ignoredLines > 0) {
        char text[kLogLineLength];
        snprintf(text, sizeof text, "%s: %d lines ignored, first: %.40s", fileName, found.ignoredLines,
                 found.firstIgnored);
        logDebug(text);
    }
    return true;
}

void loadPlanetColours() {
    logDebug("Loading Planet Color");
    if (!readPlanetColourFile(colourTable, "PlanetColor.txt")) {
        char text[kLogLineLength];
        snprintf(text, sizeof text, "PlanetColor.txt %s, planets are grey", dataFileRefusal());
        logDebug(text);
        fillGrey(colourTable);
    }
}

uint32_t planetColour(uint8_t height, const char* scheme) {
    if (strcmp(scheme, "Green") == 0) return 0xFF000000u | (uint32_t{height} << 8);
    for (int bank = 0; bank < kColourBanks; bank++) {
        if (strcmp(scheme, kColourSchemeNames[bank]) == 0) return colourTable.banks[bank][height];
    }
    return pixelValue(height, height, height);
}

void planetColourRamp(const char* scheme, uint32_t ramp[kBankEntries]) {
    for (int height = 0; height < kBankEntries; height++) ramp[height] = planetColour(static_cast<uint8_t>(height), scheme);
}

PlanetColourTable& planetColourTable() { return colourTable; }
