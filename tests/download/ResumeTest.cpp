// Part files that outlive their downloader: a later one resumes them only for
// the very same package, and never keeps bytes it cannot vouch for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "DownloadFixtures.h"
#include "download/CurlClient.h"
#include "download/ResumeRecord.h"
#include "support/TestSupport.h"
#include "utils/Md5.h"

namespace download_tests {
namespace {

namespace fs = std::filesystem;

// Large enough for two parts of the multi-part downloader.
constexpr size_t kPackageBytes = 21 << 20;
// The first run's server ends after this many bytes of one response.
constexpr long kDieAfter = 4000000;

class Resume : public testing::TestWithParam<int> {
protected:
    void SetUp() override { fs::create_directory(dir / "root"); }

    int Type() const { return GetParam(); }
    fs::path Target() const { return dir / "out.bin"; }
    fs::path Record() const { return ResumeRecordPath(NarrowPath(Target())); }

    std::string Package(uint32_t seed = 1) {
        const std::string content = MakeContent(kPackageBytes, seed);
        testing_support::WriteFile(dir / "root" / "p.bin", content);
        return content;
    }

    // A run whose server ends part-way, so that it fails for good and leaves
    // what arrived; the bytes each part file then holds.
    std::vector<int64_t> RunUntilTheServerEnds(const std::string& path = "/download/p.bin",
                                               const std::wstring& options = L"") {
        PackageServer server(dir / "root", 0, options);
        DownloadRecorder recorder(Type(), server.Url(path + "?die=" + std::to_string(kDieAfter)),
                                  Target());
        recorder.Start();
        EXPECT_TRUE(recorder.WaitFinal(120000));
        EXPECT_EQ(recorder.Milestones().back().code, DL_CODE_FAIL);
        recorder.Destroy();
        return HeldBytes(PartFiles(Type(), Target()));
    }

    // A second run against a fresh server; the ranges it asked for.
    std::vector<std::string> RunToTheEnd(std::vector<Event>* events = nullptr,
                                         const std::string& path = "/download/p.bin",
                                         const std::wstring& options = L"") {
        PackageServer server(dir / "root", 0, options);
        DownloadRecorder recorder(Type(), server.Url(path), Target());
        recorder.Start();
        EXPECT_TRUE(recorder.WaitFinal(120000));
        EXPECT_EQ(recorder.Milestones().back().code, DL_CODE_SUCCESS)
            << testing::PrintToString(CodesAndTexts(recorder.Milestones()));
        if (events) *events = recorder.Events();
        std::vector<std::string> ranges = server.BodyRanges();
        std::sort(ranges.begin(), ranges.end());
        return ranges;
    }

    // What a run asks for when it holds these bytes of each part.
    std::vector<std::string> RangesFor(const std::vector<int64_t>& held) const {
        return ResumedRanges(Type(), held, kPackageBytes);
    }
    std::vector<std::string> FromZero() const {
        return RangesFor(std::vector<int64_t>(PartFiles(Type(), Target()).size(), 0));
    }

    void ExpectNothingLeft() const {
        for (const auto& file : PartFiles(Type(), Target())) EXPECT_FALSE(fs::exists(file)) << file;
        EXPECT_FALSE(fs::exists(Record()));
    }

    testing_support::ScratchDir dir;
};

TEST_P(Resume, ALaterDownloaderFetchesOnlyWhatWasMissing) {
    const std::string content = Package();
    const auto held = RunUntilTheServerEnds();
    int64_t total = 0;
    for (const int64_t bytes : held) total += bytes;
    ASSERT_GT(total, 0);
    ASSERT_TRUE(fs::exists(Record()));

    std::vector<Event> events;
    EXPECT_EQ(RunToTheEnd(&events), RangesFor(held));
    EXPECT_TRUE(ReadFileBytes(Target()) == content);
    ExpectNothingLeft();
    // Progress counts what was held from the first report on.
    for (const auto& event : events) {
        if (event.code != DL_CODE_PROGRESS) continue;
        EXPECT_GE(event.value + 1e-9, static_cast<double>(total) / kPackageBytes);
        break;
    }
}

// The user's next attempt after a download that failed for good ("重新安装")
// starts the same downloader again: it resumes as a later process would.
TEST_P(Resume, TheSameDownloaderStartedAgainAfterFailingResumes) {
    const std::string content = Package();
    auto server = std::make_unique<PackageServer>(dir / "root");
    DownloadRecorder recorder(
        Type(), server->Url("/download/p.bin?die=" + std::to_string(kDieAfter)), Target());
    recorder.Start();
    ASSERT_TRUE(recorder.WaitFinal(120000));
    ASSERT_EQ(recorder.Milestones().back().code, DL_CODE_FAIL);
    const auto held = HeldBytes(PartFiles(Type(), Target()));
    ASSERT_GT(TotalHeld(PartFiles(Type(), Target())), 0);

    // The server is back, the faults of the address gone.
    const int port = server->port();
    server = std::make_unique<PackageServer>(dir / "root", port, L"--no-faults");
    recorder.Start();
    ASSERT_TRUE(recorder.WaitFinal(120000));
    EXPECT_EQ(recorder.Milestones().back().code, DL_CODE_SUCCESS);
    auto ranges = server->BodyRanges();
    std::sort(ranges.begin(), ranges.end());
    EXPECT_EQ(ranges, RangesFor(held));
    EXPECT_TRUE(ReadFileBytes(Target()) == content);
    ExpectNothingLeft();
}

// What a later downloader must not trust, made between the two runs.
struct Distrust {
    const char* name;
    std::function<void(const fs::path& root, const fs::path& record)> change;
    const char* path = "/download/p.bin";
    const wchar_t* options = L"";
    bool recordWritten = true;  // the first run leaves a record
};

void Touch(const fs::path& file) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(10));
}

const Distrust kDistrusted[] = {
    {"PackageReplaced",
     [](const fs::path& root, const fs::path&) {
         testing_support::WriteFile(root / "p.bin", MakeContent(kPackageBytes, 2));
     }},
    {"SameBytesNewValidator", [](const fs::path& root, const fs::path&) { Touch(root / "p.bin"); }},
    {"ServerWithoutValidators", [](const fs::path&, const fs::path&) {}, "/download/p.bin",
     L"--no-validators", false},
    {"UrlWithoutMd5", [](const fs::path&, const fs::path&) {}, "/files/p.bin", L"", false},
    {"RecordOfAnotherPackage",
     [](const fs::path&, const fs::path& record) {
         ResumeRecord other = *ReadResumeRecord(NarrowPath(record));
         other.md5 = std::string(32, '0');
         WriteResumeRecord(NarrowPath(record), other);
     }},
    {"TruncatedRecord",
     [](const fs::path&, const fs::path& record) {
         fs::resize_file(record, fs::file_size(record) / 2);
     }},
    {"NoRecord", [](const fs::path&, const fs::path& record) { fs::remove(record); }},
};

TEST_P(Resume, PartsThatNothingVouchesForAreFetchedAgain) {
    for (const Distrust& distrust : kDistrusted) {
        SCOPED_TRACE(distrust.name);
        Package();
        RunUntilTheServerEnds(distrust.path, distrust.options);
        ASSERT_EQ(fs::exists(Record()), distrust.recordWritten);
        distrust.change(dir / "root", Record());
        const std::string content = ReadFileBytes(dir / "root" / "p.bin");

        EXPECT_EQ(RunToTheEnd(nullptr, distrust.path, distrust.options), FromZero());
        EXPECT_TRUE(ReadFileBytes(Target()) == content);
        ExpectNothingLeft();
        fs::remove(Target());
    }
}

TEST_P(Resume, APartLongerThanItsRangeIsFetchedAgain) {
    const std::string content = Package();
    auto held = RunUntilTheServerEnds();
    const fs::path first = PartFiles(Type(), Target())[0];
    const int64_t length = Type() == 1 ? kPackageBytes : kPackageBytes / 2;
    std::ofstream(first, std::ios::binary | std::ios::app)
        << std::string(static_cast<size_t>(length - held[0] + 10), 'x');
    held[0] = 0;

    EXPECT_EQ(RunToTheEnd(), RangesFor(held));
    EXPECT_TRUE(ReadFileBytes(Target()) == content);
    ExpectNothingLeft();
}

// Bytes altered in the middle of a part with a record that matches: the
// checksum finds them, everything held goes, and the retry starts from zero.
TEST_P(Resume, ACorruptedPartFailsTheChecksumAndTheRetryStartsFromZero) {
    const std::string content = Package();
    const auto held = RunUntilTheServerEnds();
    const fs::path first = PartFiles(Type(), Target())[0];
    ASSERT_GT(held[0], 2);
    {
        std::fstream file(first, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(held[0] / 2);
        file.put('\x5a');
        file.put('\xa5');
    }

    PackageServer server(dir / "root");
    DownloadRecorder recorder(Type(), server.Url("/download/p.bin"), Target());
    recorder.Start();
    ASSERT_TRUE(recorder.WaitFinal(120000));
    const auto milestones = recorder.Milestones();
    EXPECT_EQ(milestones.back().code, DL_CODE_SUCCESS);
    EXPECT_TRUE(std::any_of(milestones.begin(), milestones.end(),
                            [](const Event& event) { return event.code == DL_CODE_RETRY; }));
    const auto ranges = server.BodyRanges();
    auto fromZero = FromZero();
    ASSERT_GE(ranges.size(), fromZero.size());
    std::vector<std::string> last(ranges.end() - static_cast<long>(fromZero.size()), ranges.end());
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, fromZero);
    EXPECT_TRUE(ReadFileBytes(Target()) == content);
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Types, Resume, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Type" + std::to_string(info.param);
                         });

// A package that changes on the server between two attempts of one client:
// the ranged request names the old one with If-Range, gets the whole new
// file, and the client starts over instead of appending it.
TEST(ResumeIfRange, AChangedPackageIsFetchedWholeAgain) {
    testing_support::ScratchDir dir;
    fs::create_directory(dir / "root");
    const size_t size = 3 << 20;
    testing_support::WriteFile(dir / "root" / "p.bin", MakeContent(size, 1));
    PackageServer server(dir / "root");
    const fs::path target = dir / "out.bin";
    CurlClient client(server.Url("/download/p.bin?drop=1000000&first=1"), target.wstring(), nullptr,
                      nullptr, nullptr);
    EXPECT_EQ(client.Start(), 18);  // the connection dropped part-way
    const std::string changed = MakeContent(size, 2);
    testing_support::WriteFile(dir / "root" / "p.bin", changed);
    Touch(dir / "root" / "p.bin");

    EXPECT_NE(client.Start(), 0);  // the whole new file where a range was asked for
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
    EXPECT_EQ(client.Start(), 0);
    EXPECT_EQ(client.FileMd5(), Utils::Md5::Of(changed));
    EXPECT_TRUE(ReadFileBytes(target) == changed);
    const auto lines = server.LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("GET /files/", 0) == 0 &&
               line.find(" 200 bytes=1000000-") != std::string::npos;
    })) << testing::PrintToString(lines);
}

}  // namespace
}  // namespace download_tests
