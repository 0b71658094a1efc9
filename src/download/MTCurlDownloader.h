#pragma once
// The multi-part downloader: one header request for the final URL, length and
// expected MD5, at most two byte ranges downloaded into their own part files
// on their own threads, a hash that follows the parts in file order while they
// arrive, and a finishing thread that joins the parts into the target file
// while the hash finishes, then checks its MD5. A failed run asks once for a
// retry, which resumes the part files that survived. Part files of an earlier
// process are resumed only when the record beside them names this very
// package (ResumeRecord.h). Every range is asked for with If-Range: a server
// whose package has changed since answers with the whole new one, which ends
// the run, and the retry starts from zero with a new header request.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "download/CurlHandles.h"
#include "download/Downloader.h"
#include "download/PackageCheck.h"
#include "download/PartFile.h"
#include "download/PartHasher.h"
#include "download/RunThreads.h"
#include "utils/Thread.h"

class CMTCurlDownloader : public CDownloader {
public:
    struct DownloadPartNode {
        StdioFile file;     // open while the part still has bytes to write
        int32_t start = 0;  // next byte of the package to write
        int32_t end = 0;    // last byte of the part, inclusive
        CurlHandle curl;
        std::string url;
        std::string partPath;
        // kPending, 0 complete, kOpenFailed, or the libcurl result of the last attempt.
        int32_t state = -1;
        std::atomic<int64_t> downloaded{0};  // bytes of this part in the file or in pending
        std::vector<char> pending;           // received, not yet in the file
        int64_t length = 0;                  // bytes of the part in all
        size_t index = 0;                    // in the package, and in the hash
        PartHasher* hasher = nullptr;        // told of every byte written and of the end
        std::unique_ptr<Utils::Thread> thread;
        std::wstring proxyFailure;             // what the proxy did when it failed the last attempt
        const std::string* ifRange = nullptr;  // the validator, empty when there is none
        bool answerChecked = false;            // the attempt's status was looked at
        bool packageChanged = false;           // the server sent the whole file instead
    };
    static constexpr int32_t kPending = -1;
    static constexpr int32_t kOpenFailed = -2;
    static constexpr int32_t kMinimumLength = 256;
    static constexpr int32_t kPartBytes = 10485760;

    CMTCurlDownloader(DownloadCallback callback, std::wstring url, std::wstring targetPath,
                      PackageCheck check);
    // Aborts the transfers under way and waits for every thread of the run.
    ~CMTCurlDownloader() override;

    void Start() override;

    static uint32_t Start_Down(void* downloader);
    bool getRealDownloadUrl(const std::string& narrowUrl);
    static void downloadThreadFun(CMTCurlDownloader* downloader, DownloadPartNode* node);
    static int downloadExe(CMTCurlDownloader* downloader, DownloadPartNode* node);
    static void waitForFinishThreadFun(CMTCurlDownloader* downloader);

private:
    void RunDown();
    void AddPart(const std::string& target, int index, int32_t offset, int32_t size);
    void StartParts();
    // A part thread's last step (or a part whose thread could not start).
    void PartEnded(DownloadPartNode& node);
    void StartHash();
    // Part 0 with the other parts appended, renamed to the target; false when
    // any step failed. md5 gets the hash of the parts, empty when they could
    // not be hashed on the way.
    bool MergeParts(const std::string& target, std::string& md5);
    void FailVerification();
    void ResetProgress();
    // Once per package: keeps the part files when their record names this
    // package, deletes them otherwise.
    void SettleResume(const std::string& target);
    // Drops part files and record; the next run asks the server anew.
    void ForgetParts();
    // Drops part files and record, which nothing resumes any more.
    void DropKeptFiles();
    void ReleaseParts();
    void Report(int code, double value, const wchar_t* text);
    static int ProgressCallback(void* downloader, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    std::vector<std::unique_ptr<DownloadPartNode>> parts;
    std::unique_ptr<PartHasher> hasher;  // of the parts of this run
    // Follows the bytes the hash takes, in file order.
    std::unique_ptr<platform::PackageSignature> signature;
    DownloadCallback callback;
    PackageCheck check;
    std::wstring targetPath;
    std::wstring url;
    std::string realUrl;
    int32_t fileLength = -1;
    std::string expectedMd5;
    std::string validator;          // of the header answer
    bool resumeSettled = false;     // the part files have been checked against their record
    bool resumable = false;         // the record lets a later process resume the parts
    double lastProgress = 0.0;      // percent of the last progress report
    bool progressReported = false;  // a progress report since the last reset: parts worth resuming
    std::atomic<int32_t> activeParts{0};
    std::mutex partsDoneLock;
    std::condition_variable partsDone;
    bool partsLaunched = false;  // the run thread is done with the nodes; under partsDoneLock
    std::mutex progressLock;
    int64_t lastProgressTime = 0;
    bool retried = false;
    // What the proxy did when it failed the header request; empty otherwise.
    std::wstring proxyFailure;
    RunThreads thread;
    std::unique_ptr<Utils::Thread> finisher;
    std::atomic<bool> cancelled{false};
};
