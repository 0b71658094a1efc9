#pragma once
// The libcurl worker of the single-stream downloader: learns the package's
// final URL, length and validator with header-only requests, then transfers
// the body into "<target>.part", resuming from what that file already holds,
// and moves the finished file to the target path. A part file of an earlier
// process is resumed only when the record beside it names this very package
// (ResumeRecord.h); a resumed request carries If-Range, and a server whose
// package has changed since answers with the whole new one, which ends the
// attempt: the next one starts from zero with a new header request.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "download/CurlHandles.h"
#include "platform/PackageSignature.h"

class HashingFileWriter;

class CurlClient {
public:
    // Receives (owner, average speed in bytes per second, 0.0, percent).
    using ProgressFn = void (*)(void* owner, double speed, double reserved, double percent);

    // Results of Start besides 0 and libcurl's own codes.
    static constexpr int kPartFileFailed = -996;
    static constexpr int kNoHandle = -997;
    static constexpr int kLengthTooSmall = -998;
    static constexpr double kMinimumLength = 1048576.0;

    CurlClient(std::wstring url, std::wstring filePath, void* ignored, void* owner,
               ProgressFn progressFn);
    CurlClient(const CurlClient&) = delete;
    CurlClient& operator=(const CurlClient&) = delete;
    // Deletes the part file unless a record lets a later process resume it.
    ~CurlClient();

    // One transfer attempt; 0 when the target file is complete.
    int Start();
    // Aborts a transfer under way at its next progress callback, and every later one.
    void Cancel() { cancelled = true; }

    std::wstring GetFilePath(bool part) const;
    // The part file of a download into target.
    const std::string& RealUrl() const { return realUrl; }
    double FileLength() const { return fileLength; }
    int64_t ResumeOffset() const { return resumeOffset; }
    // The MD5 of the file the last successful Start put in place, computed
    // while it was written; empty after a failed one.
    const std::string& FileMd5() const { return fileMd5; }
    // The signature that followed the bytes of the file the last Start wrote.
    const platform::PackageSignature& FileSignature() const { return *fileSignature; }
    // What the proxy did when it failed a request of the last Start; empty
    // when none failed there.
    const std::wstring& ProxyFailureText() const { return proxyFailure; }

    static int ProgressCallback(void* client, curl_off_t dltotal, curl_off_t dlnow,
                                curl_off_t ultotal, curl_off_t ulnow);

    // A handle after a header-only request (whether or not it succeeded);
    // null when none could be made.
    CurlHandle Head(const std::string& url);
    static std::string GetRealUrl(CURL* handle);
    double GetDownloadFileLength(CURL* handle);
    std::string GetRealUrl_Str(const std::string& url);
    double GetDownloadFileLength_Str(const std::string& url);

private:
    // The transfer's options on curl; the combined result of those that are checked.
    int SetTransferOptions(curl_slist* headers);
    // Once per package: keeps the part file when its record names this
    // package, deletes it otherwise.
    void SettleResume(const std::string& partPath);
    // Drops the part file and its record; the next attempt writes a new record.
    void ForgetPart();
    static size_t AppendToFile(char* data, size_t size, size_t count, void* client);
    void ReportLengthFailure(long status);
    // Remembers a failure of the proxy in a request that just ended on handle.
    void NoteProxyFailure(CURL* handle, int result);

    std::wstring url;
    std::wstring filePath;
    void* owner;
    ProgressFn progressFn;
    CurlHandle curl;  // the transfer under way
    double fileLength = -1.0;
    std::string validator;       // of the last header answer
    bool resumeSettled = false;  // the part file has been checked against its record
    bool resumable = false;      // the record lets a later process resume the part
    int64_t resumeOffset = -1;
    HashingFileWriter* writer = nullptr;  // of the transfer under way
    bool answerChecked = false;           // the transfer's status was looked at
    bool packageChanged = false;          // a resumed request got the whole file
    int64_t lastProgressTime = 0;
    std::atomic<bool> cancelled{false};
    std::string realUrl;
    std::string fileMd5;
    std::unique_ptr<platform::PackageSignature> fileSignature =
        std::make_unique<platform::PackageSignature>();
    std::wstring proxyFailure;
};
