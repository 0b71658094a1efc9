#pragma once
// The analytics reports and the bookkeeping of the pipeline's stages, the same
// for the window and the unattended install: the downloader's start (once),
// the download's start and its seconds, the reasons of failures, success, and
// what a finished install leaves behind.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/InstallEnvironment.h"
#include "ui/StatusMailbox.h"

class StageReports {
public:
    // tickCount: milliseconds, wrapping at 2^32 (InstallEnvironment::tickCount).
    explicit StageReports(std::function<uint32_t()> tickCount);

    // "下载器启动", the first time only.
    void ReportDownloaderStarted();
    // The download began (1001): the downloader's start, the download clock,
    // "开始下载大包".
    void DownloadStarted();
    // The download is complete (1003): "大包下载完毕" with the clock's seconds.
    void DownloadDone();
    // Seconds since the download began; 0 before it did.
    float DownloadSeconds() const;

private:
    std::function<uint32_t()> tickCount_;
    uint32_t downloadStartTick_ = 0;
    bool downloadStarted_ = false;
    bool downloaderReported_ = false;
};

// A failed download (1004), "下载失败原因" with what the machine says about
// the network, the install folder's write access and its drive's free space.
void ReportDownloadFailure(const InstallEnvironment& env, const std::wstring& installFolder,
                           const StatusRecord& record);
// The downloader's failure message (1006, download) or a failed install
// (2004): "下载失败原因" or "安装失败原因" with the code and the message.
void ReportFailure(const StatusRecord& record, bool download);

// "安装成功".
void ReportInstalled();
// What a finished install leaves: the installation record and the product's
// analytics hand-off in its folder.
void KeepInstallation(const std::wstring& installFolder, const std::wstring& uninstallEntry);
