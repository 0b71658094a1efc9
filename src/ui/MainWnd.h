#pragma once
// The installer's main window: four pages (start, custom options, progress,
// finish) built from "MainWnd.xml". It checks the machine before an install,
// runs the install pipeline, turns the pipeline's events into progress, pages
// and messages, starts the product at the end and reports analytics events at
// fixed moments.
//
// Use: construct it, Create(0, CMainWnd::kTitle, CMainWnd::kStyle, 0), then
// CenterWindow() and ShowModal(); destroying the object ends the pipeline.
#include <cstdint>
#include <memory>
#include <string>

#include "pipeline/InstallationRecord.h"
#include "platform/WindowMessages.h"
#include "skinui/SkinFrame.h"
#include "ui/InstallEnvironment.h"
#include "ui/InstallLinks.h"
#include "ui/StageReports.h"
#include "ui/StatusMailbox.h"

class CDownloadInstaller;
namespace Utils {
class Thread;
}
namespace SkinUI {
class CTabLayoutUI;
class COptionUI;
class CProgressUI;
}  // namespace SkinUI

class CMainWnd : public SkinUI::CSkinFrame {
public:
    static constexpr wchar_t kTitle[] = L"Quillmark Reader";
    static constexpr uint32_t kStyle = platform::ws::kVisible | platform::ws::kOverlappedWindow;

    // The pipeline's events, each carrying a status record (StatusMailbox).
    static constexpr uint32_t kStatusMessage = platform::wm::kUser + 1000;
    // Sent by another program; reports "下载器启动" once.
    static constexpr uint32_t kOutsideMessage = platform::wm::kUser + 200;
    // The network check's answer, from its worker thread.
    static constexpr uint32_t kNetworkCheckedMessage = platform::wm::kUser + 1001;

    // Pages of "mainTabLt".
    enum Page { kStartPage = 0, kCustomPage = 1, kProgressPage = 2, kFinishPage = 3 };

    explicit CMainWnd(InstallEnvironment environment = SystemEnvironment());
    ~CMainWnd() override;

    // What the pipeline's status callback does, on any thread: the event goes
    // to the window's thread as kStatusMessage.
    void PostStatus(int code, double value, const wchar_t* text);

    // Checks the machine for an install into folder and, when nothing stands
    // in the way, asks for the install ("install" notification, at once or
    // after the network check). False when a check stopped it.
    bool StartInstall(const std::wstring& folder, bool desktopShortcut, bool quickLaunch);

    // Install locations. Each computation of the default folder also takes
    // the rights of the console user and of this process.
    std::wstring DefaultInstallFolder();
    bool IsDefaultFolder(const std::wstring& folder);
    // The folder typed in "installDirEdit", with the product's own folder
    // inside it unless it is the default folder.
    std::wstring CustomInstallFolder();
    // Opens the start page and starts the installed product.
    void Launch();

    int CurrentPage() const;

    std::unique_ptr<SkinUI::CControlUI> CreateControl(const std::wstring& className) override;
    void Notify(SkinUI::TNotifyMsg& msg) override;

protected:
    void InitWindow() override;
    void OnClick(SkinUI::TNotifyMsg& msg) override;
    intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    intptr_t HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                 bool& handled) override;

private:
    // Timers: the background rotation on "winCtn"; bringing the finished
    // window forward and closing it, on the root.
    static constexpr uint32_t kRotationTimer = 4396;
    static constexpr uint32_t kRotationPeriodMs = 10000;
    static constexpr uint32_t kForegroundTimer = 10;
    static constexpr uint32_t kCloseTimer = 11;

    struct Controls {
        SkinUI::CControlUI* winCtn = nullptr;
        SkinUI::CTabLayoutUI* titleTab = nullptr;
        SkinUI::CTabLayoutUI* mainTab = nullptr;
        SkinUI::CControlUI* defaultInstallBtn = nullptr;
        SkinUI::CControlUI* customeBtn = nullptr;
        SkinUI::CControlUI* customeInstallBtn = nullptr;
        SkinUI::COptionUI* treatyCb = nullptr;
        SkinUI::COptionUI* treatyBtn = nullptr;
        SkinUI::CControlUI* tipLbl = nullptr;
        SkinUI::CControlUI* backBtn = nullptr;
        SkinUI::CControlUI* installDirEdit = nullptr;
        SkinUI::CControlUI* chDirBtn = nullptr;
        SkinUI::COptionUI* createDSCb = nullptr;
        SkinUI::COptionUI* createQSCb = nullptr;
        SkinUI::CControlUI* progressLb = nullptr;
        SkinUI::CProgressUI* installPrg = nullptr;
        SkinUI::CControlUI* openProduceBtn = nullptr;
        SkinUI::CControlUI* titleGrpCtn = nullptr;
        SkinUI::CControlUI* installLogo = nullptr;
        SkinUI::CControlUI* softNameLbl = nullptr;
        SkinUI::CControlUI* progressAnLb = nullptr;
        SkinUI::CControlUI* finishedLbl = nullptr;
        SkinUI::CControlUI* ableftBtn = nullptr;
        SkinUI::CControlUI* abrightBtn = nullptr;
    };

    // MainWnd.cpp
    void FindControls();
    void ShowProductName();
    void OfferInstalledCopy();
    void SelectPage(int page);
    int ShowBox(const wchar_t* skin, const wchar_t* text = nullptr,
                const wchar_t* caption = nullptr);
    // The install request settled: "install" from the root, synchronously.
    void SendInstall(bool start);

    // MainWndPages.cpp
    void DecoratePage();
    void SetBackground(const wchar_t* image);
    void RotateBackground(int step);
    void OnNetworkChecked(uint32_t result);
    void OnInstallRequest(bool start);
    void OnTimer(SkinUI::TNotifyMsg& msg);

    // MainWndStatus.cpp
    void HandleStatus(const StatusRecord& record);
    void HandleDownloadStatus(const StatusRecord& record);
    void HandleInstallStatus(const StatusRecord& record);
    void HandlePackageInfo(const StatusRecord& record);
    void OnDownloadFailed(const StatusRecord& record);
    void OnInstallFailed(const StatusRecord& record);
    void OnInstallSucceeded();
    void OnRemovalFailed();
    void ShowPercent(int percent);

    // InstallRequest.cpp
    void StartNetworkCheck();
    // Starts again from the page the failed install began on.
    void RetryInstall();

    InstallEnvironment env_;
    StageReports stages_;
    Controls ui_;
    std::shared_ptr<StatusMailbox> mailbox_;
    std::unique_ptr<CDownloadInstaller> pipeline_;
    std::unique_ptr<Utils::Thread> networkCheck_;

    std::wstring exePath_;
    std::wstring uninstallEntry_;
    std::wstring installFolder_;
    OldInstallation previous_;
    std::wstring startUrl_ = kTutorialPageUrl;
    int startupStyle_ = 0;
    uint32_t foregroundDelay_ = 3000;
    uint32_t closeDelay_ = 0xFFFFFFFF;
    double installFloor_ = 0.0;
    bool firstFramePainted_ = false;
    int startPage_ = kStartPage;
    int backgroundIndex_ = 127;
    bool installedCopyFound_ = false;
    AdminRights rights_;
};
