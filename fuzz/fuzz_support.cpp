/*
 * Gives file readers real files to open: the first write makes a temporary folder and moves the
 * process into it, so readers can then be given plain relative names.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

const std::string& fuzzFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/deepsurvey-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) abort();
        std::filesystem::current_path(pattern);
        return std::string(pattern);
    }();
    return folder;
}

void writeFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    std::filesystem::path file = std::filesystem::path(fuzzFolder()) / name;
    // A name such as Ships/Probe.txt needs its Ships folder first; folders already there are kept.
    std::filesystem::create_directories(file.parent_path());
    FILE* out = fopen(file.c_str(), "wb");
    if (!out) abort();
    fwrite(data, 1, size, out);
    fclose(out);
}

void writeFuzzFile(const std::string& name, const std::string& text) {
    writeFuzzFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
