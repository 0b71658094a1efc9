/*
 * Sends the installer's stage reports through the tracking hand-off, keeping the once-only flag
 * and the download clock in StageReports.
 */
#include "ui/StageReports.h"

#include "analytics/tracker/AnalyticsHandOff.h"
#include "pipeline/InstallationRecord.h"
#include "ui/AnalyticsGroup.h"

namespace {

// Each report carries an empty second argument and the A/B group properties; number defaults to 0.
void ReportTask(const wchar_t* name, float number = 0) {
    varen::tracking::ReportTask(name, L"", AbGroupProperties(), number);
}

}  // namespace

StageReports::StageReports(std::function<uint32_t()> tickCount)
    : tickCount_(std::move(tickCount)) {}

void StageReports::ReportDownloaderStarted() {
    // The flag makes repeated calls, including the one from DownloadStarted, report only once.
    if (downloaderReported_) return;
    downloaderReported_ = true;
    ReportTask(L"下载器启动");
}

void StageReports::DownloadStarted() {
    ReportDownloaderStarted();
    downloadStartTick_ = tickCount_();
    downloadStarted_ = true;
    ReportTask(L"开始下载大包");
}

void StageReports::DownloadDone() {
    ReportTask(L"大包下载完毕", DownloadSeconds());
}

float StageReports::DownloadSeconds() const {
    if (!downloadStarted_) return 0;
    // Unsigned subtraction survives the wrap: a start of 4294967000 and a now of 704 give 1000 ms,
    // so 1.0 s.
    return static_cast<float>(tickCount_() - downloadStartTick_) / 1000.0f;
}

void ReportInstalled() {
    ReportTask(L"安装成功");
}

void KeepInstallation(const std::wstring& installFolder, const std::wstring& uninstallEntry) {
    RecordInstallation(installFolder, uninstallEntry);
    varen::tracking::WriteAnalyticsStateFile(installFolder);
}
