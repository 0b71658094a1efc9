// Downloads killed at random instants, as by a crash or a power cut, each
// followed by a restart: the package the last run joins is byte-exact, and the
// server sent each byte about once. The package comes from the package-server
// tool and, on Linux, from nginx as the independent peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "DownloadFixtures.h"
#include "download/PartFile.h"
#include "platform/CommandLine.h"
#include "support/TestSupport.h"
#include "utils/Encoding.h"
#include "utils/Md5.h"
#ifndef _WIN32
#include "support/NginxServer.h"
#endif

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

// Where the package comes from, sent to each connection at kBytesPerSecond.
class Origin {
public:
    virtual ~Origin() = default;
    virtual std::wstring Url() const = 0;
    // The body bytes sent in all, once every body the server began (those of
    // killed clients too) has ended; -1 when that did not happen in time.
    virtual long long SettledBytesSent() const = 0;
};

class PackageServerOrigin : public Origin {
public:
    explicit PackageServerOrigin(const fs::path& root) : server_(root) {}
    std::wstring Url() const override {
        return server_.Url("/download/p.bin?rate=" + std::to_string(kBytesPerSecond));
    }
    long long SettledBytesSent() const override {
        // The server notices a killed client at its next send.
        const bool ended = testing_support::WaitUntil(
            [&] { return server_.BodiesEnded().count == server_.BodyRanges().size(); }, kTimeoutMs);
        return ended ? server_.BodiesEnded().bytes : -1;
    }

private:
    PackageServer server_;
};

#ifndef _WIN32
// nginx serves the package under its MD5, the way the redirect names it.
class NginxOrigin : public Origin {
public:
    NginxOrigin(const fs::path& dir, const fs::path& package) {
        const std::string md5 = Utils::GetFileMd5(package.string());
        fs::create_directories(dir / "www" / md5);
        fs::create_directories(dir / "nginx");
        fs::copy_file(package, dir / "www" / md5 / "p.bin");
        path_ = "/" + md5 + "/p.bin";
        // Small chunks, so that little waits in the sockets when a client goes.
        if (!nginx_.Start((dir / "nginx").string(), (dir / "www").string(), kBytesPerSecond,
                          64 << 10)) {
            throw std::runtime_error("nginx did not come up");
        }
    }
    std::wstring Url() const override {
        return Utils::ToWide(nginx_.Url(path_), Utils::kUtf8CodePage);
    }
    long long SettledBytesSent() const override {
        return nginx_.WaitIdle(kTimeoutMs) ? nginx_.BytesSent() : -1;
    }

private:
    std::string path_;
    NginxServer nginx_;
};
#endif

struct Case {
    int type;
    const char* server;
};

class KilledDownload : public testing::TestWithParam<Case> {
protected:
    int Type() const { return GetParam().type; }

    std::unique_ptr<Origin> Serve(const fs::path& package) const {
#ifndef _WIN32
        if (std::string(GetParam().server) == "nginx") {
            return std::make_unique<NginxOrigin>(dir.path(), package);
        }
#endif
        return std::make_unique<PackageServerOrigin>(package.parent_path());
    }

    std::wstring Command(const std::wstring& url, const fs::path& target) const {
        return platform::QuoteArgument(testing_support::ToolPath(QM_DOWNLOAD_RUN).wstring()) +
               L" --type " + std::to_wstring(Type()) + L" --unsigned " + url + L" " +
               platform::QuoteArgument(target.wstring());
    }

    testing_support::ScratchDir dir;
};

TEST_P(KilledDownload, EveryRestartResumesAndTheLastJoinsTheWholePackage) {
    fs::create_directory(dir / "root");
    const std::string content = MakeContent(kPackageBytes, 11);
    testing_support::WriteFile(dir / "root" / "p.bin", content);
    const auto origin = Serve(dir / "root" / "p.bin");
    const fs::path target = dir / "out.bin";
    const auto parts = PartFiles(Type(), target);
    const std::wstring command = Command(origin->Url(), target);

    for (const double point : KillPoints(static_cast<uint32_t>(Type()))) {
        platform::Process run;
        ASSERT_TRUE(run.Start(command));
        const auto due = static_cast<long long>(point * kPackageBytes);
        const bool reached = testing_support::WaitUntil(
            [&] { return TotalHeld(parts) >= due || !run.Running(); }, kTimeoutMs);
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

#ifndef _WIN32
    // Under Wine the wineserver keeps a killed process's sockets open, with
    // megabytes unread in them, until it ends itself (seen with ss): the
    // server cannot tell there what a killed client received.
    const long long fetched = origin->SettledBytesSent();
    ASSERT_GE(fetched, 0) << "the server did not end the bodies of the killed runs";
    const long long allowed = static_cast<long long>(kPackageBytes) +
                              kKills * static_cast<long long>(parts.size()) * kHeldInMemory;
    EXPECT_LE(fetched, allowed) << "over " << kKills << " kills";
    std::printf("type %d from %s: fetched %.3f times the package over %d kills\n", Type(),
                GetParam().server, static_cast<double>(fetched) / kPackageBytes, kKills);
#endif
}

INSTANTIATE_TEST_SUITE_P(Servers, KilledDownload,
                         testing::Values(Case{1, "package_server"}, Case{3, "package_server"}
#ifndef _WIN32
                                         ,
                                         Case{1, "nginx"}, Case{3, "nginx"}
#endif
                                         ),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "Type" + std::to_string(info.param.type) + "_" +
                                    info.param.server;
                         });

}  // namespace
}  // namespace download_tests
