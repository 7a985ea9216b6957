// The line reader alone: every data line of the shipped star map and of a
// galaxy of 200,000 systems (./bench makes it), read as loadStarMap reads them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/data_file.h"

namespace {

void BM_ReadDataLines(benchmark::State& state, const char* folderVariable) {
    std::string path = DEEPSURVEY_SOURCE_DIR "/data/Starmap.txt";
    if (folderVariable) {
        const char* folder = getenv(folderVariable);
        if (!folder) {
            state.SkipWithError((std::string(folderVariable) + " is not set").c_str());
            return;
        }
        path = std::string(folder) + "/Starmap.txt";
    }
    long lines = 0;
    for (auto _ : state) {
        DataFile* file = openDataFile(path.c_str(), kMaxStarMapBytes);
        if (!file) {
            state.SkipWithError(("cannot read " + path).c_str());
            return;
        }
        char line[kMaxLineLength + 1];
        lines = 0;
        while (readDataLine(file, line)) lines += line[0] != 0;
        closeDataFile(file);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ReadDataLines, shipped_data, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDataLines, galaxy_200000, "DEEPSURVEY_DENSE_200000_DATA")->Unit(benchmark::kMillisecond);
