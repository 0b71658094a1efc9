/*
 * Shared helpers for the download tests: repeatable package bytes, file and part-file readers, and
 * the range requests a resume is expected to make. PackageServer starts the server tool with its
 * own log file and parses that log. DownloadRecorder owns a downloader and appends each event to a
 * list under lock_, then wakes waiters through a condition variable. Like the pipeline, it deletes
 * the target on DL_CODE_FAIL before recording, and it restarts the downloader after recording
 * DL_CODE_RETRY. RecordingReporter is the installed download reporter for as long as it lives.
 */
#include "DownloadFixtures.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include "download/DownloaderFactory.h"
#include "platform/CommandLine.h"
#include "platform/Pipe.h"
#include "support/TestSupport.h"

namespace download_tests {

// A xorshift step with shifts 13, 7 and 17 runs once per byte, and each byte is bits 24 to 31 of
// the state. The same size and seed always give the same bytes.
std::string MakeContent(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    uint64_t state = 0x9E3779B97F4A7C15ULL * (seed + 1);
    for (size_t i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A file that cannot be opened gives an empty string.
std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The UTF-8 bytes of the path, copied unchanged, so the result does not depend on the platform's
// narrow encoding.
std::string NarrowPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Type 1 keeps one "<target>.part"; every other type keeps "<target>_0" and "<target>_1".
std::vector<std::filesystem::path> PartFiles(int type, const std::filesystem::path& target) {
    if (type == 1) return {target.string() + ".part"};
    return {target.string() + "_0", target.string() + "_1"};
}

// The error_code overload makes a missing file count as 0 instead of throwing.
std::vector<int64_t> HeldBytes(const std::vector<std::filesystem::path>& files) {
    std::vector<int64_t> held;
    for (const auto& file : files) {
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        held.push_back(error ? 0 : static_cast<int64_t>(size));
    }
    return held;
}

int64_t TotalHeld(const std::vector<std::filesystem::path>& files) {
    const auto held = HeldBytes(files);
    return std::accumulate(held.begin(), held.end(), int64_t{0});
}

// Example: type 3, size 10, held {2, 5} gives half 5 and parts {0,5} and {5,5}. The first asks
// "bytes=2-4"; the second has first 10 past last 9 and asks nothing. Type 1 holding 4 of 10 asks
// "bytes=4-". Held needs one entry per part.
std::vector<std::string> ResumedRanges(int type, const std::vector<int64_t>& held, int64_t size) {
    // The single-stream download is one part; the multi-part one halves the package.
    const int64_t half = size / 2;
    const std::vector<std::pair<int64_t, int64_t>> parts =
        type == 1 ? std::vector<std::pair<int64_t, int64_t>>{{0, size}}
                  : std::vector<std::pair<int64_t, int64_t>>{{0, half}, {half, size - half}};
    std::vector<std::string> ranges;
    for (size_t i = 0; i < parts.size(); ++i) {
        const int64_t first = parts[i].first + held[i];
        const int64_t last = parts[i].first + parts[i].second - 1;
        // A part that is already full makes no request.
        if (first > last) continue;
        if (type == 1) {
            ranges.push_back(first == 0 ? "-" : "bytes=" + std::to_string(first) + "-");
        } else {
            ranges.push_back("bytes=" + std::to_string(first) + "-" + std::to_string(last));
        }
    }
    // Sorted so that the comparison does not depend on the order of requests.
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

namespace {

// One counter for every server in the process; being atomic, servers made concurrently still get
// distinct log files beside root.
std::filesystem::path NextServerLog(const std::filesystem::path& root) {
    static std::atomic<int> servers{0};
    return root.parent_path() / ("server-" + std::to_string(++servers) + ".log");
}

}  // namespace

// The header declares log_ before server_, so log_ is set before the server_ initialiser reads it
// for --log.
PackageServer::PackageServer(const std::filesystem::path& root, int port,
                             const std::wstring& options)
    : log_(NextServerLog(root)),
      server_(QM_PACKAGE_SERVER, L"--root " + platform::QuoteArgument(root.wstring()) +
                                     L" --port " + std::to_wstring(port) + L" --log " +
                                     platform::QuoteArgument(log_.wstring()) +
                                     (options.empty() ? L"" : L" " + options)) {}

void PackageServer::Stop() {
    server_.Stop();
}

// Each byte of path is widened alone, so only ASCII paths come out unchanged.
std::wstring PackageServer::Url(const std::string& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(port()) + std::wstring(path.begin(), path.end());
}

// rfind with position 0 is a starts-with test; the BODY lines go to BodiesEnded instead.
std::vector<std::string> PackageServer::LogLines() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(kBodyLine, 0) != 0) lines.push_back(line);
    }
    return lines;
}

// Each BODY line ends with a byte count after its last space; std::stoll throws if that field is
// not a number.
PackageServer::Bodies PackageServer::BodiesEnded() const {
    Bodies bodies;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(kBodyLine, 0) != 0) continue;
        ++bodies.count;
        bodies.bytes += std::stoll(line.substr(line.rfind(' ') + 1));
    }
    return bodies;
}

// The last space-separated field of each GET line for /files/ is its range text.
std::vector<std::string> PackageServer::BodyRanges() const {
    std::vector<std::string> ranges;
    for (const auto& line : LogLines()) {
        if (line.rfind("GET /files/", 0) != 0) continue;
        ranges.push_back(line.substr(line.rfind(' ') + 1));
    }
    return ranges;
}

platform::SignatureResult Unchecked(const platform::PackageSignature&, const std::wstring&) {
    return {true, platform::kSignatureOk, "not checked"};
}

DownloadRecorder::DownloadRecorder(int type, const std::wstring& url,
                                   const std::filesystem::path& target, PackageCheck check)
    : target_(target) {
    // The callback captures this, so the recorder must outlive the downloader; the destructor
    // resets downloader_ through Destroy.
    downloader_ = CreateDownloader(
        type, [this](int code, double value, const wchar_t* text) { OnEvent(code, value, text); },
        url, target.wstring(), check);
}

DownloadRecorder::~DownloadRecorder() {
    Destroy();
}

void DownloadRecorder::Start() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Events already recorded are skipped by WaitFinal, so a final event from an earlier run
        // cannot end the wait.
        startedAt_ = events_.size();
    }
    downloader_->Start();
}

void DownloadRecorder::Destroy() {
    // destroyed_ is set only after the reset returns, so only events arriving after destruction
    // count as late.
    downloader_.reset();
    std::lock_guard<std::mutex> guard(lock_);
    destroyed_ = true;
}

void DownloadRecorder::OnEvent(int code, double value, const wchar_t* text) {
    // The pipeline's own reaction comes first, so a waiter sees its effect.
    if (code == DL_CODE_FAIL) {
        std::error_code ignored;
        std::filesystem::remove(target_, ignored);
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (destroyed_) ++lateEvents_;
        events_.push_back({code, value, text});
    }
    // Notified after the lock is released, so a woken waiter can take it at once.
    changed_.notify_all();
    if (code == DL_CODE_RETRY) {
        if (beforeRetry) beforeRetry();
        // This calls the downloader directly, not Start, so startedAt_ is unchanged and WaitFinal
        // spans both the first run and its retry.
        downloader_->Start();
    }
}

bool DownloadRecorder::WaitFinal(int timeoutMs) {
    std::unique_lock<std::mutex> guard(lock_);
    // Only the newest event is tested: a retry recorded after a failure text leaves the wait going
    // until the restarted run ends.
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] {
        return events_.size() > startedAt_ &&
               (events_.back().code == DL_CODE_SUCCESS || events_.back().code == DL_CODE_FAIL);
    });
}

Event DownloadToEnd(int type, const std::wstring& url, const std::filesystem::path& target) {
    DownloadRecorder recorder(type, url, target);
    recorder.Start();
    if (!recorder.WaitFinal()) return {-1, 0.0, L"no final event in 60 s"};
    // WaitFinal returned true, so there is at least one milestone and back() is that final event.
    return recorder.Milestones().back();
}

// This scans every recorded event, including those before the last Start.
bool DownloadRecorder::WaitFor(int code, int timeoutMs) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
        for (const auto& event : events_) {
            if (event.code == code) return true;
        }
        return false;
    });
}

// Returns a copy taken under the lock, so callers can read while events still arrive.
std::vector<Event> DownloadRecorder::Events() const {
    std::lock_guard<std::mutex> guard(lock_);
    return events_;
}

std::vector<Event> DownloadRecorder::Milestones() const {
    std::vector<Event> milestones;
    for (const auto& event : Events()) {
        if (event.code != DL_CODE_PROGRESS) milestones.push_back(event);
    }
    return milestones;
}

std::vector<double> DownloadRecorder::Progress() const {
    std::vector<double> values;
    for (const auto& event : Events()) {
        if (event.code == DL_CODE_PROGRESS) values.push_back(event.value);
    }
    return values;
}

RecordingReporter::RecordingReporter() {
    SetDownloadReporter(this);
}

RecordingReporter::~RecordingReporter() {
    // This installs nullptr, not whatever reporter was installed before this one.
    SetDownloadReporter(nullptr);
}

void RecordingReporter::ReportLengthQueryFailed(const std::wstring& reason) {
    std::lock_guard<std::mutex> guard(lock_);
    reasons_.push_back(reason);
}

std::vector<std::wstring> RecordingReporter::Reasons() const {
    std::lock_guard<std::mutex> guard(lock_);
    return reasons_;
}

std::vector<std::pair<int, std::wstring>> CodesAndTexts(const std::vector<Event>& events) {
    std::vector<std::pair<int, std::wstring>> pairs;
    for (const auto& event : events) pairs.emplace_back(event.code, event.text);
    return pairs;
}

}  // namespace download_tests
