#pragma once
// The window skin-view opens: any skin as an installer frame, with the
// installer's own control classes.
#include <memory>
#include <string>

#include "skinui/SkinFrame.h"

namespace skin_view {

class ViewWindow : public SkinUI::CSkinFrame {
public:
    // endAtFirstFrame: print "first-frame" once the first frame is on the
    // screen and end the loop there.
    ViewWindow(SkinUI::TSkinFrameSettings settings, std::wstring zipName, bool endAtFirstFrame);

    std::unique_ptr<SkinUI::CControlUI> CreateControl(const std::wstring& className) override;

protected:
    std::wstring GetZipFileName() const override { return zipName_; }
    intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    std::wstring zipName_;
    bool endAtFirstFrame_;
};

}  // namespace skin_view
