#include "download/MTCurlDownloader.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <thread>

#include "config/InstallerConfig.h"
#include "config/ProxyRoute.h"
#include "download/CurlHelpers.h"
#include "download/CurlSetup.h"
#include "download/HeaderRequest.h"
#include "download/KeptFiles.h"
#include "download/ResumeRecord.h"
#include "download/Verification.h"
#include "platform/FileAppend.h"
#include "utils/DebugLog.h"
#include "utils/Encoding.h"

namespace {

constexpr int kPartBudget = 12;
constexpr int kPartialFile = 18;  // CURLE_PARTIAL_FILE
constexpr auto kPartPause = std::chrono::milliseconds(400);
constexpr auto kPartStartGap = std::chrono::milliseconds(100);
constexpr auto kFinishPoll = std::chrono::milliseconds(200);
constexpr long kConnectTimeoutSeconds = 60;

// Bytes of a part gathered before they go to its file in one write.
constexpr size_t kBlockBytes = 1 << 20;

// Puts the gathered bytes in the part file and hands them to the hash. Bytes
// the file did not take no longer count as received, so that the next attempt
// asks for them again.
bool FlushPart(CMTCurlDownloader::DownloadPartNode& node) {
    std::vector<char>& block = node.pending;
    if (block.empty()) return true;
    const size_t written = std::fwrite(block.data(), 1, block.size(), node.file.get());
    const size_t lost = block.size() - written;
    node.start -= static_cast<int32_t>(lost);
    node.downloaded -= static_cast<int64_t>(lost);
    block.resize(written);
    if (written > 0) node.hasher->Written(node.index, block);
    block.clear();
    return lost == 0;
}

size_t WritePart(char* data, size_t size, size_t count, void* part) {
    auto* node = static_cast<CMTCurlDownloader::DownloadPartNode*>(part);
    if (!node->answerChecked) {
        node->answerChecked = true;
        long status = 0;
        curl_easy_getinfo(node->curl.get(), CURLINFO_RESPONSE_CODE, &status);
        // The whole file instead of the range: these are not the part's bytes.
        if (status == 200) {
            node->packageChanged = true;
            return 0;
        }
    }
    if (!node->file || node->start > node->end) return 0;
    const size_t room = static_cast<size_t>(node->end) - static_cast<size_t>(node->start) + 1;
    const size_t bytes = size * count < room ? size * count : room;
    std::vector<char>& block = node->pending;
    block.reserve(kBlockBytes);
    for (size_t taken = 0; taken < bytes;) {
        const size_t n = std::min(bytes - taken, kBlockBytes - block.size());
        block.insert(block.end(), data + taken, data + taken + n);
        taken += n;
        node->start += static_cast<int32_t>(n);
        node->downloaded += static_cast<int64_t>(n);
        if (block.size() == kBlockBytes && !FlushPart(*node)) return 0;
    }
    return bytes;
}

}  // namespace

CMTCurlDownloader::CMTCurlDownloader(DownloadCallback callback, std::wstring url,
                                     std::wstring targetPath, PackageCheck check)
    : callback(std::move(callback)),
      check(check),
      targetPath(std::move(targetPath)),
      url(std::move(url)) {
    std::remove(Utils::ToNarrow(this->targetPath, Utils::kAnsiCodePage).c_str());
}

CMTCurlDownloader::~CMTCurlDownloader() {
    cancelled = true;
    thread.Stop();
    // The run thread is gone, so the finishing thread and the parts are no
    // longer replaced; the parts abort at their next progress callback.
    if (finisher) finisher->Join();
    ReleaseParts();
}

void CMTCurlDownloader::Start() {
    thread.StartRun(this, &CMTCurlDownloader::Start_Down);
}

uint32_t CMTCurlDownloader::Start_Down(void* downloader) {
    static_cast<CMTCurlDownloader*>(downloader)->RunDown();
    return 0;
}

void CMTCurlDownloader::RunDown() {
    Report(DL_CODE_START, 1.0, L"");
    if (targetPath.empty()) {
        Report(DL_CODE_FAIL, 1.0, L"");
        return;
    }
    DEBUG_LOG(L"start download");
    // The finishing thread of the run before may still be returning from the
    // callback that started this run.
    if (finisher) finisher->Join();
    finisher.reset();

    const std::string target = Utils::ToNarrow(targetPath, Utils::kAnsiCodePage);
    const std::string narrowUrl = NarrowDownloadUrl(url);
    std::remove(target.c_str());
    // Within the process a retry resumes only parts that made progress.
    if (resumeSettled && !progressReported) DeleteMultiPartFiles(target);

    if (!(!realUrl.empty() && fileLength >= kMinimumLength) && !getRealDownloadUrl(narrowUrl)) {
        Report(DL_CODE_FAIL, 0.0, FailureText(proxyFailure).c_str());
        return;
    }
    if (!resumeSettled) SettleResume(target);

    int count = fileLength / kPartBytes;
    if (count == 0) count = 1;
    if (count > kMaxMultiParts) count = kMaxMultiParts;
    const int32_t size = fileLength / count;
    for (int i = 0; i < count; ++i) {
        const int32_t partSize = i == count - 1 ? fileLength - size * (count - 1) : size;
        AddPart(target, i, size * i, partSize);
    }
    StartHash();
    // Every pending part counts as active before any thread runs, so the
    // finishing thread can start first.
    for (const auto& node : parts) {
        if (node->state == kPending) ++activeParts;
    }
    partsLaunched = false;
    finisher = std::make_unique<Utils::Thread>(this, L"ABDEF", [](void* self) -> uint32_t {
        waitForFinishThreadFun(static_cast<CMTCurlDownloader*>(self));
        return 0;
    });
    finisher->Resume();
    StartParts();
}

void CMTCurlDownloader::AddPart(const std::string& target, int index, int32_t offset,
                                int32_t size) {
    auto node = std::make_unique<DownloadPartNode>();
    node->index = static_cast<size_t>(index);
    node->partPath = MultiPartPath(target, index);
    int64_t existing = PartFileSize(node->partPath);
    if (existing < 0) existing = 0;
    if (existing > size) {
        // Longer than its part: not what this download wrote, so it starts over.
        std::remove(node->partPath.c_str());
        existing = 0;
    }
    node->downloaded = existing;
    node->length = size;
    node->start = offset + static_cast<int32_t>(existing);
    node->end = offset + size - 1;
    node->curl = NewCurlHandle();
    node->url = realUrl;
    node->ifRange = &validator;
    if (node->start > node->end) {
        node->state = 0;
    } else {
        node->state = kPending;
        node->file = StdioFile::Open(node->partPath, "ab+");
        // Without a C buffer: the part gathers its bytes in blocks of its own,
        // which the hash can take once they are in the file.
        if (!node->file || std::setvbuf(node->file.get(), nullptr, _IONBF, 0) != 0) {
            node->file = StdioFile();
            node->state = kOpenFailed;
        }
    }
    parts.push_back(std::move(node));
}

void CMTCurlDownloader::StartHash() {
    std::vector<PartHasher::Part> files;
    for (const auto& node : parts) {
        files.push_back({node->partPath, node->length, node->downloaded, node->state != kPending});
    }
    hasher.reset();  // the hash of an earlier run follows its signature
    signature = std::make_unique<platform::PackageSignature>();
    hasher = std::make_unique<PartHasher>(std::move(files), *signature);
    for (const auto& node : parts) node->hasher = hasher.get();
}

void CMTCurlDownloader::StartParts() {
    for (auto& node : parts) {
        if (node->state != kPending) continue;
        node->thread = std::make_unique<Utils::Thread>(
            this, L"ABDEF", [this, part = node.get()](void*) -> uint32_t {
                downloadThreadFun(this, part);
                return 0;
            });
        if (!node->thread->Resume()) {
            node->state = CURLE_FAILED_INIT;
            PartEnded(*node);
        }
        std::this_thread::sleep_for(kPartStartGap);
    }
    // Until here this thread walks the nodes: the finishing thread waits for it.
    std::lock_guard<std::mutex> guard(partsDoneLock);
    partsLaunched = true;
    partsDone.notify_all();
}

bool CMTCurlDownloader::getRealDownloadUrl(const std::string& narrowUrl) {
    realUrl.clear();
    expectedMd5.clear();
    proxyFailure.clear();
    fileLength = 0;
    if (!GetInstallerConfig().LibcurlReady) return false;
    const CurlHandle curl = NewCurlHandle();
    if (!curl) return false;
    const CurlHeaderList headers = MakeHeaderList({"Connection: keep-alive"});
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    const CURLcode options =
        SetHeaderRequestOptions(curl.get(), narrowUrl, HeaderMode::FollowRedirects, cancelled);
    if (options != CURLE_OK) return false;
    const CURLcode performed = curl_easy_perform(curl.get());
    proxyFailure = ProxyFailure(curl.get(), performed);
    if (performed != CURLE_OK) {
        DEBUG_LOG(L"error:%d:%s %s", performed, CurlErrorText(performed), proxyFailure);
        return false;
    }

    const HeaderAnswer answer = ReadHeaderAnswer(curl.get());
    if (!answer.finalUrl.empty()) {
        realUrl = answer.finalUrl;
        DEBUG_LOG(L"Download File real url %s", Utils::ToWide(realUrl, Utils::kUtf8CodePage));
        expectedMd5 = answer.Md5();
    }
    validator = answer.validator;
    if (answer.lengthQuery == CURLE_OK && answer.StatusAccepted() && answer.length >= 0 &&
        answer.length <= INT32_MAX) {
        fileLength = static_cast<int32_t>(answer.length);
        DEBUG_LOG(L"Download File Length %lld", static_cast<int64_t>(fileLength));
    }
    return !realUrl.empty() && fileLength >= kMinimumLength;
}

void CMTCurlDownloader::downloadThreadFun(CMTCurlDownloader* downloader, DownloadPartNode* node) {
    int budget = kPartBudget;
    int result = downloadExe(downloader, node);
    while (result != 0 && budget > 0 && !downloader->cancelled && !node->packageChanged) {
        budget -= result == kPartialFile ? 1 : 2;
        DEBUG_LOG(L"CurlDownLoader Code=%d", result);
        std::this_thread::sleep_for(kPartPause);
        result = downloadExe(downloader, node);
    }
    if (!node->file.Close() && node->state == 0) node->state = CURLE_WRITE_ERROR;
    downloader->PartEnded(*node);
}

void CMTCurlDownloader::PartEnded(DownloadPartNode& node) {
    hasher->Ended(node.index);
    if (--activeParts == 0) {
        // Taking the lock orders this against the finishing thread's check.
        std::lock_guard<std::mutex> guard(partsDoneLock);
        partsDone.notify_all();
    }
}

int CMTCurlDownloader::downloadExe(CMTCurlDownloader* downloader, DownloadPartNode* node) {
    if (!node->curl) return node->state = CURLE_FAILED_INIT;
    if (node->start > node->end) {
        // An attempt that failed after its last byte arrived left nothing to ask for.
        return node->state = node->file.Close() ? 0 : CURLE_WRITE_ERROR;
    }
    const std::string range = std::to_string(node->start) + "-" + std::to_string(node->end);
    CURL* curl = node->curl.get();
    int options = curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    options |= curl_easy_setopt(curl, CURLOPT_URL, node->url.c_str());
    options |= curl_easy_setopt(curl, CURLOPT_TIMEOUT, 0L);
    options |= curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    options |= curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WritePart);
    options |= curl_easy_setopt(curl, CURLOPT_WRITEDATA, node);
    options |= curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    options |= curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
    options |= curl_easy_setopt(curl, CURLOPT_XFERINFODATA, downloader);
    options |= curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    options |= curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    options |= ApplyTlsPolicy(curl);
    options |= ApplyProxy(curl, node->url);
    options |= curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    options |= curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 5L);
    options |= curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kCurlBufferBytes);
    options |= curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
    CurlHeaderList headers;
    if (!node->ifRange->empty()) {
        headers = MakeHeaderList({"If-Range: " + *node->ifRange});
        options |= curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    }
    if (options != 0) return options;

    node->answerChecked = false;
    int result = curl_easy_perform(curl);
    node->proxyFailure = ProxyFailure(curl, result);
    if (!FlushPart(*node) && result == 0) result = CURLE_WRITE_ERROR;
    if (result != 0) {
        DEBUG_LOG(L"error:%d:%s", result, CurlErrorText(result));
    } else {
        DEBUG_LOG(L"curl_easy_cleanup");
    }
    curl_easy_reset(curl);
    if (result == 0 && !node->file.Close()) return node->state = CURLE_WRITE_ERROR;
    return node->state = result;
}

int CMTCurlDownloader::ProgressCallback(void* downloader, curl_off_t, curl_off_t, curl_off_t,
                                        curl_off_t) {
    auto* self = static_cast<CMTCurlDownloader*>(downloader);
    if (self->cancelled) return 1;
    double percent = 0.0;
    {
        std::lock_guard<std::mutex> guard(self->progressLock);
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        if (now < self->lastProgressTime + 1) return 0;
        self->lastProgressTime = now;
        if (self->fileLength >= kMinimumLength) {
            for (const auto& node : self->parts) {
                const int64_t bytes = node->downloaded;
                if (bytes > 0) percent += static_cast<double>(bytes) * 100.0 / self->fileLength;
            }
            if (percent > 100.0) return 0;
        }
        if (percent - self->lastProgress < 1.0) return 0;
        self->lastProgress = percent;
        self->progressReported = true;
    }
    self->Report(DL_CODE_PROGRESS, percent / 100.0, L"");
    return 0;
}

void CMTCurlDownloader::waitForFinishThreadFun(CMTCurlDownloader* downloader) {
    CMTCurlDownloader& self = *downloader;
    {
        // Woken by the last part thread; the poll is only a safety net.
        std::unique_lock<std::mutex> guard(self.partsDoneLock);
        while (self.activeParts > 0 || !self.partsLaunched) {
            self.partsDone.wait_for(guard, kFinishPoll);
        }
    }
    if (self.cancelled) {
        self.hasher->Stop();
        return;
    }

    int32_t firstError = 0;
    std::wstring failureText;
    bool packageChanged = false;
    for (const auto& node : self.parts) {
        packageChanged = packageChanged || node->packageChanged;
        if (node->state != 0 && firstError == 0) {
            firstError = node->state;
            failureText = FailureText(node->proxyFailure);
        }
    }
    const std::string target = Utils::ToNarrow(self.targetPath, Utils::kAnsiCodePage);
    if (firstError == 0) {
        self.ResetProgress();
        // Parts that all arrived but could not be hashed on the way (no MD5)
        // leave the check to read the merged file.
        std::string md5;
        if (!self.MergeParts(target, md5) ||
            VerifyDownload(target, self.expectedMd5, md5) == Verification::Failed) {
            self.FailVerification();
            return;
        }
        if (!IsExpectedMd5(self.expectedMd5)) {
            self.Report(DL_CODE_MESSAGE, 0.0, L"mtcurl获取url-md5失败");
        }
        DEBUG_LOG(L"finish recv");
        self.ReleaseParts();
        const auto report = [&self](int code, double value, const wchar_t* text) {
            self.Report(code, value, text);
        };
        if (!PackageAccepted(self.check, *self.signature, self.targetPath, report)) return;
        self.Report(DL_CODE_SUCCESS, 0.0, kLibCurlText);
        return;
    }
    self.hasher->Stop();
    self.ReleaseParts();
    if (packageChanged) {
        DEBUG_LOG(L"the package changed on the server; starting over");
        self.ForgetParts();
    } else if (!self.progressReported && !self.resumable) {
        DeleteMultiPartFiles(target);
    }
    if (!self.retried) {
        self.retried = true;
        self.Report(DL_CODE_RETRY, firstError, failureText.c_str());
    } else {
        self.ResetProgress();
        // The user's next attempt weighs the parts against their record, as
        // a later process would, instead of dropping them for want of progress.
        self.resumeSettled = false;
        self.Report(DL_CODE_FAIL, firstError, failureText.c_str());
    }
}

void CMTCurlDownloader::SettleResume(const std::string& target) {
    const ResumeRecord current{expectedMd5, fileLength, validator};
    if (!AdoptResumeRecord(ResumeRecordPath(target), current)) DeleteMultiPartFiles(target);
    resumeSettled = true;
    resumable = current.Resumable();
}

void CMTCurlDownloader::ForgetParts() {
    DropKeptFiles();
    realUrl.clear();
    ResetProgress();
}

void CMTCurlDownloader::DropKeptFiles() {
    DiscardKeptFiles(targetPath);
    resumeSettled = false;
    resumable = false;
}

void CMTCurlDownloader::ResetProgress() {
    lastProgress = 0.0;
    progressReported = false;
}

bool CMTCurlDownloader::MergeParts(const std::string& target, std::string& md5) {
    const std::string first = MultiPartPath(target, 0);
    // A part 0 that is gone fails the merge: neither appending nor the
    // rename creates it. The copy runs while the hash is still reading the
    // last part, whose file it only reads as well.
    bool ok = true;
    for (size_t i = 1; ok && i < parts.size(); ++i) {
        const std::string path = MultiPartPath(target, static_cast<int>(i));
        ok = platform::AppendFile(path, first);
        DEBUG_LOG(L"partPath::%s", Utils::ToWide(path, Utils::kAnsiCodePage));
    }
    // The part files are renamed and removed only once the hash has let go of them.
    md5 = hasher->Result();
    if (ok) ok = std::rename(first.c_str(), target.c_str()) == 0;
    // The target is complete or lost: what follows is checked, and a retry starts from zero.
    DropKeptFiles();
    return ok;
}

void CMTCurlDownloader::FailVerification() {
    Report(DL_CODE_MESSAGE, 0.0, L"mtcurl文件md5校验失败");
    std::remove(Utils::ToNarrow(targetPath, Utils::kAnsiCodePage).c_str());
    ReleaseParts();
    if (retried) {
        DEBUG_LOG(L"finish recv, md5 chaek failed and retry failed.");
        Report(DL_CODE_FAIL, 0.0, kLibCurlText);
    } else {
        retried = true;
        DEBUG_LOG(L"finish recv, md5 chaek failed retry once.");
        Report(DL_CODE_RETRY, 0.0, kLibCurlText);
    }
}

void CMTCurlDownloader::ReleaseParts() {
    for (auto& node : parts) {
        if (node->thread) node->thread->Join();
    }
    // No part thread is left to tell the hash of its bytes.
    hasher.reset();
    parts.clear();
}

void CMTCurlDownloader::Report(int code, double value, const wchar_t* text) {
    if (!cancelled) callback(code, value, text);
}
