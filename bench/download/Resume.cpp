/*
 * Measures the body bytes nginx sends when a download-run is killed halfway and run again, reading
 * nginx's logged total before and after while nginx is idle.
 */
#include "Resume.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/Process.h"
#include "support/NginxServer.h"
#include "utils/Encoding.h"
#include "utils/Md5.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kPoll = std::chrono::milliseconds(10);
// Up to a minute for nginx to log the responses of connections that have gone; past it the cost
// becomes 0.
constexpr int kSettleMs = 60000;

std::vector<fs::path> PartFiles(int type, const std::string& target) {
    // Type 1 keeps its progress in one .part file, the other types in _0 and _1 files.
    if (type == 1) return {target + ".part"};
    return {target + "_0", target + "_1"};
}

unsigned long long Held(const std::vector<fs::path>& parts) {
    unsigned long long total = 0;
    for (const auto& part : parts) {
        std::error_code error;
        const auto size = fs::file_size(part, error);
        // A part file not yet created counts as 0 bytes, so the poll below starts at 0.
        if (!error) total += size;
    }
    return total;
}

// nginx logs a response once its connection has gone.
long long SettledBytesSent(const NginxServer& nginx) {
    return nginx.WaitIdle(kSettleMs) ? nginx.BytesSent() : -1;
}

}  // namespace

double ResumeCost(const std::string& downloadRun, int type, const NginxServer& nginx,
                  const std::string& url, const std::string& target, size_t bytes,
                  const std::string& md5) {
    const std::vector<fs::path> parts = PartFiles(type, target);
    // Leftovers of an earlier run are removed so that the first run starts empty.
    fs::remove(target);
    for (const auto& part : parts) fs::remove(part);
    fs::remove(target + ".resume");
    const long long before = SettledBytesSent(nginx);
    const std::wstring command =
        Utils::ToWide(downloadRun + " --type " + std::to_string(type) + " " + url + " " + target,
                      Utils::kUtf8CodePage);

    platform::Process first;
    if (!first.Start(command)) return 0;
    // The loop also ends when the first run exits by itself before holding half.
    while (Held(parts) < bytes / 2 && first.ExitCode() == platform::kStillActive) {
        std::this_thread::sleep_for(kPoll);
    }
    first.Kill();
    first.Wait();

    platform::Process second;
    if (!second.Start(command) || second.Wait() != 0) return 0;
    if (Utils::GetFileMd5(target) != md5) return 0;
    const long long after = SettledBytesSent(nginx);
    if (before < 0 || after < 0) return 0;
    // For a 256 MiB package, 257 MiB sent across both runs gives 1.004.
    return static_cast<double>(after - before) / static_cast<double>(bytes);
}
