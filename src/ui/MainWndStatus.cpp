// The pipeline's events as the main window shows them: progress text and bar,
// page changes, messages and analytics reports.
#include <algorithm>
#include <string>

#include "analytics/tracker/AnalyticsHandOff.h"
#include "config/InstallerConfig.h"
#include "download/Downloader.h"
#include "pipeline/StatusCodes.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "skinui/Progress.h"
#include "skinui/Resources.h"
#include "skinui/TabLayout.h"
#include "ui/InstallerTexts.h"
#include "ui/MainWnd.h"
#include "ui/MessageBoxWnd.h"
#include "ui/ProgressMath.h"
#include "utils/Format.h"

namespace {

// Progress text longer than this is cut before it reaches the label.
constexpr size_t kMaxProgressText = 250;
// After 60 seconds of download, the default progress text switches to its "be patient" wording.
constexpr float kPatienceSeconds = 60;
// On an install failure a bar above 69 (70, for example) is reset to 0 with its text; at 69 or
// below it keeps its value.
constexpr int kFailureResetPercent = 69;
// Value of startupStyle_ that starts the product as soon as the install succeeds.
constexpr int kLaunchOnSuccess = 1;
// The system's longest timer period (USER_TIMER_MAXIMUM, about 24.8 days):
// longer periods are cut to it.
constexpr uint32_t kLongestTimerMs = 0x7FFFFFFF;

}  // namespace

// Events are sorted by code ranges into download, install and package-info groups plus the two
// removal failures; a code in none of them is dropped.
void CMainWnd::HandleStatus(const StatusRecord& record) {
    if (record.code >= DL_CODE_START && record.code <= DL_CODE_MESSAGE) {
        HandleDownloadStatus(record);
    } else if (record.code >= IST_CODE_START && record.code <= IST_CODE_FAIL) {
        HandleInstallStatus(record);
    } else if (record.code >= IST_INFO_INST_PATH && record.code <= IST_INFO_MESSAGE) {
        HandlePackageInfo(record);
    } else if (record.code == UNIST_CODE_FAIL || record.code == UNIST_CODE_ERROR) {
        OnRemovalFailed();
    }
}

void CMainWnd::HandleDownloadStatus(const StatusRecord& record) {
    switch (record.code) {
        case DL_CODE_START:
            stages_.DownloadStarted();
            break;
        case DL_CODE_PROGRESS:
            // The download's share of the bar is scaled by the configured DownloadScale before it
            // is shown.
            ShowPercent(DownloadPercent(record.value, GetInstallerConfig().DownloadScale));
            break;
        case DL_CODE_SUCCESS:
            stages_.DownloadDone();
            break;
        case DL_CODE_FAIL:
            OnDownloadFailed(record);
            break;
        case DL_CODE_MESSAGE:
            ReportFailure(record, true);
            break;
        default:
            break;
    }
}

void CMainWnd::HandleInstallStatus(const StatusRecord& record) {
    switch (record.code) {
        case IST_CODE_START:
            // Uses installFolder_ as StartInstall set it, or as an earlier IST_INFO_INST_PATH
            // event replaced it.
            varen::tracking::WriteAnalyticsStateFile(installFolder_);
            break;
        case IST_CODE_PROGRESS:
            ShowPercent(
                InstallPercent(installFloor_, record.value, GetInstallerConfig().DownloadScale));
            break;
        case IST_CODE_SUCCESS:
            OnInstallSucceeded();
            break;
        case IST_CODE_FAIL:
            OnInstallFailed(record);
            break;
        default:
            break;
    }
}

void CMainWnd::HandlePackageInfo(const StatusRecord& record) {
    switch (record.code) {
        case IST_INFO_INST_PATH:
            installFolder_ = record.text;
            break;
        case IST_INFO_EXE_PATH:
            exePath_ = record.text;
            break;
        case IST_INFO_UNINST_EP:
            uninstallEntry_ = record.text;
            break;
        case IST_INFO_START_URL:
            startUrl_ = record.text;
            break;
        case IST_INFO_STARTUP_STYLE:
            // Only 1 (launch on success) and 2 (launch on request) are acted on in this code;
            // other values launch nothing.
            startupStyle_ = TruncatedInt(record.value);
            break;
        case IST_INFO_TOP_SHOW_DETENTION:
            foregroundDelay_ = TruncatedUnsigned(record.value);
            break;
        case IST_INFO_FINISH_CLOSE_DETENTION:
            closeDelay_ = TruncatedUnsigned(record.value);
            break;
        // Shown with the message caption rather than the tip caption used for refusals.
        case IST_INFO_MESSAGE:
            ShowBox(kBoxOneSkin, record.text.c_str(), kMessageCaption);
            break;
        default:
            break;
    }
}

// The user retries, gives up, or leaves it; the window goes back to where
// the install began either way. A package its publisher did not sign is no
// matter of the network: trying again would fetch the same bytes.
void CMainWnd::OnDownloadFailed(const StatusRecord& record) {
    // Any answer other than confirm or cancel, such as closing the box, just returns to the start
    // page; a retry leaves startPage_ as it was until a new request starts.
    ReportDownloadFailure(env_, installFolder_, record);
    if (record.text == kSignatureFailedText) {
        ShowBox(kBoxTwoSkin, kSignatureRefusedText, kTipCaption);
        SelectPage(startPage_);
        return;
    }
    const int answer = ShowBox(kNetworkTipSkin);
    if (answer == CMessageBoxWnd::kCancelled) {
        if (installedCopyFound_) Close(1);
    } else if (answer == CMessageBoxWnd::kConfirmed) {
        RetryInstall();
    }
    SelectPage(startPage_);
}

// An empty failure text falls back to the generic install-failed message. Unlike a download
// failure, this always returns to the start page, not to the page the install began on.
void CMainWnd::OnInstallFailed(const StatusRecord& record) {
    ReportFailure(record, false);
    ShowBox(kBoxTwoSkin, record.text.empty() ? kInstallFailedText : record.text.c_str(),
            kTipCaption);
    if (ui_.installPrg && ui_.installPrg->GetValue() > kFailureResetPercent) {
        if (ui_.progressLb) ui_.progressLb->SetText(kProgressResetText);
        ui_.installPrg->SetValue(0);
    }
    SelectPage(kStartPage);
}

// The finished bar image is set only when the file exists in the skin's resources; the bar goes to
// 100 either way.
void CMainWnd::OnInstallSucceeded() {
    ReportInstalled();
    if (ui_.installPrg) {
        const std::wstring finished = platform::JoinPath(
            SkinUI::GetResourcePath(),
            platform::JoinPath(platform::JoinPath(L"res", L"mainWnd"), L"installPrg3.png"));
        if (platform::FileExists(finished)) ui_.installPrg->SetForeImage(finished);
        ui_.installPrg->SetValue(100);
    }
    if (ui_.winCtn) pm_.KillTimer(ui_.winCtn, kRotationTimer);
    if (ui_.softNameLbl) {
        ui_.softNameLbl->SetText(kProductDisplayName);
        ui_.softNameLbl->SetVisible(true);
    }
    SelectPage(kFinishPage);
    KeepInstallation(installFolder_, uninstallEntry_);
    if (startupStyle_ == kLaunchOnSuccess) Launch();
    if (SkinUI::CControlUI* root = pm_.GetRoot()) {
        // A delay of 0 sets no timer. With the defaults, the window comes forward after 3000 ms,
        // and the close delay 0xFFFFFFFF is cut to 0x7FFFFFFF, about 24.8 days.
        if (foregroundDelay_)
            pm_.SetTimer(root, kForegroundTimer, std::min(foregroundDelay_, kLongestTimerMs));
        if (closeDelay_) pm_.SetTimer(root, kCloseTimer, std::min(closeDelay_, kLongestTimerMs));
    }
}

// Shown with the same text as a running product; with an installed copy present the installer then
// quits.
void CMainWnd::OnRemovalFailed() {
    ShowBox(kBoxOneSkin, kProductRunningText, kTipCaption);
    SelectPage(startPage_);
    if (installedCopyFound_) Close(1);
}

void CMainWnd::ShowPercent(int percent) {
    if (ui_.progressLb) {
        // A format in the label's user data takes precedence; otherwise the wording depends on how
        // long the download has run, e.g. 61 s picks the patience format.
        std::wstring format = ui_.progressLb->GetUserData();
        if (format.empty())
            format = stages_.DownloadSeconds() > kPatienceSeconds ? kProgressPatienceFormat
                                                                  : kProgressWaitFormat;
        std::wstring text = Utils::FormatWide(format, {percent});
        if (text.size() > kMaxProgressText) text.resize(kMaxProgressText);
        ui_.progressLb->SetText(text);
    }
    if (ui_.installPrg) ui_.installPrg->SetValue(percent);
}
