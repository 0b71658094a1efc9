/*
 * Builds and runs the installer's main window. InitWindow finds the skin's controls, creates the
 * status mailbox and the download-install pipeline whose callback posts into that mailbox, then
 * looks for an installed copy and may offer it at once. Pipeline events reach the window's thread
 * as kStatusMessage, are taken from the mailbox by their key and handed to HandleStatus. The
 * network check's answer arrives as kNetworkCheckedMessage and is passed on as a "checknet"
 * notification. Control pointers in ui_ stay null when the skin lacks a control, so code that uses
 * them checks first.
 */
#include "ui/MainWnd.h"

#include "pipeline/DownloadInstaller.h"
#include "platform/Paths.h"
#include "skinui/Label.h"
#include "skinui/Option.h"
#include "skinui/Progress.h"
#include "skinui/TabLayout.h"
#include "ui/AccessibleNames.h"
#include "ui/AnalyticsGroup.h"
#include "ui/InstallerTexts.h"
#include "ui/MessageBoxWnd.h"
#include "ui/SequenceControls.h"
#include "utils/DebugLog.h"
#include "utils/Thread.h"

namespace ws = platform::ws;
namespace wm = platform::wm;
using SkinUI::CControlUI;

namespace {

// Resource id of the window icon, passed to SetIcon in InitWindow.
constexpr unsigned kIconResource = 145;

// Looks up a typed interface of a skin control by its interface name; a null control gives null
// instead of a call through a null pointer.
template <typename Control>
Control* As(CControlUI* control, const wchar_t* interfaceName) {
    return control ? static_cast<Control*>(control->GetInterface(interfaceName)) : nullptr;
}

}  // namespace

CMainWnd::CMainWnd(InstallEnvironment environment)
    : CSkinFrame(SkinUI::InstallerFrameSettings(L"MainWnd.xml")),
      env_(std::move(environment)),
      stages_(env_.tickCount) {}

CMainWnd::~CMainWnd() {
    // The window goes while every part of this object still stands; then
    // the network check and the pipeline, whose last events find no window.
    if (platform::IsWindowAlive(hwnd_)) platform::DestroyNativeWindow(hwnd_);
    // Reset after the window is gone, so the worker's posted answer has no live window to reach.
    networkCheck_.reset();
    pipeline_.reset();
}

// Before InitWindow creates the mailbox, events are dropped here.
void CMainWnd::PostStatus(int code, double value, const wchar_t* text) {
    if (mailbox_) mailbox_->Post(code, value, text);
}

std::unique_ptr<CControlUI> CMainWnd::CreateControl(const std::wstring& className) {
    return CreateSequenceControl(className);
}

int CMainWnd::CurrentPage() const {
    return ui_.mainTab ? ui_.mainTab->GetCurSel() : -1;
}

// The base InitWindow must run first, since the style change, icon and control lookups below all
// need the native window and the skin's controls.
void CMainWnd::InitWindow() {
    CSkinFrame::InitWindow();
    // Created without extended styles, the window is never topmost.
    platform::SetWindowStyle(
        hwnd_, (platform::GetWindowStyle(hwnd_) & ~(ws::kCaption | ws::kMaximizeBox)) |
                   ws::kClipSiblings | ws::kClipChildren);
    SetIcon(kIconResource);
    FindControls();
    ShowProductName();

    // Created before the pipeline because the pipeline's callback captures this shared pointer by
    // value; creating it later would leave the callback holding null. The captured copy keeps the
    // mailbox alive for as long as the pipeline exists.
    mailbox_ = std::make_shared<StatusMailbox>(hwnd_, kStatusMessage);
    pipeline_ = std::make_unique<CDownloadInstaller>(
        [mailbox = mailbox_](int code, double value, const wchar_t* text) {
            mailbox->Post(code, value, text);
        });
    // An empty installDir means no earlier copy was found; every later "is there an installed
    // copy" test reads the flag set from this.
    previous_ = FindOldInstallation();
    installedCopyFound_ = !previous_.installDir.empty();
    // This call to DefaultInstallFolder also fills rights_, which StartInstall later passes to the
    // pipeline.
    if (ui_.installDirEdit) ui_.installDirEdit->SetText(DefaultInstallFolder());
    CenterWindow();
    // Runs after centring so that any box it shows appears over a placed window; it may close the
    // window before ShowModal returns to the user.
    if (installedCopyFound_) OfferInstalledCopy();
}

void CMainWnd::FindControls() {
    auto find = [this](const wchar_t* name) { return pm_.FindControl(name); };
    ui_.winCtn = find(L"winCtn");
    ui_.titleTab = As<SkinUI::CTabLayoutUI>(find(L"titleTabLt"), SkinUI::kTabLayoutClass);
    ui_.mainTab = As<SkinUI::CTabLayoutUI>(find(L"mainTabLt"), SkinUI::kTabLayoutClass);
    ui_.defaultInstallBtn = find(L"defaultInstallBtn");
    ui_.customeBtn = find(L"customeBtn");
    ui_.customeInstallBtn = find(L"customeInstallBtn");
    ui_.treatyCb = As<SkinUI::COptionUI>(find(L"treatyCb"), SkinUI::kOptionClass);
    ui_.treatyBtn = As<SkinUI::COptionUI>(find(L"treatyBtn"), SkinUI::kOptionClass);
    ui_.tipLbl = find(L"tipLbl");
    ui_.backBtn = find(L"backBtn");
    ui_.installDirEdit = find(L"installDirEdit");
    ui_.chDirBtn = find(L"chDirBtn");
    ui_.createDSCb = As<SkinUI::COptionUI>(find(L"createDSCb"), SkinUI::kOptionClass);
    ui_.createQSCb = As<SkinUI::COptionUI>(find(L"createQSCb"), SkinUI::kOptionClass);
    ui_.progressLb = find(L"progressLb");
    ui_.installPrg = As<SkinUI::CProgressUI>(find(L"installPrg"), SkinUI::kProgressClass);
    ui_.openProduceBtn = find(L"openProduceBtn");
    ui_.titleGrpCtn = find(L"titleGrpCtn");
    ui_.installLogo = find(L"installLogo");
    ui_.softNameLbl = find(L"softNameLbl");
    ui_.progressAnLb = find(L"progressAnLb");
    ui_.finishedLbl = find(L"finishedLbl");
    ui_.ableftBtn = find(L"ableftBtn");
    ui_.abrightBtn = find(L"abrightBtn");
    // The start page's install button gets the keyboard start from the beginning, matching what
    // SelectPage does for kStartPage.
    pm_.SetKeyboardStart(ui_.defaultInstallBtn);
    NameImageControls(pm_);
}

// The product's name, in labels exactly as wide as it is in their font.
void CMainWnd::ShowProductName() {
    // Labels the skin lacks are skipped; each one found is sized to the measured width of the name
    // in its own font before the text is set.
    for (const wchar_t* name : {L"softNameLbl", L"bTitleLbl1", L"bTitleLbl2", L"bTitleLbl3"}) {
        auto* label = As<SkinUI::CLabelUI>(pm_.FindControl(name), SkinUI::kLabelClass);
        if (!label) continue;
        const SkinUI::TFontInfo& font = pm_.GetFont(label->GetFont());
        label->SetFixedWidth(pm_.GetTextMeasurer().LineWidth(font, kProductDisplayName));
        label->SetText(kProductDisplayName);
    }
}

// An installed copy: the user updates it, opens it instead, or leaves.
void CMainWnd::OfferInstalledCopy() {
    // A running product ends the installer here, before the choice is offered.
    if (env_.findProcess(kProductExeName)) {
        ShowBox(kBoxOneSkin, kProductRunningText, kTipCaption);
        Close(1);
        return;
    }
    // Its buttons: "安装最新版本" confirms, "打开软件" cancels.
    const int answer = ShowBox(kInstalledTipSkin);
    // Cancelled opens the installed executable from its folder and quits; confirmed reinstalls
    // into the same folder with both shortcuts; any other answer just closes.
    if (answer == CMessageBoxWnd::kCancelled) {
        env_.shellOpen(platform::JoinPath(previous_.installDir, kProductExeName),
                       previous_.installDir, platform::sw::kShowNormal);
        Close(1);
    } else if (answer == CMessageBoxWnd::kConfirmed) {
        StartInstall(previous_.installDir, true, true);
    } else {
        Close(1);
    }
}

// Only the "tabselect" notification that selecting the page raises leads to DecoratePage, so this
// does not repaint the page itself.
void CMainWnd::SelectPage(int page) {
    if (ui_.mainTab) ui_.mainTab->SelectItem(page);
    // The keyboard starts at the page's main button; the progress page has none.
    SkinUI::CControlUI* const mainButtons[] = {ui_.defaultInstallBtn, ui_.customeInstallBtn,
                                               nullptr, ui_.openProduceBtn};
    // The array is indexed by page number, so its order must match the Page enum; a page outside 0
    // to 3 gets a null keyboard start.
    pm_.SetKeyboardStart(page >= kStartPage && page <= kFinishPage ? mainButtons[page] : nullptr);
}

// A null text or caption becomes an empty optional, not an empty string, so ShowMessageBox can
// tell "not given" from "given but empty".
int CMainWnd::ShowBox(const wchar_t* skin, const wchar_t* text, const wchar_t* caption) {
    return ShowMessageBox(hwnd_, skin, text ? std::optional<std::wstring>(text) : std::nullopt,
                          caption ? std::optional<std::wstring>(caption) : std::nullopt);
}

void CMainWnd::SendInstall(bool start) {
    // OnInstallRequest handles the "install" notification this raises, and re-enables the custom
    // install button whether start is true or false.
    pm_.SendNotify(pm_.GetRoot(), L"install", start ? 1 : 0, 0, false);
}

intptr_t CMainWnd::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Nothing closes the window while the package downloads and installs.
    if (message == wm::kClose && CurrentPage() == kProgressPage) return 0;
    // Handled before the base class, which never sees this message.
    if (message == kOutsideMessage) {
        stages_.ReportDownloaderStarted();
        return 0;
    }
    const intptr_t result = CSkinFrame::HandleMessage(message, wParam, lParam);
    // The flag is set only after the base class has painted, so the log line follows the first
    // completed paint.
    if (message == wm::kPaint && !firstFramePainted_) {
        firstFramePainted_ = true;
        // Start-up time is measured up to this line.
        DEBUG_LOG(L"first frame");
    }
    return result;
}

intptr_t CMainWnd::HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                       bool& handled) {
    if (message == kStatusMessage) {
        handled = true;
        if (!mailbox_) return 0;
        // An unknown or already taken key yields no record and the message is ignored.
        if (const std::unique_ptr<StatusRecord> record = mailbox_->Take(lParam))
            HandleStatus(*record);
        return 0;
    }
    if (message == kNetworkCheckedMessage) {
        handled = true;
        // wParam carries ProbeNetwork's result from the worker thread, and Notify sends it on to
        // OnNetworkChecked.
        pm_.SendNotify(pm_.GetRoot(), L"checknet", static_cast<uint32_t>(wParam), 0, false);
        return 0;
    }
    return CSkinFrame::HandleCustomMessage(message, wParam, lParam, handled);
}
