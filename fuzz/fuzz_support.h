// Shared by the fuzz targets: a scratch working folder for the file readers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Makes (once) and enters a scratch folder; returns its path.
const std::string& fuzzFolder();
// Writes the bytes to a file of the scratch folder, making its parent folders.
void writeFuzzFile(const std::string& name, const uint8_t* data, size_t size);
void writeFuzzFile(const std::string& name, const std::string& text);
