#pragma once
// The window skin-view opens: any skin as an installer frame, which prints
// every notification that reaches it and plays a script of input actions.
#include <string>
#include <vector>

#include "skinui/SkinFrame.h"

namespace skin_view {

class ViewWindow : public SkinUI::CSkinFrame {
public:
    // endAtFirstFrame: print "first-frame" once the first frame is on the
    // screen and end the loop there.
    ViewWindow(SkinUI::TSkinFrameSettings settings, std::wstring zipName,
               std::vector<std::wstring> script, bool endAtFirstFrame);

    void Notify(SkinUI::TNotifyMsg& msg) override;
    // Starts playing the script once the window runs its loop.
    void StartScript();

protected:
    std::wstring GetZipFileName() const override { return zipName_; }
    intptr_t HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                 bool& handled) override;
    intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    // Runs script lines until one has to wait for the window; false at the end.
    void RunScript();
    // One action; false when the script must wait for the window before the
    // next (a posted message, a timer).
    bool RunAction(const std::wstring& action, const std::vector<std::wstring>& words);
    SkinUI::CControlUI* Named(const std::wstring& name);
    void PostClick(int x, int y);
    void TakeShot(const std::wstring& file);

    std::wstring zipName_;
    std::vector<std::wstring> script_;
    size_t next_ = 0;
    bool endAtFirstFrame_;
};

}  // namespace skin_view
