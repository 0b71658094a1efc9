// The window's side of the checks before an install: a box for each refusal
// and the network check on a worker thread.
#include "config/InstallerConfig.h"
#include "pipeline/DownloadInstaller.h"
#include "skinui/Option.h"
#include "ui/InstallChecks.h"
#include "ui/InstallLocation.h"
#include "ui/InstallerTexts.h"
#include "ui/MainWnd.h"
#include "utils/Thread.h"

bool CMainWnd::StartInstall(const std::wstring& folder, bool desktopShortcut, bool quickLaunch) {
    const InstallRefusal refusal = CheckInstallTarget(env_, folder);
    if (refusal == InstallRefusal::kUninstallerRunning) {
        ShowBox(kBoxOneSkin, kProductRunningText, kTipCaption);
        if (installedCopyFound_) Close(1);
        return false;
    }
    if (refusal == InstallRefusal::kProductRunning) {
        ShowBox(kBoxOneSkin, kProductRunningText, kTipCaption);
        Close(1);
        return false;
    }
    // Off until the request is settled ("install" enables it again).
    if (ui_.customeInstallBtn) ui_.customeInstallBtn->SetEnabled(false);
    if (refusal != InstallRefusal::kNone) {
        ShowBox(kBoxTwoSkin,
                refusal == InstallRefusal::kInvalidFolder ? kInvalidPathText : kLowDiskText,
                kTipCaption);
        SendInstall(false);
        return false;
    }

    installFolder_ = folder;
    pipeline_->SetParams(GetInstallerConfig().DownloadUrl, UninstallerToRun(previous_, folder),
                         folder, desktopShortcut, quickLaunch, rights_.consoleUser,
                         rights_.process);
    if (GetInstallerConfig().IsCheckNet) {
        StartNetworkCheck();
    } else {
        pm_.SendNotify(pm_.GetRoot(), L"install", 1, 0, true);
    }
    return true;
}

// One check at a time: a new one waits for the one before to end.
void CMainWnd::StartNetworkCheck() {
    networkCheck_.reset();
    networkCheck_ = std::make_unique<Utils::Thread>(
        nullptr, L"ABDEF", [window = hwnd_, env = env_](void*) -> uint32_t {
            const uint32_t result = ProbeNetwork(env);
            platform::PostWindowMessage(window, kNetworkCheckedMessage, result, 0);
            return 0;
        });
    networkCheck_->Resume();
}

void CMainWnd::RetryInstall() {
    if (startPage_ == kCustomPage) {
        StartInstall(CustomInstallFolder(), ui_.createDSCb && ui_.createDSCb->IsSelected(),
                     ui_.createQSCb && ui_.createQSCb->IsSelected());
    } else {
        StartInstall(DefaultInstallFolder(), true, true);
    }
}
