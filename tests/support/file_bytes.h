// A whole file's bytes in and out, for tests that look at what the game wrote or plant what it reads.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

namespace mg::test {

// The file's bytes; empty when it cannot be read.
inline std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file with `data`.
inline void writeFileBytes(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

}  // namespace mg::test
