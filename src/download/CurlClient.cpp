#include "download/CurlClient.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "config/ProxyRoute.h"
#include "download/CurlHelpers.h"
#include "download/CurlSetup.h"
#include "download/DownloadReporter.h"
#include "download/Downloader.h"
#include "download/HashingFileWriter.h"
#include "download/HeaderRequest.h"
#include "download/KeptFiles.h"
#include "download/PartFile.h"
#include "download/ResumeRecord.h"
#include "utils/DebugLog.h"
#include "utils/Encoding.h"
#include "utils/Format.h"

namespace {

constexpr long kConnectTimeoutSeconds = 60;

}  // namespace

CurlClient::CurlClient(std::wstring url, std::wstring filePath, void*, void* owner,
                       ProgressFn progressFn)
    : url(std::move(url)), filePath(std::move(filePath)), owner(owner), progressFn(progressFn) {}

CurlClient::~CurlClient() {
    if (!resumable) std::remove(Utils::ToNarrow(GetFilePath(true), Utils::kAnsiCodePage).c_str());
    cancelled = true;
    url.clear();
    filePath.clear();
    realUrl.clear();
}

std::wstring CurlClient::GetFilePath(bool part) const {
    return part ? SingleStreamPartPath(filePath) : filePath;
}

int CurlClient::Start() {
    DEBUG_LOG(L"start download");
    const std::string partPath = Utils::ToNarrow(GetFilePath(true), Utils::kAnsiCodePage);
    const std::string targetPath = Utils::ToNarrow(filePath, Utils::kAnsiCodePage);
    const std::string narrowUrl = NarrowDownloadUrl(url);
    proxyFailure.clear();

    if (realUrl.empty() || fileLength < kMinimumLength) {
        const CurlHandle head = Head(narrowUrl);
        realUrl = GetRealUrl(head.get());
        fileLength = head ? GetDownloadFileLength(head.get()) : -1.0;
        validator = ReadHeaderAnswer(head.get()).validator;
    }
    if (realUrl.empty() || fileLength < kMinimumLength) {
        realUrl = GetRealUrl_Str(narrowUrl);
        if (!realUrl.empty()) fileLength = GetDownloadFileLength_Str(realUrl);
    }

    int result = 0;
    StdioFile file;
    CurlHeaderList headers;
    std::unique_ptr<HashingFileWriter> writer;
    fileMd5.clear();
    fileSignature = std::make_unique<platform::PackageSignature>();
    if (fileLength >= kMinimumLength && !resumeSettled) SettleResume(partPath);
    // A part longer than the package is not of this package.
    if (fileLength >= kMinimumLength && PartFileSize(partPath) > static_cast<int64_t>(fileLength))
        ForgetPart();
    if (fileLength < kMinimumLength) {
        result = kLengthTooSmall;
    } else if (!(curl = NewCurlHandle())) {
        result = kNoHandle;
    } else if (!(file = StdioFile::Open(partPath, "ab+"))) {
        result = kPartFileFailed;
    } else {
        resumeOffset = PartFileSize(partPath);
        writer =
            std::make_unique<HashingFileWriter>(file.get(), partPath, resumeOffset, *fileSignature);
        std::vector<std::string> fields = {"Connection: keep-alive",
                                           "Accept-Encoding: gzip, deflate"};
        if (resumeOffset > 0 && !validator.empty()) fields.push_back("If-Range: " + validator);
        headers = MakeHeaderList(fields);
        this->writer = writer.get();
        answerChecked = false;
        packageChanged = false;
        result = SetTransferOptions(headers.get());
        // A part that holds the whole package (its process ended before the
        // rename) needs no transfer.
        if (result == 0 && resumeOffset < static_cast<int64_t>(fileLength)) {
            result = curl_easy_perform(curl.get());
            NoteProxyFailure(curl.get(), result);
        }
    }

    DEBUG_LOG(L"error:%d:%s", result, CurlErrorText(result));
    curl.reset();
    this->writer = nullptr;
    // Whatever arrived goes to the part file, so that the next attempt resumes after it.
    const bool written = !writer || writer->Finish();
    if (!file.Close() && result == 0) result = CURLE_WRITE_ERROR;
    if (result == 0 && !written) result = CURLE_WRITE_ERROR;
    if (packageChanged) {
        DEBUG_LOG(L"the package changed on the server; starting over");
        ForgetPart();
        realUrl.clear();
    }
    if (result == 0) {
        fileMd5 = Utils::Md5::ToHex(writer->State().Final());
        std::remove(targetPath.c_str());
        // A part file that cannot take the target's place is dropped like a
        // moved one: the missing target fails its check, and a retry starts over
        // instead of asking for a range past the end.
        if (std::rename(partPath.c_str(), targetPath.c_str()) != 0) std::remove(partPath.c_str());
        // The target is complete: what follows is checked, and a retry starts from zero.
        ForgetPart();
    }
    DEBUG_LOG(L"end download");
    return result;
}

void CurlClient::SettleResume(const std::string& partPath) {
    const std::string targetPath = Utils::ToNarrow(filePath, Utils::kAnsiCodePage);
    const ResumeRecord current{GetUrlMd5(realUrl), static_cast<int64_t>(fileLength), validator};
    if (!AdoptResumeRecord(ResumeRecordPath(targetPath), current)) std::remove(partPath.c_str());
    resumeSettled = true;
    resumable = current.Resumable();
}

void CurlClient::ForgetPart() {
    DiscardKeptFiles(filePath);
    resumeSettled = false;
    resumable = false;
}

size_t CurlClient::AppendToFile(char* data, size_t size, size_t count, void* client) {
    auto* self = static_cast<CurlClient*>(client);
    if (!self->answerChecked) {
        self->answerChecked = true;
        long status = 0;
        curl_easy_getinfo(self->curl.get(), CURLINFO_RESPONSE_CODE, &status);
        // The whole file where a range was asked for: the package changed
        // since the part was written, and these are not its next bytes.
        if (self->resumeOffset > 0 && status == 200) {
            self->packageChanged = true;
            return 0;
        }
    }
    return self->writer->Write(data, size * count);
}

int CurlClient::SetTransferOptions(curl_slist* headers) {
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPIDLE, 10L);
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPINTVL, 10L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 0L);
    int result = curl_easy_setopt(handle, CURLOPT_URL, realUrl.c_str());
    result |= curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    result |= curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CurlClient::AppendToFile);
    result |= curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    result |= curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    result |= curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CurlClient::ProgressCallback);
    result |= curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    result |= curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    result |= curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    result |= curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kCurlBufferBytes);
    result |= ApplyTlsPolicy(handle);
    result |= ApplyProxy(handle, realUrl);
    if (resumeOffset > 0) {
        const std::string range = std::to_string(resumeOffset) + "-";
        result |= curl_easy_setopt(handle, CURLOPT_RANGE, range.c_str());
    }
    return result;
}

int CurlClient::ProgressCallback(void* client, curl_off_t dltotal, curl_off_t dlnow, curl_off_t,
                                 curl_off_t) {
    auto* self = static_cast<CurlClient*>(client);
    if (self->cancelled) return 1;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    if (now < self->lastProgressTime + 1) return 0;
    self->lastProgressTime = now;

    curl_off_t bytesPerSecond = 0;
    if (curl_easy_getinfo(self->curl.get(), CURLINFO_SPEED_DOWNLOAD_T, &bytesPerSecond) !=
        CURLE_OK) {
        bytesPerSecond = 0;
    }
    const double speed = static_cast<double>(bytesPerSecond);
    double percent = 0.0;
    if (self->fileLength > kMinimumLength) {
        percent = (static_cast<double>(dlnow) + static_cast<double>(self->resumeOffset)) /
                  self->fileLength * 100.0;
    } else {
        if (dlnow <= 0 || dltotal <= 0) return 0;
        percent = static_cast<double>(dlnow) * 100.0 / static_cast<double>(dltotal);
    }
    if (percent == 0.0) return 0;
    if (self->progressFn) self->progressFn(self->owner, speed, 0.0, percent);
    if (dltotal != 0) {
        DEBUG_LOG(L" %dM %dM   progress:%f%%  speed:%f \n", dlnow / 1048576, dltotal / 1048576,
                  static_cast<double>(static_cast<float>(percent)),
                  static_cast<double>(static_cast<float>(speed * 0.0009765625)));
    }
    return 0;
}

CurlHandle CurlClient::Head(const std::string& target) {
    CurlHandle handle = NewCurlHandle();
    int code = 0;
    if (handle) {
        code =
            SetHeaderRequestOptions(handle.get(), target, HeaderMode::FollowRedirects, cancelled);
        if (code == 0) {
            code = curl_easy_perform(handle.get());
            if (code != 0) DEBUG_LOG(L"error:%d:%s", code, CurlErrorText(code));
            NoteProxyFailure(handle.get(), code);
        }
    }
    DEBUG_LOG(L"error:%d:%s", code, CurlErrorText(code));
    return handle;
}

std::string CurlClient::GetRealUrl(CURL* handle) {
    return ReadHeaderAnswer(handle).finalUrl;
}

double CurlClient::GetDownloadFileLength(CURL* handle) {
    const HeaderAnswer answer = ReadHeaderAnswer(handle);
    DEBUG_LOG(L"error:%d:%s", answer.lengthQuery, CurlErrorText(answer.lengthQuery));
    if (answer.StatusAccepted()) return answer.length;
    ReportLengthFailure(answer.status);
    return -1.0;
}

std::string CurlClient::GetRealUrl_Str(const std::string& target) {
    std::string effective;
    const CurlHandle handle = NewCurlHandle();
    if (!handle) return target;
    if (SetHeaderRequestOptions(handle.get(), target, HeaderMode::FollowRedirects, cancelled) ==
        CURLE_OK) {
        const int code = curl_easy_perform(handle.get());
        NoteProxyFailure(handle.get(), code);
        if (code != 0) {
            DEBUG_LOG(L"error:%d:%s", code, CurlErrorText(code));
        } else {
            effective = GetRealUrl(handle.get());
        }
    }
    return effective.empty() ? target : effective;
}

double CurlClient::GetDownloadFileLength_Str(const std::string& target) {
    double length = -1.0;
    int code = 0;
    const CurlHandle handle = NewCurlHandle();
    if (handle) {
        code = SetHeaderRequestOptions(handle.get(), target, HeaderMode::WithHeaders, cancelled);
        if (code == 0) {
            NoteProxyFailure(handle.get(), curl_easy_perform(handle.get()));
            const HeaderAnswer answer = ReadHeaderAnswer(handle.get());
            length = answer.length;
            validator = answer.validator;
            code = answer.statusQuery;
            if (!answer.StatusAccepted()) ReportLengthFailure(answer.status);
        }
    }
    DEBUG_LOG(L"error:%d:%s", code, CurlErrorText(code));
    return length;
}

void CurlClient::ReportLengthFailure(long status) {
    const std::wstring reason = Utils::FormatWide(L"1.获取文件大小的状态码为=%ld；", {status});
    if (DownloadReporter* reporter = GetDownloadReporter())
        reporter->ReportLengthQueryFailed(reason);
}

void CurlClient::NoteProxyFailure(CURL* handle, int result) {
    std::wstring failure = ProxyFailure(handle, result);
    if (failure.empty()) return;
    DEBUG_LOG(L"%s", failure);
    proxyFailure = std::move(failure);
}
