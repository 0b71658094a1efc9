// What is checked before an install: the product and its uninstaller not
// running, the folder creatable, 1 GB free on its drive and, when asked for,
// the network.
#include "config/InstallerConfig.h"
#include "pipeline/DownloadInstaller.h"
#include "platform/Com.h"
#include "platform/VolumeRoot.h"
#include "skinui/Option.h"
#include "ui/InstallerTexts.h"
#include "ui/MainWnd.h"
#include "utils/Folders.h"
#include "utils/Thread.h"

namespace {

constexpr uint64_t kRequiredFreeBytes = 1ull << 30;

}  // namespace

bool CMainWnd::StartInstall(const std::wstring& folder, bool desktopShortcut, bool quickLaunch) {
    // The uninstaller first: while it runs, the product's files are changing.
    if (env_.findProcess(kUninstallerExeName)) {
        ShowBox(kBoxOneSkin, kProductRunningText, kTipCaption);
        if (installedCopyFound_) Close(1);
        return false;
    }
    if (env_.findProcess(kProductExeName)) {
        ShowBox(kBoxOneSkin, kProductRunningText, kTipCaption);
        Close(1);
        return false;
    }
    if (ui_.customeInstallBtn) ui_.customeInstallBtn->SetEnabled(false);
    if (!Utils::MakeDirectories(folder)) {
        ShowBox(kBoxTwoSkin, kInvalidPathText, kTipCaption);
        SendInstall(false);
        return false;
    }
    uint64_t freeBytes = 0;
    if (!env_.freeSpace(platform::VolumeRootOf(folder), freeBytes)) freeBytes = 0;
    if (freeBytes < kRequiredFreeBytes) {
        ShowBox(kBoxTwoSkin, kLowDiskText, kTipCaption);
        SendInstall(false);
        return false;
    }

    installFolder_ = folder;
    const std::wstring oldUninstaller = KeepOldInstallation(previous_.installDir, folder)
                                            ? std::wstring()
                                            : previous_.uninstallEntry;
    pipeline_->SetParams(GetInstallerConfig().DownloadUrl, oldUninstaller, folder, desktopShortcut,
                         quickLaunch, rights_.consoleUser, rights_.process);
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
        nullptr, L"ABDEF", [window = hwnd_, probe = env_.checkNetwork](void*) -> uint32_t {
            uint32_t result = 0;
            {
                const platform::ComApartment com;
                result = probe();
            }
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
