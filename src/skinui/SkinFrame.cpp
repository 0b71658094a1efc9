/*
 * Builds installer window frames. InstallerFrameSettings derives fixed settings from a skin file
 * name. Once the skin is loaded, InitWindow adjusts the style and may add a drop shadow. Every
 * message passes the shadow before the normal routing.
 */
#include "skinui/SkinFrame.h"

namespace SkinUI {

TSkinFrameSettings InstallerFrameSettings(const std::wstring& skinFile) {
    std::wstring className = skinFile;
    // Only a lowercase ".xml" with at least one character before it is stripped: "setup.xml" gives
    // "setup", while "SETUP.XML" and ".xml" stay unchanged.
    if (className.size() > 4 && className.compare(className.size() - 4, 4, L".xml") == 0)
        className.resize(className.size() - 4);
    return {ResourceKind::ZipResource, 147, L"", skinFile, className};
}

void CSkinFrame::InitWindow() {
    platform::SetWindowStyle(hwnd_, platform::GetWindowStyle(hwnd_) &
                                        ~(platform::ws::kCaption | platform::ws::kMaximizeBox));
    CShadowParams params;
    const bool wanted = ReadShadowSettings(
        [this](const std::wstring& name) { return pm_.GetWindowCustomAttribute(name); }, params);
    if (wanted) shadow_.Create(hwnd_, pm_.GetWindowSettings().roundCorner, params);
}

intptr_t CSkinFrame::MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                    bool& handled) {
    // Escape neither closes an installer window nor reaches a control.
    if (message == platform::wm::kKeyDown && wParam == platform::vk::kEscape) {
        handled = true;
        return 0;
    }
    return CSkinWindowBase::MessageHandler(message, wParam, lParam, handled);
}

intptr_t CSkinFrame::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The shadow gets each message first, whatever the base routing later does with it.
    shadow_.OnParentMessage(message, wParam, lParam);
    return CSkinWindowBase::HandleMessage(message, wParam, lParam);
}

}  // namespace SkinUI
