#include "Resume.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "NginxServer.h"
#include "platform/Process.h"
#include "utils/Encoding.h"
#include "utils/Md5.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kPoll = std::chrono::milliseconds(10);

std::vector<fs::path> PartFiles(int type, const std::string& target) {
    if (type == 1) return {target + ".part"};
    return {target + "_0", target + "_1"};
}

unsigned long long Held(const std::vector<fs::path>& parts) {
    unsigned long long total = 0;
    for (const auto& part : parts) {
        std::error_code error;
        const auto size = fs::file_size(part, error);
        if (!error) total += size;
    }
    return total;
}

// nginx logs a response once its connection has gone: waits until the sum
// stays the same for a while.
long long SettledBytesSent(const NginxServer& nginx) {
    long long last = -1;
    for (int still = 0; still < 20; std::this_thread::sleep_for(kPoll)) {
        const long long now = nginx.BytesSent();
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

}  // namespace

double ResumeCost(const std::string& downloadRun, int type, const NginxServer& nginx,
                  const std::string& url, const std::string& target, size_t bytes,
                  const std::string& md5) {
    const std::vector<fs::path> parts = PartFiles(type, target);
    fs::remove(target);
    for (const auto& part : parts) fs::remove(part);
    fs::remove(target + ".resume");
    const long long before = SettledBytesSent(nginx);
    const std::wstring command =
        Utils::ToWide(downloadRun + " --type " + std::to_string(type) + " " + url + " " + target,
                      Utils::kUtf8CodePage);

    platform::Process first;
    if (!first.Start(command)) return 0;
    while (Held(parts) < bytes / 2 && first.ExitCode() == platform::kStillActive) {
        std::this_thread::sleep_for(kPoll);
    }
    first.Kill();
    first.Wait();

    platform::Process second;
    if (!second.Start(command) || second.Wait() != 0) return 0;
    if (Utils::GetFileMd5(target) != md5) return 0;
    return static_cast<double>(SettledBytesSent(nginx) - before) / static_cast<double>(bytes);
}
