#include "Package.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <vector>

void WritePackage(const std::string& path, size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    std::mt19937_64 random(2024);
    std::vector<uint64_t> chunk((size_t{1} << 20) / sizeof(uint64_t));
    const size_t chunkBytes = chunk.size() * sizeof(uint64_t);
    for (size_t written = 0; written < bytes; written += chunkBytes) {
        for (auto& word : chunk) word = random();
        const size_t n = bytes - written < chunkBytes ? bytes - written : chunkBytes;
        out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(n));
    }
}
