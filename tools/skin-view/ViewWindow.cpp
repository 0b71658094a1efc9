#include "ViewWindow.h"

#include <cstdio>
#include <sstream>

#include "PngWriter.h"
#include "platform/StandardStreams.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "skinui/Button.h"
#include "skinui/Control.h"
#include "skinui/Option.h"
#include "skinui/TabLayout.h"

namespace skin_view {

using namespace SkinUI;
namespace wm = platform::wm;
namespace vk = platform::vk;

namespace {

// Runs the next script line once the messages posted before it are handled.
constexpr uint32_t kScriptStep = wm::kApp + 0x100;
// A "wait" in progress.
constexpr uintptr_t kWaitTimer = 0x7000;
// lParam bit of a key pressed with Alt down.
constexpr intptr_t kAltDown = intptr_t{1} << 29;

void Print(const std::wstring& line) {
    platform::WriteStandardOutput(platform::ToUtf8(line) + "\n");
}

std::vector<std::wstring> Words(const std::wstring& line) {
    std::wistringstream in(line);
    std::vector<std::wstring> words;
    for (std::wstring word; in >> word;) words.push_back(word);
    return words;
}

int Number(const std::wstring& text) {
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// " hot pushed selected focused disabled hidden", as they apply.
std::wstring StateWords(CControlUI& control) {
    std::wstring words;
    uint32_t state = 0;
    if (auto* button = static_cast<CButtonUI*>(control.GetInterface(kButtonClass)))
        state = button->GetButtonState();
    if (state & CButtonUI::kHot) words += L" hot";
    if (state & CButtonUI::kPushed) words += L" pushed";
    if (auto* option = static_cast<COptionUI*>(control.GetInterface(kOptionClass))) {
        if (option->IsSelected()) words += L" selected";
    }
    if (control.IsFocused()) words += L" focused";
    if (!control.IsEnabled()) words += L" disabled";
    if (!control.IsVisible()) words += L" hidden";
    return words;
}

}  // namespace

ViewWindow::ViewWindow(TSkinFrameSettings settings, std::wstring zipName,
                       std::vector<std::wstring> script, bool endAtFirstFrame)
    : CSkinFrame(std::move(settings)),
      zipName_(std::move(zipName)),
      script_(std::move(script)),
      endAtFirstFrame_(endAtFirstFrame) {}

intptr_t ViewWindow::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const intptr_t result = CSkinFrame::HandleMessage(message, wParam, lParam);
    if (message == wm::kPaint && endAtFirstFrame_) {
        endAtFirstFrame_ = false;
        Print(L"first-frame");
        platform::PostQuit(0);
    }
    return result;
}

void ViewWindow::Notify(TNotifyMsg& msg) {
    Print(L"notify " + msg.type + L" \"" + (msg.sender ? msg.sender->GetName() : L"") + L"\" " +
          std::to_wstring(msg.wParam) + L" " + std::to_wstring(msg.lParam));
    CSkinFrame::Notify(msg);
}

void ViewWindow::StartScript() {
    PostMessage(kScriptStep);
}

intptr_t ViewWindow::HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                         bool& handled) {
    if (message == kScriptStep || (message == wm::kTimer && wParam == kWaitTimer)) {
        if (message == wm::kTimer) platform::KillWindowTimer(hwnd_, kWaitTimer);
        handled = true;
        RunScript();
        return 0;
    }
    return CSkinFrame::HandleCustomMessage(message, wParam, lParam, handled);
}

void ViewWindow::RunScript() {
    while (next_ < script_.size()) {
        const std::vector<std::wstring> words = Words(script_[next_++]);
        if (words.empty() || words[0][0] == L'#') continue;
        if (!RunAction(words[0], words)) return;
    }
    // The end of the script: the window stays as it is and the program ends.
    if (platform::IsWindowAlive(hwnd_)) platform::PostQuit(0);
}

CControlUI* ViewWindow::Named(const std::wstring& name) {
    CControlUI* control = pm_.FindControl(name);
    if (!control) Print(L"error no control \"" + name + L"\"");
    return control;
}

void ViewWindow::PostClick(int x, int y) {
    PostMessage(wm::kMouseMove, 0, platform::MakePoint(x, y));
    PostMessage(wm::kLButtonDown, platform::kMouseLeftButton, platform::MakePoint(x, y));
    PostMessage(wm::kLButtonUp, 0, platform::MakePoint(x, y));
}

bool ViewWindow::RunAction(const std::wstring& action, const std::vector<std::wstring>& words) {
    const std::wstring arg1 = words.size() > 1 ? words[1] : L"";
    const std::wstring arg2 = words.size() > 2 ? words[2] : L"";
    if (action == L"click") {
        if (CControlUI* control = Named(arg1)) {
            const CRect& r = control->GetPos();
            PostClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
    } else if (action == L"down" || action == L"move" || action == L"up") {
        const uint32_t message = action == L"down"   ? wm::kLButtonDown
                                 : action == L"move" ? wm::kMouseMove
                                                     : wm::kLButtonUp;
        PostMessage(message, action == L"down" ? platform::kMouseLeftButton : 0,
                    platform::MakePoint(Number(arg1), Number(arg2)));
    } else if (action == L"key") {
        static const std::pair<const wchar_t*, uint32_t> kKeys[] = {
            {L"Escape", vk::kEscape},  {L"Return", vk::kReturn}, {L"Space", vk::kSpace},
            {L"Backspace", vk::kBack}, {L"Delete", vk::kDelete}, {L"Home", vk::kHome},
            {L"End", vk::kEnd},        {L"Left", vk::kLeft},     {L"Right", vk::kRight}};
        if (arg1 == L"Alt+F4") {
            PostMessage(wm::kSysKeyDown, vk::kF4, kAltDown);
        } else {
            for (const auto& [name, key] : kKeys) {
                if (arg1 == name) PostMessage(wm::kKeyDown, key, 0);
            }
        }
    } else if (action == L"type") {
        const size_t start = script_[next_ - 1].find(L"type ") + 5;
        for (wchar_t c : script_[next_ - 1].substr(start)) PostMessage(wm::kChar, c, 0);
    } else if (action == L"select") {
        if (CControlUI* control = Named(arg1)) {
            if (auto* tabs = static_cast<CTabLayoutUI*>(control->GetInterface(kTabLayoutClass)))
                tabs->SelectItem(Number(arg2), true);
        }
        return true;
    } else if (action == L"wait") {
        platform::SetWindowTimer(hwnd_, kWaitTimer, static_cast<uint32_t>(Number(arg1)));
        return false;
    } else if (action == L"shot") {
        TakeShot(arg1);
        return true;
    } else if (action == L"hittest") {
        int x = Number(arg1);
        int y = Number(arg2);
        platform::ClientToScreen(hwnd_, x, y);
        const intptr_t hit = SendMessage(wm::kNcHitTest, 0, platform::MakePoint(x, y));
        Print(L"hittest " + arg1 + L" " + arg2 +
              (hit == platform::ht::kCaption ? L" caption" : L" client"));
        return true;
    } else if (action == L"text") {
        if (CControlUI* control = Named(arg1))
            Print(L"text " + arg1 + L" \"" + control->GetText() + L"\"");
        return true;
    } else if (action == L"state") {
        if (CControlUI* control = Named(arg1)) Print(L"state " + arg1 + StateWords(*control));
        return true;
    } else if (action == L"close") {
        PostMessage(wm::kClose, 0, 0);
    } else {
        Print(L"error unknown action " + action);
        return true;
    }
    PostMessage(kScriptStep);
    return false;
}

void ViewWindow::TakeShot(const std::wstring& file) {
    // What is on the screen now: everything painted first.
    platform::InvalidateWindow(hwnd_, nullptr);
    SendMessage(wm::kPaint);
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> pixels = platform::ReadPresentedPixels(hwnd_, width, height);
    if (!WritePng(file, pixels, width, height)) Print(L"error cannot write " + file);
}

}  // namespace skin_view
