// Downloads a package with download-run and with peers, taking turns for a
// few rounds, in two settings where the fastest possible download is known:
//
// Loopback (tools/package-server, 512 MiB): the processor is the limit. A
// verified download must hash every byte and receive every byte, so it can be
// no faster than the slower of md5sum alone (the package already in memory)
// and curl alone; that is the bound of every row. "curl, then md5sum" shows
// what a check done after the transfer costs.
//
// A rate-limited server (nginx started here, 20 MiB/s per connection, 256 MiB):
// the network is the limit, as from CDNs and busy mirrors. One connection can
// be no faster than the rate, two no faster than twice the rate. Type 1 meets
// curl, type 3 aria2c with two connections and the MD5 checked, like type 3;
// two plain curls of a half each show what the server itself gives two connections.
// Type 3 cannot come closer to its bound than those two curls and then the MD5
// of the second half: the hash takes the bytes in order, so the second half,
// which arrives beside the first, can only be hashed once the first is in; a
// line shows that ceiling.
// A line of its own shows what a restart costs: each type killed once half the
// package is held, then run again, and the bytes nginx sent for both runs over
// the package's size, goal at most 1.01.
//
// The packages are signed, and download-run checks the signature as the
// installer does; on loopback the same download without the check
// (--unsigned) shows what the check costs, a line of its own: each type's time
// with the check over its time without it, goal at most 1.05.
//
// The last line holds six ratios, each ours over its bound or peer, in this order:
//   1. type 1 / loopback bound         goal 0.9
//   2. type 3 / loopback bound         goal 0.9
//   3. type 1 / curl, rate-limited     goal 0.95
//   4. type 3 / aria2c, rate-limited   goal 1.0
//   5. type 1 / one connection's rate  goal 0.95
//   6. type 3 / two connections' rate  goal 0.95
// Before the first round the machine's free memory is written once, and before
// every run the files of the one before are flushed to disk, so that no
// contender pays for pages another one used first.
// A wrong file anywhere in a setting makes its ratios 0. Peak memory of every
// download-run must stay under 64 MiB; a line says whether it did.
//
//   bench_download [--loopback-mib N] [--limited-mib N]   (smaller for a quick look)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Memory.h"
#include "download/Contender.h"
#include "support/NginxServer.h"
#include "download/Package.h"
#include "download/PackageServerProcess.h"
#include "download/Resume.h"
#include "download/Table.h"
#include "utils/Md5.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLoopbackRounds = 5;
constexpr int kLimitedRounds = 3;
constexpr long kLimitBytesPerSecond = 20L << 20;  // nginx's "limit_rate 20m"
constexpr double kMemoryGoalKiB = 64 * 1024;
const char kGoals[] = "0.9 0.9 0.95 1.0 0.95 0.95";

struct Sizes {
    size_t loopback = size_t{512} << 20;
    size_t limited = size_t{256} << 20;
};

bool ParseSizes(int argc, char** argv, Sizes& sizes) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const size_t mebibytes = std::strtoul(argv[i + 1], nullptr, 10) << 20;
        if (mebibytes == 0) return false;
        if (std::strcmp(argv[i], "--loopback-mib") == 0) {
            sizes.loopback = mebibytes;
        } else if (std::strcmp(argv[i], "--limited-mib") == 0) {
            sizes.limited = mebibytes;
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

// Seconds Md5 takes over the second half of the file, read into memory first.
double SecondHalfMd5Seconds(const std::string& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> half(bytes - bytes / 2);
    in.seekg(static_cast<std::streamoff>(bytes / 2));
    in.read(half.data(), static_cast<std::streamsize>(half.size()));
    const auto start = std::chrono::steady_clock::now();
    Utils::Md5 md5;
    md5.Update(half.data(), half.size());
    md5.Final();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool AllCorrect(const std::vector<Contender>& contenders) {
    return std::all_of(contenders.begin(), contenders.end(),
                       [](const Contender& c) { return c.correct; });
}

// The fastest nginx lets the package come over that many connections, each
// carrying an equal share at the rate, its last chunk without the wait.
double NetworkBound(size_t bytes, int connections) {
    const double share = static_cast<double>(bytes) / connections;
    return (share - NginxServer::kChunkBytes) / kLimitBytesPerSecond;
}

// Rows 0 and 1 are types 1 and 3; ratios 1 and 2 of the last line.
std::vector<double> RunLoopback(const fs::path& tools, const fs::path& scratch, size_t bytes,
                                long& peakKiB) {
    fs::create_directories(scratch / "root");
    const std::string package = (scratch / "root" / "package.bin").string();
    if (!WritePackage(tools.string(), package, bytes)) {
        std::printf("the package could not be signed\n");
        return {0, 0};
    }
    const RoundPlan plan{kLoopbackRounds, (scratch / "out.bin").string(),
                         (scratch / "time").string(), Utils::GetFileMd5(package)};
    PackageServerProcess server;
    const std::string url =
        server.Start((tools / "package-server").string(), (scratch / "root").string(),
                     (scratch / "port").string(), "package.bin");
    if (url.empty()) {
        std::printf("package-server did not start\n");
        return {0, 0};
    }
    const std::string run = (tools / "download-run").string();
    std::vector<Contender> contenders = {
        {"download-run --type 1", run + " --type 1 " + url + " TARGET"},
        {"download-run --type 3", run + " --type 3 " + url + " TARGET"},
        {"download-run --type 2", run + " --type 2 " + url + " TARGET"},
        {"curl, then md5sum", "sh -c \"curl -s -f -L -o TARGET " + url + " && md5sum TARGET\""},
        {"md5sum alone", "md5sum " + Quote(package), false},
        {"curl", "curl -s -f -L -o TARGET " + url},
        {"download-run --type 1 --unsigned", run + " --type 1 --unsigned " + url + " TARGET"},
        {"download-run --type 3 --unsigned", run + " --type 3 --unsigned " + url + " TARGET"},
        {"download-run --type 2 --unsigned", run + " --type 2 --unsigned " + url + " TARGET"},
    };
    RunRounds(contenders, plan);
    const double bound = std::max(contenders[4].best, contenders[5].best);
    for (auto& c : contenders) c.boundSeconds = bound;
    PrintTable(std::to_string(bytes >> 20) + " MiB over loopback", contenders, bytes);
    peakKiB = std::max(contenders[0].peakKiB, contenders[1].peakKiB);
    fs::remove(package);
    if (!AllCorrect(contenders)) return {0, 0};
    std::printf("signature check: time with it over without, type 1 %.3f, type 3 %.3f, "
                "type 2 %.3f (goal at most 1.05)\n",
                contenders[0].best / contenders[6].best, contenders[1].best / contenders[7].best,
                contenders[2].best / contenders[8].best);
    return {bound / contenders[0].best, bound / contenders[1].best};
}

// Ratios 3 to 6 of the last line.
std::vector<double> RunLimited(const fs::path& tools, const fs::path& scratch, size_t bytes,
                               long& peakKiB) {
    const fs::path staging = scratch / "pkg.bin";
    if (!WritePackage(tools.string(), staging.string(), bytes)) return {0, 0, 0, 0};
    const std::string md5 = Utils::GetFileMd5(staging.string());
    // The installer takes the expected MD5 from the final URL's second-to-last segment.
    const std::string path = "/files/" + md5 + "/pkg.bin";
    fs::create_directories(scratch / "www" / "files" / md5);
    fs::rename(staging, scratch / "www" / "files" / md5 / "pkg.bin");
    fs::create_directories(scratch / "nginx");
    NginxServer nginx;
    if (!nginx.Start((scratch / "nginx").string(), (scratch / "www").string(),
                     kLimitBytesPerSecond)) {
        return {0, 0, 0, 0};
    }
    const std::string url = nginx.Url(path);
    const double md5Half =
        SecondHalfMd5Seconds((scratch / "www" / "files" / md5 / "pkg.bin").string(), bytes);
    const std::string run = (tools / "download-run").string();
    const std::string firstHalf = "0-" + std::to_string(bytes / 2 - 1);
    const std::string secondHalf = std::to_string(bytes / 2) + "-";
    const RoundPlan plan{kLimitedRounds, (scratch / "out.bin").string(),
                         (scratch / "time").string(), md5};
    std::vector<Contender> contenders = {
        {"download-run --type 1", run + " --type 1 " + url + " TARGET"},
        {"curl", "curl -s -f -o TARGET " + url},
        {"download-run --type 3", run + " --type 3 " + url + " TARGET"},
        {"aria2c -x2 -s2 --checksum=md5",
         "aria2c -q -x2 -s2 --checksum=md5=" + md5 +
             " --allow-overwrite=true --auto-file-renaming=false --summary-interval=0 -d " +
             Quote(scratch.string()) + " -o out.bin " + url},
        // Not a peer of the ratios: what this nginx gives two plain connections.
        {"2 x curl, a half each, unchecked",
         "sh -c \"curl -s -f -r " + firstHalf + " -o /dev/null " + url + " & curl -s -f -r " +
             secondHalf + " -o /dev/null " + url + " && wait \\$!\"",
         false},
    };
    const double oneConnection = NetworkBound(bytes, 1);
    const double twoConnections = NetworkBound(bytes, 2);
    for (size_t i = 0; i < contenders.size(); ++i) {
        contenders[i].boundSeconds = i < 2 ? oneConnection : twoConnections;
    }
    RunRounds(contenders, plan);
    const std::string target = (scratch / "resumed.bin").string();
    const double resume1 = ResumeCost(run, 1, nginx, url, target, bytes, md5);
    const double resume3 = ResumeCost(run, 3, nginx, url, target, bytes, md5);
    nginx.Stop();
    PrintTable(std::to_string(bytes >> 20) + " MiB at " +
                   std::to_string(kLimitBytesPerSecond >> 20) + " MiB/s a connection",
               contenders, bytes);
    const double type1VsCurl = contenders[1].best / contenders[0].best;
    const double type3VsAria2 = contenders[3].best / contenders[2].best;
    std::printf("type 1 vs curl %.2f, type 3 vs aria2c %.2f\n", type1VsCurl, type3VsAria2);
    std::printf("type 3 at best: 2 x curl, then the second half's MD5 (%.3f s), %.2f of the "
                "bound\n",
                md5Half, twoConnections / (contenders[4].best + md5Half));
    std::printf("resume: killed at half the package and run again, bytes sent over the package, "
                "type 1 %.3f, type 3 %.3f (goal at most 1.01; 0 = wrong file)\n",
                resume1, resume3);
    peakKiB = std::max(contenders[0].peakKiB, contenders[2].peakKiB);
    if (!AllCorrect(contenders)) return {0, 0, 0, 0};
    return {type1VsCurl, type3VsAria2, oneConnection / contenders[0].best,
            twoConnections / contenders[2].best};
}

}  // namespace

int main(int argc, char** argv) {
    Sizes sizes;
    if (!ParseSizes(argc, argv, sizes)) {
        std::fputs("usage: bench_download [--loopback-mib N] [--limited-mib N]\n", stderr);
        return 2;
    }
    const auto tools = fs::canonical(argv[0]).parent_path().parent_path() / "tools";
    const auto scratch = fs::temp_directory_path() / "qm-bench-download";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    bench::WarmFreeMemory();

    long loopbackPeakKiB = 0, limitedPeakKiB = 0;
    std::vector<double> ratios = RunLoopback(tools, scratch, sizes.loopback, loopbackPeakKiB);
    std::printf("\n");
    const std::vector<double> limited = RunLimited(tools, scratch, sizes.limited, limitedPeakKiB);
    ratios.insert(ratios.end(), limited.begin(), limited.end());
    fs::remove_all(scratch);

    const long peakKiB = std::max(loopbackPeakKiB, limitedPeakKiB);
    std::printf("peak memory of download-run %.1f MiB, under 64 MiB: %s\n",
                static_cast<double>(peakKiB) / 1024.0, peakKiB < kMemoryGoalKiB ? "yes" : "no");
    std::string line = "download:";
    char number[32];
    for (double ratio : ratios) {
        std::snprintf(number, sizeof number, " ratio=%.2f", ratio);
        line += number;
    }
    std::printf("%s (goal %s)\n", line.c_str(), kGoals);
    const bool allOk = std::none_of(ratios.begin(), ratios.end(), [](double r) { return r == 0; });
    return allOk ? 0 : 1;
}
