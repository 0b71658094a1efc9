/*
 * Runs the single-stream download on a worker thread: Start hands Run to the thread, and Run
 * repeats CurlClient::Start until it returns 0 or the budget is spent. It then checks the file's
 * MD5 against the one the final URL names, and the package against the signature check. Every
 * event passes through Report, which stays silent once the destructor has set cancelled.
 */
#include "download/CurlDownloader.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "download/CurlHelpers.h"
#include "download/Verification.h"
#include "utils/DebugLog.h"
#include "utils/Encoding.h"

namespace {

constexpr int kTransferBudget = 12;
constexpr auto kTransferPause = std::chrono::milliseconds(500);
constexpr int kPartialFile = 18;  // CURLE_PARTIAL_FILE

}  // namespace

CCurlDownloader::CCurlDownloader(DownloadCallback callback, std::wstring url,
                                 std::wstring targetPath, PackageCheck check)
    : callback(std::move(callback)),
      check(check),
      targetPath(std::move(targetPath)),
      url(std::move(url)),
      client(this->url, this->targetPath, nullptr, this, &CCurlDownloader::OnClientProgress) {}

CCurlDownloader::~CCurlDownloader() {
    // cancelled is set first so that nothing is reported while the transfer aborts; Stop then
    // waits for the run thread.
    cancelled = true;
    client.Cancel();
    thread.Stop();
}

void CCurlDownloader::Start() {
    thread.StartRun(this, &CCurlDownloader::dlThreadFun);
}

uint32_t CCurlDownloader::dlThreadFun(void* downloader) {
    static_cast<CCurlDownloader*>(downloader)->Run();
    return 0;
}

void CCurlDownloader::OnClientProgress(void* owner, double speed, double, double percent) {
    // Only transfers that are moving are reported, and a percent of 50 reaches the callback as
    // 0.5.
    if (speed > 0.0 && percent <= 100.0) {
        static_cast<CCurlDownloader*>(owner)->Report(DL_CODE_PROGRESS, percent / 100.0, L"");
    }
}

void CCurlDownloader::Run() {
    Report(DL_CODE_START, 1.0, L"");
    if (targetPath.empty()) {
        Report(DL_CODE_FAIL, 1.0, L"");
        return;
    }
    int budget = kTransferBudget;
    int result = client.Start();
    while (result != 0) {
        // A partial transfer costs 1 of the 12 and any other failure costs 2, so six failures of
        // other kinds end the run (counting the first Start), or twelve partial ones.
        budget -= result == kPartialFile ? 1 : 2;
        if (budget <= 0) {
            Report(DL_CODE_FAIL, result, FailureText(client.ProxyFailureText()).c_str());
            return;
        }
        DEBUG_LOG(L"CurlDownLoader Code=%d", result);
        std::this_thread::sleep_for(kTransferPause);
        // Stops here instead of starting a transfer that the cancelled client would abort.
        if (Cancelled()) return;
        result = client.Start();
    }

    const std::string expectedMd5 = GetUrlMd5(client.RealUrl());
    switch (VerifyDownload(Utils::ToNarrow(targetPath, Utils::kAnsiCodePage), expectedMd5,
                           client.FileMd5())) {
        case Verification::Unverified:
            Report(DL_CODE_MESSAGE, 0.0, L"curl获取url-md5失败");
            break;
        case Verification::Failed:
            Report(DL_CODE_MESSAGE, 0.0, L"curl文件md5校验失败");
            // retried outlives the run, so only the second failed check, the one after a
            // DL_CODE_RETRY, is final.
            if (retried) {
                Report(DL_CODE_FAIL, 0.0, kLibCurlText);
            } else {
                retried = true;
                Report(DL_CODE_RETRY, 0.0, kLibCurlText);
            }
            return;
        case Verification::Verified:
            break;
    }
    const auto report = [this](int code, double value, const wchar_t* text) {
        Report(code, value, text);
    };
    if (!PackageAccepted(check, client.FileSignature(), targetPath, report)) return;
    Report(DL_CODE_SUCCESS, 0.0, kLibCurlText);
}

void CCurlDownloader::Report(int code, double value, const wchar_t* text) {
    if (!Cancelled()) callback(code, value, text);
}
