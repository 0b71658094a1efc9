/*
 * Runs the operating system's URL download on a thread of its own. Start hands the callback to the
 * bind callback and lets the thread run. Run makes up to three attempts, giving each a fresh
 * signature. After a completed download, the file and that signature go to PackageAccepted before
 * success is reported, and once cancelled, no event reaches the callback.
 */
#include "download/WinDownloader.h"

#include <chrono>
#include <thread>

#include "download/CurlSetup.h"
#include "platform/Com.h"
#include "utils/Strings.h"

namespace {

constexpr int kAttempts = 3;
constexpr auto kAttemptPause = std::chrono::milliseconds(1000);

}  // namespace

bool CWinDownloader::CBindCallback::OnProgress(uint64_t progress, uint64_t progressMax) {
    // Returning false ends the system download under way.
    if (cancelled) return false;
    // A total of 0 means the size is unknown, so no fraction is reported and nothing is divided by
    // zero.
    if (progressMax == 0) return true;
    callback(DL_CODE_PROGRESS, static_cast<double>(progress) / static_cast<double>(progressMax),
             L"");
    return true;
}

CWinDownloader::CWinDownloader(DownloadCallback callback, std::wstring url, std::wstring targetPath,
                               PackageCheck check)
    : callback(std::move(callback)),
      check(check),
      targetPath(std::move(targetPath)),
      url(std::move(url)),
      thread(this, L"ABDEF", &CWinDownloader::RunProcedure) {}

CWinDownloader::~CWinDownloader() {
    bindCallback.Cancel();
    thread.Join();
}

void CWinDownloader::Start() {
    // The copy is made before the thread runs, so the thread alone touches it.
    if (started || !thread.HasThread()) return;
    started = true;
    bindCallback.callback = callback;
    thread.Resume();
}

uint32_t CWinDownloader::RunProcedure(void* downloader) {
    static_cast<CWinDownloader*>(downloader)->Run();
    return 0;
}

void CWinDownloader::Run() {
    platform::ComApartment com;
    Report(DL_CODE_START, 1.0, L"");
    if (targetPath.empty()) {
        Report(DL_CODE_FAIL, 1.0, L"");
        return;
    }
    const std::wstring requestUrl =
        Utils::StartsWith(url, L"file:///") ? url : Utils::UrlEncode(url);
    int32_t result = platform::kUrlDownloadOk;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bindCallback.Restart();
        result = platform::UrlDownloadToFile(requestUrl, targetPath, bindCallback,
                                             TrustedAuthorityFile());
        if (result == platform::kUrlDownloadOk) {
            const auto report = [this](int code, double value, const wchar_t* text) {
                Report(code, value, text);
            };
            // When the package is refused there is no success report and no further attempt.
            if (PackageAccepted(check, bindCallback.Signature(), targetPath, report)) {
                Report(DL_CODE_SUCCESS, 0.0, kUrlDownloadText);
            }
            return;
        }
        // The pause comes before the cancel check, so a cancelled attempt may still take up to a
        // second to return. After the third failure, the last result is reported as the value.
        std::this_thread::sleep_for(kAttemptPause);
        if (bindCallback.Cancelled()) return;
    }
    Report(DL_CODE_FAIL, static_cast<double>(result), kUrlDownloadText);
}

void CWinDownloader::Report(int code, double value, const wchar_t* text) {
    if (!bindCallback.Cancelled()) callback(code, value, text);
}
