// Any bytes as the analytics staging file: the record store must queue exactly the last
// record lines ("{...}") of it, send them as one JSON array, and read back what it writes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ScratchFile.h"
#include "analytics/sdk/RecordStore.h"
#include "analytics/sdk/StagingFile.h"

namespace {

using telemetry::RecordStore;

// The record lines of the file, in order, found here independently of the store.
std::vector<std::string> RecordLines(std::string_view file) {
    std::vector<std::string> lines;
    while (!file.empty()) {
        const size_t end = file.find('\n');
        std::string line(file.substr(0, end));
        file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
        if (line.ends_with('\r')) line.pop_back();
        if (line.starts_with('{') && line.ends_with('}')) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> LastOf(const std::vector<std::string>& lines, size_t count) {
    return {lines.end() - static_cast<long>(std::min(count, lines.size())), lines.end()};
}

// What a new store queues from the file; its one batch is to be tried later and so stays queued.
std::vector<std::string> Queued(const std::string& path, std::string* batch = nullptr) {
    RecordStore store(path, "http://127.0.0.1:9/",
                      [&](const std::string&, const std::string& json) {
                          if (batch) *batch = json;
                          return telemetry::SendOutcome{};
                      });
    store.Flush();
    return store.QueuedTexts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("staging_file_fuzz");
    const std::string path = scratch.path.string();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(size));

    const std::vector<std::string> lines = RecordLines(bytes);
    const std::deque<std::string> newest = telemetry::StagingFile(path).Load(1);
    if (std::vector<std::string>(newest.begin(), newest.end()) != LastOf(lines, 1)) {
        __builtin_trap();
    }

    std::string batch;
    const std::vector<std::string> queued = Queued(path, &batch);
    if (queued != LastOf(lines, RecordStore::kMaxQueueLength)) __builtin_trap();
    std::string expected = "[";
    for (size_t i = 0; i < std::min(queued.size(), RecordStore::kBatchSize); ++i) {
        expected += (i ? "," : "") + queued[i];
    }
    if (!queued.empty() && batch != expected + "]") __builtin_trap();

    {
        RecordStore store(path, "http://127.0.0.1:9/",
                          [](const auto&, const auto&) { return telemetry::SendOutcome{}; });
        store.Close();
    }
    if (Queued(path) != queued) __builtin_trap();
    return 0;
}
