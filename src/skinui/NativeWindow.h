#pragma once
// A thin owner of one native window: its class, creation, the message
// procedure that hands every message to HandleMessage, the modal loop and
// placement. The object outlives its window: after WM_NCDESTROY it only
// learns, through OnFinalMessage, that the window is gone.
#include <cstdint>
#include <string>

#include "platform/Window.h"

namespace SkinUI {

class CNativeWindow : public platform::WindowProcedure {
public:
    CNativeWindow() = default;
    CNativeWindow(const CNativeWindow&) = delete;
    CNativeWindow& operator=(const CNativeWindow&) = delete;

    platform::WindowHandle GetHWND() const { return hwnd_; }

    // Registers the class and creates the window; 0 when either fails.
    platform::WindowHandle Create(platform::WindowHandle parent, const std::wstring& title,
                                  uint32_t style, uint32_t exStyle, int x = platform::kUseDefault,
                                  int y = platform::kUseDefault, int cx = platform::kUseDefault,
                                  int cy = platform::kUseDefault);
    // Shows the window and runs its messages (and every other window's) until
    // it is destroyed, its owner disabled meanwhile. Returns the wParam of the
    // last WM_CLOSE posted to it (0 when none was). A WM_QUIT that ends the
    // loop early is posted again for the loop outside.
    uint32_t ShowModal();
    // Centres the window on its owner (on the work area without one, or
    // when the owner is minimised), kept inside the work area.
    void CenterWindow();
    // Posts WM_CLOSE with the result as wParam.
    void Close(uint32_t result = 1);
    void ShowWindow(bool show = true, bool takeFocus = true);
    void SetIcon(unsigned resourceId);
    intptr_t SendMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    bool PostMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

protected:
    virtual const wchar_t* GetWindowClassName() const = 0;
    virtual uint32_t GetClassStyle() const { return 0; }
    // Default processing: the system's.
    virtual intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The window is gone; the object may now be reused or destroyed.
    virtual void OnFinalMessage(platform::WindowHandle window);

    platform::WindowHandle hwnd_ = 0;

private:
    intptr_t WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) final;
};

}  // namespace SkinUI
