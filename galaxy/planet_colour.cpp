#include "galaxy/planet_colour.h"

#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "core/text_log.h"

const char* const kColourSchemeNames[kColourBanks] = {
    "Metalic Hydrogen", "Helium", "Methane", "Carbon Dioxide", "Water", "Molten Tin", "Molten Iron", "Lava"};

namespace {

PlanetColourTable colourTable;  // the table planetColour reads; filled once at start-up

bool isComponent(int64_t value) { return value >= 0 && value < kBankEntries; }

// Components stay within 0..255 (the reader refuses any other), so they add up
// into the pixel value without carrying into each other.
uint32_t pixelValue(int64_t red, int64_t green, int64_t blue) {
    return 0xFF000000u + static_cast<uint32_t>(red) * 65536u + static_cast<uint32_t>(green) * 256u +
           static_cast<uint32_t>(blue);
}

// Reads colour, sign and ramp lines into the banks. A line that does not fit
// refuses the file: every entry after it would go to another index or bank.
class ColourReader {
public:
    ColourReader(PlanetColourTable& table, DataFile* file) : table_(table), file_(file) {}

    // False when the line refused the file. Blank lines write nothing and are passed over.
    bool readLine(const char* text) {
        char line[kMaxLineLength + 1];
        copyText(line, sizeof line, text);
        char* tokens[5];
        const int count = splitTokens(line, tokens, 5);
        if (count == 0) return true;
        if (bank_ >= kColourBanks) return refuse("the end of the file after the eighth bank", text);
        if (expectRamp_) {
            expectRamp_ = false;
            return readRamp(tokens, count, text);
        }
        if (tokens[0][0] == '.') {
            if (count != 4) return refuse("a sign line (a full stop and three signs)", text);
            for (int i = 0; i < 3; i++) adds_[i] = tokens[i + 1][0] == '+';
            expectRamp_ = true;
            return true;
        }
        return readColour(tokens, count, text);
    }

    // At the end of the file: false when a sign line still waits for its ramp.
    bool finish() { return !expectRamp_ || refuseDataEnd(file_, "the ramp line after the last sign line"); }

private:
    bool refuse(const char* expected, const char* text) { return refuseDataLine(file_, expected, text); }

    // Four numbers, the first of them in 0..255 and, for a colour line, the others too.
    static bool fourNumbers(char** tokens, int count, bool components) {
        if (count != 4) return false;
        for (int i = 0; i < 4; i++) {
            if (!isNumberField(tokens[i])) return false;
            if ((i == 0 || components) && !isComponent(readInt(tokens[i]))) return false;
        }
        return true;
    }

    bool readColour(char** tokens, int count, const char* text) {
        if (!fourNumbers(tokens, count, true)) {
            return refuse("a colour line (index, red, green, blue, each 0-255)", text);
        }
        int index = readInt(tokens[0]);
        for (int i = 0; i < 3; i++) colour_[i] = readInt(tokens[i + 1]);
        rampStart_ = index;
        writeEntry(index);
        return true;
    }

    bool readRamp(char** tokens, int count, const char* text) {
        if (!fourNumbers(tokens, count, false)) return refuse("a ramp line (end 0-255 and three steps)", text);
        int end = readInt(tokens[0]);
        int64_t steps[3];
        for (int i = 0; i < 3; i++) steps[i] = adds_[i] ? readInt(tokens[i + 1]) : -int64_t{readInt(tokens[i + 1])};
        const int64_t length = end > rampStart_ ? end - rampStart_ : 0;
        for (int i = 0; i < 3; i++) {
            if (!isComponent(colour_[i] + steps[i] * length)) {
                return refuse("a ramp line whose colours stay within 0-255", text);
            }
        }
        for (int index = rampStart_ + 1; index <= end; index++) {
            for (int i = 0; i < 3; i++) colour_[i] += steps[i];
            if (bank_ >= kColourBanks) return refuse("the end of the file after the eighth bank", text);
            writeEntry(index);
        }
        return true;
    }

    void writeEntry(int index) {
        table_.banks[bank_][index] = pixelValue(colour_[0], colour_[1], colour_[2]);
        if (++written_ == kBankEntries) {
            written_ = 0;
            bank_++;
        }
    }

    PlanetColourTable& table_;
    DataFile* file_;
    bool expectRamp_ = false;            // the previous line was a sign line
    bool adds_[3] = {true, true, true};  // sign of the red, green and blue steps
    int64_t colour_[3] = {0, 0, 0};      // running colour, each component 0..255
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

bool readPlanetColourFile(PlanetColourTable& table, const char* fileName) {
    table = PlanetColourTable{};
    DataFile* file = openDataFile(fileName, kMaxDataFileBytes);
    if (!file) return false;
    ColourReader reader(table, file);
    char line[kMaxLineLength + 1];
    bool inStep = true;
    while (inStep && readDataLine(file, line)) inStep = reader.readLine(line);
    if (inStep && !dataFileReadFailed(file)) reader.finish();
    return closeDataFile(file);
}

bool loadPlanetColours() {
    logDebug("Loading Planet Color");
    if (readPlanetColourFile(colourTable, "PlanetColor.txt")) return true;
    if (dataFault()[0]) {
        logDebug(dataFault());
        return false;
    }
    char text[kLogLineLength];
    snprintf(text, sizeof text, "PlanetColor.txt %s, planets are grey", dataFileRefusal());
    logDebug(text);
    fillGrey(colourTable);
    return true;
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
