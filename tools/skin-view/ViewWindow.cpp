/*
 * A skin frame that builds controls by class name through the installer's sequence-control
 * factory, and that can end the message loop after its first paint.
 */
#include "ViewWindow.h"

#include "platform/StandardStreams.h"
#include "ui/SequenceControls.h"

namespace skin_view {

ViewWindow::ViewWindow(SkinUI::TSkinFrameSettings settings, std::wstring zipName,
                       bool endAtFirstFrame)
    : CSkinFrame(std::move(settings)),
      zipName_(std::move(zipName)),
      endAtFirstFrame_(endAtFirstFrame) {}

std::unique_ptr<SkinUI::CControlUI> ViewWindow::CreateControl(const std::wstring& className) {
    return CreateSequenceControl(className);
}

intptr_t ViewWindow::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The base frame paints first, so the frame is drawn before "first-frame" prints; clearing the
    // flag lets later paints pass without quitting again.
    const intptr_t result = CSkinFrame::HandleMessage(message, wParam, lParam);
    if (message == platform::wm::kPaint && endAtFirstFrame_) {
        endAtFirstFrame_ = false;
        platform::WriteStandardOutput("first-frame\n");
        platform::PostQuit(0);
    }
    return result;
}

}  // namespace skin_view
