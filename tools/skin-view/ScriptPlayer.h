#pragma once
// Plays a script of input actions against one skinned window, as a person
// would use it, and prints every notification that reaches the window. It
// joins the window from outside, as one of its message filters and
// notification receivers, so it drives any window: the one skin-view opens
// or a message box the installer's code opens.
#include <string>
#include <vector>

#include "platform/Window.h"
#include "skinui/PaintManager.h"

namespace skin_view {

class ScriptPlayer : public SkinUI::IMessageFilter, public SkinUI::INotifyReceiver {
public:
    explicit ScriptPlayer(std::vector<std::wstring> script) : script_(std::move(script)) {}

    // Joins the window; the script starts once the window has been laid out
    // (its "windowinit").
    void Attach(platform::WindowHandle window, SkinUI::CPaintManager& manager);
    // True when the script ran out while its window was still there.
    bool LeftWindowOpen() const { return leftOpen_; }

    intptr_t MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam,
                            bool& handled) override;
    void Notify(SkinUI::TNotifyMsg& msg) override;

private:
    // Runs script lines until one has to wait for the window.
    void RunScript();
    // One action; false when the script must wait for the window before the
    // next (a posted message, a timer).
    bool RunAction(const std::wstring& line, const std::vector<std::wstring>& words);
    SkinUI::CControlUI* Named(const std::wstring& name);
    void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    void PostClick(int x, int y);
    void TakeShot(const std::wstring& file);
    void PrintPlacement();

    std::vector<std::wstring> script_;
    size_t next_ = 0;
    platform::WindowHandle window_ = 0;
    SkinUI::CPaintManager* manager_ = nullptr;
    bool started_ = false;
    bool leftOpen_ = false;
};

// The usage lines of the script's actions.
extern const char kScriptActions[];

}  // namespace skin_view
