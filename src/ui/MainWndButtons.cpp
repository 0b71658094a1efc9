// What the main window's buttons do.
#include "platform/WindowMessages.h"
#include "skinui/Option.h"
#include "skinui/TabLayout.h"
#include "ui/AnalyticsGroup.h"
#include "ui/FolderDialog.h"
#include "ui/InstallLinks.h"
#include "ui/InstallerTexts.h"
#include "ui/MainWnd.h"
#include "ui/MessageBoxWnd.h"

namespace {

// Value of startupStyle_, set from the package's IST_INFO_STARTUP_STYLE, that makes
// "openProduceBtn" start the product before closing.
constexpr int kLaunchOnRequest = 2;

// A missing option counts as not selected.
bool Selected(const SkinUI::COptionUI* option) {
    return option && option->IsSelected();
}

void ReportClick(const wchar_t* name) {
    varen::tracking::ReportClick(name, AbGroupProperties());
}

}  // namespace

void CMainWnd::OnClick(SkinUI::TNotifyMsg& msg) {
    SkinUI::CControlUI* sender = msg.sender;
    if (!sender) return;
    if (sender == ui_.defaultInstallBtn) {
        ReportClick(L"立即安装");
        // Without accepted terms nothing installs; the tip label appears and is hidden again in
        // Notify once the box is ticked.
        if (Selected(ui_.treatyCb)) {
            StartInstall(DefaultInstallFolder(), true, true);
        } else if (ui_.tipLbl) {
            ui_.tipLbl->SetVisible(true);
        }
    } else if (sender == ui_.customeBtn) {
        ReportClick(L"自定义安装");
        SelectPage(kCustomPage);
        if (ui_.customeInstallBtn) ui_.customeInstallBtn->SetFocus();
    } else if (sender == ui_.customeInstallBtn) {
        ReportClick(L"自定义安装_立即安装");
        // No terms check is needed here, because Notify enables "customeBtn", the only way to this
        // page, only while the terms box is ticked.
        StartInstall(CustomInstallFolder(), Selected(ui_.createDSCb), Selected(ui_.createQSCb));
    } else if (sender == ui_.backBtn) {
        SelectPage(kStartPage);
    } else if (sender == ui_.chDirBtn) {
        if (ui_.installDirEdit) ChooseFolderInto(hwnd_, *ui_.installDirEdit);
    } else if (sender == ui_.treatyBtn) {
        env_.shellOpen(kTermsPageUrl, L"", platform::sw::kShowMaximized);
    } else if (sender == ui_.openProduceBtn) {
        ReportClick(L"立即体验");
        if (startupStyle_ == kLaunchOnRequest) Launch();
        Close(1);
    } else if (sender == ui_.ableftBtn || sender == ui_.abrightBtn) {
        // The manual step restarts the timer, so the next automatic change comes a full rotation
        // period after the click rather than soon after it.
        RotateBackground(sender == ui_.ableftBtn ? -1 : 1);
        if (ui_.winCtn) {
            pm_.KillTimer(ui_.winCtn, kRotationTimer);
            pm_.SetTimer(ui_.winCtn, kRotationTimer, kRotationPeriodMs);
        }
    } else if (sender->GetName() == L"closebtn") {
        // On the finish page the window closes at once; on the other pages it closes only when the
        // exit tip box is confirmed.
        if (CurrentPage() == kFinishPage || ShowBox(kExitTipSkin) == CMessageBoxWnd::kConfirmed) {
            Close(1);
        }
    } else {
        CSkinFrame::OnClick(msg);
    }
}
