#include "download/HashingFileWriter.h"

#include <utility>
#include <vector>

#include "download/PartFile.h"

HashingFileWriter::HashingFileWriter(FILE* file, std::string path, int64_t prefixBytes,
                                     platform::PackageSignature& signature)
    : file_(file),
      path_(std::move(path)),
      prefixBytes_(prefixBytes > 0 ? prefixBytes : 0),
      signature_(signature),
      follower_(
          [this](const std::vector<char>& block) {
              return std::fwrite(block.data(), 1, block.size(), file_) == block.size();
          },
          [this](const std::vector<char>& block) {
              md5_.Update(block.data(), block.size());
              signature_.Update(block.data(), block.size());
          },
          [this] { return HashPrefix(); }) {}

bool HashingFileWriter::HashPrefix() {
    if (prefixBytes_ == 0) return true;
    const StdioFile earlier = StdioFile::Open(path_, "rb");
    if (!earlier) return false;
    std::vector<char> block(1 << 20);
    int64_t left = prefixBytes_;
    while (left > 0) {
        const size_t want =
            left < static_cast<int64_t>(block.size()) ? static_cast<size_t>(left) : block.size();
        const size_t got = std::fread(block.data(), 1, want, earlier.get());
        if (got == 0) break;
        md5_.Update(block.data(), got);
        signature_.Update(block.data(), got);
        left -= static_cast<int64_t>(got);
    }
    return left == 0;
}
