/*
 * Plays a line-based script of input and query actions against a skin window. Attach registers the
 * player as a message filter and notifier. The first windowinit notification posts the first step
 * message. Each step runs lines in order: query actions print to standard output and continue at
 * once, while actions that post input or start a timer stop the loop. The next step message or the
 * wait timer then resumes the loop, so posted input is handled before the following line runs.
 * After the last line, the end message marks the window as left open and ends the message loop.
 */
#include "ScriptPlayer.h"

#include <sstream>

#include "PngWriter.h"
#include "platform/StandardStreams.h"
#include "platform/Text.h"
#include "skinui/Accessible.h"
#include "skinui/Button.h"
#include "skinui/Control.h"
#include "skinui/Option.h"
#include "skinui/TabLayout.h"
#include "ui/AccessibleNames.h"

namespace skin_view {

using namespace SkinUI;
namespace wm = platform::wm;
namespace vk = platform::vk;

// One entry per action that RunAction handles. This text and RunAction's branches describe the
// same set.
const char kScriptActions[] =
    R"(  click CONTROL        press and release at the centre of the control
  down X Y, move X Y, up X Y
                       the left button and the pointer, client coordinates
  key NAME             Escape, Return, Space, Tab, Backspace, Delete, Home, End,
                       Left, Right or Alt+F4
  sysclose             the system's close command (WM_SYSCOMMAND SC_CLOSE)
  type TEXT            the text, one character at a time, to the focused control
  select TABS INDEX    selects a child of the tab layout (with its event)
  wait MS              lets the window run for MS milliseconds
  shot FILE.png        the client area as it is on the screen
  hittest X Y          prints "hittest X Y caption" or "hittest X Y client"
  text CONTROL         prints text CONTROL "..."
  state CONTROL        prints state CONTROL and hot, pushed, selected,
                       focused, disabled, hidden as they apply
  textrects            prints textrect L T R B for every shown control that has
                       a text (its whole rectangle, the text padding included)
  corners              prints corners CX CY, the round corners the window's
                       shape cuts off where the system shapes windows
  placement            prints placement L T R B, the window's rectangle on the
                       screen, and for an owned window owner L T R B and
                       enabled or disabled, the owner's
  a11y                 prints a11y "NAME" "ROLE" STATES "VALUE" X Y W H for every
                       control a screen reader is told of, in markup order
                       (STATES: focused, focusable, checked, unavailable,
                       invisible, pressed, comma-separated, or -)
  close                closes the window (WM_CLOSE, wParam 0)
)";

namespace {

// Runs the next script line once the messages posted before it are handled.
constexpr uint32_t kScriptStep = wm::kApp + 0x100;
// The end of the script, once what its last actions made the window post
// (a close, say) has been handled.
constexpr uint32_t kScriptEnd = wm::kApp + 0x101;
// A "wait" in progress.
constexpr uintptr_t kWaitTimer = 0x7000;
// lParam bit of a key pressed with Alt down.
constexpr intptr_t kAltDown = intptr_t{1} << 29;

// One UTF-8 line per call.
void Print(const std::wstring& line) {
    platform::WriteStandardOutput(platform::ToUtf8(line) + "\n");
}

// Splits on whitespace. A blank line gives no words, and RunScript skips it.
std::vector<std::wstring> Words(const std::wstring& line) {
    std::wistringstream in(line);
    std::vector<std::wstring> words;
    for (std::wstring word; in >> word;) words.push_back(word);
    return words;
}

// Text that is not a number gives 0.
int Number(const std::wstring& text) {
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// " hot pushed selected focused disabled hidden", as they apply.
std::wstring StateWords(CControlUI& control) {
    std::wstring words;
    uint32_t state = 0;
    // Stays 0 for controls that are not buttons, so hot and pushed are printed only for buttons.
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

// The rectangle is given as left, top, width and height, unlike textrect, which gives right and
// bottom.
void PrintAccessibleTree(const CControlUI& root) {
    for (const AccessibleDescription& d : DescribeTree(root)) {
        const CRect& r = d.place;
        Print(L"a11y \"" + d.name + L"\" \"" + RoleText(d.role) + L"\" " + StateText(d.state) +
              L" \"" + d.value + L"\" " + std::to_wstring(r.left) + L" " + std::to_wstring(r.top) +
              L" " + std::to_wstring(r.Width()) + L" " + std::to_wstring(r.Height()));
    }
}

// "textrect L T R B" for every shown control of the tree that has a text.
void PrintTextRects(CControlUI& control) {
    // A hidden control hides its whole subtree, so none of its descendants print.
    if (!control.IsVisible()) return;
    if (!control.GetText().empty()) {
        const CRect& r = control.GetPos();
        Print(L"textrect " + std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " +
              std::to_wstring(r.right) + L" " + std::to_wstring(r.bottom));
    }
    // The cover control is visited before the container's children.
    if (CControlUI* cover = control.GetCover()) PrintTextRects(*cover);
    auto* box = static_cast<IContainerUI*>(control.GetInterface(kContainerInterface));
    for (int i = 0; box && i < box->GetCount(); ++i) PrintTextRects(*box->GetItemAt(i));
}

}  // namespace

// Must run before the window sends windowinit, or Notify never starts the script.
void ScriptPlayer::Attach(platform::WindowHandle window, CPaintManager& manager) {
    window_ = window;
    manager_ = &manager;
    manager.AddPreMessageFilter(this);
    manager.AddNotifier(this);
}

void ScriptPlayer::Notify(TNotifyMsg& msg) {
    Print(L"notify " + msg.type + L" \"" + (msg.sender ? msg.sender->GetName() : L"") + L"\" " +
          std::to_wstring(msg.wParam) + L" " + std::to_wstring(msg.lParam));
    // The window is laid out: its controls are where a person would see them.
    if (msg.type == L"windowinit" && !started_) {
        started_ = true;
        // Named as the installer names them, for what a screen reader is told.
        NameImageControls(*manager_);
        // Posted rather than run directly, so the script starts only after the messages already
        // queued are handled.
        Post(kScriptStep);
    }
}

intptr_t ScriptPlayer::MessageHandler(uint32_t message, uintptr_t wParam, intptr_t, bool& handled) {
    if (message == kScriptStep || (message == wm::kTimer && wParam == kWaitTimer)) {
        // The timer is killed first, so each wait resumes the script once.
        if (message == wm::kTimer) platform::KillWindowTimer(window_, kWaitTimer);
        handled = true;
        RunScript();
    } else if (message == kScriptEnd) {
        handled = true;
        // The window is still here, as the script left it; the loop ends.
        leftOpen_ = true;
        platform::PostQuit(0);
    }
    return 0;
}

void ScriptPlayer::RunScript() {
    while (next_ < script_.size()) {
        // next_ moves forward before the action runs, so a stopped loop later resumes at the
        // following line.
        const std::wstring& line = script_[next_++];
        const std::vector<std::wstring> words = Words(line);
        // Lines whose first word starts with # are comments.
        if (words.empty() || words[0][0] == L'#') continue;
        // False means the action arranged its own resumption through a step message or the wait
        // timer.
        if (!RunAction(line, words)) return;
    }
    Post(kScriptEnd);
}

// A missing name prints an error line and returns null. Callers then skip the action and the
// script goes on.
CControlUI* ScriptPlayer::Named(const std::wstring& name) {
    CControlUI* control = manager_->FindControl(name);
    if (!control) Print(L"error no control \"" + name + L"\"");
    return control;
}

void ScriptPlayer::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    platform::PostWindowMessage(window_, message, wParam, lParam);
}

void ScriptPlayer::PostClick(int x, int y) {
    // The move comes first, so the control under the pointer is hot before it is pressed.
    Post(wm::kMouseMove, 0, platform::MakePoint(x, y));
    Post(wm::kLButtonDown, platform::kMouseLeftButton, platform::MakePoint(x, y));
    Post(wm::kLButtonUp, 0, platform::MakePoint(x, y));
}

bool ScriptPlayer::RunAction(const std::wstring& line, const std::vector<std::wstring>& words) {
    const std::wstring& action = words[0];
    const std::wstring arg1 = words.size() > 1 ? words[1] : L"";
    const std::wstring arg2 = words.size() > 2 ? words[2] : L"";
    if (action == L"click") {
        if (CControlUI* control = Named(arg1)) {
            const CRect& r = control->GetPos();
            // The centre uses integer division. For example, a rectangle of 10, 20, 110, 60 is
            // clicked at (60, 40).
            PostClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
    } else if (action == L"down" || action == L"move" || action == L"up") {
        const uint32_t message = action == L"down"   ? wm::kLButtonDown
                                 : action == L"move" ? wm::kMouseMove
                                                     : wm::kLButtonUp;
        // Only down carries the left-button flag in wParam.
        Post(message, action == L"down" ? platform::kMouseLeftButton : 0,
             platform::MakePoint(Number(arg1), Number(arg2)));
    } else if (action == L"key") {
        static const std::pair<const wchar_t*, uint32_t> kKeys[] = {
            {L"Escape", vk::kEscape}, {L"Return", vk::kReturn},  {L"Space", vk::kSpace},
            {L"Tab", vk::kTab},       {L"Backspace", vk::kBack}, {L"Delete", vk::kDelete},
            {L"Home", vk::kHome},     {L"End", vk::kEnd},        {L"Left", vk::kLeft},
            {L"Right", vk::kRight}};
        // Alt+F4 is sent as a system key press with the Alt bit set. An unknown key name posts
        // nothing, and the script still goes on.
        if (arg1 == L"Alt+F4") {
            Post(wm::kSysKeyDown, vk::kF4, kAltDown);
        } else {
            for (const auto& [name, key] : kKeys) {
                if (arg1 == name) Post(wm::kKeyDown, key, 0);
            }
        }
    } else if (action == L"sysclose") {
        Post(wm::kSysCommand, platform::sc::kClose, 0);
    } else if (action == L"type") {
        // The text is taken from the raw line, so spaces inside it are kept, which Words would
        // drop. For example, "type a b" posts 'a', ' ' and 'b'.
        const size_t start = line.find(L"type ") + 5;
        for (wchar_t c : line.substr(start)) Post(wm::kChar, c, 0);
    } else if (action == L"select") {
        if (CControlUI* control = Named(arg1)) {
            if (auto* tabs = static_cast<CTabLayoutUI*>(control->GetInterface(kTabLayoutClass)))
                tabs->SelectItem(Number(arg2), true);
        }
        // SelectItem acts at once, so the loop continues without a step message.
        return true;
    } else if (action == L"wait") {
        platform::SetWindowTimer(window_, kWaitTimer, static_cast<uint32_t>(Number(arg1)));
        // No step message is posted here: the timer's message resumes the script.
        return false;
    } else if (action == L"shot") {
        TakeShot(arg1);
        return true;
    } else if (action == L"hittest") {
        int x = Number(arg1);
        int y = Number(arg2);
        // Client coordinates are turned into screen coordinates for the hit-test message, which is
        // sent synchronously so its answer can be printed right away.
        platform::ClientToScreen(window_, x, y);
        const intptr_t hit =
            platform::SendWindowMessage(window_, wm::kNcHitTest, 0, platform::MakePoint(x, y));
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
    } else if (action == L"a11y") {
        if (CControlUI* root = manager_->GetRoot()) PrintAccessibleTree(*root);
        return true;
    } else if (action == L"textrects") {
        if (CControlUI* root = manager_->GetRoot()) PrintTextRects(*root);
        return true;
    } else if (action == L"corners") {
        // Reads the round-corner size from the window settings the manager holds.
        const CSize& corner = manager_->GetWindowSettings().roundCorner;
        Print(L"corners " + std::to_wstring(corner.cx) + L" " + std::to_wstring(corner.cy));
        return true;
    } else if (action == L"placement") {
        PrintPlacement();
        return true;
    } else if (action == L"close") {
        // The step posted below queues behind the close, so the next line runs after the close was
        // handled.
        Post(wm::kClose, 0, 0);
    } else {
        Print(L"error unknown action " + action);
        return true;
    }
    // Reached by the actions that post input. The step message is queued behind that input, so the
    // next line sees its effects.
    Post(kScriptStep);
    return false;
}

void ScriptPlayer::PrintPlacement() {
    // Prints the rectangle's four edges, left, top, right and bottom, separated by spaces.
    const auto rect = [](platform::WindowHandle window) {
        const platform::WindowRect r = platform::GetWindowRectangle(window);
        return std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " +
               std::to_wstring(r.right) + L" " + std::to_wstring(r.bottom);
    };
    std::wstring line = L"placement " + rect(window_);
    // Only an owned window gets the owner's rectangle and whether that owner accepts input.
    if (const platform::WindowHandle owner = platform::GetWindowOwner(window_)) {
        line += L" owner " + rect(owner) +
                (platform::IsWindowEnabledForInput(owner) ? L" enabled" : L" disabled");
    }
    Print(line);
}

void ScriptPlayer::TakeShot(const std::wstring& file) {
    // What is on the screen now: everything painted first.
    platform::InvalidateWindow(window_, nullptr);
    platform::SendWindowMessage(window_, wm::kPaint, 0, 0);
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> pixels = platform::ReadPresentedPixels(window_, width, height);
    // A failed write prints an error line, and the script continues.
    if (!WritePng(file, pixels, width, height)) Print(L"error cannot write " + file);
}

}  // namespace skin_view
