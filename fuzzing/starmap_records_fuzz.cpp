// Starmap.txt, mutated as records: whole lines are deleted, duplicated, moved
// and swapped, records and planet blocks dropped or repeated, numbers set to
// the edges of their ranges, line ends changed, the file cut. Each run either
// plays every record of the file or refuses it at the first line that does not
// fit (or at its end, for a record cut short), named by its number; never a
// galaxy cut short in silence. A plain walk of the format, written here apart
// from the reader, says which.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/quoted_data.h"
#include "fuzzing/fuzz_support.h"
#include "galaxy/star_map.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// ---- the mutator ----

std::vector<std::string> splitAtNewlines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Values at the edges of the fields' ranges, and what a shifted line brings.
const char* const kEdgeValues[] = {"-1", "0", "9", "10", "11", "499", "500", "-5", "2000000000",
                                   "99999999999999999999", "", " ", " 7 ", "+3", "5.97", "1e39", "nan",
                                   "Black Hole", "G", "Water", "# a comment", "\t12", "-", ".5"};

std::string mutateLines(std::vector<std::string> lines, std::minstd_rand& draw, size_t maxSize) {
    auto below = [&draw](size_t n) { return n == 0 ? 0 : static_cast<size_t>(draw() % n); };
    std::string lineEnd = "\n";
    const int mutations = 1 + static_cast<int>(below(3));
    for (int m = 0; m < mutations; m++) {
        const size_t n = lines.size();
        const size_t at = below(n), to = below(n + 1);
        switch (below(12)) {
        case 0: if (n) lines.erase(lines.begin() + at); break;                                   // delete a line
        case 1: if (n) lines.insert(lines.begin() + to, lines[at]); break;                       // duplicate a line
        case 2: if (n) { std::string line = lines[at]; lines.erase(lines.begin() + at);          // move a line
                         lines.insert(lines.begin() + below(n), line); } break;
        case 3: if (n) std::swap(lines[at], lines[below(n)]); break;                             // swap two lines
        case 4: {                                                                                 // drop a record or block
            const size_t length = std::min(n - at, below(2) ? size_t{5} : size_t{17});
            lines.erase(lines.begin() + at, lines.begin() + at + length);
            break;
        }
        case 5: {                                                                                 // repeat a record or block
            const size_t length = std::min(n - at, below(2) ? size_t{5} : size_t{22});
            std::vector<std::string> run(lines.begin() + at, lines.begin() + at + length);
            lines.insert(lines.begin() + to, run.begin(), run.end());
            break;
        }
        case 6: if (n) lines[at] = kEdgeValues[below(sizeof kEdgeValues / sizeof kEdgeValues[0])]; break;
        case 7: lines.insert(lines.begin() + to, below(2) ? "# note" : ""); break;               // comment or blank
        case 8: if (n) {                                                                          // bytes of one line
            std::string& line = lines[at];
            const size_t room = line.size() + 16;
            line.resize(room);
            line.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(&line[0]), room - 16, room));
        } break;
        case 9: lineEnd = below(2) ? "\r\n" : "\r"; break;                                       // other line ends
        case 10: if (n) lines.resize(at); break;                                                 // cut the file
        case 11: if (n) lines[at] += below(2) ? " " : "\r"; break;                               // a trailing byte
        }
    }
    std::string out;
    for (const std::string& line : lines) {
        if (out.size() + line.size() + 2 > maxSize) break;
        out += line + lineEnd;
    }
    if (!out.empty() && below(4) == 0) out.resize(out.size() - lineEnd.size());  // no end on the last line
    return out;
}

// ---- the plain walk of the format ----

struct PhysicalLine {
    std::string bytes;  // the first 999 bytes
    bool zeroByte;      // anywhere in the line
};

std::vector<PhysicalLine> physicalLines(const std::string& text) {
    std::vector<PhysicalLine> lines;
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        lines.push_back({line.substr(0, kMaxLineLength), line.find('\0') != std::string::npos});
        at = end + 1;
        if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') at++;
    }
    return lines;
}

enum Kind { Text, Integer, Fraction };
struct Field {
    Kind kind;
    long low, high;  // none when low > high
};
// The 22 lines of a system record (0..4) and a planet block (5..21).
const Field kFields[22] = {{Integer, 0, 499}, {Integer, 0, 499}, {Text, 0, 0},     {Text, 0, 0},
                           {Integer, 0, 10},  {Integer, 0, 9},   {Integer, 1, 0},  {Integer, 1, 0},
                           {Fraction, 1, 0},  {Integer, 1, 0},   {Integer, 1, 0},  {Integer, 1, 0},
                           {Integer, 1, 0},   {Text, 0, 0},      {Text, 0, 0},     {Text, 0, 0},
                           {Text, 0, 0},      {Text, 0, 0},      {Text, 0, 0},     {Text, 0, 0},
                           {Text, 0, 0},      {Integer, 1, 0}};

// Whether a line fits a field, and its value as an integer.
bool fitsField(const Field& field, const std::string& line, long* value) {
    *value = 0;
    if (field.kind == Text) return true;
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) return field.low > field.high || (field.low <= 0 && 0 <= field.high);
    size_t digit = at + (line[at] == '+' || line[at] == '-');
    if (field.kind == Fraction && digit < line.size() && line[digit] == '.') digit++;
    if (digit >= line.size() || line[digit] < '0' || line[digit] > '9') return false;
    *value = strtol(line.c_str() + at, nullptr, 10);
    if (*value > INT_MAX) *value = INT_MAX;
    if (*value < INT_MIN) *value = INT_MIN;
    return field.low > field.high || (*value >= field.low && *value <= field.high);
}

struct Record {
    std::string starClass;
    long planetCount = 0;
    std::map<long, long> seeds;  // by lane, the last block of a lane
};

struct Walk {
    std::map<long, Record> cells;  // by x * 500 + y, the last record of a cell
    int planets = 0;               // blocks read
    int faultLine = 0;             // the line that does not fit, or 0
    bool cutShort = false;         // the file ends inside a record
    int lastLine = 0;              // the number of physical lines
};

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Blank lines where a record would begin wait, up to this many, for a line that
// is not blank; at the end of the file they begin no record.
constexpr size_t kMaxWaitingBlanks = 1000;

Walk walkFormat(const std::vector<PhysicalLine>& lines) {
    Walk walk;
    walk.lastLine = static_cast<int>(lines.size());
    int state = 0, blocksRead = 0;
    long column = 0, lane = 0;
    Record* record = nullptr;
    std::vector<std::string> waiting;
    auto take = [&](const std::string& line, long value) {
        switch (state) {
        case 0: column = value; break;
        case 1: record = &walk.cells[column * 500 + value]; *record = Record{}; break;
        case 2: record->starClass = line.substr(0, 19); break;
        case 4: record->planetCount = value; blocksRead = 0; break;
        case 5: lane = value; walk.planets++; break;
        case 21: record->seeds[lane] = value; blocksRead++; break;
        default: break;
        }
        if (state == 4) state = value > 0 ? 5 : 0;
        else if (state == 21) state = blocksRead == record->planetCount ? 0 : 5;
        else state++;
    };
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i].bytes;
        if (lines[i].zeroByte) {
            walk.faultLine = static_cast<int>(i + 1);
            return walk;
        }
        if (!line.empty() && line[0] == '#') continue;
        if (state == 0 && isBlank(line) && waiting.size() < kMaxWaitingBlanks) {
            waiting.push_back(line);
            continue;
        }
        for (const std::string& blank : waiting) take(blank, 0);
        waiting.clear();
        long value;
        if (!fitsField(kFields[state], line, &value)) {
            walk.faultLine = static_cast<int>(i + 1);
            return walk;
        }
        take(line, value);
    }
    walk.cutShort = state != 0;
    return walk;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::minstd_rand draw(seed);
    const std::string out = mutateLines(splitAtNewlines(data, size), draw, maxSize);
    memcpy(data, out.data(), out.size());
    return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto grid = std::make_unique<StarGrid>();
    writeFuzzFile("Starmap.txt", data, size);
    StarMapCounts counts{};
    const bool read = readStarMapFile(*grid, "Starmap.txt", &counts);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<PhysicalLine> lines = physicalLines(text);
    const Walk walk = walkFormat(lines);
    const std::string fault = dataFault();
    if (getenv("STARMAP_FUZZ_SAY")) {
        fprintf(stderr, "reader: %s (%s)\nwalk: fault at line %d, cut short %d, %zu cells\n", read ? "played" : "refused",
                fault.c_str(), walk.faultLine, walk.cutShort, walk.cells.size());
    }

    if (!read && fault.empty()) {
        // Refused as a whole before any line was read: only for what it is written in.
        fuzzCheck(strstr(dataFileRefusal(), "is UTF-") != nullptr, "a file refused whole is refused for its encoding");
    } else if (walk.faultLine > 0) {
        fuzzCheck(!read, "a line that does not fit refuses the file");
        const PhysicalLine& line = lines[walk.faultLine - 1];
        char found[kQuotedBytes];
        quoteData(found, line.bytes.data(), line.bytes.size(), true);
        const std::string prefix = "Starmap.txt line " + std::to_string(walk.faultLine) + ": expected ";
        const std::string suffix = ", found " + std::string(found);
        fuzzCheck(fault.compare(0, prefix.size(), prefix) == 0, "the refusal names the first line that does not fit");
        fuzzCheck(fault.size() > suffix.size() && fault.compare(fault.size() - suffix.size(), suffix.size(), suffix) == 0,
                  "the refusal quotes that line");
    } else if (walk.cutShort) {
        fuzzCheck(!read, "a record cut short refuses the file");
        const std::string prefix = walk.lastLine == 0 ? "Starmap.txt is empty: "
                                                      : "Starmap.txt ends after line " + std::to_string(walk.lastLine) + ": ";
        fuzzCheck(fault.compare(0, prefix.size(), prefix) == 0, "the refusal names the end of the file");
    } else {
        fuzzCheck(read, "a file whose every record fits is played");
        fuzzCheck(counts.stars == static_cast<int>(walk.cells.size()), "every record's cell is counted once");
        fuzzCheck(counts.planets == walk.planets, "every planet block is counted");
        for (const auto& [cell, record] : walk.cells) {
            const StarSystem* system = grid->cells[cell].system;
            fuzzCheck(system != nullptr, "every record is played");
            fuzzCheck(record.starClass == system->starClass, "the cell holds its last record's class");
            fuzzCheck(record.planetCount == system->planetCount, "and its planet count");
            int lanes = 0;
            for (int lane = 0; lane < kLaneCount; lane++) {
                const auto seed = record.seeds.find(lane);
                const Planet* planet = system->planets[lane];
                fuzzCheck((seed != record.seeds.end()) == (planet != nullptr), "a planet on every lane a block names");
                if (planet) {
                    fuzzCheck(planet->seed == seed->second, "the lane's last block");
                    lanes++;
                }
            }
            fuzzCheck(lanes == static_cast<int>(record.seeds.size()), "no other planets");
        }
    }
    // What the reader placed, before a refusal too, lies in cells the walk began.
    int placed = 0;
    for (const auto& entry : walk.cells) {
        placed += grid->cells[entry.first].system != nullptr;
        releaseCell(grid->cells[entry.first]);
    }
    fuzzCheck(placed == counts.stars, "nothing placed outside the records' cells");
    return 0;
}
