// The main window's notifications: the terms check boxes, page changes and
// their decoration, the background rotation, the network check's answer, the
// install request and the finish page's timers.
#include "analytics/tracker/InstallerAnalytics.h"
#include "pipeline/DownloadInstaller.h"
#include "platform/Foreground.h"
#include "skinui/Option.h"
#include "skinui/TabLayout.h"
#include "ui/AnalyticsGroup.h"
#include "ui/InstallChecks.h"
#include "ui/InstallerTexts.h"
#include "ui/MainWnd.h"
#include "ui/SequenceControls.h"

namespace {

// Items of "titleTabLt" chosen for the start and custom pages, and for the finish page.
constexpr int kTitleBackItem = 1;
constexpr int kTitleFinishItem = 2;

// The sequence label behind a control, when it is one.
CSequenceLabelUI* SequenceLabel(SkinUI::CControlUI* control) {
    return control && control->GetClass() == kSequenceLabelClass
               ? static_cast<CSequenceLabelUI*>(control)
               : nullptr;
}

}  // namespace

// Each notification still reaches the base class after the handling here.
void CMainWnd::Notify(SkinUI::TNotifyMsg& msg) {
    // The terms box and the terms button are kept in the same state, and the custom install button
    // is enabled only while the terms are accepted.
    if (msg.type == L"selectchanged" && msg.sender && msg.sender == ui_.treatyCb) {
        const bool accepted = ui_.treatyCb->IsSelected();
        if (ui_.treatyBtn) ui_.treatyBtn->Selected(accepted, true);
        if (ui_.customeBtn) ui_.customeBtn->SetEnabled(accepted);
        if (accepted && ui_.tipLbl) ui_.tipLbl->SetVisible(false);
    } else if (msg.type == L"selectchanged" && msg.sender && msg.sender == ui_.treatyBtn) {
        if (ui_.treatyCb) ui_.treatyBtn->Selected(ui_.treatyCb->IsSelected(), true);
    } else if (msg.type == L"tabselect") {
        DecoratePage();
    } else if (msg.type == L"checknet") {
        OnNetworkChecked(msg.wParam);
    } else if (msg.type == L"install") {
        OnInstallRequest(msg.wParam != 0);
    } else if (msg.type == L"timer") {
        OnTimer(msg);
    }
    CSkinFrame::Notify(msg);
}

void CMainWnd::DecoratePage() {
    const int page = CurrentPage();
    // Returning to the start or custom page stops the rotation timer that an install started.
    if (page == kStartPage || page == kCustomPage) {
        if (ui_.winCtn) pm_.KillTimer(ui_.winCtn, kRotationTimer);
        SetBackground(page == kStartPage ? L"res\\mainWnd\\bg1.png" : L"res\\mainWnd\\bg2.png");
        if (ui_.titleTab) ui_.titleTab->SelectItem(kTitleBackItem);
    } else if (page == kProgressPage) {
        SetBackground(L"res\\mainWnd\\bg3.png");
        if (CSequenceLabelUI* animation = SequenceLabel(ui_.progressAnLb))
            animation->StartAnimation();
    } else if (page == kFinishPage) {
        if (ui_.titleTab) ui_.titleTab->SelectItem(kTitleFinishItem);
        SetBackground(L"res\\mainWnd\\bg4.png");
        if (CSequenceLabelUI* animation = SequenceLabel(ui_.progressAnLb))
            animation->StopAnimation();
        if (CSequenceLabelUI* animation = SequenceLabel(ui_.finishedLbl))
            animation->StartAnimation();
    }
    // The title group shows on every page except the progress page, where the install logo shows
    // instead; the back button shows only on the custom page.
    if (ui_.titleGrpCtn) ui_.titleGrpCtn->SetVisible(page != kProgressPage);
    if (ui_.installLogo) ui_.installLogo->SetVisible(page == kProgressPage);
    if (ui_.backBtn) ui_.backBtn->SetVisible(page == kCustomPage);
}

void CMainWnd::SetBackground(const wchar_t* image) {
    if (!ui_.winCtn) return;
    ui_.winCtn->SetBkImage(image);
    ui_.winCtn->Invalidate();
}

// The index only ever moves by one, so it stays far from overflowing; a
// negative remainder (after many steps back) shows nothing new.
void CMainWnd::RotateBackground(int step) {
    // Starting from backgroundIndex_ 127, one step forward gives 128 % 4 = 0, the first image, and
    // one step back gives 126 % 4 = 2, the third.
    static const wchar_t* const kImages[] = {L"res\\mainWnd\\ab1.png", L"res\\mainWnd\\ab2.png",
                                             L"res\\mainWnd\\ab3.png", L"res\\mainWnd\\bg3.png"};
    backgroundIndex_ += step;
    const int slot = backgroundIndex_ % 4;
    if (slot >= 0) SetBackground(kImages[slot]);
}

// On a poor network the box appears first and the request is then settled as refused, which
// re-enables the custom install button.
void CMainWnd::OnNetworkChecked(uint32_t result) {
    const bool usable = NetworkUsable(result);
    if (!usable) ShowBox(kBoxTwoSkin, kPoorNetworkText, kTipCaption);
    SendInstall(usable);
}

void CMainWnd::OnInstallRequest(bool start) {
    if (start) {
        // Automatic rotation runs only when the skin has the arrow buttons.
        if (ui_.ableftBtn && ui_.winCtn)
            pm_.SetTimer(ui_.winCtn, kRotationTimer, kRotationPeriodMs);
        // Recorded before SelectPage, which would otherwise make the current page the progress
        // page; the failure handlers return to this page.
        startPage_ = CurrentPage();
        // A new run starts its smoothing afresh, not where a failed one ended.
        installFloor_ = 0.0;
        SelectPage(kProgressPage);
        varen::tracking::ReportInstallingView(AbGroupProperties());
        // Uses the parameters StartInstall gave to the pipeline before it asked for the install.
        pipeline_->Start();
    }
    if (ui_.customeInstallBtn) ui_.customeInstallBtn->SetEnabled(true);
}

void CMainWnd::OnTimer(SkinUI::TNotifyMsg& msg) {
    if (!msg.sender) return;
    const bool fromRoot = msg.sender == pm_.GetRoot();
    // Foreground and close timers fire once: each is killed on its first tick.
    if (msg.sender == ui_.winCtn && msg.wParam == kRotationTimer) {
        RotateBackground(1);
    } else if (fromRoot && msg.wParam == kForegroundTimer) {
        platform::BringToForeground(hwnd_);
        pm_.KillTimer(msg.sender, kForegroundTimer);
    } else if (fromRoot && msg.wParam == kCloseTimer) {
        Close(1);
        pm_.KillTimer(msg.sender, kCloseTimer);
    }
}
