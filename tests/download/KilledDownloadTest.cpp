// Downloads killed at random instants, as by a crash or a power cut, each
// followed by a restart: the package the last run joins is byte-exact, and the
// server sent each byte about once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "DownloadFixtures.h"
#include "download/PartFile.h"
#include "platform/CommandLine.h"
#include "support/TestSupport.h"

namespace download_tests {
namespace {

namespace fs = std::filesystem;

// Two parts of the multi-part downloader, sent at a pace that leaves each run
// a share of the transfer before its kill.
constexpr size_t kPackageBytes = 24 << 20;
constexpr long kBytesPerSecond = 8 << 20;
constexpr int kKills = 10;
constexpr int kTimeoutMs = 120000;
// What a killed process may have received but not yet written to a part
// file: libcurl's receive buffer and the file's write buffer.
constexpr long long kHeldInMemory = kCurlBufferBytes + static_cast<long long>(kFileBufferBytes);

std::vector<fs::path> PartFiles(int type, const fs::path& target) {
    if (type == 1) return {target.string() + ".part"};
    return {target.string() + "_0", target.string() + "_1"};
}

long long Held(const std::vector<fs::path>& parts) {
    long long total = 0;
    for (const auto& part : parts) {
        std::error_code error;
        const auto size = fs::file_size(part, error);
        if (!error) total += static_cast<long long>(size);
    }
    return total;
}

// The shares of the package held when each kill comes, in order: random with
// a fixed seed, never so close to the end that the run may have finished.
std::vector<double> KillPoints(uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> share(0.02, 0.9);
    std::vector<double> points(kKills);
    for (double& point : points) point = share(random);
    std::sort(points.begin(), points.end());
    return points;
}

class KilledDownload : public testing::TestWithParam<int> {
protected:
    std::wstring Command(const std::wstring& url, const fs::path& target) const {
        return platform::QuoteArgument(testing_support::ToolPath(QM_DOWNLOAD_RUN).wstring()) +
               L" --type " + std::to_wstring(GetParam()) + L" --unsigned " + url + L" " +
               platform::QuoteArgument(target.wstring());
    }

    testing_support::ScratchDir dir;
};

TEST_P(KilledDownload, EveryRestartResumesAndTheLastJoinsTheWholePackage) {
    fs::create_directory(dir / "root");
    const std::string content = MakeContent(kPackageBytes, 11);
    testing_support::WriteFile(dir / "root" / "p.bin", content);
    PackageServer server(dir / "root");
    const fs::path target = dir / "out.bin";
    const auto parts = PartFiles(GetParam(), target);
    const std::wstring command =
        Command(server.Url("/download/p.bin?rate=" + std::to_string(kBytesPerSecond)), target);

    for (const double point : KillPoints(static_cast<uint32_t>(GetParam()))) {
        platform::Process run;
        ASSERT_TRUE(run.Start(command));
        const auto due = static_cast<long long>(point * kPackageBytes);
        const bool reached = testing_support::WaitUntil(
            [&] { return Held(parts) >= due || !run.Running(); }, kTimeoutMs);
        ASSERT_TRUE(reached) << "the run did not get to " << due << " bytes";
        ASSERT_TRUE(run.Running()) << "the run ended before its kill at " << due << " bytes";
        ASSERT_TRUE(run.Kill());
        run.Wait();
    }
    platform::Process last;
    ASSERT_TRUE(last.Start(command));
    const auto exitCode = last.WaitFor(kTimeoutMs);
    ASSERT_TRUE(exitCode.has_value()) << "the last run did not end";
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_TRUE(ReadFileBytes(target) == content);
    for (const auto& part : parts) EXPECT_FALSE(fs::exists(part)) << part;

    // The server notices a killed client at its next send.
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] { return server.BodiesEnded().count == server.BodyRanges().size(); }, kTimeoutMs));
    const long long fetched = server.BodiesEnded().bytes;
    const long long allowed = static_cast<long long>(kPackageBytes) +
                              kKills * static_cast<long long>(parts.size()) * kHeldInMemory;
    EXPECT_LE(fetched, allowed) << "over " << kKills << " kills";
    std::printf("type %d: fetched %.3f times the package over %d kills\n", GetParam(),
                static_cast<double>(fetched) / kPackageBytes, kKills);
}

INSTANTIATE_TEST_SUITE_P(Types, KilledDownload, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Type" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace download_tests
