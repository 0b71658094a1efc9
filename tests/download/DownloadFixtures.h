#pragma once
// The pieces the download tests share: package content made on the fly, the
// package-server tool started for one test, and a recorder that owns a
// downloader the way the install pipeline does.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "download/DownloadReporter.h"
#include "download/Downloader.h"
#include "download/PackageCheck.h"
#include "platform/Process.h"
#include "support/TestSupport.h"

namespace download_tests {

// size bytes that differ from one seed to the next and never repeat in short cycles.
std::string MakeContent(size_t size, uint32_t seed = 1);
std::string ReadFileBytes(const std::filesystem::path& path);
std::string NarrowPath(const std::filesystem::path& path);

// The part files a downloader of the type keeps beside its target, in package order.
std::vector<std::filesystem::path> PartFiles(int type, const std::filesystem::path& target);
// The bytes each file holds (none when it is missing).
std::vector<int64_t> HeldBytes(const std::vector<std::filesystem::path>& files);
int64_t TotalHeld(const std::vector<std::filesystem::path>& files);
// What a downloader of the type asks for, sorted, when its part files hold
// these bytes of a package of the size: the range text of each request ("-"
// for the whole file).
std::vector<std::string> ResumedRanges(int type, const std::vector<int64_t>& held, int64_t size);

// The package-server tool serving one folder; ended with the object.
class PackageServer {
public:
    // options: more of the tool's command-line options ("--no-validators").
    explicit PackageServer(const std::filesystem::path& root, int port = 0,
                           const std::wstring& options = L"");

    int port() const { return server_.port(); }
    // "http://127.0.0.1:<port>" followed by the path.
    std::wstring Url(const std::string& path) const;
    // The request log: "METHOD TARGET STATUS RANGE" per request.
    std::vector<std::string> LogLines() const;
    // The GET requests for /files/ only, as their range texts ("-" for none).
    std::vector<std::string> BodyRanges() const;
    // The bodies whose sending has ended (completed, or cut off by the
    // client or a fault) and the bytes sent for them in all.
    struct Bodies {
        size_t count = 0;
        long long bytes = 0;
    };
    Bodies BodiesEnded() const;
    // Ends the server now; later connections are refused.
    void Stop();

private:
    static constexpr const char* kBodyLine = "BODY ";
    std::filesystem::path log_;
    testing_support::ServerTool server_;
};

// The check for tests of the transfer itself, whose packages are bytes made on
// the fly: it accepts any file (the package check has tests of its own).
platform::SignatureResult Unchecked(const platform::PackageSignature& followed,
                                    const std::wstring& path);

struct Event {
    int code;
    double value;
    std::wstring text;
};

// Owns one downloader like the pipeline: Start again on DL_CODE_RETRY (after
// the optional hook), the target deleted on DL_CODE_FAIL.
class DownloadRecorder {
public:
    DownloadRecorder(int type, const std::wstring& url, const std::filesystem::path& target,
                     PackageCheck check = Unchecked);
    ~DownloadRecorder();

    void Start();
    // Waits for DL_CODE_SUCCESS or DL_CODE_FAIL after the last Start; false
    // when the time ran out.
    bool WaitFinal(int timeoutMs = 60000);
    // Waits for the first event with this code.
    bool WaitFor(int code, int timeoutMs = 20000);
    // Destroys the downloader now; any later event is a fault (see LateEvents).
    void Destroy();

    std::vector<Event> Events() const;
    // Every event except DL_CODE_PROGRESS.
    std::vector<Event> Milestones() const;
    std::vector<double> Progress() const;
    int LateEvents() const { return lateEvents_; }
    std::function<void()> beforeRetry;

private:
    void OnEvent(int code, double value, const wchar_t* text);

    std::filesystem::path target_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Event> events_;
    size_t startedAt_ = 0;  // events before the last Start
    bool destroyed_ = false;
    int lateEvents_ = 0;
    std::unique_ptr<CDownloader> downloader_;
};

// Runs one download of this type to its end and gives its final event; a run
// that does not end within a minute gives code -1 and says so in the text.
Event DownloadToEnd(int type, const std::wstring& url, const std::filesystem::path& target);

// A reporter that records what the tracker would send; installed while it lives.
class RecordingReporter : public DownloadReporter {
public:
    RecordingReporter();
    ~RecordingReporter() override;
    void ReportLengthQueryFailed(const std::wstring& reason) override;
    std::vector<std::wstring> Reasons() const;

private:
    mutable std::mutex lock_;
    std::vector<std::wstring> reasons_;
};

// Milestones as (code, text) pairs, for comparing against a table.
std::vector<std::pair<int, std::wstring>> CodesAndTexts(const std::vector<Event>& events);

}  // namespace download_tests
