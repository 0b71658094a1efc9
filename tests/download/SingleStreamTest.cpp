// The single-stream downloader and its client: retry budgets, lengths, resume.
#include <gtest/gtest.h>

#include <algorithm>

#include "DownloadFixtures.h"
#include "download/CurlClient.h"
#include "support/TestSupport.h"
#include "utils/Md5.h"

namespace download_tests {
namespace {

// Fixture giving each test a scratch directory with a root folder, which the PackageServer serves
// packages from.
class SingleStream : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(dir / "root"); }
    std::string Package(const std::string& name, size_t size) {
        // Seeds the content with its own size, so packages of different sizes differ in their
        // bytes.
        const std::string content = MakeContent(size, static_cast<uint32_t>(size));
        testing_support::WriteFile(dir / "root" / name, content);
        return content;
    }
    // Counts log lines that mark an attempt begun in CurlClient::Start; the tests use this count
    // as the number of attempts made.
    static size_t StartLines(const testing_support::LogCapture& log) {
        const auto lines = log.Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const auto& line) {
            return line.find(L"(CurlClient::Start)") != std::wstring::npos &&
                   line.find(L"start download") != std::wstring::npos;
        }));
    }

    testing_support::ScratchDir dir;
};

// The server drops every response after 1000 bytes, so each attempt adds 1000 bytes to the part
// file until the attempt budget is spent.
TEST_F(SingleStream, DroppedEveryTimeMakesTwelveAttemptsAndFailsWithPartialFile) {
    Package("p.bin", 2 << 20);
    PackageServer server(dir / "root");
    DownloadRecorder recorder(1, server.Url("/download/p.bin?drop=1000"), dir / "out.bin");
    recorder.Start();
    ASSERT_TRUE(recorder.WaitFinal());
    EXPECT_EQ(CodesAndTexts(recorder.Milestones()),
              (std::vector<std::pair<int, std::wstring>>{{1001, L""}, {1004, L"LibCurl"}}));
    // The failing value is the client's code for the last drop, the same 18 that a client cut off
    // part-way returns further below.
    EXPECT_EQ(recorder.Milestones().back().value, 18.0);
    const auto ranges = server.BodyRanges();
    ASSERT_EQ(ranges.size(), 12u);
    // Every attempt resumes after the bytes the part file holds.
    EXPECT_EQ(ranges[0], "-");
    // Attempt i asks from byte 1000*i: after three drops the part file holds 3000 bytes, so the
    // fourth request is bytes=3000-.
    for (size_t i = 1; i < ranges.size(); ++i) {
        EXPECT_EQ(ranges[i], "bytes=" + std::to_string(1000 * i) + "-") << i;
    }
}

TEST_F(SingleStream, RefusedConnectionsCostTwoEach) {
    Package("p.bin", 2 << 20);
    PackageServer server(dir / "root");
    testing_support::LogCapture log;
    // The length is learned, then the server goes away during the body.
    DownloadRecorder recorder(1, server.Url("/download/p.bin?die=5000"), dir / "out.bin");
    recorder.Start();
    ASSERT_TRUE(recorder.WaitFinal());
    // Only the first attempt reaches the body; every later one finds the server gone.
    EXPECT_EQ(server.BodyRanges(), std::vector<std::string>{"-"});
    EXPECT_EQ(recorder.Milestones().back().code, DL_CODE_FAIL);
    EXPECT_EQ(recorder.Milestones().back().value, 7.0);
    // One attempt cut off (18 costs 1), then six refused (7 costs 2): 11 - 12 < 0.
    EXPECT_EQ(StartLines(log), 7u);
}

// A package under 1048576 bytes, or one served with no length, must fail on the length check
// alone: six attempts, and no body ever requested.
TEST_F(SingleStream, LengthBelowOneMebibyteOrUnknownIsRefusedWithoutABody) {
    struct LengthCase {
        const char* name;
        const char* path;
        size_t size;
    };
    const LengthCase cases[] = {
        {"small.bin", "/download/small.bin", 1048575},
        {"unsized.bin", "/download/unsized.bin?nolength=1", 2 << 20},
    };
    for (const auto& c : cases) {
        Package(c.name, c.size);
        PackageServer server(dir / "root");
        testing_support::LogCapture log;
        DownloadRecorder recorder(1, server.Url(c.path), dir / "out.bin");
        recorder.Start();
        ASSERT_TRUE(recorder.WaitFinal()) << c.path;
        EXPECT_EQ(recorder.Milestones().back().code, DL_CODE_FAIL) << c.path;
        EXPECT_EQ(recorder.Milestones().back().value, -998.0) << c.path;
        EXPECT_EQ(StartLines(log), 6u) << c.path;
        EXPECT_TRUE(server.BodyRanges().empty()) << c.path;
    }
}

// The boundary of the length check: exactly 1048576 bytes is accepted and downloaded whole.
TEST_F(SingleStream, ExactlyOneMebibyteIsDownloaded) {
    const std::string content = Package("p.bin", 1048576);
    PackageServer server(dir / "root");
    DownloadRecorder recorder(1, server.Url("/download/p.bin"), dir / "out.bin");
    recorder.Start();
    ASSERT_TRUE(recorder.WaitFinal());
    EXPECT_EQ(recorder.Milestones().back().code, DL_CODE_SUCCESS);
    EXPECT_TRUE(ReadFileBytes(dir / "out.bin") == content);
}

TEST_F(SingleStream, AFailedLengthQueryIsReported) {
    Package("p.bin", 2 << 20);
    PackageServer server(dir / "root");
    // Set up before the download starts, so it collects the reasons reported while the download
    // runs.
    RecordingReporter reporter;
    DownloadRecorder recorder(1, server.Url("/download/p.bin?status=404"), dir / "out.bin");
    recorder.Start();
    ASSERT_TRUE(recorder.WaitFinal());
    EXPECT_EQ(recorder.Milestones().back().value, -998.0);
    const auto reasons = reporter.Reasons();
    ASSERT_FALSE(reasons.empty());
    // Every reported reason must be the same text, carrying the 404 that the length query
    // received.
    for (const auto& reason : reasons) EXPECT_EQ(reason, L"1.获取文件大小的状态码为=404；");
}

// With first=1 only the first response is dropped, at 1500000 bytes, so the second attempt resumes
// from there and completes.
TEST_F(SingleStream, AnAttemptCutShortIsResumedByTheNext) {
    const std::string content = Package("p.bin", 3 << 20);
    PackageServer server(dir / "root");
    DownloadRecorder recorder(1, server.Url("/download/p.bin?drop=1500000&first=1"),
                              dir / "out.bin");
    recorder.Start();
    ASSERT_TRUE(recorder.WaitFinal());
    EXPECT_EQ(recorder.Milestones().back().code, DL_CODE_SUCCESS);
    EXPECT_EQ(server.BodyRanges(), (std::vector<std::string>{"-", "bytes=1500000-"}));
    EXPECT_TRUE(ReadFileBytes(dir / "out.bin") == content);
}

struct ProgressSink {
    // Progress callback: owner is the ProgressSink passed beside the callback, and the unnamed
    // third value is ignored.
    static void Record(void* owner, double speed, double, double percent) {
        auto* self = static_cast<ProgressSink*>(owner);
        self->percents.push_back(percent);
        self->speeds.push_back(speed);
    }
    std::vector<double> percents;
    std::vector<double> speeds;
};

// A client that ends part-way leaves its part file and record; the next
// client resumes it and counts it in its progress.
TEST_F(SingleStream, ClientResumesThePartFileOfAnEarlierClientAndCountsItInProgress) {
    // Above the 5000000-byte drop point, which leaves 3000000 bytes for the second client to
    // fetch.
    const size_t size = 8000000;
    const std::string content = Package("p.bin", size);
    PackageServer server(dir / "root");
    const auto target = dir / "out.bin";
    {
        // Destroyed at the end of this block, so only its part file on disk carries over to the
        // next client.
        CurlClient first(server.Url("/download/p.bin?drop=5000000&first=1"), target.wstring(),
                         nullptr, nullptr, nullptr);
        EXPECT_EQ(first.Start(), 18);  // the connection dropped part-way
    }
    ASSERT_EQ(std::filesystem::file_size(dir / "out.bin.part"), 5000000u);
    ProgressSink sink;
    {
        CurlClient client(server.Url("/download/p.bin"), target.wstring(), nullptr, &sink,
                          &ProgressSink::Record);
        EXPECT_EQ(client.Start(), 0);
        // ResumeOffset is the byte count that the part file held when this client began.
        EXPECT_EQ(client.ResumeOffset(), 5000000);
        EXPECT_EQ(client.FileLength(), static_cast<double>(size));
        // The real URL the client ended on names a /files/ path, unlike the /download/ address it
        // was given.
        EXPECT_NE(client.RealUrl().find("/files/"), std::string::npos);
        // Hashed while written, the part file's earlier bytes included.
        EXPECT_EQ(client.FileMd5(), Utils::Md5::Of(content));
    }
    EXPECT_EQ(server.BodyRanges(), (std::vector<std::string>{"-", "bytes=5000000-"}));
    ASSERT_FALSE(sink.percents.empty());
    // The first report already counts the resumed bytes: 5000000 * 100 / 8000000 = 62.5 percent at
    // least.
    EXPECT_GE(sink.percents.front(), 5000000.0 * 100.0 / size);
    EXPECT_TRUE(ReadFileBytes(target) == content);
    // A finished download renames or removes its part file, so none is left.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bin.part"));
}

}  // namespace
}  // namespace download_tests
