#pragma once
// The soft shadow around a window: a layered popup owned by the window that
// follows it (moved, resized, shown and hidden with it) and shows the shadow
// bitmap. Where the system has no layered windows there is no shadow.
#include <cstdint>

#include "platform/Window.h"
#include "skinui/Geometry.h"
#include "skinui/ShadowParams.h"

namespace SkinUI {

class CShadowWindow {
public:
    CShadowWindow() = default;
    CShadowWindow(const CShadowWindow&) = delete;
    CShadowWindow& operator=(const CShadowWindow&) = delete;
    ~CShadowWindow();

    // Creates the popup for parent and draws it when the parent is visible
    // and neither minimised nor maximised.
    void Create(platform::WindowHandle parent, CSize roundCorner, const CShadowParams& params);
    platform::WindowHandle GetHWND() const { return shadow_; }
    // A new look, drawn at once while the shadow shows.
    void SetParams(const CShadowParams& params);

    // What the parent's messages mean for the shadow; the parent calls it
    // before handling each message itself.
    void OnParentMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

private:
    void Show(bool show);
    void Update();

    platform::WindowHandle parent_ = 0;
    platform::WindowHandle shadow_ = 0;
    CShadowParams params_;
    CSize roundCorner_;
    bool enabled_ = false;
    bool visible_ = false;
    bool parentVisible_ = false;
    bool updatePending_ = false;
    CSize lastSize_;
};

}  // namespace SkinUI
