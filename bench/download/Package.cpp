/*
 * Builds a signed test package: words from a fixed-seed generator are written in 1 MiB chunks to a
 * side file, which sign-package turns into the package before the side file is deleted.
 */
#include "Package.h"

#include "Contender.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

bool WritePackage(const std::string& tools, const std::string& path, size_t bytes) {
    const std::string body = path + ".unsigned";
    std::ofstream out(body, std::ios::binary);
    std::mt19937_64 random(2024);
    std::vector<uint64_t> chunk((size_t{1} << 20) / sizeof(uint64_t));
    const size_t chunkBytes = chunk.size() * sizeof(uint64_t);
    for (size_t written = 0; written < bytes; written += chunkBytes) {
        for (auto& word : chunk) word = random();
        // The last chunk is cut to what remains: 2.5 MiB is written as 1, 1 and 0.5 MiB.
        const size_t n = bytes - written < chunkBytes ? bytes - written : chunkBytes;
        out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(n));
    }
    out.close();
    const std::string command = Quote(tools + "/sign-package") + " " + Quote(body) + " " +
                                Quote(path) + " > /dev/null";
    // False when a write failed or the signer exited non-zero.
    const bool signedOk = out && std::system(command.c_str()) == 0;
    std::remove(body.c_str());
    return signedOk;
}
